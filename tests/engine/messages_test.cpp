// The scrolling message, the frog shower and applause.
#include <gtest/gtest.h>

#include <set>

#include "common/brains.h"
#include "engine/chance.h"
#include "engine/messages.h"
#include "field_picture.h"
#include "platform/runtime.h"
#include "platform/win32.h"
#include "support/platform_port.h"

namespace pomlets::testing {
namespace {

// Fixture that gives each glyph slot its own 50 by 50 surface before every test.
class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A distinct surface per slot lets the tests tell, by pointer equality alone, which slot
        // getGlyph or a laid-out message glyph refers to.
        for (size_t i = 0; i < glyphSurfaces.size(); ++i) glyphSurfaces[i] = std::make_shared<DirectDrawSurface7>(50, 50);
    }
};

// Pins the glyph slots: letters of either case take 0 to 25, the bang 26, the space 27 and the
// digits 28 to 37.
TEST_F(MessageTest, GlyphsForLettersDigitsSpaceAndBang) {
    EXPECT_EQ(getGlyph("a"), glyphSurfaces[0]);
    EXPECT_EQ(getGlyph("A"), glyphSurfaces[0]);
    EXPECT_EQ(getGlyph("z"), glyphSurfaces[25]);
    EXPECT_EQ(getGlyph("!"), glyphSurfaces[26]);
    EXPECT_EQ(getGlyph(" "), glyphSurfaces[27]);
    EXPECT_EQ(getGlyph("0"), glyphSurfaces[28]);
    EXPECT_EQ(getGlyph("9"), glyphSurfaces[37]);
    // Anything else gets no glyph, including other punctuation, the empty string and a byte
    // outside ASCII.
    for (const char* none : {"?", ".", "-", "", "\xe9"}) EXPECT_EQ(getGlyph(none), nullptr) << none;
}

TEST_F(MessageTest, AMessageLaysItsGlyphsFiftyPixelsApart) {
    // Four characters give four glyphs, so the last index is 3, laid from x 1000 in steps of 50:
    // 1000, 1050, 1100, 1150.
    showMessage("Ab 9");
    ASSERT_EQ(lastMessageGlyph, 3);
    const SurfaceRef expected[] = {glyphSurfaces[0], glyphSurfaces[1], glyphSurfaces[27], glyphSurfaces[37]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(messageGlyphs[static_cast<size_t>(i)].x, 1000 + 50 * i);
        EXPECT_EQ(messageGlyphs[static_cast<size_t>(i)].glyph, expected[i]);
    }
    showMessage("x");  // replaces the running one at once
    EXPECT_EQ(lastMessageGlyph, 0);
    // An empty text lays no glyphs, which shows as a last index of -1.
    showMessage("");
    EXPECT_EQ(lastMessageGlyph, -1);
}

// With the step of 14 shown in the next test, the last glyph sets the count. For "A" it starts at
// 1000 and reaches 0 or less on frame 72 (1000 - 14 x 71 = 6). For "victory!" it starts at 1350,
// giving 97 frames, and for "Frog bonus!" at 1500, giving 108.
TEST_F(MessageTest, AMessageScrollsForItsFrameCount) {
    for (auto [text, frames] : {std::pair{"victory!", 97}, {"A", 72}, {"Frog bonus!", 108}}) {
        showMessage(text);
        int n = 0;
        while (lastMessageGlyph > -1) {
            drawMessage();
            ++n;
        }
        EXPECT_EQ(n, frames) << text;
    }
}

TEST_F(MessageTest, AGlyphIsDroppedWhenItReachesZero) {
    showMessage("AB");
    messageGlyphs[0].x = 14;
    messageGlyphs[1].x = 15;
    // Both glyphs move 14: the first reaches 0 and is dropped. The second, now at 15 - 14 = 1,
    // shifts into slot 0.
    drawMessage();
    ASSERT_EQ(lastMessageGlyph, 0);
    EXPECT_EQ(messageGlyphs[0].x, 1);
    EXPECT_EQ(messageGlyphs[0].glyph, glyphSurfaces[1]);
}

