// Player set-up: the name for the top ten in NAME.DAT and the break-the-bank goal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using headless::textAt;

class PlayerSetupTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        restart();
    }
    // A fresh machine on the text screen that the options menu leaves.
    void restart() {
        // The program state is reset first, since the mode and grid set after it are what the
        // set-up should find.
        resetToProgramLoad();
        setScreenMode(ScreenMode::TEXT_80x25);
        setTextGrid(80, 25);
        // A wait for a key that the script does not have ends in ScriptExhausted after this many
        // idle polls, instead of hanging the test.
        headless::setIdlePollLimit(20);
    }
    // Types the keys and lets the set-up run until it returns or waits for more.
    bool runWith(const std::vector<std::string>& keys) {
        // The result is true when the set-up returned and false when it was still waiting for a
        // key. In both cases the screen, the files and the sound log stay as they were at that
        // moment for the checks that follow. Any other exception passes through and fails the
        // test.
        typeKeys(keys);
        try {
            setUpPlayer();
        } catch (const headless::ScriptExhausted&) {
            return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(PlayerSetupTest, TheNameScreenAsksInsideTheBracketsAfterABeep) {
    EXPECT_FALSE(runWith({"a", "l"}));
    // The cast is needed where char is signed, because codes above 127 would otherwise compare as
    // negative numbers.
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(1, 1)), 176);
    EXPECT_EQ(headless::colourAt(25, 80), 1);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(6, 20)), 201);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(19, 61)), 188);
    EXPECT_EQ(textAt(8, 29, 22), "   TOP 10 SCORE INFO  ");
    EXPECT_EQ(headless::colourAt(8, 32), 4);
    EXPECT_EQ(textAt(12, 29, 22), " ENTER YOUR FIRST NAME");
    // No Enter was typed, so the entry is still open. The bracket is at column 35 and the name
    // starts at column 36, with 14 places up to the closing bracket.
    EXPECT_EQ(textAt(14, 29, 22), " NOW: [al            ]");
    EXPECT_EQ(headless::colourAt(14, 36), 4);
    EXPECT_EQ(headless::backgroundAt(14, 36), 7);
    EXPECT_EQ(frequencies(), std::vector<int>{850});
}

TEST_F(PlayerSetupTest, NamesAreStoredUpperCasedInQuotes) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"bob\r", "\"BOB\"\r\n"},
        {"abcdefghijklmn\r", "\"ABCDEFGHIJKLMN\"\r\n"},  // 14 fit
        {"\r", "\"\"\r\n"},
        {" mary ann\r", "\" MARY ANN\"\r\n"},
        // The record cannot hold a double quote inside the name: it becomes an apostrophe.
        {"\"ace\"\r", "\"'ACE'\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        restart();
        // False is the good outcome here: the name was taken and the set-up now waits on the goal
        // screen, whose heading is checked below. That holds for the empty name too.
        EXPECT_FALSE(runWith({c.typed}));
        EXPECT_EQ(readFile("NAME.DAT"), c.stored);
        EXPECT_EQ(textAt(6, 30, 22), "BREAK THE BANK OPTIONS");
    }
}

TEST_F(PlayerSetupTest, ANameTooLongIsRefusedWithTheBracketMessage) {
    EXPECT_FALSE(runWith({"abcdefghijklmno\r"}));  // 15
    EXPECT_EQ(textAt(14, 29, 28), " NOW: [              ]      ");
    EXPECT_EQ(textAt(17, 26, 29), " [NAME MUST STAY IN BRACKETS]");
    // Columns 27 and 54 are the two brackets of the message, drawn in colour 4, while the words
    // between them are in colour 0.
    EXPECT_EQ(headless::colourAt(17, 27), 4);
    EXPECT_EQ(headless::colourAt(17, 28), 0);
    EXPECT_EQ(headless::colourAt(17, 54), 4);
    // A refused name must not reach the disk, not even cut to 14 characters.
    EXPECT_FALSE(std::filesystem::exists("NAME.DAT"));
    // The beep came only before the first try.
    std::vector<int> expected = {850};
    expected.insert(expected.end(), ALERT.begin(), ALERT.end());
    EXPECT_EQ(frequencies(), expected);

    restart();
    // The message stays while the name is typed again.
    EXPECT_FALSE(runWith({"abcdefghijklmno\r", "an"}));
    EXPECT_EQ(textAt(17, 26, 29), " [NAME MUST STAY IN BRACKETS]");
    EXPECT_EQ(textAt(14, 35, 16), "[an            ]");
}

