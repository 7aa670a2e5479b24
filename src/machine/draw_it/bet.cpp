// Bet entry on the message line: $5, $10 or $20 within the bank, or QUIT; and the status-line
// writing and quit question that the other end-of-round dialogs share.
#include <algorithm>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

constexpr int STATUS_ROW = 27;

// Each message is written whole, then some of its characters again in a second colour.
constexpr StatusText BLANK_LINE[] = {
    // column colour text
    {23, 0, "                                   "},
};
constexpr StatusText BLANK_BET[] = {
    {19, 0, "  "},
};
constexpr StatusText BET_PROMPT[] = {
    {23, 11, "   TIME TO PLACE YOUR BET: $       "},
    {48, 13, ":"},
};
constexpr StatusText QUIT_QUESTION[] = {
    {23, 13, "DO YOU REALLY WANT TO QUIT? (Y - N)"},
    {49, 9, "? (Y - N)"},
    {52, 13, "Y"},
    {56, 13, "N"},
};
constexpr StatusText BETS_ONLY[] = {
    {23, 10, " $5, $10 & $20 BETS ONLY (ANY KEY) "},
    {25, 14, "5"},
    {29, 14, "10"},
    {35, 14, "20"},
    {48, 14, "("},
    {56, 14, ")"},
};
constexpr StatusText EXCEEDS_BANK[] = {
    {23, 10, " YOUR BET EXCEEDS BANK - (ANY KEY) "},
    {46, 14, "-"},
    {48, 14, "("},
    {56, 14, ")"},
};
constexpr StatusText CONTINUE_LINE[] = {
    {23, 9, " * * HIT SPACE BAR TO CONTINUE * * "},
    {28, 13, "HIT SPACE BAR TO CONTINUE"},
};

constexpr int ENTRY_COLUMN = 52;
// The message line ends here; a longer entry is kept but not drawn over the bank and the frame.
constexpr int ENTRY_LAST_COLUMN = 57;
constexpr int ENTRY_COLOUR = 13;
constexpr int BET_COLUMN = 19;
constexpr int BET_COLOUR = 10;

// The bets the machine takes.
constexpr float BETS[] = {5, 10, 20};

// The value of a text of digits; the empty text is 0. An entry too long for any bet still
// gets a value a single can hold, so that it is refused like any other wrong amount.
float digitValue(const std::string& digits) {
    double value = 0;
    for (char c : digits) value = std::min(value * 10 + (c - '0'), 1e30);
    return static_cast<float>(value);
}

// Shows a refusal, waits for any key and clears it away again.
void refuse(std::span<const StatusText> message) {
    writeStatusTexts(message);
    playAlertCue();
    awaitKey();
    writeStatusTexts(BLANK_LINE);
}

}  // namespace

std::string awaitKey() {
    for (;;) {
        std::string key = pollKey();
        if (!key.empty()) return upperCase(key);
    }
}

void writeStatusTexts(std::span<const StatusText> texts) {
    for (const StatusText& item : texts) {
        locate(STATUS_ROW, item.column);
        setColor(item.colour);
        printText(item.text, Ending::newline);
    }
}

void confirmQuit(std::string topTenMode) {
    writeStatusTexts(QUIT_QUESTION);
    playAlertCue();
    for (;;) {
        const std::string answer = awaitKey();
        if (answer == "N") return;
        if (answer == "Y") {
            updateTopTen(topTenMode);
            showClosingScreen();
        }
    }
}

void showContinueLine() {
    writeStatusTexts(CONTINUE_LINE);
}

void takeBet() {
    writeStatusTexts(BLANK_LINE);
    writeStatusTexts(BLANK_BET);
    for (;;) {
        writeStatusTexts(BET_PROMPT);
        locate(STATUS_ROW, ENTRY_COLUMN);
        setColor(ENTRY_COLOUR);
        const std::string betEntry = readLine("", ENTRY_LAST_COLUMN);
        if (upperCase(betEntry) == "QUIT") {
            // A bank that never grew past the start is not worth a place in the top ten.
            confirmQuit(gameState.bank < 101 ? "NO" : "");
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
        writeStatusTexts(BLANK_LINE);
        return;
    }
}

std::string filterChars(const std::string& text, const std::string& allowed) {
    std::string kept;
    for (char c : text)
        if (allowed.find(c) != std::string::npos) kept += c;
    return kept;
}
