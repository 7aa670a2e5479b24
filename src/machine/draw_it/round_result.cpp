// Settlement and round result: the bank changes by the hand's win or loss, the payout table of
// the bet and the flashing result fill the side panels, and a busted or broken bank ends the game.
#include <cmath>
#include <iterator>
#include <limits>

#include "driver/game_state.h"
#include "hands/paying_hands.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/keyboard.h"
#include "platform/pace.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

constexpr int FLASH_PASSES = 25000;
constexpr int FLASHES = 10;
constexpr int FLASH_COLOURS[] = {9, 13};

// Neither game-over tune obeys the sound switch: the end of a game is always heard.
constexpr const char* BUSTED_TUNE = "MB O2 L30 T255 CC+ DD+ E FF+ GG+ AA+ B";
constexpr const char* BROKEN_BANK_TUNE = "MF L64 T255 CC+ DD+ E FF+ GG+ AA+ B";
constexpr int BUSTED_TUNE_PLAYS = 10;

enum Side { LEFT, RIGHT };

struct PanelColumns {
    int first;   // the title and the line under it
    int colon;   // the title's ":" again in light green
    int dollar;  // "$" of each line
    int amount;  // first column of a three-figure amount
    int name;
};

constexpr PanelColumns PANEL_COLUMNS[] = {
    // first              colon                    dollar                  amount  name
    {LEFT_PANEL_COLUMN, LEFT_PANEL_COLUMN + 20, LEFT_PANEL_COLUMN + 1, LEFT_PANEL_COLUMN + 2,
     LEFT_PANEL_COLUMN + 7},
    {RIGHT_PANEL_COLUMN, RIGHT_PANEL_COLUMN + 20, RIGHT_PANEL_COLUMN + 1, RIGHT_PANEL_COLUMN + 2,
     RIGHT_PANEL_COLUMN + 7},
};

constexpr int TITLE_ROW = PANEL_FIRST_ROW;
constexpr int RULE_ROW = PANEL_FIRST_ROW + 1;

struct PayoutTable {
    const char* titles[2];  // LEFT, RIGHT
    int rightDollar;        // the $20 table sets its right-hand "$" one column further left
};

// One table a bet, in the order of BETS.
constexpr PayoutTable PAYOUT_TABLES[] = {
    // left title                right title               right "$"
    {{" $  5  BETS WILL PAY: ", " $  5  BETS WILL PAY: "}, 45},
    {{" $ 10  BETS WILL PAY: ", " $ 10  BETS WILL PAY: "}, 45},
    {{" $ 20  BETS WILL PAY: ", "$  20  BETS WILL PAY: "}, 44},
};
static_assert(std::size(PAYOUT_TABLES) == std::size(BETS));

// One line a paying hand, worst first: five in the left panel, the rest in the right, every other
// row from the row under the rule.
constexpr int LEFT_PANEL_HANDS = 5;
constexpr int FIRST_LINE_ROW = PANEL_FIRST_ROW + 2;
constexpr int AMOUNT_WIDTH = 3;

// The foot of the right-hand panel, under every payout table.
constexpr PlacedText BETS_LINE[] = {
    // row column colour       text
    {41, 45, 14, SAME_BACKGROUND, "BETS:"},
    {41, 49, 10, SAME_BACKGROUND, ":"},
    {41, 51, 14, SAME_BACKGROUND, "$5, $10, & $20"},
    {41, 52, 10, SAME_BACKGROUND, "5"},
    {41, 56, 10, SAME_BACKGROUND, "10"},
    {41, 60, 10, SAME_BACKGROUND, "&"},
    {41, 63, 10, SAME_BACKGROUND, "20"},
};

constexpr int RESULT_ROW = PANEL_LAST_ROW;
constexpr int RESULT_COLUMN = RIGHT_PANEL_COLUMN;

// The result of a hand that pays nothing; a paying hand's is in its row of PAYING_HANDS.
constexpr const char* LOSS_TEXT = "SORRY, LOST YOUR BET!";

constexpr int BUSTED_COLUMN = 60;
constexpr const char* BUSTED_TEXT = " BUSTED ";

constexpr PlacedText BROKE_THE_BANK[] = {
    // column colour text
    statusText(23, 13, "    B R O K E   T H E   B A N K    "),
    statusText(25, 15, "*"),
    statusText(55, 15, "*"),
};
constexpr PlacedText PLAY_AGAIN[] = {
    statusText(23, 14, "    PLAY ANOTHER GAME?  (Y - N)    "),
    statusText(47, 6, "("),
    statusText(50, 6, "-"),
    statusText(53, 6, ")"),
};
constexpr PlacedText BANK_LABEL[] = {
    statusText(60, 14, "$       "),
};

