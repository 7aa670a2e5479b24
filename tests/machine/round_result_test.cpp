// Settlement and the round result: the money rule, the payout tables, the flashing result and
// the two endings of a game with their questions, tunes and top-ten records.
#include <gtest/gtest.h>

#include <string>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

// Fixture for a round that is ready to be settled. The data files and the player's name are put in
// the game folder before the machine screen starts. A test that leaves a question without keys
// ends in headless::ScriptExhausted, and the screen can then be read as the question left it.
class RoundResultTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        copyShippedData();
        writeFile("NAME.DAT", "\"ANN\"\r\n");
        startMachineScreen();
    }
    // Separate from SetUp because the table-driven tests call it again after resetToProgramLoad
    // for each case. With the bank at 100 and the target at 500, a round is neither busted nor
    // broken unless the test changes the bank.
    static void startMachineScreen() {
        setMachineScreenMode();
        gameState.bank = 100;
        gameState.bet = 5;
        gameState.breakBankTarget = 500;
        headless::setIdlePollLimit(3);
    }
    bool recorded(int bank) {
        // rfind with position 0 is a "starts with" test, so the record has to be the first in the
        // file: for a bank of 500 it begins with 500,"ANN",0,"". The bank is an int because
        // to_string of a float would add decimals.
        return readFile("TOPSCORE.DAT").rfind(std::to_string(bank) + ",\"ANN\",0,\"\"", 0) == 0;
    }
};

TEST_F(RoundResultTest, SettlementPaysTheMultipleLessTheStake) {
    struct Case {
        int16_t payMultiple;
        float bet;
        float bank;
        float after;
        const char* shown;
    };
    // The new bank is bank - bet + multiple * bet: 60 times 20 on 100 gives 100 - 20 + 1200 =
    // 1280, and a multiple of 1 just returns the stake. The amount fills five cells, with blanks
    // in front below 1,000 and a comma from there on.
    const Case cases[] = {
        // multiple bet  bank   after   shown
        {1, 5, 100, 100, "  100"},    {60, 20, 100, 1280, "1,280"}, {0, 10, 100, 90, "   90"},
        {0, 5, 5, 0, "    0"},        {10, 10, 495, 585, "  585"},  {40, 20, 2495, 3275, "3,275"},
        {2, 20, 1000, 1020, "1,020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payMultiple << " x " << c.bet << " on " << c.bank);
        resetToProgramLoad();
        startMachineScreen();
        // Silences the tones of the losing cases; they have their own test below.
        gameState.soundOff = -1;
        gameState.payMultiple = c.payMultiple;
        gameState.bet = c.bet;
        gameState.bank = c.bank;
        settleBet();
        EXPECT_EQ(gameState.bank, c.after);
        EXPECT_EQ(headless::textAt(27, 63, 5), c.shown);
        // Column 67 holds the last digit whatever the length of the amount, so the colour can be
        // checked there in each case.
        EXPECT_EQ(headless::colourAt(27, 67), 10);
    }
}

TEST_F(RoundResultTest, ALossSoundsTwoLowTonesUnlessTheSoundIsOff) {
    for (int16_t soundOff : {0, -1}) {
        SCOPED_TRACE(soundOff);
        resetToProgramLoad();
        startMachineScreen();
        gameState.soundOff = soundOff;
        gameState.payMultiple = 0;
        gameState.bet = 10;
        settleBet();
        EXPECT_EQ(gameState.bank, 90);
        const auto& sounds = headless::soundLog();
        if (soundOff != 0) {
            EXPECT_TRUE(sounds.empty());
            // With the sound off the pause is skipped together with the tones; with it on, the
            // same loss costs 100 passes.
            EXPECT_EQ(paceCounts().integerPasses, 0);
            continue;
        }
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].frequency, 65);
        // Start and end are floating-point times in seconds, so the lengths are compared with a
        // small tolerance.
        EXPECT_NEAR(sounds[0].end - sounds[0].start, 10 * TICK, 1e-6);
        EXPECT_EQ(sounds[1].frequency, 40);
        EXPECT_NEAR(sounds[1].end - sounds[1].start, 20 * TICK, 1e-6);
        EXPECT_EQ(paceCounts().integerPasses, 100);
    }
}

