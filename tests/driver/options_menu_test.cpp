// The options menu: its screen, the two speed entries and their files, the sound switch,
// emptying the top ten, the way out and the way into the game.
#include "driver/options_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/game_state.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

using headless::textAt;

// Drives the options menu with scripted keys in a test folder holding the shipped data files, then
// checks the screen cells, gameState, the files and the sound log. Most tests go through
// runUntilWaiting, which types keys and expects the menu to be still waiting when they run out;
// leaving and playing are the two ways out, tested apart. gameState, screen and sound log are
// shared by all runs, so a test that starts the menu again first calls resetToProgramLoad and sets
// the idle limit anew. The shipped files are copied again only where an earlier run has changed
// them.
class OptionsMenuTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        copyShippedData();
        headless::setIdlePollLimit(20);
    }
    // Types the keys and runs the menu until it waits for more.
    void runUntilWaiting(const std::vector<std::string>& keys) {
        typeKeys(keys);
        // runOptionsMenu returns when play is chosen and throws ProgramEnd on exit, so this
        // exception shows that the menu was still waiting for a key.
        EXPECT_THROW(runOptionsMenu(), headless::ScriptExhausted);
        EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
    }
    // Maps each file name to its whole content, so two snapshots are equal only if no file was
    // added, removed or changed.
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            contents[entry.path().filename().string()] = readFile(entry.path().filename());
        return contents;
    }
};

// The cast matters where char is signed: there character 176 would come back as -80 and never
// match.
bool isBackground(int row, int column) {
    return static_cast<unsigned char>(headless::charAt(row, column)) == 176 &&
           headless::colourAt(row, column) == 4 && headless::backgroundAt(row, column) == 0;
}

}  // namespace

TEST_F(OptionsMenuTest, TheMenuLoadsTheSpeedsAndShowsSixChoices) {
    runUntilWaiting({});
    // No key has been typed, so both speeds come from loading alone.
    EXPECT_EQ(gameState.handleSpeed, 350);
    EXPECT_EQ(gameState.windowSpeed, 14500);
    EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
    for (int row : {1, 4, 20, 25})
        for (int column : {1, 40, 80})
            EXPECT_TRUE(isBackground(row, column)) << row << "," << column;
    // Columns 9 and 73 lie just outside the panel, whose opposite corners are checked next at
    // (6,10) and (19,72).
    EXPECT_TRUE(isBackground(10, 9));
    EXPECT_TRUE(isBackground(10, 73));
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(6, 10)), 201);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(19, 72)), 188);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(5, 27)), 201);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(7, 55)), 188);
    EXPECT_EQ(textAt(6, 30, 23), "G A M E   O P T I O N S");
    EXPECT_EQ(headless::colourAt(6, 30), 4);
    EXPECT_EQ(headless::backgroundAt(6, 30), 7);

    // boxRow and boxColumn give the top left cell of a 3 by 3 box. The key stands in its middle
    // and the label starts five columns right of its left edge: for A at (9,15) the key is at
    // (10,16) and the label at (10,20).
    struct Choice {
        int boxRow;
        int boxColumn;
        char key;
        const char* label;
    };
    const Choice choices[] = {
        {9, 15, 'A', "PLAY MARLOVINTA"},        {12, 15, 'B', "SET HANDLE SPEED"},
        {15, 15, 'C', "SET WINDOW SPEED"},      {9, 42, 'D', "TURN THE SOUND OFF"},
        {12, 42, 'E', "DELETE TOP TEN SCORES"}, {15, 42, 'X', "EXIT THIS PROGRAM"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(textAt(c.boxRow, c.boxColumn, 3), "\xDA\xC4\xBF");
        // The std::string is needed: adding a char to a bare literal would move the pointer
        // instead of joining text.
        EXPECT_EQ(textAt(c.boxRow + 1, c.boxColumn, 3), std::string("\xB3") + c.key + "\xB3");
        EXPECT_EQ(textAt(c.boxRow + 2, c.boxColumn, 3), "\xC0\xC4\xD9");
        EXPECT_EQ(headless::colourAt(c.boxRow, c.boxColumn), 4);
        EXPECT_EQ(headless::colourAt(c.boxRow + 1, c.boxColumn + 1), 0);
        const int length = static_cast<int>(std::strlen(c.label));
        EXPECT_EQ(textAt(c.boxRow + 1, c.boxColumn + 5, length), c.label);
        EXPECT_EQ(headless::colourAt(c.boxRow + 1, c.boxColumn + 5), 0);
    }
    EXPECT_TRUE(headless::soundLog().empty());
}

