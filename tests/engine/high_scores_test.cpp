// A Freestyle score entering the high-score table, and the award of an
// Arcade level.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "common/brains.h"
#include "datafiles/level_list.h"
#include "datafiles/player_files.h"
#include "datafiles/save_notices.h"
#include "datafiles/save_notices_internal.h"
#include "datafiles/scrambler.h"
#include "engine/high_scores.h"
#include "frontend/fmain.h"
#include "frontend/message_box_internal.h"
#include "platform/runtime.h"
#include "support/file_faults.h"
#include "support/program_folder.h"
#include "support/platform_port.h"

namespace pomlets {
namespace {

// Fixture for a Freestyle score entering the table: a saved table of P0 to P9 scoring 1000 down to
// 100, panel 0 shown, and Arcade picked in the score modes.
class HighScores : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed cipher arguments are set before anything is saved, so each save and the load after
        // it in a test use the same tables.
        initCipherTables(79, 94, 709);
        // The input box answers with typedName, read through this when the box shows, so a test
        // sets the name just before enterHighScore. An empty name stands for Cancel.
        setInputBoxResponder([this](const ShownBox&) { return typedName; });
        setMessageBoxResponder([](const ShownBox&) { return MsgResult::Ok; });
        // A table of 1000, 900, ... 100 saved as the file.
        for (size_t i = 0; i < highScores.size(); ++i)
            highScores[i] = {"P" + std::to_string(i), static_cast<int32_t>(1000 - 100 * i)};
        // Written to the folder, so tests can compare the file and reload from it.
        saveHighScores();
        // Panel 0 is shown, so a visible frame[1] afterwards shows that an entry switched the
        // panel.
        fMain().showPanel(0);
        // The score modes as start-up fills them, with another choice made.
        QComboBox* modes = fMain().scoreModes;
        modes->clear();
        modes->addItem(QStringLiteral("Freestyle"));
        modes->addItem(QStringLiteral("Arcade"));
        // Arcade is picked, so the test can see enterHighScore switch the combo back to Freestyle.
        modes->setCurrentIndex(1);
    }
    void TearDown() override {
        // Both responders are dropped so none outlives the fixture; the input responder's lambda
        // refers to this fixture's typedName.
        setInputBoxResponder(nullptr);
        setMessageBoxResponder(nullptr);
    }
    std::vector<std::string> table() const {
        std::vector<std::string> all;
        for (const auto& entry : highScores) all.push_back(std::to_string(entry.score) + " " + entry.name);
        return all;
    }

    // Files saved and loaded during a test go to this temporary folder, which lives as long as the
    // fixture.
    testing::TempProgramFolder folder;
    std::string typedName = "Ann";
};

TEST_F(HighScores, EqualScoreEntersAboveTheOldEntry) {
    score = 700;
    // 700 equals P3's score. The new entry goes in at index 3, ahead of P3, and the bottom entry
    // (100 P9) drops off.
    enterHighScore();
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_TRUE(shownBoxes()[0].input);
    EXPECT_EQ(shownBoxes()[0].text, "Congratulations!  700 is a new high score!  Please enter your name.");
    EXPECT_EQ(shownBoxes()[0].title, "");
    EXPECT_EQ(table(), (std::vector<std::string>{"1000 P0", "900 P1", "800 P2", "700 Ann", "700 P3", "600 P4",
                                                 "500 P5", "400 P6", "300 P7", "200 P8"}));
    // Saved and read back: the file holds the new table, the panel shows it.
    highScores = {};
    // Memory is cleared first, so the names checked next can only come from the saved file.
    loadHighScores();
    EXPECT_EQ(highScores[3].name, "Ann");
    EXPECT_EQ(highScores[9].name, "P8");
    EXPECT_FALSE(fMain().frame[1]->isHidden());
    EXPECT_EQ(fMain().scoreModes->currentText(), QStringLiteral("Freestyle"));
    EXPECT_TRUE(fMain().scores_freestyle->item(3)->text().contains(QStringLiteral("Ann")));
}

TEST_F(HighScores, EqualToTheTenthReplacesIt) {
    score = 100;
    // A score equal to the tenth is not rejected: it takes index 9 in place of P9.
    enterHighScore();
    EXPECT_EQ(highScores[8].name, "P8");
    EXPECT_EQ(highScores[9].name, "Ann");
    EXPECT_EQ(highScores[9].score, 100);
}

