// The Arcade goal panel: its lines read back from the back buffer, the
// countdowns, and the level ends it decides.
#include <gtest/gtest.h>

#include "common/brains.h"
#include "display/game_window.h"
#include "display/goal_panel.h"
#include "engine/main_loops.h"
#include "game_session.h"
#include "platform/win32.h"
#include "support/platform_port.h"
#include "support/settable_clock.h"

namespace pomlets {
namespace {

using testing::advanceTickCount;
using testing::bannerText;
using testing::drewText;
using testing::GameSession;

// Fixture for the panel tests: each test sets fields of currentLevel and score, calls draw, and
// reads back the texts that drawGoalPanel left on the back buffer as "y text" strings.
class GoalPanel : public ::testing::Test {
protected:
    // Built anew for each test, so every test starts from a fresh Arcade session with no goals
    // switched on.
    GameSession game{"Arcade"};

    // Each test sets the time into the current countdown minute.
    void secondsIntoMinute(double seconds) {
        // Puts the minute's start the given seconds before now; for example, 9.5 gives 9500 ms
        // back. The cast truncates, so 49.999 becomes 49999 ms.
        currentLevel.timerMinuteStart = gameTime() - static_cast<int32_t>(seconds * 1000);
    }
    void draw() {
        // Earlier texts are cleared first, so lines() and the emptiness checks see only what this
        // one draw produced.
        clearDrawnTexts(*backBuffer);
        drawGoalPanel();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (const auto& drawn : drawnTexts(*backBuffer)) {
            // EXPECT rather than ASSERT, so a wrong x is reported while the lines are still
            // collected.
            EXPECT_EQ(drawn.x, 85);
            // The y prefix lets the tests check the order and stacking of the lines: 26, 41 and 56
            // in these tests.
            all.push_back(std::to_string(drawn.y) + " " + drawn.text);
        }
        return all;
    }
    int applause() const {
        int started = 0;
        // Adds up the starts of every clapping sound and skips empty refs, so any applause at all
        // makes the sum greater than zero.
        for (const SoundRef& clap : sndClapping)
            if (clap) started += timesStarted(clap);
        return started;
    }
};

TEST_F(GoalPanel, DrawsNothingWithoutGoals) {
    // No goal or timer flag is set here, so the panel must draw no text and leave the level
    // undecided.
    draw();
    EXPECT_TRUE(drawnTexts(*backBuffer).empty());
    EXPECT_FALSE(levelOver);
}

TEST_F(GoalPanel, GoalLinesAndTheirSignedForms) {
    currentLevel.settleGoalOn = true;
    currentLevel.settlePieceName = "Gorgon";
    currentLevel.settlePiecesLeft = 3;
    currentLevel.goalPieceName = "Bomb";
    currentLevel.goalPiecesLeft = 0;
    currentLevel.targetScore = 5000;
    score = 1200;
    draw();
    // The settle line leaves the line position where it was.
    EXPECT_EQ(lines(), (std::vector<std::string>{"26 Gorgons:   3", "26 Bombs:   0", "41 Score:  1200/ 5000"}));

    // Negative counts and scores keep their sign: -1 shows as "-1", and -40 shows as "-40/ 5000".
    currentLevel.settlePiecesLeft = -1;
    currentLevel.protectGoalOn = true;
    currentLevel.protectPieceName = "Diamond";
    currentLevel.protectPiecesLeft = 2;
    score = -40;
    draw();
    // The protection line is drawn over the settle line and moves the others down.
    EXPECT_EQ(lines(), (std::vector<std::string>{"26 Gorgons:  -1", "26 Diamonds:   2", "41 Bombs:   0",
                                                 "56 Score: -40/ 5000"}));
    // The panel leaves the level open here, although the Bomb goal shows 0 left.
    EXPECT_FALSE(levelOver);
}

TEST_F(GoalPanel, TimeLineReadsMinutesAndSeconds) {
    currentLevel.limitTimerOn = true;
    currentLevel.limitMinutes = 2;
    currentLevel.goalPieceName = "Bomb";
    currentLevel.goalPiecesLeft = 4;
    currentLevel.targetScore = 100;
    struct Case {
        double secondsIn;
        const char* line;
    };
    // The shown seconds follow 59 minus the whole seconds elapsed: 0 gives 59, 9.5 gives 50,
    // 49.999 gives 10, 50 gives 9, and 59.5 gives 0. The minutes stay at limitMinutes, which is 2.
    for (const Case& c : {Case{0, "Time: 2:59"}, Case{9.5, "Time: 2:50"}, Case{49.999, "Time: 2:10"},
                          Case{50, "Time: 2:09"}, Case{55.2, "Time: 2:04"}, Case{59.5, "Time: 2:00"}}) {
        secondsIntoMinute(c.secondsIn);
        draw();
        EXPECT_EQ(lines().back(), std::string("56 ") + c.line) << c.secondsIn;
    }
    // Drawing inside the minute never counts the minute itself down.
    EXPECT_EQ(currentLevel.limitMinutes, 2);
    EXPECT_FALSE(levelOver);
}

TEST_F(GoalPanel, NewMinuteStartsAtTheFirstFrameAfterTheLast) {
    currentLevel.survivalTimerOn = true;
    currentLevel.survivalMinutes = 2;
    // Once 60.3 s have passed, the minute rolls over: survivalMinutes goes from 2 to 1, the start
    // moves to the current game time, and the line reads 1:59.
    secondsIntoMinute(60.3);
    draw();
    EXPECT_EQ(currentLevel.survivalMinutes, 1);
    EXPECT_EQ(currentLevel.timerMinuteStart, gameTime());
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 1:59"});
}

TEST_F(GoalPanel, TimeLimitExpiresAtZeroZero) {
    currentLevel.limitTimerOn = true;
    currentLevel.limitMinutes = 0;
    // At 58.9 s, 59 minus 58 leaves 0:01. At 59.2 s, 59 minus 59 leaves 0:00, which ends the level
    // as lost.
    secondsIntoMinute(58.9);
    draw();
    EXPECT_FALSE(levelOver);
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 0:01"});

    secondsIntoMinute(59.2);
    draw();
    EXPECT_TRUE(levelOver);
    EXPECT_FALSE(levelWon);
    EXPECT_EQ(bannerText(), "TIME EXPIRED");
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 0:00"});

    // From the next frame on no time line, and no countdown.
    advanceTickCount(2000);
    // Two seconds later the decided level draws nothing, and limitMinutes stays at 0 instead of
    // going below it.
    draw();
    EXPECT_TRUE(drawnTexts(*backBuffer).empty());
    EXPECT_EQ(currentLevel.limitMinutes, 0);
}

TEST_F(GoalPanel, CountdownWithoutAFrameInItsLastSecondStillEnds) {
    currentLevel.limitTimerOn = true;
    currentLevel.limitMinutes = 0;
    // No frame came between 59 and 60.5 s, yet the level still ends, the minutes do not go
    // negative, and the line clamps at 0:00.
    secondsIntoMinute(60.5);
    draw();
    EXPECT_TRUE(levelOver);
    EXPECT_EQ(bannerText(), "TIME EXPIRED");
    EXPECT_EQ(currentLevel.limitMinutes, 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 0:00"});
}

TEST_F(GoalPanel, ProtectionFailsOnce) {
    currentLevel.protectGoalOn = true;
    currentLevel.protectPieceName = "Gorgon";
    // A protection goal with 0 pieces left fails on the first draw, even with three minutes of
    // time limit left.
    currentLevel.protectPiecesLeft = 0;
    currentLevel.limitTimerOn = true;
    currentLevel.limitMinutes = 3;
    draw();
    EXPECT_TRUE(levelOver);
    EXPECT_FALSE(levelWon);
    EXPECT_EQ(bannerText(), "FAILED!");
    // Once the level is decided the countdown line is gone.
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Gorgons:   0"});

    // A later frame shows no second message: the running banner goes on.
    for (auto& glyph : messageGlyphs) glyph.x = static_cast<int16_t>(glyph.x - 300);
    // The first glyph's x is kept after shifting every glyph 300 to the left. An unchanged x after
    // the next draw shows that the running banner was not started over.
    const int16_t x = messageGlyphs[0].x;
    draw();
    EXPECT_EQ(messageGlyphs[0].x, x);
}

TEST_F(GoalPanel, SurvivalEndsInVictoryWithApplause) {
    currentLevel.survivalTimerOn = true;
    currentLevel.survivalMinutes = 0;
    // With 0 survival minutes, 10 s in leaves 0:49. No end and no applause come yet.
    secondsIntoMinute(10);
    draw();
    EXPECT_FALSE(levelOver);
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 0:49"});
    EXPECT_EQ(applause(), 0);

    // At 59.01 s, 59 minus 59 leaves 0:00. Survival ends as won, with the VICTORY! banner and
    // clapping.
    secondsIntoMinute(59.01);
    draw();
    EXPECT_TRUE(levelOver);
    EXPECT_TRUE(levelWon);
    EXPECT_EQ(bannerText(), "VICTORY!");
    EXPECT_GT(applause(), 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"26 Time: 0:00"});
}

TEST_F(GoalPanel, BothCountdownsShareTheTimeLimitsMinute) {
    currentLevel.limitTimerOn = true;
    currentLevel.limitMinutes = 2;
    currentLevel.survivalTimerOn = true;
    currentLevel.survivalMinutes = 1;
    // At 61 s one shared minute rolls over: the limit goes from 2 to 1. The survival count also
    // reads 1, and both lines show 1:59 from the same start.
    secondsIntoMinute(61);
    draw();
    EXPECT_EQ(currentLevel.limitMinutes, 1);
    EXPECT_EQ(currentLevel.survivalMinutes, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"26 Time: 1:59", "26 Time: 1:59"}));
}

} // namespace
} // namespace pomlets
