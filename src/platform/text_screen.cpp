// Text screen services over the screen model.
#include "platform/text_screen.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/announcer.h"
#include "platform/canvas_internal.h"
#include "platform/draw_digest.h"
#include "platform/error.h"
#include "platform/float_text.h"
#include "platform/font.h"
#include "platform/screen_model.h"

namespace {

bool graphics() {
    return screen().mode == ScreenMode::GRAPHICS_EGA;
}

int cellHeight() {
    return graphicsCellHeight(screen().rows);
}

// Packs the colours into one byte: foreground in bits 0 to 3, background in bits 4 to 6, and bit 7
// set for foregrounds 16 to 31. Foreground 20 on background 1 gives 0x94.
uint8_t textAttribute() {
    const ScreenModel& s = screen();
    uint8_t attribute = static_cast<uint8_t>((s.foreground & 0x0F) | ((s.background & 0x07) << 4));
    if (s.foreground >= 16) attribute |= 0x80;
    return attribute;
}

// Overwrites the whole cell: glyph bits in `colour`, the rest in 0, whatever the current
// background. The highest bit is the leftmost pixel, and lines below the screen's edge are cut
// off.
void paintGraphicsCell(int row, int column, uint8_t code, uint8_t colour) {
    ScreenModel& s = screen();
    int height = cellHeight();
    const uint8_t* glyph = height == DENSE_CELL_HEIGHT ? glyph8x8(code) : glyph8x14(code);
    int top = (row - 1) * height;
    int left = (column - 1) * 8;
    for (int y = 0; y < height && top + y < SCREEN_HEIGHT; ++y) {
        uint8_t bits = glyph[y];
        for (int x = 0; x < 8; ++x) s.pixel(left + x, top + y) = (bits & (0x80 >> x)) ? colour : 0;
    }
}

// Moves every row up by one and blanks the last; the game itself never makes the screen scroll.
void scrollUp() {
    ScreenModel& s = screen();
    if (graphics()) {
        int height = cellHeight();
        int used = s.rows * height;
        // Goes from top to bottom, so each line is read before it is overwritten. Pixel lines
        // below the last text row stay untouched.
        for (int y = 0; y + height < used; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) s.pixel(x, y) = s.pixel(x, y + height);
        for (int y = used - height; y < used; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) s.pixel(x, y) = 0;
    } else {
        for (int row = 1; row < s.rows; ++row)
            for (int column = 1; column <= TEXT_COLUMNS; ++column)
                s.cell(row, column) = s.cell(row + 1, column);
        for (int column = 1; column <= TEXT_COLUMNS; ++column)
            s.cell(s.rows, column) = TextCell{' ', textAttribute()};
    }
}

// On the last row the cursor stays where it is and the contents move up instead.
void nextRow() {
    ScreenModel& s = screen();
    s.cursorColumn = 1;
    if (s.cursorRow < s.rows) {
        ++s.cursorRow;
    } else {
        scrollUp();
    }
}

void putCharacter(uint8_t code) {
    ScreenModel& s = screen();
    // The wrap waits for the next character: after the 80th the column is 81 and the row
    // unchanged. A text that exactly fills the last row therefore does not scroll by itself, and a
    // newline after a full row moves down one row, not two.
    if (s.cursorColumn > TEXT_COLUMNS) nextRow();
    if (graphics()) {
        paintGraphicsCell(s.cursorRow, s.cursorColumn, code, s.foreground & 0x0F);
        announcerCharacterWritten(s.cursorRow, s.cursorColumn, code, s.foreground & 0x0F);
    } else {
        s.cell(s.cursorRow, s.cursorColumn) = TextCell{code, textAttribute()};
    }
    ++s.cursorColumn;
}

// Works from the right, putting a comma before every further group of three: "1234567" becomes
// "1,234,567". Expects bare digits, so formatUsing adds the sign afterwards.
std::string groupThousands(const std::string& digits) {
    std::string grouped;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return grouped;
}

}  // namespace

// Resets both the cells and the pixels, whichever mode is entered, along with colours, cursor and
// canvas state, so nothing carries over from the old mode.
void setScreenMode(ScreenMode mode) {
    foldOperation("setScreenMode", {{"mode", static_cast<int64_t>(mode)}});
    ScreenModel& s = screen();
    s.mode = mode;
    s.rows = mode == ScreenMode::TEXT_80x25 ? TEXT_ROWS : DENSE_TEXT_ROWS;
    s.columns = TEXT_COLUMNS;
    s.foreground = 7;
    s.background = 0;
    // 0x07 is what textAttribute gives for the foreground 7 and background 0 just set.
    for (TextCell& cell : s.cells) cell = TextCell{' ', 0x07};
    s.pixels.fill(0);
    s.cursorRow = 1;
    s.cursorColumn = 1;
    resetCanvasState();
    announcerScreenReplaced();
    ++s.revision;
}