// While frogUntil lies ahead of the game time, each updateFrogs call adds one frog until the
// shower holds twenty.
TEST_F(MessageTest, TheFrogShowerGrowsToTwentyAndRenewsItsFrogs) {
    frogUntil = 100000 + 60000;
    for (int frame = 1; frame <= 25; ++frame) {
        updateFrogs();
        EXPECT_EQ(lastFrog, std::min(frame, 20) - 1);
    }
    for (const Frog& f : frogs) {
        EXPECT_GE(f.frame, 1);
        EXPECT_LE(f.frame, 5);
        EXPECT_TRUE(f.frameHold == 4 || f.frameHold == 5);
        EXPECT_TRUE(f.speed == 7 || f.speed == 8);
    }
    // One frog followed: down and to the left by its speed, renewed at the
    // top once it has left the screen.
    frogs[0].x = 1999;
    // With speed 8, one update moves the frog from (1999, 700) to (1991, 708).
    frogs[0].y = 700;
    frogs[0].speed = 8;
    updateFrogs();
    EXPECT_EQ(frogs[0].x, 1991);
    EXPECT_EQ(frogs[0].y, 708);
    // Seven more updates bring y to 764, still on screen, and the eighth to 772, past 768. That
    // update renews the frog at y 0.
    for (int i = 0; i < 8; ++i) updateFrogs();
    EXPECT_EQ(frogs[0].y, 0);  // passed 768: renewed
    EXPECT_GE(frogs[0].x, 0);
    EXPECT_LT(frogs[0].x, 2000);
    EXPECT_EQ(lastFrog, 19);
}

// Once frogUntil is not above the game time, frogs are still added up to twenty, but a frog
// leaving the bottom is not renewed and nothing croaks.
TEST_F(MessageTest, AfterFrogUntilFrogsFallOutAndNeverCroak) {
    frogUntil = 100000;  // not above the game time
    updateFrogs();
    frogs[0].y = 765;
    frogs[0].speed = 7;
    const uint32_t before = rndState();
    updateFrogs();  // a new frog draws four values; no renewal, no croak
    const uint32_t after = rndState();
    setRndState(before);
    for (int i = 0; i < 4; ++i) rnd();
    EXPECT_EQ(after, rndState());
    // 765 + 7 = 772: the frog has left the screen and stays there.
    EXPECT_EQ(frogs[0].y, 772);
    int croaks = 0;
    for (const SoundRef& s : sndFrog) croaks += plays(s);
    EXPECT_EQ(croaks, 0);
    for (int i = 0; i < 30; ++i) updateFrogs();
    EXPECT_EQ(lastFrog, 19);
    EXPECT_GT(frogs[0].y, 768);
}

TEST_F(MessageTest, AFrogChangesPictureEveryHoldPlusOneFrames) {
    frogUntil = 200000;
    updateFrogs();
    frogs[0].frame = 1;
    frogs[0].frameHold = 4;
    frogs[0].tick = 0;
    std::vector<int> seen;
    for (int i = 0; i < 26; ++i) {
        // Resetting the position each pass keeps frog 0 from being renewed, which would give it a
        // new picture and hold.
        frogs[0].y = 0;  // keep it on screen
        frogs[0].x = 1000;
        updateFrogs();
        seen.push_back(frogs[0].frame);
    }
    // Frames 5, 10, 15, 20, 25 change the picture.
    EXPECT_EQ(seen[3], 1);
    EXPECT_EQ(seen[4], 2);
    EXPECT_EQ(seen[9], 3);
    EXPECT_EQ(seen[19], 5);
    EXPECT_EQ(seen[24], 1);
}

TEST_F(MessageTest, CroaksComeWithAChanceOfThreeInTwoHundred) {
    frogUntil = 200000;
    lastFrog = 19;  // a full shower draws only the croak each frame... and renewals
    frogs.assign(20, Frog{1, 1000, 0, 4, 0, 7});
    // A draw of 2 out of 200 falls among the three croaking values and plays only the third croak
    // sound.
    stateForDraws(200, {2});
    updateFrogs();
    EXPECT_EQ(plays(sndFrog[2]), 1);
    EXPECT_EQ(plays(sndFrog[0]) + plays(sndFrog[1]), 0);
}

// The seven rows of the table are the seven non-empty ways to pick among the three clapping
// sounds, one row for each draw out of 7.
TEST_F(MessageTest, ApplausePlaysEachCombinationWithoutRepeats) {
    const std::vector<std::vector<int>> table = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                                 {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int r = 0; r < 7; ++r) {
        // Sounds are installed afresh for each draw, so that the play counts checked below belong
        // to this draw alone.
        installSounds();
        stateForDraws(7, {r});
        playApplause();
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(plays(sndClapping[static_cast<size_t>(s)]), table[static_cast<size_t>(r)][static_cast<size_t>(s)])
                << "draw " << r << " sound " << s;
    }
}

} // namespace
} // namespace pomlets::testing
