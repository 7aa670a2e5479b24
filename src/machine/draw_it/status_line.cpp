// The status line under the windows: the bet and bank labels and the bank at its ends, and in the
// middle the message line with the messages that every part of a round shares (the opening line,
// the space bar request, the quit question).
#include <string>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

// The fixed parts of the status line, in the order written.
constexpr PlacedText STATUS_LINE[] = {
    // column colour text
    statusText(13, 14, "BET: $"),
    statusText(16, 10, ":"),
    statusText(60, 14, "$"),
};
constexpr int BANK_COLOUR = 10;

// Each message is written whole, then some of its characters again in a second colour.
constexpr PlacedText QUIT_QUESTION[] = {
    statusText(23, 13, "DO YOU REALLY WANT TO QUIT? (Y - N)"),
    statusText(49, 9, "? (Y - N)"),
    statusText(52, 13, "Y"),
    statusText(56, 13, "N"),
};
constexpr PlacedText CONTINUE_LINE[] = {
    statusText(23, 9, " * * HIT SPACE BAR TO CONTINUE * * "),
    statusText(28, 13, "HIT SPACE BAR TO CONTINUE"),
};

}  // namespace

void showStatusLine() {
    printTexts(STATUS_LINE);
    writeBank();
}

void writeBank() {
    locate(STATUS_ROW, BANK_COLUMN);
    setColor(BANK_COLOUR);
    printUsing("#,###", gameState.bank, Ending::newline);
}

void clearMessageLine() {
    writeAt(STATUS_ROW, MESSAGE_COLUMN, 0, std::string(MESSAGE_WIDTH, ' '));
}

void showIntroLine() {
    writeAt(STATUS_ROW, MESSAGE_COLUMN, 13, " INTRODUCING VELDRIMA'S MARLOVINTA ");
}

void confirmQuit(std::string topTenMode) {
    printTexts(QUIT_QUESTION);
    playAlertCue();
    for (;;) {
        // The questions take either case.
        const std::string answer = upperCase(waitForKey());
        if (answer == "N") return;
        if (answer == "Y") {
            updateTopTen(topTenMode);
            showClosingScreen();
        }
    }
}

void offerQuit() {
    confirmQuit(gameState.bank < START_BANK + 1 ? TOP_TEN_SHOW_ONLY : "");
}

void showContinueLine() {
    printTexts(CONTINUE_LINE);
}