// Changes the grid and homes the cursor but leaves what is drawn. In graphics the row count also
// decides the cell height, and so the font of later characters.
void setTextGrid(int columns, int rows) {
    foldOperation("setTextGrid", {{"columns", columns}, {"rows", rows}});
    ScreenModel& s = screen();
    bool textGrid = s.mode == ScreenMode::TEXT_80x25 && rows == TEXT_ROWS;
    bool graphicsGrid =
        s.mode == ScreenMode::GRAPHICS_EGA && (rows == TEXT_ROWS || rows == DENSE_TEXT_ROWS);
    if (columns != TEXT_COLUMNS || !(textGrid || graphicsGrid)) raiseError(ILLEGAL_FUNCTION_CALL);
    s.rows = rows;
    s.cursorRow = 1;
    s.cursorColumn = 1;
    announcerScreenReplaced();
    ++s.revision;
}

// Text cells take the current colours, while graphics pixels go to 0 regardless of them.
void clearScreen() {
    foldOperation("clearScreen", {});
    ScreenModel& s = screen();
    if (graphics()) {
        s.pixels.fill(0);
    } else {
        for (TextCell& cell : s.cells) cell = TextCell{' ', textAttribute()};
    }
    s.cursorRow = 1;
    s.cursorColumn = 1;
    announcerScreenReplaced();
    ++s.revision;
}

// All checks come before the first change to the cursor. Column 81 cannot be asked for, only kept:
// after a full row, locate(5) alone leaves 81, and the next character lands at row 6, column 1.
void locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursorVisible) {
    foldOperation("locate", {{"row", row}, {"column", column}, {"cursor", cursorVisible}});
    ScreenModel& s = screen();
    if (row && (*row < 1 || *row > s.rows)) raiseError(ILLEGAL_FUNCTION_CALL);
    if (column && (*column < 1 || *column > TEXT_COLUMNS)) raiseError(ILLEGAL_FUNCTION_CALL);
    if (cursorVisible && *cursorVisible != 0 && *cursorVisible != 1)
        raiseError(ILLEGAL_FUNCTION_CALL);
    // A left-out column keeps even the pending column 81.
    if (row) s.cursorRow = *row;
    if (column) s.cursorColumn = *column;
    if (cursorVisible) s.cursorVisible = *cursorVisible == 1;
    ++s.revision;
}

void setColor(int foreground, std::optional<int> background) {
    foldOperation("setColor", {{"foreground", foreground}, {"background", background}});
    ScreenModel& s = screen();
    int highestForeground = graphics() ? 15 : 31;
    if (foreground < 0 || foreground > highestForeground) raiseError(ILLEGAL_FUNCTION_CALL);
    if (background && (*background < 0 || *background > 15)) raiseError(ILLEGAL_FUNCTION_CALL);
    s.foreground = foreground;
    // Backgrounds 8 to 15 are accepted but lose their high bit, so 9 is stored as 1; textAttribute
    // has only three bits for them.
    if (background) s.background = *background & 0x07;
}

void printText(std::string_view text, Ending ending) {
    const ScreenModel& s = screen();
    // Recorded before anything is written, so row and column are where the text starts.
    foldOperation("printText", {{"row", s.cursorRow},
                                {"column", s.cursorColumn},
                                {"foreground", s.foreground},
                                {"background", s.background},
                                {"text", text},
                                {"newline", ending == Ending::newline ? 1 : 0}});
    for (char c : text) putCharacter(static_cast<uint8_t>(c));
    if (ending == Ending::newline) nextRow();
    ++screen().revision;
}

void printText(int16_t value, Ending ending) {
    std::string text = value < 0 ? "-" : " ";
    // Widened to int first, because 32768, the absolute value of the lowest int16_t, does not fit
    // in 16 bits. 5 is written as " 5 " and -5 as "-5 ".
    text += std::to_string(std::abs(static_cast<int>(value)));
    text += ' ';
    printText(text, ending);
}

// Only the picture's length and whether it holds a comma matter. "#,###" turns 1234 into "1,234"
// and 12 into "   12"; the sign takes a place too, so "###" turns -5 into " -5".
std::string formatUsing(std::string_view picture, float value) {
    // Halves round away from zero: 2.5 gives 3. A value such as -0.4 rounds to minus zero, which
    // is not below 0, so it is written without a sign.
    double rounded = std::round(static_cast<double>(value));
    bool negative = rounded < 0;
    // The exact whole number the single holds, at any size: a single reaches 3.4e38, far past
    // every integer type, so the digits come from the floating-point value itself.
    std::string digits = wholeNumberDigits(std::fabs(rounded));
    if (picture.find(',') != std::string_view::npos) digits = groupThousands(digits);
    if (negative) digits.insert(digits.begin(), '-');
    // Guards the subtraction, which is unsigned and would wrap around for a number wider than its
    // picture.
    if (digits.size() < picture.size()) digits.insert(0, picture.size() - digits.size(), ' ');
    return digits;
}

void printUsing(std::string_view picture, float value, Ending ending) {
    printText(formatUsing(picture, value), ending);
}