TEST_F(PlayerSetupTest, TheGoalScreenOffersThreeChoices) {
    EXPECT_FALSE(runWith({"ann\r"}));
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(5, 27)), 201);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(7, 54)), 188);
    EXPECT_EQ(headless::colourAt(6, 30), 4);
    // The name screen is gone under the fresh main panel.
    EXPECT_EQ(textAt(14, 31, 20), std::string(20, '\0'));
    const char* texts[] = {"WIN AT $500", "WIN AT $1,000", "SET FROM $200 - $2,500"};
    for (int i = 0; i < 3; ++i) {
        // The choices are at rows 10, 13 and 16, each with its frame starting one row above.
        const int row = 10 + 3 * i;
        EXPECT_EQ(static_cast<unsigned char>(headless::charAt(row - 1, 28)), 218);
        EXPECT_EQ(headless::colourAt(row - 1, 28), 4);
        EXPECT_EQ(headless::charAt(row, 29), "ABC"[i]);
        EXPECT_EQ(headless::colourAt(row, 29), 0);
        EXPECT_EQ(textAt(row, 33, static_cast<int>(std::strlen(texts[i]))), texts[i]);
    }
}

TEST_F(PlayerSetupTest, TheGoalIsChosenByLetterOrTypedAmount) {
    struct Case {
        std::vector<std::string> keys;
        float goal;  // 0: still asking
        int alerts;
    };
    // Both limits, 200 and 2500, are accepted, while 199 and 2501 are refused. A dollar sign,
    // comma or blank in the amount does no harm, but an empty entry and one with a decimal point
    // are refused. The last case has far more digits than a number can hold and must be refused
    // like any other amount out of range.
    const Case cases[] = {
        {{"a"}, 500, 0},
        {{"B"}, 1000, 0},
        {{"x", headless::extendedKey(SCAN_F1), "\r", "b"}, 1000, 3},
        {{"c", "200\r"}, 200, 0},
        {{"C", "2500\r"}, 2500, 0},
        {{"c", "$2,500\r"}, 2500, 0},
        {{"c", "2 500\r"}, 2500, 0},
        {{"c", "199\r", "2501\r", "\r", "250.00\r", "750\r"}, 750, 4},
        {{"c", "99999999999999999999999999999999999999999999999999\r"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        restart();
        // The name screen comes first in every run, so a name is typed before the keys of the
        // case. Its beep is the single 850 at the head of the expected sounds.
        std::vector<std::string> keys = {"ann\r"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        EXPECT_EQ(runWith(keys), c.goal != 0);
        // While the set-up is still asking, the goal must remain 0, so a refused amount is not
        // stored even for a moment that the test could see.
        EXPECT_EQ(gameState.breakBankTarget, c.goal);
        std::vector<int> expected = {850};
        for (int i = 0; i < c.alerts; ++i)
            expected.insert(expected.end(), ALERT.begin(), ALERT.end());
        EXPECT_EQ(frequencies(), expected);
    }
}

TEST_F(PlayerSetupTest, ARefusedAmountIsWipedAndAskedAgain) {
    EXPECT_FALSE(runWith({"ann\r", "c", "12345\r"}));
    EXPECT_EQ(textAt(18, 33, 13), "ENTER AMOUNT:");
    EXPECT_EQ(headless::colourAt(18, 33), 4);
    // The prompt is back at column 49 over the wiped entry.
    EXPECT_EQ(textAt(18, 49, 12), "$           ");
    EXPECT_EQ(headless::colourAt(18, 49), 0);
    EXPECT_EQ(screen().cursorRow, 18);
    EXPECT_EQ(screen().cursorColumn, 51);
}

TEST_F(PlayerSetupTest, TheSoundSwitchSilencesTheBeepAndTheAlerts) {
    gameState.soundOff = -1;
    // The keys pass every place that would sound: the beep before the name, the alert for a name
    // of 16 letters and the alert for the letter q. The set-up must still run to its end with the
    // sound off.
    EXPECT_TRUE(runWith({"abcdefghijklmnop\r", "ann\r", "q", "a"}));
    EXPECT_TRUE(headless::soundLog().empty());
}
