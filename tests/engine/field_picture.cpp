/*
 * Builds the world that the engine tests start from: eighteen piece definitions keyed by letter, a
 * field set from rows of letters and read back the same way, a fresh buffer for each sound the
 * engine plays, and a clock and random generator put into known states. EngineTest::SetUp runs
 * these after resetting the program state, so every test begins with the same definitions, a clock
 * of 100000 and Freestyle mode. Because setField and fieldPicture use the same letters, a test can
 * compare the field to a picture after the engine has run.
 */
#include "field_picture.h"

#include <memory>

#include "engine/chance.h"
#include "platform/runtime.h"
#include "platform/win32.h"
#include "support/platform_port.h"
#include "support/program_state.h"
#include "support/settable_clock.h"

namespace pomlets::testing {

// A letter's position is its slot in pieceDefs: '1' is slot 0, '2' is slot 1, 'R' is slot 6 and
// 'Q' is slot 17.
const std::string pieceLetters = "1234SBRXMNTGUKHDWQ";

PieceDef pieceOf(char letter) {
    PieceDef p;
    p.imageIndex = static_cast<int16_t>(slotOf(letter));
    // Every piece starts with a 1000 to 5000 timer and 10 points, which the cases below change;
    // Calculator, Shifter and Quartz keep 10.
    p.timerMin = 1000;
    p.timerMax = 5000;
    p.points = 10;
    p.spawnLow = 1000;  // an empty range: nothing spawns unless a test says so
    p.spawnHigh = -1;
    switch (letter) {
    case '1': case '2': case '3': case '4':
        p.typeName = "Pomlet";
        p.variant = static_cast<int16_t>(letter - '0');
        p.slammable = p.bombable = true;
        break;
    case 'S': p.typeName = "Slammer"; p.isSlammer = true; p.slammable = p.bombable = true; p.points = 50; break;
    case 'B': p.typeName = "Bomb"; p.isBomb = true; p.bombable = true; p.points = 25; break;
    case 'R': p.typeName = "Rock"; p.bombable = true; p.points = 5; break;
    case 'X': p.typeName = "Blaster"; p.blastOnRemoval = true; p.bombable = true; p.points = 30; break;
    case 'M': p.typeName = "Money"; p.isMoney = true; p.bombable = true; p.points = 99; break;
    case 'N': p.typeName = "Music"; p.bombable = true; p.points = 77; break;
    case 'T': p.typeName = "BType"; p.bombable = true; p.points = 20; break;
    case 'G': p.typeName = "Gorgon"; p.isGorgon = true; p.bombable = true; p.points = 40; break;
    case 'U': p.typeName = "Bauble"; p.isBauble = true; p.bombable = true; p.points = 15; break;
    case 'K': p.typeName = "Calculator"; p.isCalculator = true; p.bombable = true; break;
    case 'H': p.typeName = "Shifter"; p.isShifter = true; p.bombable = true; break;
    case 'D': p.typeName = "Diamond"; p.isDiamond = true; p.bombable = true; p.points = 60; break;
    // The bowling ball is worth 0 and is neither slammable nor bombable.
    case 'W': p.typeName = "Bowling Ball"; p.isBowlingBall = true; p.points = 0; break;
    case 'Q': p.typeName = "Quartz"; p.variant = 1; p.slammable = p.bombable = true; break;
    // An unknown letter fails the test and returns the defaults.
    default: ADD_FAILURE() << "no piece letter " << letter;
    }
    return p;
}

int slotOf(char letter) {
    const auto at = pieceLetters.find(letter);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

char letterOf(const PieceDef& piece) {
    for (char letter : pieceLetters) {
        const PieceDef def = pieceOf(letter);
        // Matches on name and variant, or on name alone for a Calculator; the first letter in
        // pieceLetters order wins, and a piece that no letter matches, such as a Pomlet of variant
        // 7, shows as '?'.
        if (def.typeName == piece.typeName && (def.variant == piece.variant || def.isCalculator))
            return letter;
    }
    return '?';
}

void installPieceDefs() {
    pieceDefs = {};
    for (size_t i = 0; i < pieceLetters.size(); ++i) pieceDefs[i] = pieceOf(pieceLetters[i]);
    // The last filled slot, 17.
    lastPieceType = static_cast<int16_t>(pieceLetters.size() - 1);
}

void setField(const std::vector<std::string>& rowsTopFirst) {
    field = PlayField{};
    const int given = static_cast<int>(rowsTopFirst.size());
    // An ASSERT failure returns from this function, leaving the field empty or only partly filled.
    ASSERT_LE(given, fieldRows);
    for (int k = 0; k < given; ++k) {
        // The last string given becomes row 0, the bottom; with two strings the first is row 1.
        const int row = given - 1 - k;
        const std::string& text = rowsTopFirst[static_cast<size_t>(k)];
        ASSERT_EQ(text.size(), static_cast<size_t>(fieldColumns)) << "row " << row << ": " << text;
        for (int c = 0; c < fieldColumns; ++c) {
            const char letter = text[static_cast<size_t>(c)];
            if (letter == '.') continue;
            FieldCell& cell = field.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(c)];
            cell.piece = pieceOf(letter);
            cell.piece.column = static_cast<int16_t>(c);
            // Row 0 sits at y 520 and each row up is 85 less, so row 6 is at 10.
            cell.piece.y = static_cast<int16_t>(520 - 85 * row);
            cell.piece.deadline = 1 << 30;  // timers far in the future unless a test sets them
            cell.occupied = true;
        }
    }
}

std::vector<std::string> fieldPicture() {
    std::vector<std::string> rows;
    // Top row first, the order that setField takes.
    for (int row = fieldRows - 1; row >= 0; --row) {
        std::string text;
        for (int c = 0; c < fieldColumns; ++c) {
            const FieldCell& cell = field.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(c)];
            text += cell.occupied ? letterOf(cell.piece) : '.';
        }
        rows.push_back(text);
    }
    return rows;
}