TEST_F(OptionsMenuTest, ASpeedLetterIsStoredAndWrittenToItsFile) {
    // Both speeds are listed in every case, so that setting one is also seen to leave the other
    // alone.
    struct Case {
        std::vector<std::string> keys;
        float handle;
        int window;
        const char* file;
        const char* bytes;
        int messageRow;
        const char* message;
        int alerts;
    };
    // In the third case "K ", "kk", " a" and "u" are each refused with an alert before "t" is
    // taken, hence 4 alerts. In the last case the bare Enter counts as no entry and stays silent.
    const Case cases[] = {
        {{"B", "k\r"}, 550, 14500, "HANDLE.DAT", "550\r\n", 13, "HANDLE SPEED SET", 0},
        {{"b", "A\r"}, 50, 14500, "HANDLE.DAT", "50\r\n", 13, "HANDLE SPEED SET", 0},
        {{"B", "K \r", "kk\r", " a\r", "u\r", "t\r"},
         1000,
         14500,
         "HANDLE.DAT",
         "1000\r\n",
         13,
         "HANDLE SPEED SET",
         4},
        {{"C", "a\r"}, 350, 1000, "WINDOW.DAT", "1000\r\n", 16, "WINDOW SPEED SET", 0},
        {{"c", "g\r"}, 350, 8500, "WINDOW.DAT", "8500\r\n", 16, "WINDOW SPEED SET", 0},
        {{"C", "\r", "T\r"}, 350, 32000, "WINDOW.DAT", "32000\r\n", 16, "WINDOW SPEED SET", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // Each case needs the shipped files back: the third leaves 1000 in HANDLE.DAT, while the
        // fourth expects a handle speed of 350.
        resetToProgramLoad();
        headless::setIdlePollLimit(20);
        copyShippedData();
        runUntilWaiting(c.keys);
        EXPECT_EQ(gameState.handleSpeed, c.handle);
        EXPECT_EQ(gameState.windowSpeed, c.window);
        EXPECT_EQ(readFile(c.file), c.bytes);
        // The message takes the place of the label: row 13 is the middle row of box B, row 16 that
        // of box C, and column 20 is where their labels start. Colour 4 instead of 0 sets it
        // apart.
        EXPECT_EQ(textAt(c.messageRow, 20, 16), c.message);
        EXPECT_EQ(headless::colourAt(c.messageRow, 20), 4);
        // The prompt panel and the entry are gone.
        for (int row = 21; row <= 23; ++row)
            for (int column = 1; column <= 80; ++column) ASSERT_TRUE(isBackground(row, column));
        // One whole ALERT per refused entry, in order, then a single 850 for the accepted one.
        std::vector<int> expected;
        for (int i = 0; i < c.alerts; ++i)
            expected.insert(expected.end(), ALERT.begin(), ALERT.end());
        expected.push_back(850);
        EXPECT_EQ(frequencies(), expected);
    }
}

// Every letter of both entries, each typed as the player may (upper or lower case): the speed it
// stores, the bytes of its file, and what the next start reads back from that file.
TEST_F(OptionsMenuTest, EveryLetterSetsItsHandleAndWindowSpeed) {
    bool lowerCase = false;
    for (const texts::SpeedLetter& c : texts::SPEED_LETTERS) {
        SCOPED_TRACE(c.letter);
        resetToProgramLoad();
        headless::setIdlePollLimit(20);
        copyShippedData();
        // The case alternates from letter to letter, so one pass covers both; 'B' becomes 'b' by
        // its distance from 'A'.
        const char typed = lowerCase ? static_cast<char>(c.letter - 'A' + 'a') : c.letter;
        lowerCase = !lowerCase;
        const std::string entry = std::string(1, typed) + "\r";
        runUntilWaiting({"B", entry, "C", entry});
        EXPECT_EQ(gameState.handleSpeed, c.handleSpeed);
        EXPECT_EQ(gameState.windowSpeed, c.windowSpeed);
        // The cast drops the decimals that to_string would add to a float, such as "350.000000".
        EXPECT_EQ(readFile("HANDLE.DAT"), std::to_string(static_cast<int>(c.handleSpeed)) + "\r\n");
        EXPECT_EQ(readFile("WINDOW.DAT"), std::to_string(c.windowSpeed) + "\r\n");
        EXPECT_EQ(frequencies(), (std::vector<int>{850, 850}));

        // The shipped files are not copied this time, so the speeds can only come from what the
        // first run wrote.
        resetToProgramLoad();
        headless::setIdlePollLimit(20);
        runUntilWaiting({});
        EXPECT_EQ(gameState.handleSpeed, c.handleSpeed);
        EXPECT_EQ(gameState.windowSpeed, c.windowSpeed);
    }
}

TEST_F(OptionsMenuTest, AnEmptyEntryWaitsAndAWrongOneIsWiped) {
    runUntilWaiting({"B", "\r", "\r"});
    EXPECT_EQ(textAt(22, 14, 52), "TO SET THE SPEED OF THE HANDLE:  ENTER A THRU T NOW:");
    // The prompt fills columns 14 to 65, and the cursor still stands at the start of the entry,
    // column 67.
    EXPECT_EQ(screen().cursorRow, 22);
    EXPECT_EQ(screen().cursorColumn, 67);
    EXPECT_TRUE(headless::soundLog().empty());

    // The first run set no speed, so HANDLE.DAT still holds its shipped 350.
    resetToProgramLoad();
    headless::setIdlePollLimit(20);
    runUntilWaiting({"B", "zz\r"});
    EXPECT_EQ(textAt(22, 67, 4), "    ");
    EXPECT_EQ(headless::colourAt(22, 67), 0);
    EXPECT_EQ(headless::backgroundAt(22, 67), 7);
    EXPECT_EQ(frequencies(), ALERT);
    EXPECT_EQ(gameState.handleSpeed, 350);
    EXPECT_EQ(readFile("HANDLE.DAT"), "350\r\n");
}

TEST_F(OptionsMenuTest, DeletingTheTopTenWritesTenEmptyEntries) {
    writeFile("TOPSCORE.DAT",
              "900,\"ANN\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\"\r\n");
    // The second deletion, in lower case, finds the table already empty and still succeeds, so 850
    // sounds twice.
    runUntilWaiting({"E", "e"});
    EXPECT_EQ(readFile("TOPSCORE.DAT"), EMPTY_TOP_TEN);
    EXPECT_EQ(textAt(13, 47, 22), "TOP TEN SCORES DELETED");
    // Column 68 is the message's last cell, one past the end of the 21-character label it
    // replaces.
    EXPECT_EQ(headless::colourAt(13, 68), 4);
    EXPECT_EQ(frequencies(), (std::vector<int>{850, 850}));
}

TEST_F(OptionsMenuTest, WithTheSoundOffNothingIsHeard) {
    // The keys pass through a refused entry, two accepted ones and a deletion, all of which sound
    // otherwise. The closing "d" shows that the choice does not switch the sound back on.
    runUntilWaiting({"D", "B", "zz\r", "k\r", "E", "C", "a\r", "d"});
    EXPECT_EQ(gameState.soundOff, -1);
    EXPECT_EQ(textAt(10, 47, 19), "SOUND IS TURNED OFF");
    EXPECT_EQ(headless::colourAt(10, 65), 4);
    EXPECT_EQ(readFile("HANDLE.DAT"), "550\r\n");
    EXPECT_EQ(readFile("WINDOW.DAT"), "1000\r\n");
    EXPECT_TRUE(headless::soundLog().empty());
}

TEST_F(OptionsMenuTest, OtherKeysDoNothing) {
    runUntilWaiting({});
    // The untouched menu is the reference; comparing all cells catches a change anywhere on the
    // screen.
    const std::string menu = cellsOf(screen());
    resetToProgramLoad();
    headless::setIdlePollLimit(20);
    runUntilWaiting({"z", "1", "\r", " ", "\x1b", headless::extendedKey(SCAN_F1),
                     headless::extendedKey(SCAN_UP)});
    EXPECT_EQ(cellsOf(screen()), menu);
    EXPECT_TRUE(headless::soundLog().empty());
}

TEST_F(OptionsMenuTest, ExitLeavesWithoutWritingAnyFile) {
    const auto before = files();
    headless::typeWhenIdle("x ");
    EXPECT_THROW(runOptionsMenu(), ProgramEnd);
    EXPECT_EQ(files(), before);
    // The menu leaves this corner on background 0, so 1 shows that the screen was repainted on the
    // way out.
    EXPECT_EQ(headless::backgroundAt(1, 1), 1);
}

TEST_F(OptionsMenuTest, PlaySetsUpThePlayerAndReturns) {
    // "A" chooses play, "bob" and Enter give the name, which is stored in capitals and quotes, and
    // the last "b" is taken before the menu returns.
    headless::typeWhenIdle("Abob\rb");
    runOptionsMenu();
    EXPECT_EQ(readFile("NAME.DAT"), "\"BOB\"\r\n");
    EXPECT_EQ(gameState.breakBankTarget, 1000);
    EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
}

TEST_F(OptionsMenuTest, HandEditedSpeedsAreUsedAsRead) {
    // Neither value can be set by a letter; blanks are dropped, but fractions and negative numbers
    // are kept. 725.5 is exact in a float, so comparing for equality is sound.
    writeFile("HANDLE.DAT", " 725.5 \r\n");
    writeFile("WINDOW.DAT", "-3\r\n");
    runUntilWaiting({});
    EXPECT_EQ(gameState.handleSpeed, 725.5f);
    EXPECT_EQ(gameState.windowSpeed, -3);
}
