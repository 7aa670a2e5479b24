// Hold selection and draw: the digit keys toggle which windows keep their card, Enter draws the
// round's replacement cards into the others, Esc offers the way out.
#include <string>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/pace.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace {

constexpr PlacedText HOLD_PROMPT[] = {
    // column colour text
    statusText(23, 10, "  ENTER: 1-5 TO HOLD DICE & ENTER  "),
    statusText(32, 14, "1"),
    statusText(34, 14, "5"),
    statusText(49, 14, "&"),
};

// The message after the holds, by the number of windows to draw; with all five to draw the
// prompt stays.
struct HoldMessage {
    PlacedText message;
    PlacedText digits[2];
    int digitCount;
};

// clang-format off
constexpr HoldMessage HOLD_MESSAGES[] = {
    // message, then its digits again in yellow
    {statusText(23, 10, "    I WANT TO PLAY THESE 5 DICE    "), {statusText(48, 14, "5")}, 1},
    {statusText(23, 10, "    HOLDING: 4  -  NEED: 1 MORE    "), {statusText(36, 14, "4"), statusText(48, 14, "1")}, 2},
    {statusText(23, 10, "    HOLDING: 3  -  NEED: 2 MORE    "), {statusText(36, 14, "3"), statusText(48, 14, "2")}, 2},
    {statusText(23, 10, "    HOLDING: 2  -  NEED: 3 MORE    "), {statusText(36, 14, "2"), statusText(48, 14, "3")}, 2},
    {statusText(23, 10, "    HOLDING: 1  -  NEED: 4 MORE    "), {statusText(36, 14, "1"), statusText(48, 14, "4")}, 2},
};
// clang-format on

// What stands in a window whose card is about to be replaced, laid out for window 1.
constexpr PlacedText SPIN_MARKER[] = {
    // row column colour text
    {10, 11, 0, SAME_BACKGROUND, "       "},
    {11, 11, 11, SAME_BACKGROUND, "S P I N"},
    {12, 11, 12, SAME_BACKGROUND, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
    {13, 11, 11, SAME_BACKGROUND, "S P I N"},
    {14, 11, 0, SAME_BACKGROUND, "       "},
};

constexpr int SWEEP_FIRST = 550;
constexpr int SWEEP_LAST = 2000;
constexpr int SWEEP_STEP = 60;

// Takes hold keys until Enter; Esc asks whether to quit, and a player who stays finds the
// holds as they were.
void collectHolds(int16_t (&held)[WINDOWS + 1]) {
    for (;;) {
        printTexts(HOLD_PROMPT);
        for (;;) {
            const std::string key = waitForKey();
            if (key.size() != 1) continue;
            const char c = key[0];
            if (c >= '1' && c < '1' + WINDOWS) {
                const int window = c - '0';
                writeWindowLabel(window, held[window] == 0);
                held[window] = static_cast<int16_t>((held[window] + 1) % 2);
            } else if (c == ESCAPE_KEY) {
                offerQuit();
                break;
            } else if (c == ENTER_KEY) {
                return;
            }
        }
    }
}

}  // namespace

void holdAndDraw() {
    int16_t held[WINDOWS + 1] = {};
    collectHolds(held);

    int toDraw = 0;
    for (int window = 1; window <= WINDOWS; ++window) {
        if (held[window] != 0) continue;
        ++toDraw;
        printTexts(SPIN_MARKER, windowFaceColumn(window) - windowFaceColumn(1));
    }
    if (toDraw < WINDOWS) {
        const HoldMessage& hold = HOLD_MESSAGES[toDraw];
        printTexts({&hold.message, 1});
        printTexts({hold.digits, static_cast<std::size_t>(hold.digitCount)});
    }
    countSingle(8 * gameState.handleSpeed);

    // The replacements come in deck order, card 6 to the first window not held.
    int nextCard = 6;
    for (int window = 1; window <= WINDOWS; ++window) {
        if (held[window] != 0) continue;
        drawSweep();
        showCard(window, 1, gameState.cardRank[nextCard], gameState.cardSuit[nextCard]);
        ++nextCard;
        countSingle(3 * gameState.handleSpeed);
    }
}

void drawSweep() {
    if (gameState.soundOff != 0) return;
    for (int frequency = SWEEP_FIRST; frequency <= SWEEP_LAST; frequency += SWEEP_STEP)
        tone(frequency, 150.0f / static_cast<float>(frequency));
}