TEST_F(HighScores, CancelEntersAnEmptyName) {
    typedName = "";
    // An empty answer still enters: 5000 goes to the top with an empty name, and it saves and
    // reloads that way.
    score = 5000;
    enterHighScore();
    EXPECT_EQ(highScores[0].score, 5000);
    EXPECT_EQ(highScores[0].name, "");
    EXPECT_EQ(highScores[1].name, "P0");
    highScores = {};
    loadHighScores();
    EXPECT_EQ(highScores[0].score, 5000);
    EXPECT_EQ(highScores[0].name, "");
}

TEST_F(HighScores, TooLowAsksNothingAndSavesNothing) {
    // Read beforehand so the check after a too-low score shows the file is unchanged.
    const std::string saved = folder.readText("\\init\\6095");
    // 99 is below the lowest score, 100, so nothing is asked, nothing is saved, and frame[1] stays
    // hidden.
    score = 99;
    enterHighScore();
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(folder.readText("\\init\\6095"), saved);
    EXPECT_EQ(highScores[9].name, "P9");
    EXPECT_TRUE(fMain().frame[1]->isHidden());
}

TEST_F(HighScores, ZeroTableTakesAnyScoreAtTheTop) {
    // In a table of all zeros, a score of 0 still enters at the top and asks for a name.
    highScores = {};
    score = 0;
    enterHighScore();
    EXPECT_EQ(highScores[0].name, "Ann");
    EXPECT_EQ(shownBoxes().size(), 1u);
}

// A saved table is read back as the file holds it: a name typed with leading
// blanks loses them, on the panel, in memory and at the next save. A table
// that could not be saved shows as it stands in memory.
TEST_F(HighScores, SavedNameShowsAsItReadsBack) {
    // The same flow runs twice: once where the save inside enterHighScore works, and once where it
    // fails for lack of space.
    for (const bool saveFails : {false, true}) {
        SCOPED_TRACE(saveFails ? "save fails" : "save works");
        for (size_t i = 0; i < highScores.size(); ++i)
            highScores[i] = {"P" + std::to_string(i), static_cast<int32_t>(1000 - 100 * i)};
        saveHighScores();
        typedName = "  Bob";
        score = 700;
        {
            std::optional<testing::FileFaults> full;
            // The fault lasts only for this block, so only the save inside enterHighScore fails.
            // The saves and loads after the block work.
            if (saveFails) full.emplace(testing::Fault{testing::FaultKind::Error, ENOSPC, 1, true, ""});
            enterHighScore();
        }
        // A working save leads to the reload from file, which drops the leading blanks. A failed
        // save leaves the typed "  Bob" in memory.
        const std::string shown = saveFails ? "  Bob" : "Bob";
        EXPECT_EQ(highScores[3].name, shown);
        // The panel row reads the position padded to two digits, the score, a tab, then the name
        // as it stands in memory.
        EXPECT_EQ(fMain().scores_freestyle->item(3)->text().toStdString(), "04.    700   \t" + shown);
        EXPECT_EQ(highScores[4].name, "P3");
        // The next save writes what the panel shows.
        forgetSaveNotices();
        saveHighScores();
        highScores = {};
        loadHighScores();
        // In both branches the reloaded name is "Bob", so the leading blanks are gone after this
        // save as well.
        EXPECT_EQ(highScores[3].name, "Bob");
        EXPECT_EQ(highScores[3].score, 700);
    }
}

