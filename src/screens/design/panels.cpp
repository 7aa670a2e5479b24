// Framed panels of the text screens, the shaded backgrounds behind them and the two speed prompt
// panels of the options menu.
#include <string>

#include "platform/error.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

struct BorderGlyphs {
    char topLeft;
    char topRight;
    char bottomLeft;
    char bottomRight;
    char horizontal;
    char vertical;
};

//                                  top-left top-right bottom-left bottom-right horizontal vertical
constexpr BorderGlyphs SINGLE_LINE_GLYPHS = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr BorderGlyphs DOUBLE_LINE_GLYPHS = {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// The speed prompts, each over the same panel; the red characters pick out the colons, the A and
// the T of the prompt beneath them.
constexpr PlacedText HANDLE_SPEED_PROMPT[] = {
    // row column fg bg text
    {22, 14, 0, 7, "TO SET THE SPEED OF THE HANDLE:  ENTER A THRU T NOW:"},
    {22, 44, 4, 7, ":"},
};
constexpr PlacedText WINDOW_SPEED_PROMPT[] = {
    // row column fg bg text
    {22, 14, 0, 7, "TO SET THE SPEED IN THE WINDOWS: ENTER A THRU T NOW:"},
    {22, 45, 4, 7, ":"},
};
// The red characters that both prompts share, after their own.
constexpr PlacedText SPEED_PROMPT_MARKS[] = {
    // row column fg bg text
    {22, 53, 4, 7, "A"},
    {22, 60, 4, 7, "T"},
    {22, 65, 4, 7, ":"},
};

void showSpeedPrompt(std::span<const PlacedText> prompt) {
    drawPanel(21, 10, 63, 4, 0, 7, DOUBLE_LINE);
    printTexts(prompt);
    printTexts(SPEED_PROMPT_MARKS);
}

}  // namespace

void printTexts(std::span<const PlacedText> texts, int columnShift) {
    for (const PlacedText& text : texts) {
        locate(text.row, text.column + columnShift);
        if (text.background == SAME_BACKGROUND)
            setColor(text.foreground);
        else
            setColor(text.foreground, text.background);
        printText(text.text, text.ending);
    }
}

void fillShadeRows(int firstRow, int lastRow, int foreground, int background) {
    const std::string shade(80, LIGHT_SHADE);
    for (int row = firstRow; row <= lastRow; ++row) {
        locate(row, 1);
        setColor(foreground, background);
        // Ending in the last column leaves the cursor pending there, so even row 25 never scrolls.
        printText(shade, Ending::none);
    }
}

void drawPanel(int row, int column, int width, int height, int frameFg, int frameBg,
               int borderStyle) {
    // A frame narrower than its two corners would need a negative number of edge pieces.
    if (width < 2) raiseError(ILLEGAL_FUNCTION_CALL);
    const BorderGlyphs& glyphs =
        borderStyle == DOUBLE_LINE ? DOUBLE_LINE_GLYPHS : SINGLE_LINE_GLYPHS;
    const std::size_t inner = static_cast<std::size_t>(width - 2);
    setColor(frameFg, frameBg);

    locate(row, column);
    printText(glyphs.topLeft + std::string(inner, glyphs.horizontal) + glyphs.topRight,
              Ending::newline);
    // Code 0 shows as a blank in the background colour: the interior is wiped on every call.
    const std::string side = glyphs.vertical + std::string(inner, '\0') + glyphs.vertical;
    for (int i = 1; i <= height - 2; ++i) {
        locate(row + i, column);
        printText(side, Ending::none);
    }
    // The bottom border lands on the last side row, which is why callers pass one row more than
    // the frame shows.
    locate(height < 2 ? row : row + height - 2, column);
    printText(glyphs.bottomLeft + std::string(inner, glyphs.horizontal) + glyphs.bottomRight,
              Ending::none);
}

void showHandleSpeedPrompt() {
    showSpeedPrompt(HANDLE_SPEED_PROMPT);
}

void showWindowSpeedPrompt() {
    showSpeedPrompt(WINDOW_SPEED_PROMPT);
}

void restoreOptionsBand() {
    fillShadeRows(21, 23, 4, 0);
}
