// Every file operation of a run failing in turn: for each way a player uses
// the game (start and quit; shopping, a theme and the volume; a Freestyle high
// score; an Arcade award), from whole files and from files with one damaged
// line, each error fails call 1 of the file layer, then call 2, and so on
// until the run no longer reaches the failing call; once with only that call
// failing, once with every later call failing too. After every run the files
// on disk must hold every value they held before or the player's own change,
// be whole, and any change that did not reach the disk must have been told.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

#include "common/brains.h"
#include "datafiles/player_files.h"
#include "datafiles/player_files_internal.h"
#include "datafiles/save_notices.h"
#include "datafiles/save_notices_internal.h"
#include "datafiles/scrambler.h"
#include "engine/high_scores.h"
#include "frontend_fixture.h"
#include "support/file_faults.h"
#include "support/text_lines.h"
#include "support/platform_port.h"

namespace pomlets::testing {
namespace {

namespace fs = std::filesystem;


// The lines of a scrambled file: decoded where they can be, and the codes of
// every line that cannot.
struct Decoded {
    // One entry per line of the file, in order. An unreadable line holds an empty string, so each
    // index still matches its line in the file.
    std::vector<std::string> plain;
    // Keyed by the line's index in plain. Its codes are kept as they stand, so a later check can
    // tell whether a rewrite carried the damaged line over unchanged.
    std::map<size_t, std::string> damaged;  // index -> codes as they stand
};

// Gets each line's plain text by decoding its codes and reversing the result, which undoes
// scramble's reverse-then-encode. A line that decodeLineChecked reports as not whole goes to
// damaged, and plain gets an empty placeholder for it.
Decoded decode(const std::string& bytes) {
    Decoded out;
    // Both decode and scramble reset the cipher cursors before their first line, so a file
    // scrambled here decodes here from the same starting state.
    resetCipherCursors();
    for (const std::string& codes : linesOfText(bytes)) {
        bool whole = true;
        const std::string line = decodeLineChecked(codes, whole);
        // plain.size() is read before the push, so it is this line's own index.
        if (!whole) out.damaged[out.plain.size()] = codes;
        out.plain.push_back(whole ? reverseText(line) : std::string());
    }
    return out;
}

// Builds a file's bytes: each line is reversed, encoded and ended with CRLF, the last line
// included.
std::string scramble(const std::vector<std::string>& lines) {
    resetCipherCursors();
    std::string bytes;
    for (const auto& line : lines) bytes += encodeLine(reverseText(line)) + "\r\n";
    return bytes;
}

// Makes the first code of one scrambled line impossible (above 255).
std::string damageLine(std::string bytes, size_t line) {
    size_t at = 0;
    for (size_t i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
    // Everything from the line's start up to its first '.' is the first code, and it is replaced
    // by 999.
    bytes.replace(at, bytes.find('.', at) - at, "999");
    return bytes;
}

// Thirteen lines. The code below treats index 0 as credits, 2 as the Bombs count (a Bomb purchase
// adds 1 there), 10 as Music Notes, 11 as the theme and 12 as the volume.
const std::vector<std::string> profileBefore = {"5000", "3", "2", "4", "1", "1", "1", "1", "0", "0", "7",
                                                "Tessellane #1 - Pelvaro", "60"};
// Ten entries in descending order, so a score of 6500 belongs between 7000,Dave and 6000,Eve.
const std::vector<std::string> scoresBefore = {"10000,Ann", "9000,Bob", "8000,Carol", "7000,Dave", "6000,Eve",
                                               "5000,Fay",  "4000,Gus", "3000,Hal",   "2000,Ida",  "1000,Jay"};
// Each level takes two lines, a name and then a number. The Arcade award appends a pair in the
// same shape.
const std::vector<std::string> levelsBefore = {"Level 1 - First Steps", "3741", "Second Wind", "14",
                                               "Third Try", "16"};
constexpr size_t profileDamage = 4;  // the bonus song's count, which nothing in a run changes
constexpr size_t scoresDamage = 2;   // "8000,Carol"
// All three indexes count from 0, as damageLine and Decoded::damaged do.
constexpr size_t levelsDamage = 2;   // the name of the second level

enum class Scenario { Idle, Store, Freestyle, Arcade };
// These declarations let PrintTo and the test body use the two names before their definitions
// further down.
const char* scenarioName(Scenario s);
// Lets gtest print a Scenario parameter by its name.
void PrintTo(Scenario s, std::ostream* out) { *out << scenarioName(s); }
std::string faultName(const Fault& fault);
const char* scenarioName(Scenario s) {
    switch (s) {
    case Scenario::Idle: return "start-and-quit";
    case Scenario::Store: return "purchase-theme-volume";
    case Scenario::Freestyle: return "freestyle-high-score";
    case Scenario::Arcade: return "arcade-award";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

// What the player did, as it shows in the files: the profile lines as they
// should stand after each save, the high-score table and level list wanted.
struct Intent {
    // Each entry is a full set of thirteen lines. checkProfile accepts a line that matches any of
    // these entries, so a run that stops between two saves can still pass, and it compares the
    // last entry with the whole file.
    std::vector<std::vector<std::string>> profiles;  // after each save, the last one at exit
    bool scored = false;                             // a high score was entered
    std::vector<std::string> levels;                 // plain lines wanted at the end
};

// Adds each delta to the number on its line. With {{0, -4}, {2, 1}}, profileBefore's "5000"
// becomes "4996" and "2" becomes "3". std::stoi throws on text, so every index must point at a
// number line.
std::vector<std::string> withCounts(std::vector<std::string> lines, const std::map<size_t, int>& deltas) {
    for (const auto& [i, d] : deltas) lines[i] = std::to_string(std::stoi(lines[i]) + d);
    return lines;
}

struct Outcome {
    // Each loss reads "kind: detail"; the test tallies losses by the text before the first colon.
    std::vector<std::string> losses;
};

// The parameter is the scenario, whether one line of each file is damaged, and the fault used as
// the template for every call number.
class FileFaultsTest : public FrontendTest,
                       public ::testing::WithParamInterface<std::tuple<Scenario, bool, Fault>> {
protected:
    // Each run gets a fresh folder, so nothing written by one run is seen by the next. The bytes
    // written are also kept in before, to be compared with the files afterwards.
    void prepareFiles(bool damaged) {
        folder.reset();
        folder = std::make_unique<TempProgramFolder>();
        std::string profile = scramble(profileBefore);
        std::string scores = scramble(scoresBefore);
        std::string levels = scramble(levelsBefore);
        if (damaged) {
            profile = damageLine(profile, profileDamage);
            scores = damageLine(scores, scoresDamage);
            levels = damageLine(levels, levelsDamage);
        }
        // Binary mode keeps the CRLF endings byte for byte, so an untouched file compares equal to
        // before.
        std::ofstream(folder->file("init/6702"), std::ios::binary) << profile;
        std::ofstream(folder->file("init/6095"), std::ios::binary) << scores;
        std::ofstream(folder->file("init/6537"), std::ios::binary) << levels;
        before = {{"init/6702", profile}, {"init/6095", scores}, {"init/6537", levels}};
    }

    // Saves the profile after a game, as the Play command does.
    static void profileAfterGame() { saveTelling(PlayerFile::Profile, saveProfile); }

    // One run of the scenario; what the player meant to keep.
    Intent play(Scenario scenario) {
        Intent intent;
        // Decoding the original bytes leaves an empty placeholder at the damaged level line, the
        // same thing checkLevels finds in a rewritten list that kept that line.
        const Decoded levels = decode(before["init/6537"]);
        intent.levels = levels.plain;
        answer = MsgResult::Yes;
        // This is the name checkScores expects in the entry "6500,Driver".
        typedName = "Driver";
        // If the form cannot load, the intent stays empty: no profile save is expected and the
        // level list should stay as it was.
        if (!loadFMain()) return intent;
        FMain& w = fMain();
        switch (scenario) {
        case Scenario::Idle:
            break;
        case Scenario::Store:
            // Each of the three changes below is its own save. Each new entry copies the last one
            // before changing a single line, so the final entry holds all three changes.
            w.purchase_Click(1);  // a Bomb for 4 credits
            intent.profiles.push_back(withCounts(profileBefore, {{0, -4}, {2, 1}}));
            w.theme->setCurrentIndex(w.theme->findText("Cells"));
            intent.profiles.push_back(intent.profiles.back());
            intent.profiles.back()[11] = "Cells";
            w.HScroll2->setValue(40);
            intent.profiles.push_back(intent.profiles.back());
            intent.profiles.back()[12] = "40";
            break;
        case Scenario::Freestyle:
            // credits is int16_t; 5000 + 2 fits.
            credits = static_cast<int16_t>(credits + 2);  // two Money pieces
            musicNotes += 1;
            // 6500 enters a whole table at index 5, and 1000,Jay falls off the end.
            score = 6500;
            intent.scored = true;
            // A RuntimeError is turned into a box, which counts as told. Any other exception
            // leaves play and is caught in runOnce.
            try {
                enterHighScore();
            } catch (const RuntimeError& error) {
                msgBox("The game had to stop: " + error.description());
            }
            // The profile is saved whether or not the high-score entry threw.
            profileAfterGame();
            intent.profiles.push_back(withCounts(profileBefore, {{0, 2}, {10, 1}}));
            break;
        case Scenario::Arcade:
            credits = static_cast<int16_t>(credits + 1);
            currentLevel.awardLevelName = "Deep Pond";
            currentLevel.awardLevelNumber = 15;
            try {
                awardArcadeLevel();
            } catch (const RuntimeError& error) {
                msgBox("The game had to stop: " + error.description());
            }
            profileAfterGame();
            intent.profiles.push_back(withCounts(profileBefore, {{0, 1}}));
            // The award is expected as one more name-and-number pair at the end of the list.
            intent.levels.push_back("Deep Pond");
            intent.levels.push_back("15");
            break;
        }
        // The run ends here. The last entry of intent.profiles is what the profile file should
        // hold after this.
        w.Form_Unload();
        return intent;
    }

    // A single box that names the file's path or its kind covers every change to that file that
    // was not saved.
    bool told(const std::string& file, const std::string& kind) const {
        for (const auto& box : shownBoxes())
            if (box.text.find(file) != std::string::npos || box.text.find(kind) != std::string::npos) return true;
        return false;
    }

    // The copy of a damaged file that was kept, if any holds its bytes.
    bool copyKept(const std::string& file) const {
        // The prefix test accepts any name that begins with the file's name plus ".damaged", but
        // only a copy holding exactly the original bytes counts as kept.
        for (const auto& entry : fs::directory_iterator(folder->file("init")))
            if (entry.path().filename().string().rfind(fs::path(file).filename().string() + ".damaged", 0) == 0 &&
                bytesOfFile(entry.path().string()) == before.at(file))
                return true;
        return false;
    }

    // An untouched file passes unless a change was intended and never told. A rewritten file must
    // keep a copy if it was damaged, have all thirteen lines, carry the damaged line over
    // unchanged, and have every other line equal either its old value or one of the intended
    // saves.
    void checkProfile(const Intent& intent, bool damaged, Outcome& out) const {
        const std::string now = bytesOfFile(folder->file("init/6702"));
        if (now == before.at("init/6702")) {
            if (!intent.profiles.empty() && !told("init/6702", "player profile"))
                out.losses.push_back("profile: changes not saved and not told");
            return;
        }
        const Decoded d = decode(now);
        if (damaged && !copyKept("init/6702")) out.losses.push_back("profile: written over without a copy");
        if (d.plain.size() != profileBefore.size()) out.losses.push_back("profile: not whole");
        for (size_t i = 0; i < profileBefore.size() && i < d.plain.size(); ++i) {
            if (damaged && i == profileDamage) {
                const Decoded old = decode(before.at("init/6702"));
                // The old file always has codes at this index, because damageLine made that line
                // unreadable.
                if (!d.damaged.count(i) || d.damaged.at(i) != old.damaged.at(i))
                    out.losses.push_back("profile: the damaged line was replaced");
                continue;
            }
            std::set<std::string> allowed{profileBefore[i]};
            for (const auto& p : intent.profiles) allowed.insert(p[i]);
            if (!allowed.count(d.plain[i]))
                out.losses.push_back("profile line " + std::to_string(i + 1) + ": \"" + profileBefore[i] +
                                     "\" became \"" + d.plain[i] + "\"");
        }
        if (!intent.profiles.empty() && d.plain.size() == profileBefore.size()) {
            std::vector<std::string> wanted = intent.profiles.back();
            std::vector<std::string> got = d.plain;
            // The damaged line decodes to an empty string, so the wanted value is copied in and
            // only the other twelve lines are compared.
            if (damaged) got[profileDamage] = wanted[profileDamage];
            if (got != wanted && !told("init/6702", "player profile"))
                out.losses.push_back("profile: a change was not saved and not told");
        }
    }

    // The expected table is built only from the readable entries, so a rewrite of a damaged table
    // is expected to leave the damaged entry out.
    void checkScores(const Intent& intent, bool damaged, Outcome& out) const {
        std::vector<std::string> readable = scoresBefore;
        if (damaged) readable.erase(readable.begin() + scoresDamage);
        std::vector<std::string> wanted = readable;
        if (intent.scored) {
            // The new entry goes before the first entry scoring 6500 or less, so on a tie it comes
            // first. std::stoi reads only the number before the comma.
            auto at = std::find_if(wanted.begin(), wanted.end(),
                                   [](const std::string& e) { return std::stoi(e) <= 6500; });
            wanted.insert(at, "6500,Driver");
            // A whole table grows to 11 entries and is cut back to 10. A damaged table has 9
            // readable entries, so adding one makes 10 and nothing is dropped.
            if (wanted.size() > 10) wanted.resize(10);
        }
        const std::string now = bytesOfFile(folder->file("init/6095"));
        if (now == before.at("init/6095")) {
            // wanted differs from readable only when a score was entered.
            if (wanted != readable && !told("init/6095", "high-score table"))
                out.losses.push_back("high scores: the new score not saved and not told");
            return;
        }
        const Decoded d = decode(now);
        if (damaged && !copyKept("init/6095")) out.losses.push_back("high scores: written over without a copy");
        // A rewritten table must have no unreadable lines and exactly the wanted entries in order.
        if (!d.damaged.empty() || d.plain != wanted) {
            std::string got;
            for (const auto& line : d.plain) got += line + "|";
            out.losses.push_back("high scores: became " + got);
        }
    }

    void checkLevels(const Intent& intent, bool damaged, Outcome& out) const {
        const std::string now = bytesOfFile(folder->file("init/6537"));
        const Decoded old = decode(before.at("init/6537"));
        if (now == before.at("init/6537")) {
            if (intent.levels != old.plain && !told("init/6537", "Arcade levels"))
                out.losses.push_back("level list: the award not saved and not told");
            return;
        }
        const Decoded d = decode(now);
        if (damaged && !copyKept("init/6537")) {
            out.losses.push_back("level list: written over without a copy");
        }
        std::vector<std::string> got = d.plain;
        // A rewritten list must keep the same damaged codes at the same index, and its readable
        // lines must equal intent.levels, empty placeholder included.
        if (d.damaged != old.damaged || got != intent.levels) {
            std::string text;
            for (const auto& line : got) text += line + "|";
            out.losses.push_back("level list: became " + text);
        }
    }

    // Files are prepared and shared state is cleared before the faults start. reached reports
    // whether the run ever made the failing call, and the loop in the test stops on that.
    Outcome runOnce(Scenario scenario, bool damaged, const Fault& fault, bool& reached) {
        prepareFiles(damaged);
        resetSharedState();
        forgetPlayerFileReadings();
        forgetSaveNotices();
        clearShownBoxes();
        Intent intent;
        std::vector<std::string> changed;
        std::string escaped;
        {
            // The faults apply only inside this block, so the checks below read the files without
            // any fault.
            FileFaults faults(fault);
            try {
                intent = play(scenario);
            } catch (const std::exception& error) {
                escaped = error.what();
            }
            reached = faults.reached();
            changed = faults.changedPaths();
        }
        logEnabled = false;
        releaseFMain();
        Outcome out;
        if (!escaped.empty()) out.losses.push_back("escaped: an error ended the program: " + escaped);
        // Every path the file layer changed must lie under the temporary folder. The trailing '/'
        // stops a sibling folder whose name shares the prefix from matching.
        for (const auto& path : changed)
            if (path.rfind(folder->path() + "/", 0) != 0) out.losses.push_back("wrote outside the folder: " + path);
        checkProfile(intent, damaged, out);
        checkScores(intent, damaged, out);
        checkLevels(intent, damaged, out);
        return out;
    }

    // The original bytes of each file, keyed by relative path. prepareFiles sets them and every
    // check reads them.
    std::map<std::string, std::string> before;
};

TEST_P(FileFaultsTest, NothingOnDiskIsLost) {
    const auto [scenario, damaged, error] = GetParam();
    long runs = 0, lossRuns = 0;
    std::map<std::string, long> kinds;
    {
        // The run without a fault loses nothing either.
        Fault none = error;
        // 2^40 (about 1.1 × 10^12) calls is far beyond what a run makes, so this baseline run has
        // no fault at all.
        none.call = 1L << 40;
        bool reached = false;
        const Outcome out = runOnce(scenario, damaged, none, reached);
        for (const auto& loss : out.losses) ADD_FAILURE() << "without a fault: " << loss;
    }
    for (bool lasting : {false, true}) {
        // For each mode, call numbers count up from 1. The loop ends at the first number the run
        // never reaches.
        for (long call = 1;; ++call) {
            Fault fault = error;
            fault.call = call;
            fault.lasting = lasting;
            bool reached = false;
            const Outcome out = runOnce(scenario, damaged, fault, reached);
            if (!reached) break;
            ++runs;
            if (!out.losses.empty()) {
                ++lossRuns;
                // A loss such as "high scores: became …" is tallied under "high scores".
                for (const auto& loss : out.losses) ++kinds[loss.substr(0, loss.find(':'))];
                std::string boxes;
                for (const auto& box : shownBoxes()) boxes += "\n  box: " + box.text;
                // Only a run's first loss is reported, together with every box the run showed.
                ADD_FAILURE() << "call " << call << (lasting ? " and later" : " only") << ": " << out.losses[0]
                              << boxes;
            }
        }
    }
    // The summary is printed even when every run passes.
    std::printf("[ faults   ] %s%s %s: %ld runs, %ld with a loss\n", scenarioName(scenario),
                damaged ? " (damaged line)" : "",
                faultName(error).c_str(),
                runs, lossRuns);
    for (const auto& [kind, n] : kinds) std::printf("[ faults   ]   %s: %ld\n", kind.c_str(), n);
    // At least one run must reach its failing call, so the case tests something.
    EXPECT_GT(runs, 0);
}

// Short reads and short writes are named by their kind; error faults are named by errorName of
// their errno value.
std::string faultName(const Fault& fault) {
    return fault.kind == FaultKind::ShortRead    ? "shortread"
           : fault.kind == FaultKind::ShortWrite ? "shortwrite"
                                                 : errorName(fault.error);
}

// Six errno values plus a short read and a short write make eight faults. Their call number and
// lasting flag are replaced in the test.
std::vector<Fault> faults() {
    std::vector<Fault> all;
    for (int e : {EACCES, EIO, ENOSPC, EROFS, EISDIR, EMFILE}) all.push_back({FaultKind::Error, e, 1, false, ""});
    all.push_back({FaultKind::ShortRead, 0, 1, false, ""});
    all.push_back({FaultKind::ShortWrite, 0, 1, false, ""});
    return all;
}

// Gives names such as "purchase_theme_volume_whole_shortread". Dashes become underscores because
// gtest allows only letters, digits and underscores in test names.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Scenario, bool, Fault>>& info) {
    const auto& [scenario, damaged, fault] = info.param;
    std::string name = scenarioName(scenario);
    name += damaged ? "_damaged_" : "_whole_";
    name += faultName(fault);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// 4 scenarios × whole or damaged × 8 faults gives 64 cases.
INSTANTIATE_TEST_SUITE_P(EveryCall, FileFaultsTest,
                         ::testing::Combine(::testing::Values(Scenario::Idle, Scenario::Store, Scenario::Freestyle,
                                                              Scenario::Arcade),
                                            ::testing::Bool(), ::testing::ValuesIn(faults())),
                         caseName);

} // namespace

// Lets gtest print a Fault parameter by its name.
void PrintTo(const Fault& fault, std::ostream* out) { *out << faultName(fault); }

} // namespace pomlets::testing