// Each panel row of the three tables, from the panel's first column.
struct PanelRow {
    float bet;
    int row;
    int column;
    const char* text;
};

// A sample of rows; each amount is the bet times the multiple of the hand, such as 5 * 5 = $25 and
// 20 * 5 = $100 for a flush. In the right panel for a bet of 20 the dollar sign moves to the first
// column, because $1200 needs four digits. Row 41 of that panel is left out, since the result or
// the line of bets stands there.
const PanelRow PANEL_ROWS[] = {
    // bet row column text
    {5, 31, 15, " $  5  BETS WILL PAY: "},  {5, 33, 15, " $  5  ONE PAIR       "},
    {5, 41, 15, " $ 25  FLUSH          "},  {5, 31, 44, " $  5  BETS WILL PAY: "},
    {5, 33, 44, " $ 50  FULL HOUSE     "},  {5, 39, 44, " $300  ROYAL FLUSH    "},
    {10, 31, 15, " $ 10  BETS WILL PAY: "}, {10, 37, 15, " $ 30  3 OF A KIND    "},
    {10, 39, 15, " $ 40  STRAIGHT       "}, {10, 31, 44, " $ 10  BETS WILL PAY: "},
    {10, 35, 44, " $200  4 OF A KIND    "}, {10, 37, 44, " $400  STRAIGHT FLUSH "},
    {20, 31, 15, " $ 20  BETS WILL PAY: "}, {20, 35, 15, " $ 40  TWO PAIRS      "},
    {20, 41, 15, " $100  FLUSH          "}, {20, 31, 44, "$  20  BETS WILL PAY: "},
    {20, 33, 44, "$ 200  FULL HOUSE     "}, {20, 39, 44, "$1200  ROYAL FLUSH    "},
};

TEST_F(RoundResultTest, ThePayoutTableOfTheBetFillsBothPanels) {
    for (float bet : {5.0f, 10.0f, 20.0f}) {
        SCOPED_TRACE(bet);
        resetToProgramLoad();
        startMachineScreen();
        gameState.bet = bet;
        gameState.payMultiple = 1;
        showRoundResult();
        for (const PanelRow& r : PANEL_ROWS) {
            // The array holds the rows of the three bets together, so those of the other two are
            // passed over.
            if (r.bet != bet) continue;
            EXPECT_EQ(headless::textAt(r.row, r.column, 22), r.text) << "row " << r.row;
        }
        for (int column : {15, 44}) {
            EXPECT_EQ(headless::colourAt(31, column + 7), 14);
            EXPECT_EQ(headless::colourAt(31, column + 20), 10);  // the ":"
            EXPECT_EQ(headless::textAt(32, column, 22), std::string(22, '\xC4'));
            EXPECT_EQ(headless::colourAt(32, column + 21), 8);
            // The dollar sign is in the panel's second column, except in the right panel for a bet
            // of 20, where it is in the first.
            EXPECT_EQ(headless::colourAt(33, column + (bet == 20 && column == 44 ? 0 : 1)), 10);
            EXPECT_EQ(headless::colourAt(33, column + 4), 14);
            EXPECT_EQ(headless::colourAt(33, column + 7), 10);
        }
    }
}

// The bank stays at 100, so no ending follows and the call returns; a row from each panel shows
// that nothing was printed there.
TEST_F(RoundResultTest, NoTableForABetOutsideTheThree) {
    gameState.bet = 15;
    showRoundResult();
    EXPECT_EQ(headless::textAt(31, 15, 22), std::string(22, ' '));
    EXPECT_EQ(headless::textAt(33, 44, 22), std::string(22, ' '));
}

