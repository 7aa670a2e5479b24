// Bet entry: which entries are taken as which bet, the refusals with their colours, and QUIT
// with its confirmation and the top ten.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

using texts::BETS_ONLY;
using texts::EXCEEDS_BANK;
using texts::QUIT_QUESTION;

class BetTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        copyShippedData();
        writeFile("NAME.DAT", "\"ANN\"\r\n");
        startMachineScreen(100);
    }
    // The machine screen as takeBet finds it.
    static void startMachineScreen(float bank) {
        setMachineScreenMode();
        gameState.bank = bank;
        // Whatever waits for a key the script does not have gives up at once.
        headless::setIdlePollLimit(3);
    }
};

const char* const BLANK_LINE = "                                   ";

struct EntryCase {
    const char* entry;
    float bank;
    float bet;                 // the bet accepted, or 0 when the entry is refused
    std::string_view message;  // what the refused entry waits with
};

const EntryCase ENTRY_CASES[] = {
    // entry         bank  bet  message
    {"$10", 100, 10, {}},
    {"10 DOLLARS", 100, 10, {}},
    {"1 0", 100, 10, {}},
    {"05", 100, 5, {}},
    {"20", 20, 20, {}},
    {"5", 5, 5, {}},
    {"5.0", 100, 0, BETS_ONLY},
    {"15", 100, 0, BETS_ONLY},
    {"", 100, 0, BETS_ONLY},
    {"QUIT ", 100, 0, BETS_ONLY},
    {"100", 100, 0, BETS_ONLY},
    {"15", 5, 0, BETS_ONLY},  // not a bet at all comes before not covered
    {"10", 5, 0, EXCEEDS_BANK},
    {"20", 15, 0, EXCEEDS_BANK},
    {"quit", 100, 0, QUIT_QUESTION},
    {"QuIt", 100, 0, QUIT_QUESTION},
};

TEST_F(BetTest, EntriesAreTakenOrRefusedOnTheMessageLine) {
    for (const EntryCase& c : ENTRY_CASES) {
        SCOPED_TRACE(testing::Message() << '"' << c.entry << "\" with a bank of " << c.bank);
        resetToProgramLoad();
        startMachineScreen(c.bank);
        headless::typeWhenIdle(std::string(c.entry) + "\r");
        if (c.message.empty()) {
            takeBet();
            EXPECT_EQ(gameState.bet, c.bet);
            EXPECT_EQ(headless::textAt(27, 19, 2), formatUsing("##", c.bet));
            EXPECT_EQ(headless::colourAt(27, 20), 10);
            EXPECT_EQ(messageLine(), BLANK_LINE);
        } else {
            EXPECT_THROW(takeBet(), headless::ScriptExhausted);
            EXPECT_EQ(messageLine(), c.message);
            if (c.message == QUIT_QUESTION) expectQuitQuestion();
        }
    }
}

TEST_F(BetTest, MessagesHaveTheirCharactersRewrittenInColour) {
    struct Colours {
        const char* entry;
        int column;
        int colour;
    };
    const Colours cases[] = {
        {"", 24, 10}, {"", 25, 14}, {"", 29, 14},   {"", 30, 14},   {"", 35, 14},   {"", 48, 14},
        {"", 49, 10}, {"", 56, 14}, {"10", 24, 10}, {"10", 46, 14}, {"10", 48, 14}, {"10", 56, 14},
    };
    for (const Colours& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.entry << "\" column " << c.column);
        resetToProgramLoad();
        startMachineScreen(5);
        headless::typeWhenIdle(std::string(c.entry) + "\r");
        EXPECT_THROW(takeBet(), headless::ScriptExhausted);
        EXPECT_EQ(headless::colourAt(27, c.column), c.colour);
    }
}

TEST_F(BetTest, ThePromptEchoesTheEntryInLightMagenta) {
    headless::typeWhenIdle("1");
    EXPECT_THROW(takeBet(), headless::ScriptExhausted);
    EXPECT_EQ(messageLine(), "   TIME TO PLACE YOUR BET: $ 1     ");
    EXPECT_EQ(headless::colourAt(27, 26), 11);
    EXPECT_EQ(headless::colourAt(27, 48), 13);
    EXPECT_EQ(headless::colourAt(27, 52), 13);
}

// After a refusal any key brings the prompt back, and the next entry is read afresh.
TEST_F(BetTest, ARefusalWaitsForAnyKeyThenAsksAgain) {
    headless::typeWhenIdle("15\rx$20\r");
    takeBet();
    EXPECT_EQ(gameState.bet, 20);
    EXPECT_EQ(headless::textAt(27, 19, 2), "20");
    EXPECT_EQ(messageLine(), BLANK_LINE);
}

// Only Y and N answer; N goes back to the prompt.
TEST_F(BetTest, QuitDeclinedGoesBackToThePrompt) {
    headless::typeWhenIdle("quit\rx1n5\r");
    takeBet();
    EXPECT_EQ(gameState.bet, 5);
    EXPECT_EQ(headless::textAt(27, 19, 2), " 5");
    EXPECT_EQ(readFile("TOPSCORE.DAT"), EMPTY_TOP_TEN);
}

// A bank below 101 is only shown with the table; from 101 it is recorded first. Either way the
// table is on the screen, waiting for its key, when the script runs out.
TEST_F(BetTest, QuitConfirmedShowsTheTopTenAndRecordsOnlyAWinningBank) {
    struct Case {
        float bank;
        bool recorded;
    };
    for (const Case& c : {Case{100, false}, Case{101, true}, Case{150, true}}) {
        SCOPED_TRACE(c.bank);
        copyShippedData();
        resetToProgramLoad();
        startMachineScreen(c.bank);
        headless::typeWhenIdle("QUIT\ry");
        EXPECT_THROW(takeBet(), headless::ScriptExhausted);
        const std::string table = readFile("TOPSCORE.DAT");
        if (c.recorded)
            EXPECT_EQ(table.rfind(std::to_string(static_cast<int>(c.bank)) + ",\"ANN\",0,\"\"", 0),
                      0u);
        else
            EXPECT_EQ(table, EMPTY_TOP_TEN);
        EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
        EXPECT_EQ(headless::textAt(3, 6, 11), "HIT ANY KEY");
    }
}

TEST_F(BetTest, QuitConfirmedEndsTheProgram) {
    headless::typeWhenIdle("quit\rY      ");
    EXPECT_THROW(takeBet(), ProgramEnd);
}

TEST(FilterCharsTest, KeepsTheAllowedCharactersInTheirOrder) {
    struct Case {
        const char* text;
        const char* allowed;
        const char* kept;
    };
    const Case cases[] = {
        {"$1 0 DOLLARS", "0123456789", "10"},
        {"5.5", "0123456789", "55"},
        {"QUIT", "0123456789", ""},
        {"", "0123456789", ""},
        {"abcabc", "ca", "acac"},
        {"abc", "", ""},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::string allowed = c.allowed;
        EXPECT_EQ(filterChars(text, allowed), c.kept) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
