// killPiece: every reaction, and the blast with its edges and reach-back.
#include <gtest/gtest.h>

#include <functional>

#include "common/brains.h"
#include "engine/chance.h"
#include "engine/removal.h"
#include "field_picture.h"
#include "platform/runtime.h"
#include "support/platform_port.h"

namespace pomlets::testing {
namespace {

using Picture = std::vector<std::string>;

// One killPiece case. Its letter is laid at row 0, column 4, and prepare then adjusts the level or
// the piece. The remaining fields give the expected changes to the counters, credits, notes,
// popup, banner and sound plays.
struct Reaction {
    const char* name;
    char letter;
    std::function<void()> prepare;  // after the field is laid, before the removal
    // What must change.
    int protectDelta = 0, goalDelta = 0, pendingDumps = 0, bTypeDelta = 0, credits = 0, musicNotes = 0;
    int popup = -1;  // points of the one popup, -1 for none
    // Banner text expected to start; nullptr means no message runs.
    const char* message = nullptr;
    std::function<int()> sounds;  // plays of the reaction's sound(s)
    int expectedSounds = 0;
};

TEST_F(EngineTest, KillPieceReactions) {
    // Fields follow the Reaction order: protect, goal, dumps, b-type, credits and notes deltas,
    // then popup points, message, sound counter and expected plays. For example, a Bauble before
    // its time takes one from the goal, adds three pending dumps and pops 15 points.
    const std::vector<Reaction> cases = {
        {"plain piece", '1', [] {}, 0, 0, 0, 0, 0, 0, 10, nullptr, [] { return 0; }, 0},
        {"money: a credit, no popup", 'M', [] {}, 0, 0, 0, 0, 1, 0, -1, nullptr, [] { return plays(sndCoin); }, 1},
        {"music note: counted, no popup", 'N', [] {}, 0, 0, 0, 0, 0, 1, -1, nullptr,
         [] { return plays(sndMusic); }, 1},
        {"gorgon leaves", 'G', [] {}, 0, 0, 0, 0, 0, 0, 40, nullptr, [] { return plays(sndGorgonLeave); }, 1},
        {"bauble before its time", 'U',
         [] {
             currentLevel.goalPieceName = "Bauble";
             // A deadline just ahead of the game time counts the Bauble toward the goal. The one
             // just behind it in the next case does not, yet both still queue three dumps.
             field.rows[0].cells[4].piece.deadline = 100001;
         },
         0, -1, 3, 0, 0, 0, 15, nullptr, [] { return plays(sndBauble1); }, 1},
        {"bauble after its time", 'U',
         [] {
             currentLevel.goalPieceName = "Bauble";
             field.rows[0].cells[4].piece.deadline = 99999;
         },
         0, 0, 3, 0, 0, 0, 15, nullptr, [] { return plays(sndBauble1); }, 1},
        {"negative calculator pays its magnitude", 'K', [] { field.rows[0].cells[4].piece.points = -40; }, 0, 0, 0,
         0, 0, 0, 40, nullptr, [] { return plays(sndCalculatePlus) + plays(sndCalculateMinus); }, 0},
        {"protect and goal name the same type", '2',
         [] {
             // When the protect and goal names are the same type, one removal takes one from each
             // counter.
             currentLevel.goalPieceName = "Pomlet";
             currentLevel.protectPieceName = "Pomlet";
         },
         -1, -1, 0, 0, 0, 0, 10, nullptr, [] { return 0; }, 0},
        {"last b-type piece", 'T', [] { bTypeCount = 1; }, 0, 0, 0, -1, 0, 0, 20, "victory!",
         [] { return plays(sndClapping[0]) + plays(sndClapping[1]) + plays(sndClapping[2]) > 0 ? 1 : 0; }, 1},
        {"b-type piece with more left", 'T', [] { bTypeCount = 3; }, 0, 0, 0, -1, 0, 0, 20, nullptr,
         [] { return plays(sndClapping[0]) + plays(sndClapping[1]) + plays(sndClapping[2]); }, 0},
        {"b-type count goes below zero", 'T', [] { bTypeCount = 0; }, 0, 0, 0, -1, 0, 0, 20, nullptr,
         [] { return 0; }, 0},
    };
    for (const Reaction& c : cases) {
        // SetUp runs again for every case so that the field, counters, sounds and generator start
        // fresh.
        SetUp();
        // Both counters start at 5 so that a decrease is visible.
        currentLevel.goalPiecesLeft = 5;
        currentLevel.protectPiecesLeft = 5;
        setField({std::string("....") + c.letter + "....."});
        c.prepare();
        // Read after prepare, because the b-type cases set the count there; the b-type delta is
        // measured against it.
        const int16_t bTypes = bTypeCount;
        killPiece(0, 4);
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(field.rows[0].cells[4].occupied);
        EXPECT_EQ(field.rows[0].cells[4].piece.typeName, "");
        EXPECT_EQ(field.rows[0].cells[4].piece.column, 4);  // the rest of the record stays
        EXPECT_EQ(field.rows[0].cells[4].piece.y, 520);
        EXPECT_EQ(currentLevel.protectPiecesLeft, 5 + c.protectDelta);
        EXPECT_EQ(currentLevel.goalPiecesLeft, 5 + c.goalDelta);
        EXPECT_EQ(pendingDumps, c.pendingDumps);
        EXPECT_EQ(bTypeCount, bTypes + c.bTypeDelta);
        EXPECT_EQ(credits, c.credits);
        EXPECT_EQ(musicNotes, c.musicNotes);
        if (c.popup < 0) {
            EXPECT_EQ(lastPointPopup, -1);
        } else {
            ASSERT_EQ(lastPointPopup, 0);
            EXPECT_EQ(pointPopups[0].points, c.popup);
            // The popup sits 70 to the left of the column's x (85 x 4 = 340, giving 270) and 70
            // above the row's y (520, giving 450).
            EXPECT_EQ(pointPopups[0].x, 85 * 4 - 70);
            EXPECT_EQ(pointPopups[0].y, 520 - 70);
        }
        // A running message shows as its glyphs, so the eight characters of "victory!" leave a
        // last index of 7.
        EXPECT_EQ(lastMessageGlyph, c.message ? static_cast<int>(std::string(c.message).size()) - 1 : -1);
        EXPECT_EQ(c.sounds(), c.expectedSounds);
        // None of these letters blasts, so no explosion is started.
        EXPECT_EQ(lastExplosion, -1);
    }
}

TEST_F(EngineTest, KillingAnEmptyCellChangesNothing) {
    setField({"1........."});
    currentLevel.goalPieceName = "";  // an empty cell's record has an empty type name
    currentLevel.goalPiecesLeft = 5;
    // An unchanged generator afterwards shows that the empty cell made no draws.
    const uint32_t state = rndState();
    killPiece(0, 5);
    EXPECT_EQ(currentLevel.goalPiecesLeft, 5);
    EXPECT_EQ(lastPointPopup, -1);
    EXPECT_EQ(rndState(), state);
    // A row or column outside the field raises a runtime error rather than being ignored.
    EXPECT_THROW(killPiece(7, 0), RuntimeError);
    EXPECT_THROW(killPiece(0, -1), RuntimeError);
}

// Killing an X removes the three cells below it unconditionally. Each side neighbour is removed
// only when its draw out of 2 comes up 1.
TEST_F(EngineTest, ABlastTakesTheRowBelowAndEachSideByChance) {
    struct Case {
        std::vector<int> draws;  // left, right
        Picture before, after;
        // The number of draws killPiece is expected to take.
        int drawsUsed;
    };
    // The first case takes both sides: row 1 is cleared, and row 0 loses columns 3 to 5. The
    // second keeps the left neighbour because its draw is 0.
    const std::vector<Case> cases = {
        {{1, 1}, {"....1.....", "...1X1....", "..11111..."}, {"....1.....", "..........", "..1...1..."}, 2},
        {{0, 1}, {"....1.....", "...1X1....", "..11111..."}, {"....1.....", "...1......", "..1...1..."}, 2},
        {{1, 0}, {"..........", "...1X1....", "..11111..."}, {"..........", ".....1....", "..1...1..."}, 2},
        // The draw is used even when the neighbour's cell is empty.
        {{1, 1}, {"..........", "....X.....", ".........."}, {"..........", "..........", ".........."}, 2},
        // Row 0: nothing below. Column 0: no left draw. Column 9: no right draw.
        {{1, 1}, {"..........", "..........", "1X1......."}, {"..........", "..........", ".........."}, 2},
        {{1}, {"..........", "X1........", "11........"}, {"..........", "..........", ".........."}, 1},
        {{1}, {"..........", "........1X", "........11"}, {"..........", "..........", ".........."}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        setField(c.before);
        int row = -1, column = -1;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 10; ++col)
                if (c.before[static_cast<size_t>(2 - r)][static_cast<size_t>(col)] == 'X') row = r, column = col;
        const uint32_t start = stateForDraws(2, c.draws);
        killPiece(static_cast<int16_t>(row), static_cast<int16_t>(column));
        const auto now = fieldPicture();
        EXPECT_EQ((Picture{now[4], now[5], now[6]}), c.after) << c.before[1];
        const uint32_t after = rndState();
        // Replaying drawsUsed draws from the starting state must land on the state killPiece left,
        // so it took exactly that many.
        setRndState(start);
        for (int i = 0; i < c.drawsUsed; ++i) rnd();
        EXPECT_EQ(after, rndState()) << "draws used";
        ASSERT_EQ(lastExplosion, 0);
        // An explosion is placed like a popup, at 85 x column - 70.
        EXPECT_EQ(explosions[0].x, 85 * column - 70);
        EXPECT_EQ(plays(sndPop), 1);
    }
}

TEST_F(EngineTest, ChainedBlastsRemoveEachPieceWithItsOwnReactions) {
    // A blasting neighbour below is removed with its own blast.
    setField({"....X.....", "...1X1....", "..111....."});
    stateForDraws(2, {0, 0, 0, 0});
    // The top X clears columns 3 to 5 of row 1, and that removal includes the X below it. That
    // second X blasts in turn and clears columns 3 to 5 of row 0, leaving only column 2. This
    // makes two explosions, at indices 0 and 1.
    killPiece(2, 4);
    EXPECT_EQ(fieldPicture()[4], "..........");
    EXPECT_EQ(fieldPicture()[5], "..........");
    EXPECT_EQ(fieldPicture()[6], "..1.......");
    EXPECT_EQ(lastExplosion, 1);
}

TEST_F(EngineTest, ABlastMayReachBackToThePieceThatStartedIt) {
    // X at 4 blasts right into X at 5, whose blast reaches back to 4, which
    // is still occupied while its own removal runs: it is removed once more.
    setField({"....XX...."});
    // Draws: 4 left (0), 4 right (1) -> 5: left (1) -> 4 again: left (0),
    // right (0); back in 5: right (0).
    stateForDraws(2, {0, 1, 1, 0, 0, 0});
    killPiece(0, 4);
    EXPECT_EQ(fieldPicture()[6], "..........");
    // Three removals ran, X at 4, X at 5, then X at 4 again, each with its own popup, explosion
    // and pop sound.
    ASSERT_EQ(lastPointPopup, 2);
    EXPECT_EQ(pointPopups[0].x, 85 * 4 - 70);
    EXPECT_EQ(pointPopups[1].x, 85 * 5 - 70);
    EXPECT_EQ(pointPopups[2].x, 85 * 4 - 70);
    EXPECT_EQ(lastExplosion, 2);
    EXPECT_EQ(plays(sndPop), 3);
}

} // namespace
} // namespace pomlets::testing
