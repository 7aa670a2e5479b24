// What the display adapter holds: the mode, the text grid, cursor and colours, the 80 x 25 text
// cells and the 640 x 350 pixels. The services draw into it; the host shows it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/screen_mode.h"

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 350;
// A text-mode cell's height in pixels (its width is 8), and a cell's of the dense grid.
constexpr int TEXT_CELL_HEIGHT = SCREEN_HEIGHT / TEXT_ROWS;
constexpr int DENSE_CELL_HEIGHT = SCREEN_HEIGHT / DENSE_TEXT_ROWS;

// The pixel height of a cell of the graphics mode's grid of `rows` rows (TEXT_ROWS or
// DENSE_TEXT_ROWS).
constexpr int graphicsCellHeight(int rows) {
    return rows == DENSE_TEXT_ROWS ? DENSE_CELL_HEIGHT : TEXT_CELL_HEIGHT;
}

// A picture of the screen: one EGA colour number per pixel.
using Frame = std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;

// A text-mode cell: the character code and the EGA attribute (bits 0-3 foreground, 4-6
// background, 7 blink).
struct TextCell {
    uint8_t code = ' ';
    uint8_t attribute = 0x07;
};

struct ScreenModel {
    ScreenMode mode = ScreenMode::TEXT_80x25;
    int rows = 25;
    int columns = 80;
    int cursorRow = 1;
    int cursorColumn = 1;  // 81 while a write that ended in column 80 is pending
    bool cursorVisible = true;
    int foreground = 7;  // 0-15; 16-31 blink in text mode
    int background = 0;  // 0-7
    std::array<TextCell, TEXT_COLUMNS * TEXT_ROWS> cells{};
    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> pixels{};
    uint64_t revision = 0;  // advanced by every change, so a host presents only what is new

    TextCell& cell(int row, int column) { return cells[(row - 1) * TEXT_COLUMNS + (column - 1)]; }
    uint8_t& pixel(int x, int y) { return pixels[y * SCREEN_WIDTH + x]; }
};

// The one screen of the program.
ScreenModel& screen();

// The standard EGA palette, 0xRRGGBB.
constexpr std::array<uint32_t, 16> EGA_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Text-mode picture as the monitor shows it at one moment: every cell drawn with the 8 x 14 font
// into a 640 x 350 frame of colour numbers. `blinkOn` chooses the phase of blinking characters,
// `cursorOn` the phase of the text cursor.
void renderTextMode(const ScreenModel& model, bool blinkOn, bool cursorOn,
                    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame);
// A set of text rows, the first row at 0; in pixels, each a band of TEXT_CELL_HEIGHT rows.
using TextRows = std::bitset<TEXT_ROWS>;
// Draws again into a frame that renderTextMode drew from these very cells only what the phases
// change: the blinking cells and the cell under the cursor. Returns the rows it drew in; the
// rest of the frame is as it was.
TextRows renderTextPhases(const ScreenModel& model, bool blinkOn, bool cursorOn,
                          std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame);

// The frame the monitor shows: the pixels in graphics mode, the rendered cells in text mode.
const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& displayedFrame(bool blinkOn = true,
                                                                        bool cursorOn = false);

// Back to the state at power-on (text mode, blank, default colours).
void resetScreenModel();