void setClock(int32_t ms) {
    setTickCount(ms);
    pausedTotal = 0;
}

uint32_t stateForDraws(int n, const std::vector<int>& draws) {
    // Tries states in order below 2^24 and takes the first whose next randomInt(n) draws equal the
    // list. It sets that state again so the draws repeat, and returns it so a test can replay
    // them; stateForDraws(10, {3}), for example, makes the next randomInt(10) give 3.
    for (uint32_t state = 0; state < (1u << 24); ++state) {
        setRndState(state);
        bool all = true;
        for (int wanted : draws)
            if (randomInt(n) != wanted) {
                all = false;
                break;
            }
        if (all) {
            setRndState(state);
            return state;
        }
    }
    // With no match the test fails and 0 is returned, with the generator left at the last state
    // tried.
    ADD_FAILURE() << "no generator state gives the wanted draws";
    return 0;
}

namespace {
SoundRef freshSound() { return std::make_shared<DirectSoundBuffer>(); }
} // namespace

void installSounds() {
    // Each sound gets its own new buffer, so plays() counts starts per sound; the three groups are
    // filled element by element.
    for (SoundRef* s : {&sndChangeRow, &sndMoveRow, &sndGameOver, &sndPop, &sndSlam, &sndGorgonArrive, &sndCoin,
                        &sndGorgonLeave, &sndCalculateMinus, &sndCalculatePlus, &sndBowling, &sndDetonate,
                        &sndMusic, &sndBauble1, &sndBauble2})
        *s = freshSound();
    for (auto* group : {&sndConnect, &sndFrog, &sndClapping})
        for (SoundRef& s : *group) s = freshSound();
}

// -1 tells a sound that was never set from one that is set but never started.
int plays(const SoundRef& sound) { return sound ? timesStarted(sound) : -1; }

void EngineTest::SetUp() {
    // Also run again by table tests before each of their cases.
    resetProgramState();
    setRandomizeClock(0);
    // The clock of 100000 is where drop deadlines start.
    setClock(100000);
    installPieceDefs();
    installSounds();
    gameMode = "Freestyle";
    currentLevel.goalPieceName = "-1";
    currentLevel.protectPieceName = "-1";
    currentLevel.settlePieceName = "-1";
}

} // namespace pomlets::testing
