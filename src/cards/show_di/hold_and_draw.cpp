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

constexpr int WINDOWS = 5;
constexpr int LABEL_ROW = 21;
constexpr char ESCAPE = 27;
constexpr char ENTER = 13;

constexpr StatusText HOLD_PROMPT[] = {
    // column colour text
    {23, 10, "  ENTER: 1-5 TO HOLD DICE & ENTER  "},
    {32, 14, "1"},
    {34, 14, "5"},
    {49, 14, "&"},
};

// The message after the holds, by the number of windows to draw; with all five to draw the
// prompt stays.
struct HoldMessage {
    StatusText message;
    StatusText digits[2];
    int digitCount;
};

constexpr HoldMessage HOLD_MESSAGES[] = {
    // message, then its digits again in yellow
    {{23, 10, "    I WANT TO PLAY THESE 5 DICE    "}, {{48, 14, "5"}}, 1},
    {{23, 10, "    HOLDING: 4  -  NEED: 1 MORE    "}, {{36, 14, "4"}, {48, 14, "1"}}, 2},
    {{23, 10, "    HOLDING: 3  -  NEED: 2 MORE    "}, {{36, 14, "3"}, {48, 14, "2"}}, 2},
    {{23, 10, "    HOLDING: 2  -  NEED: 3 MORE    "}, {{36, 14, "2"}, {48, 14, "3"}}, 2},
    {{23, 10, "    HOLDING: 1  -  NEED: 4 MORE    "}, {{36, 14, "1"}, {48, 14, "4"}}, 2},
};

struct LabelText {
    int colour;
    const char* text;
};

constexpr LabelText HELD_LABEL = {14, "H O L D"};
constexpr LabelText WINDOW_LABELS[] = {
    // colour text
    {11, " NO: 1 "}, {11, " NO: 2 "}, {11, " NO: 3 "}, {11, " NO: 4 "}, {11, " NO: 5 "},
};

struct MarkerRow {
    int row;
    int colour;
    const char* text;
};

// What stands in a window whose card is about to be replaced.
constexpr MarkerRow SPIN_MARKER[] = {
    // row colour text
    {10, 0, "       "},  {11, 11, "S P I N"}, {12, 12, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
    {13, 11, "S P I N"}, {14, 0, "       "},
};

constexpr int SWEEP_FIRST = 550;
constexpr int SWEEP_LAST = 2000;
constexpr int SWEEP_STEP = 60;

void writeAt(int row, int column, int colour, const char* text) {
    locate(row, column);
    setColor(colour);
    printText(text, Ending::newline);
}

void writeLabel(int window, const LabelText& label) {
    writeAt(LABEL_ROW, windowFaceColumn(window), label.colour, label.text);
}

// Takes hold keys until Enter; Esc asks whether to quit, and a player who stays finds the
// holds as they were.
void collectHolds(int16_t (&held)[WINDOWS + 1]) {
    for (;;) {
        writeStatusTexts(HOLD_PROMPT);
        for (;;) {
            const std::string key = pollKey();
            if (key.size() != 1) continue;
            const char c = key[0];
            if (c >= '1' && c <= '5') {
                const int window = c - '0';
                writeLabel(window, held[window] == 0 ? HELD_LABEL : WINDOW_LABELS[window - 1]);
                held[window] = static_cast<int16_t>((held[window] + 1) % 2);
            } else if (c == ESCAPE) {
                // A bank that never grew past the start is not worth a place in the top ten.
                confirmQuit(gameState.bank < 101 ? "NO" : "");
                break;
            } else if (c == ENTER) {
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
        for (const MarkerRow& line : SPIN_MARKER)
            writeAt(line.row, windowFaceColumn(window), line.colour, line.text);
    }
    if (toDraw < WINDOWS) {
        const HoldMessage& hold = HOLD_MESSAGES[toDraw];
        writeStatusTexts({&hold.message, 1});
        writeStatusTexts({hold.digits, static_cast<std::size_t>(hold.digitCount)});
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
