// Bet entry on the message line: $5, $10 or $20 within the bank, or QUIT.
#include <algorithm>
#include <span>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

// Each message is written whole, then some of its characters again in a second colour.
constexpr PlacedText BLANK_BET[] = {
    // column colour text
    statusText(19, 0, "  "),
};
constexpr PlacedText BET_PROMPT[] = {
    statusText(23, 11, "   TIME TO PLACE YOUR BET: $       "),
    statusText(48, 13, ":"),
};
constexpr PlacedText BETS_ONLY[] = {
    statusText(23, 10, " $5, $10 & $20 BETS ONLY (ANY KEY) "),
    statusText(25, 14, "5"),
    statusText(29, 14, "10"),
    statusText(35, 14, "20"),
    statusText(48, 14, "("),
    statusText(56, 14, ")"),
};
constexpr PlacedText EXCEEDS_BANK[] = {
    statusText(23, 10, " YOUR BET EXCEEDS BANK - (ANY KEY) "),
    statusText(46, 14, "-"),
    statusText(48, 14, "("),
    statusText(56, 14, ")"),
};

constexpr int ENTRY_COLUMN = 52;
// The message line ends here; a longer entry is kept but not drawn over the bank and the frame.
constexpr int ENTRY_LAST_COLUMN = MESSAGE_COLUMN + MESSAGE_WIDTH - 1;
constexpr int ENTRY_COLOUR = 13;
constexpr int BET_COLUMN = 19;
constexpr int BET_COLOUR = 10;

// Shows a refusal, waits for any key and clears it away again.
void refuse(std::span<const PlacedText> message) {
    printTexts(message);
    playAlertCue();
    waitForKey();
    clearMessageLine();
}

}  // namespace

void takeBet() {
    clearMessageLine();
    printTexts(BLANK_BET);
    for (;;) {
        printTexts(BET_PROMPT);
        locate(STATUS_ROW, ENTRY_COLUMN);
        setColor(ENTRY_COLOUR);
        const std::string betEntry = readLine("", ENTRY_LAST_COLUMN);
        if (upperCase(betEntry) == "QUIT") {
            offerQuit();
            continue;
        }
        gameState.bet = digitValue(filterChars(betEntry, "0123456789"));
        if (std::find(std::begin(BETS), std::end(BETS), gameState.bet) == std::end(BETS)) {
            refuse(BETS_ONLY);
            continue;
        }
        if (gameState.bet > gameState.bank) {
            refuse(EXCEEDS_BANK);
            continue;
        }
        locate(STATUS_ROW, BET_COLUMN);
        setColor(BET_COLOUR);
        printUsing("##", gameState.bet, Ending::newline);
        clearMessageLine();
        return;
    }
}

float digitValue(const std::string& digits) {
    double value = 0;
    for (char c : digits) value = std::min(value * 10 + (c - '0'), 1e30);
    return static_cast<float>(value);
}

std::string filterChars(const std::string& text, const std::string& allowed) {
    std::string kept;
    for (char c : text)
        if (allowed.find(c) != std::string::npos) kept += c;
    return kept;
}