// Fixture for awarding an Arcade level: an encrypted level list and the panel's level list both
// hold two levels, and the level to award is Deep Pond, number 14.
class Award : public ::testing::Test {
protected:
    void SetUp() override {
        initCipherTables(79, 94, 709);
        setMessageBoxResponder([](const ShownBox&) { return MsgResult::Ok; });
        // The plain list is written first: each level is a name line, then a number line, both
        // ending in CR LF. It is then encrypted to the list file and the plain copy deleted.
        folder.writeText("\\temp", "First Steps\r\n1\r\nSecond Wind\r\n2\r\n");
        encryptFile(folder.file("\\temp"), folder.file("\\init\\6537"));
        deleteFile(folder.file("\\temp"));
        QListWidget* levels = fMain().tLevels;
        levels->clear();
        for (auto [name, number] : {std::pair{"First Steps", 1}, std::pair{"Second Wind", 2}}) {
            levels->addItem(QString::fromLatin1(name));
            // Each list item carries its level number in Qt::UserRole, as the awarded entry is
            // checked to do.
            levels->item(levels->count() - 1)->setData(Qt::UserRole, number);
        }
        currentLevel.awardLevelName = "Deep Pond";
        currentLevel.awardLevelNumber = 14;
    }
    void TearDown() override { setMessageBoxResponder(nullptr); }
    std::string plainList() {
        // The list is decrypted to \temp, read and deleted, so the file on disk stays encrypted
        // between checks.
        decryptFile(folder.file("\\init\\6537"), folder.file("\\temp"));
        std::string text = folder.readText("\\temp");
        deleteFile(folder.file("\\temp"));
        return text;
    }
    testing::TempProgramFolder folder;
};

TEST_F(Award, AppendsTheLevelOnce) {
    awardArcadeLevel();
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_FALSE(shownBoxes()[0].input);
    EXPECT_EQ(shownBoxes()[0].text, "Congratulations!  You have been awarded a new level for Arcade mode!");
    EXPECT_EQ(shownBoxes()[0].buttons, MsgButtons::OkOnly);
    // The new name and number pair is added after the existing ones, in the same line layout.
    EXPECT_EQ(plainList(), "First Steps\r\n1\r\nSecond Wind\r\n2\r\nDeep Pond\r\n14\r\n");
    QListWidget* levels = fMain().tLevels;
    ASSERT_EQ(levels->count(), 3);
    EXPECT_EQ(levels->item(2)->text(), QStringLiteral("Deep Pond"));
    EXPECT_EQ(levels->item(2)->data(Qt::UserRole).toInt(), 14);
    EXPECT_FALSE(fileExists(folder.file("\\temp")));

    // Winning the same level again awards nothing.
    clearShownBoxes();
    // Winning the same name again shows no box and leaves both the list widget and the file as
    // they were.
    awardArcadeLevel();
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(levels->count(), 3);
    EXPECT_EQ(plainList(), "First Steps\r\n1\r\nSecond Wind\r\n2\r\nDeep Pond\r\n14\r\n");
}

TEST_F(Award, AlreadyListedOnlyByExactName) {
    currentLevel.awardLevelName = "Second Wind";
    // A name that matches an entry exactly counts as already listed.
    awardArcadeLevel();
    EXPECT_TRUE(shownBoxes().empty());

    // Different capitals make a different name, so it is awarded and the list grows to three.
    currentLevel.awardLevelName = "second wind";
    currentLevel.awardLevelNumber = 3;
    awardArcadeLevel();
    EXPECT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(fMain().tLevels->count(), 3);
}

// A won level awards whatever its file names, an empty name too, once; the
// entry leads to the level its number names, also after a new start.
TEST_F(Award, AnEmptyNameIsAwardedOnce) {
    // An empty name still gets its own empty line, followed by the number line.
    currentLevel.awardLevelName = "";
    awardArcadeLevel();
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes()[0].text, "Congratulations!  You have been awarded a new level for Arcade mode!");
    EXPECT_EQ(plainList(), "First Steps\r\n1\r\nSecond Wind\r\n2\r\n\r\n14\r\n");
    QListWidget* levels = fMain().tLevels;
    ASSERT_EQ(levels->count(), 3);
    EXPECT_EQ(levels->item(2)->text(), QString());
    EXPECT_EQ(levels->item(2)->data(Qt::UserRole).toInt(), 14);
    // The empty name reads back as a level of its own, and the list is not marked as damaged.
    const LevelList list = readLevelList();
    EXPECT_FALSE(list.damaged);
    ASSERT_EQ(list.levels.size(), 3u);
    EXPECT_EQ(list.levels[2].name, "");
    EXPECT_EQ(list.levels[2].number, 14);

    clearShownBoxes();
    // A second award of the empty name finds it listed and does nothing.
    awardArcadeLevel();
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(levels->count(), 3);
}

} // namespace
} // namespace pomlets
