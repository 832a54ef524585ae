// Start-up with damaged lists and an unwritable program folder: the player is
// told, what could be read is kept, and nothing unread is written back.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "datafiles/damaged_files.h"
#include "engine/high_scores.h"
#include "frontend_fixture.h"
#include "support/text_lines.h"
#include "support/full_disk.h"
#include "support/platform_port.h"

namespace pomlets::testing {
namespace {

namespace fs = std::filesystem;


// Tests how start-up and later loads react to scrambled list files that are damaged or missing and
// to a program folder that cannot be written. damageLine corrupts one line of a file in the
// fixture's temporary program folder, start() then loads the main window, and each test checks
// that exactly one message box was shown and names the file or the cause. It also checks that the
// readable part of a list is kept, that a damaged list is copied aside as a .damaged file, and
// that the damaged original is never rewritten unless an award appends to it. Tests that start
// more than once call releaseFMain so the next start builds a fresh main window.
class StartupFailuresTest : public FrontendTest {
protected:
    // Makes the first code of one scrambled line impossible (above 255).
    void damageLine(const std::string& relative, size_t line) {
        std::string bytes = bytesOfFile(folder->file(relative));
        size_t at = 0;
        for (size_t i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
        // Replaces everything from the line's start up to the first '.', taken as the first code,
        // with 999.
        bytes.replace(at, bytes.find('.', at) - at, "999");
        // Written in binary so the CRLF line ends stay as they were.
        std::ofstream(folder->file(relative), std::ios::binary) << bytes;
    }
};

TEST_F(StartupFailuresTest, DamagedFilesAreToldOnceAndNeverWrittenOver) {
    const struct {
        const char* file;
        size_t line;
    } cases[] = {{"init/6095", 9}, {"init/6702", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The old folder is dropped before the new one is made, and shared state and recorded
        // boxes are cleared, so each file is tested from a clean start.
        folder.reset();
        folder = std::make_unique<TempProgramFolder>();
        resetSharedState();
        clearShownBoxes();
        damageLine(c.file, c.line);
        const std::string damaged = bytesOfFile(folder->file(c.file));
        FMain& w = start();
        ASSERT_EQ(shownBoxes().size(), 1u);
        // The box must quote the name of the copy, the damaged file's name with .damaged added.
        EXPECT_NE(shownBoxes()[0].text.find("\"" + std::string(c.file) + ".damaged\""), std::string::npos)
            << shownBoxes()[0].text;
        EXPECT_EQ(bytesOfFile(folder->file(std::string(c.file) + ".damaged")), damaged);
        w.Form_Unload();
        logEnabled = false;
        // Neither start-up nor Form_Unload may rewrite the damaged original.
        EXPECT_EQ(bytesOfFile(folder->file(c.file)), damaged) << "written over at start-up or exit";
        // Exiting must not show a second box.
        EXPECT_EQ(shownBoxes().size(), 1u);
        releaseFMain();
    }
}

TEST_F(StartupFailuresTest, DamagedBandListKeepsTheBandsBeforeTheDamage) {
    // With the third line damaged, only the two bands read before it survive, so the last band
    // index is 1.
    damageLine("init/6859", 2);
    start();
    EXPECT_EQ(lastBandIndex, 1);
    EXPECT_EQ(bandNames, (std::vector<std::string>{"Varnock", "Pellandry"}));
    EXPECT_EQ(bandUrls[1], "https://pellandry.example.org/");
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_NE(shownBoxes()[0].text.find("the list of bands"), std::string::npos);
    // No leftover temp file may remain in the program folder after the partial read.
    EXPECT_FALSE(fileExists(folder->file("temp")));
}

TEST_F(StartupFailuresTest, UnwritableFolderEndsTheStartWithItsNameAndCause) {
    // A full disk and a read-only folder on a real file system.
    folder.reset();
    // The folder is made on real disk storage so that a full disk and file permissions take
    // effect.
    folder = std::make_unique<TempProgramFolder>(Storage::Disk);
    std::vector<std::pair<std::string, std::function<void()>>> cases;
    cases.push_back({"File too large", [] {
                         FullDisk full;
                         EXPECT_FALSE(loadFMain());
                     }});
    if (geteuid() != 0) {  // the superuser writes into a read-only folder all the same
        cases.push_back({"Permission denied", [this] {
                             // After the load, the mode goes back to 0755 so later cases and the
                             // folder's removal can write again.
                             chmod(folder->path().c_str(), 0555);
                             EXPECT_FALSE(loadFMain());
                             chmod(folder->path().c_str(), 0755);
                         }});
    }
    for (const auto& [cause, run] : cases) {
        clearShownBoxes();
        // The log file is removed before each case so every load meets the same folder.
        fs::remove(folder->file("log.txt"));
        run();
        ASSERT_EQ(shownBoxes().size(), 1u) << cause;
        const std::string& text = shownBoxes()[0].text;
        // The single box must quote the folder's path and contain the system's error text for the
        // cause, and logging must stay off.
        EXPECT_NE(text.find("\"" + folder->path() + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(cause), std::string::npos) << text;
        EXPECT_FALSE(logEnabled);
        releaseFMain();
    }
}

TEST_F(StartupFailuresTest, LevelListShowsOnlyWholeReadablePairs) {
    // Three lines make one whole name and number pair plus a name without its number, so Arcade
    // must list only First Steps.
    writeScrambled("init/6537", {"First Steps", "12", "Dangling"});
    FMain& w = start();
    w.tMode->setCurrentIndex(1);
    ASSERT_EQ(w.tLevels->count(), 1);
    EXPECT_EQ(w.tLevels->item(0)->text(), "First Steps");
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_NE(shownBoxes()[0].text.find("init/6537"), std::string::npos);

    // An award keeps every line of the list as it was, the damaged one too,
    // after a copy of the damaged list.
    writeScrambled("init/6537", {"First Steps", "12", "Second Wind", "14"});
    // Damages the third line, Second Wind, so the list has one unreadable line between readable
    // ones.
    damageLine("init/6537", 2);
    const std::string damaged = bytesOfFile(folder->file("init/6537"));
    clearShownBoxes();
    currentLevel.awardLevelName = "Deep Pond";
    currentLevel.awardLevelNumber = 15;
    awardArcadeLevel();
    // The award shows two boxes and first copies the damaged list aside byte for byte.
    EXPECT_EQ(shownBoxes().size(), 2u);
    EXPECT_EQ(bytesOfFile(folder->file("init/6537.damaged")), damaged);
    const std::vector<DamagedLine> kept = decryptReadable(folder->file("init/6537"), folder->file("plain.txt"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].index, 2u);
    EXPECT_EQ(folder->readText("plain.txt"), "First Steps\r\n12\r\n\r\n14\r\nDeep Pond\r\n15\r\n");
    // The rewritten file must begin with the damaged file's bytes up to its last CRLF, so the
    // award only appends.
    EXPECT_EQ(damaged.substr(0, damaged.rfind("\r\n") + 2), bytesOfFile(folder->file("init/6537")).substr(0, damaged.size()));
    EXPECT_FALSE(fileExists(folder->file("temp")));
}

// A level list that cannot be read whole is told of once a run, at the first
// choice of Arcade; later choices list what could be read without a box.
TEST_F(StartupFailuresTest, LevelListProblemIsToldOnceARun) {
    // A list with a dangling name yields one level; a missing list yields none, and each case's
    // box must contain its problem text.
    const struct {
        const char* problem;
        std::function<void()> make;
        int levels;
    } cases[] = {
        {"damaged", [this] { writeScrambled("init/6537", {"First Steps", "12", "Dangling"}); }, 1},
        {"could not be read", [this] { fs::remove(folder->file("init/6537")); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        c.make();
        clearShownBoxes();
        FMain& w = start();
        // Switching the mode away and back four times chooses Arcade four times; the count must
        // match every time, but only the first choice may show a box.
        for (int choice = 0; choice < 4; ++choice) {
            w.tMode->setCurrentIndex(0);
            w.tMode->setCurrentIndex(1);
            ASSERT_EQ(w.tMode->currentText(), "Arcade");
            EXPECT_EQ(w.tLevels->count(), c.levels);
        }
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_NE(shownBoxes()[0].text.find(c.problem), std::string::npos) << shownBoxes()[0].text;
        releaseFMain();
    }
}

} // namespace
} // namespace pomlets::testing