// The bank's change as the 16-bit whole number it is worked out in.
int16_t wholeChange(float change) {
    const float rounded = std::nearbyint(change);
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max()))
        raiseError(OVERFLOW_ERROR);
    return static_cast<int16_t>(rounded);
}

// What a hand pays back, right-aligned in the amount's three cells; "1200" starts one column
// further left.
std::string paidText(int amount) {
    std::string text = std::to_string(amount);
    if (text.size() < AMOUNT_WIDTH) text.insert(0, AMOUNT_WIDTH - text.size(), ' ');
    return text;
}

void showPayoutTable() {
    int betIndex = -1;
    for (int k = 0; k < static_cast<int>(std::size(BETS)); ++k)
        if (BETS[k] == gameState.bet) betIndex = k;
    if (betIndex < 0) return;
    const PayoutTable& table = PAYOUT_TABLES[betIndex];
    for (Side side : {LEFT, RIGHT}) {
        const PanelColumns& at = PANEL_COLUMNS[side];
        writeAt(TITLE_ROW, at.first, 14, table.titles[side]);
        writeAt(TITLE_ROW, at.colon, 10, ":");
        writeAt(RULE_ROW, at.first, 8, PANEL_RULE);
        const int firstHand = side == LEFT ? 0 : LEFT_PANEL_HANDS;
        const int lastHand =
            side == LEFT ? LEFT_PANEL_HANDS : static_cast<int>(std::size(PAYING_HANDS));
        for (int k = firstHand; k < lastHand; ++k) {
            const PayingHand& hand = PAYING_HANDS[k];
            const int row = FIRST_LINE_ROW + 2 * (k - firstHand);
            const std::string paid = paidText(hand.multiple * BETS[betIndex]);
            const int amountColumn = at.amount + AMOUNT_WIDTH - static_cast<int>(paid.size());
            writeAt(row, side == RIGHT ? table.rightDollar : at.dollar, 10, "$");
            writeAt(row, amountColumn, 14, paid);
            writeAt(row, at.name, 10, hand.name);
        }
    }
    printTexts(BETS_LINE);
}

// Ten times light blue, then light magenta, where it stays.
void flash(int row, int column, const char* text) {
    for (int time = 0; time < FLASHES; ++time) {
        for (int colour : FLASH_COLOURS) {
            if (text != nullptr) writeAt(row, column, colour, text);
            countInteger(FLASH_PASSES);
        }
    }
}

const char* resultMessage(int16_t payMultiple) {
    if (payMultiple == 0) return LOSS_TEXT;
    for (const PayingHand& hand : PAYING_HANDS)
        if (hand.multiple == payMultiple) return hand.resultText;
    return nullptr;
}

void startNewGame(bool recordBank) {
    showContinueLine();
    if (recordBank) {
        std::string mode = TOP_TEN_RECORD_ONLY;
        updateTopTen(mode);
    }
    gameState.bank = START_BANK;
    printTexts(BANK_LABEL);
    writeBank();
}

// After a broken bank a new game records the bank first and quitting records it too; after a
// busted game there is nothing worth recording.
void askPlayAgain(bool brokeTheBank) {
    printTexts(PLAY_AGAIN);
    for (;;) {
        const std::string answer = upperCase(waitForKey());
        if (answer == "Y") {
            startNewGame(brokeTheBank);
            return;
        }
        if (answer == "N") break;
    }
    confirmQuit(brokeTheBank ? "" : TOP_TEN_SHOW_ONLY);
    startNewGame(false);
}

void endBustedGame() {
    clearMessageLine();
    for (int play = 0; play < BUSTED_TUNE_PLAYS; ++play) playTune(BUSTED_TUNE);
    flash(STATUS_ROW, BUSTED_COLUMN, BUSTED_TEXT);
    askPlayAgain(false);
}

void endBrokenBank() {
    printTexts(BROKE_THE_BANK);
    // The key that stops the tune is used up here, so it cannot answer the question after it.
    do {
        playTune(BROKEN_BANK_TUNE);
    } while (pollKey().empty());
    askPlayAgain(true);
}

}  // namespace

void settleBet() {
    int16_t change;
    if (gameState.payMultiple == 0) {
        change = wholeChange(-gameState.bet);
        playLossSound();
    } else {
        change = wholeChange(gameState.payMultiple * gameState.bet - gameState.bet);
    }
    gameState.bank += change;
    writeBank();
}

void playLossSound() {
    if (gameState.soundOff != 0) return;
    tone(65, 10);
    countInteger(100);
    tone(40, 20);
}

void showRoundResult() {
    showPayoutTable();
    flash(RESULT_ROW, RESULT_COLUMN, resultMessage(gameState.payMultiple));
    gameState.payMultiple = 0;
    if (gameState.bank <= 0) {
        endBustedGame();
    } else if (gameState.bank >= gameState.breakBankTarget) {
        endBrokenBank();
    }
}