// The result flashes ten times in light blue and light magenta, where it stays over the line
// of bets; the pay multiple is back at 0 for the next round.
TEST_F(RoundResultTest, TheResultFlashesOverTheLineOfBets) {
    for (const texts::ResultText& c : texts::RESULT_TEXTS) {
        SCOPED_TRACE(c.payMultiple);
        resetToProgramLoad();
        startMachineScreen();
        gameState.payMultiple = c.payMultiple;
        showRoundResult();
        // The added blank brings the text to the panel's 22 columns, so the longer row beneath it
        // is covered to its end.
        EXPECT_EQ(headless::textAt(41, 44, 22), std::string(c.text) + " ");
        EXPECT_EQ(headless::colourAt(41, 44), 13);
        // Ten flashes of two colours with 25,000 passes each, 500,000 in all.
        EXPECT_EQ(paceCounts().integerPasses, 10 * 2 * 25000);
        EXPECT_EQ(gameState.payMultiple, 0);
    }
}

TEST_F(RoundResultTest, WithoutTheResultFlashTheLineOfBetsShows) {
    gameState.bet = 10;
    gameState.payMultiple = 7;  // no hand has this multiple, so no message covers the line
    showRoundResult();
    EXPECT_EQ(headless::textAt(41, 44, 21), " BETS: $5, $10, & $20");
    EXPECT_EQ(headless::colourAt(41, 45), 14);
    EXPECT_EQ(headless::colourAt(41, 49), 10);
    EXPECT_EQ(headless::colourAt(41, 51), 14);
    // In " BETS: $5, $10, & $20" from column 44, these are the digits 5, 10 and 20 and the "&";
    // the dollar signs checked around them, at 51 and 55, are in colour 14.
    for (int column : {52, 56, 57, 60, 63, 64}) EXPECT_EQ(headless::colourAt(41, column), 10);
    EXPECT_EQ(headless::colourAt(41, 55), 14);
}

// A bank of exactly 0 is busted: the busted tune ten times, whatever the sound switch says,
// " BUSTED " flashing over the bank, and the question.
TEST_F(RoundResultTest, ABankOfNothingIsBusted) {
    gameState.bank = 0;
    gameState.soundOff = -1;
    // No keys are typed, so the wait for an answer ends in the exception and leaves the question
    // on the screen for the checks below.
    EXPECT_THROW(showRoundResult(), headless::ScriptExhausted);
    EXPECT_EQ(headless::textAt(27, 60, 8), texts::BUSTED);
    EXPECT_EQ(headless::colourAt(27, 61), 13);
    // 1,000,000 passes, twice what the flashing result alone takes in
    // TheResultFlashesOverTheLineOfBets.
    EXPECT_EQ(paceCounts().integerPasses, 2 * 10 * 2 * 25000);
    EXPECT_EQ(messageLine(), texts::PLAY_AGAIN);
    EXPECT_EQ(headless::colourAt(27, 27), 14);
    for (int column : {47, 50, 53}) EXPECT_EQ(headless::colourAt(27, column), 6);
    int notes = 0;
    // Records with frequency 0 are not counted, so this gives the sounding notes: ten plays of
    // twelve.
    for (const headless::SoundRecord& sound : headless::soundLog()) notes += sound.frequency > 0;
    EXPECT_EQ(notes, 10 * 12);
}

TEST_F(RoundResultTest, TheBrokenBankTuneRepeatsUntilAKey) {
    gameState.bank = 600;
    gameState.soundOff = -1;
    EXPECT_THROW(showRoundResult(), headless::ScriptExhausted);
    EXPECT_EQ(messageLine(), texts::brokeTheBankAsShown());
    EXPECT_EQ(headless::colourAt(27, 27), 13);
    EXPECT_EQ(headless::charAt(27, 25), '*');
    EXPECT_EQ(headless::colourAt(27, 25), 15);
    EXPECT_EQ(headless::charAt(27, 55), '*');
    EXPECT_EQ(headless::colourAt(27, 55), 15);
    // One play before every look at the keyboard, sound off or not.
    EXPECT_GE(headless::soundLog().size(), 2u * 12u);
}

// The answers after a busted or broken bank: which end records the bank, which shows the table,
// and which starts a new game with $100.
struct EndingCase {
    const char* name;
    float bank;
    // Typed in order. The x, q and z are keys the questions pass over, and lower case counts as an
    // answer. After a broken bank the first key only stops the tune: in "NY" the N is used up by
    // that, and Y is the answer.
    const char* keys;
    bool newGame;   // or the top ten is on the screen, waiting for its key
    bool recorded;  // the bank is in TOPSCORE.DAT
};

// A second N declines to quit and starts a new game without a record. A broken bank is recorded on
// Y to either question, a busted one in none of these cases.
const EndingCase ENDING_CASES[] = {
    // name                           bank  keys   new game recorded
    {"busted, Y", 0, "Y", true, false},
    {"busted, N then N", 0, "xNqN", true, false},
    {"busted, N then Y", 0, "ny", false, false},
    {"broken, Y", 500, "kY", true, true},
    {"broken, N stops the tune, Y", 500, "NY", true, true},
    {"broken, N then N", 700, "kNN", true, false},
    {"broken, N then Y", 700, "knzY", false, true},
};

TEST_F(RoundResultTest, TheEndingsRecordAndShowAsTheirAnswersSay) {
    for (const EndingCase& c : ENDING_CASES) {
        SCOPED_TRACE(c.name);
        // Puts the empty top ten back, since a record written by an earlier case would otherwise
        // still be in the file.
        copyShippedData();
        resetToProgramLoad();
        startMachineScreen();
        gameState.bank = c.bank;
        gameState.payMultiple = 1;
        headless::typeWhenIdle(c.keys);
        // A new game lets showRoundResult return; the top ten waits for a key that the script does
        // not have, so that path ends in ScriptExhausted.
        if (c.newGame) {
            showRoundResult();
            EXPECT_EQ(gameState.bank, 100);
            EXPECT_EQ(screen().mode, ScreenMode::GRAPHICS_EGA);
            EXPECT_EQ(headless::textAt(27, 60, 8), "$    100");
            EXPECT_EQ(headless::colourAt(27, 60), 14);
            EXPECT_EQ(headless::colourAt(27, 65), 10);
            EXPECT_EQ(messageLine(), texts::CONTINUE_LINE);
        } else {
            EXPECT_THROW(showRoundResult(), headless::ScriptExhausted);
            EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
            EXPECT_EQ(headless::textAt(3, 6, 11), "HIT ANY KEY");
        }
        EXPECT_EQ(gameState.payMultiple, 0);
        if (c.recorded)
            EXPECT_TRUE(recorded(static_cast<int>(c.bank)));
        else
            EXPECT_EQ(readFile("TOPSCORE.DAT"), EMPTY_TOP_TEN);
    }
}

TEST_F(RoundResultTest, TheQuitQuestionComesWithItsColours) {
    gameState.bank = 0;
    // N turns down another game, which brings the quit question; with no key left for it, the
    // script ends there.
    headless::typeWhenIdle("N");
    EXPECT_THROW(showRoundResult(), headless::ScriptExhausted);
    expectQuitQuestion();
}

TEST_F(RoundResultTest, QuittingAfterAnEndingEndsTheProgram) {
    gameState.bank = 0;
    // N declines another game and Y quits. The spaces serve the key waits after that, such as the
    // one under the top ten, so that the program's end is reached before the script runs out.
    headless::typeWhenIdle("NY     ");
    EXPECT_THROW(showRoundResult(), ProgramEnd);
}

}  // namespace
