// The screen model and its text-mode picture.
#include "platform/screen_model.h"

#include <cstring>

#include "platform/announcer.h"
#include "platform/font.h"

namespace {
ScreenModel theScreen;
// Scratch picture for displayedFrame, which hands it out by reference, so its contents last only
// until the next text-mode call.
std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> textFrame;
// The EGA text cursor: two pixel rows near the bottom of the cell.
constexpr int CURSOR_FIRST_ROW = 11;
constexpr int CURSOR_LAST_ROW = 12;

// For each row of a glyph, its eight pixels as byte masks (0xFF where the glyph is set), so that
// a cell's row is drawn in one 64-bit step whatever the byte order.
struct RowMasks {
    std::array<uint64_t, 256> masks{};
    RowMasks() {
        for (int bits = 0; bits < 256; ++bits) {
            uint8_t bytes[8];
            // Bit 0x80, the leftmost pixel, goes to the lowest address: 0xC0 becomes FF FF 00 00
            // 00 00 00 00 in memory.
            for (int x = 0; x < 8; ++x) bytes[x] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
            std::memcpy(&masks[bits], bytes, sizeof bytes);
        }
    }
};
const RowMasks ROW_MASKS;
// Multiplying by this copies a colour into all eight bytes; colours stay below 16, so no byte
// carries into the next.
constexpr uint64_t EVERY_BYTE = 0x0101010101010101ull;
}  // namespace

ScreenModel& screen() {
    return theScreen;
}

void resetScreenModel() {
    theScreen = ScreenModel{};
    resetAnnouncer();
}

namespace {

void drawCell(const ScreenModel& model, int index, bool blinkOn, Frame& frame) {
    const TextCell& cell = model.cells[index];
    const int row = index / TEXT_COLUMNS, column = index % TEXT_COLUMNS;
    const uint8_t* glyph = glyph8x14(cell.code);
    const uint8_t foreground = cell.attribute & 0x0F;
    // The blink bit is masked off here: attribute 0x9E gives foreground 14, background 1 and
    // blink.
    const uint8_t background = (cell.attribute >> 4) & 0x07;
    const bool hidden = (cell.attribute & 0x80) && !blinkOn;
    const uint64_t ink = foreground * EVERY_BYTE, paper = background * EVERY_BYTE;
    for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
        // In the off phase an empty mask turns the whole row to paper, so the character vanishes
        // but its background stays.
        const uint64_t mask = ROW_MASKS.masks[hidden ? 0 : glyph[y]];
        const uint64_t pixels = (ink & mask) | (paper & ~mask);
        // Index 81 is row 1, column 1, so its top row starts at pixel 14 * 640 + 8 = 8968.
        std::memcpy(&frame[(row * TEXT_CELL_HEIGHT + y) * SCREEN_WIDTH + column * 8], &pixels,
                    sizeof pixels);
    }
}

// The cell under the cursor, or -1 when the cursor is outside the grid.
int cursorCell(const ScreenModel& model) {
    // Column 81, the pending wrap, counts as outside, so no cursor is drawn then.
    const bool inGrid = model.cursorRow >= 1 && model.cursorRow <= TEXT_ROWS &&
                        model.cursorColumn >= 1 && model.cursorColumn <= TEXT_COLUMNS;
    return inGrid ? (model.cursorRow - 1) * TEXT_COLUMNS + (model.cursorColumn - 1) : -1;
}

void drawCursor(const ScreenModel& model, bool cursorOn, Frame& frame) {
    const int index = cursorCell(model);
    if (!cursorOn || !model.cursorVisible || index < 0) return;
    const uint8_t foreground = model.cells[index].attribute & 0x0F;
    for (int y = CURSOR_FIRST_ROW; y <= CURSOR_LAST_ROW; ++y) {
        uint8_t* out = &frame[((model.cursorRow - 1) * TEXT_CELL_HEIGHT + y) * SCREEN_WIDTH +
                              (model.cursorColumn - 1) * 8];
        for (int x = 0; x < 8; ++x) out[x] = foreground;
    }
}

}  // namespace

void renderTextMode(const ScreenModel& model, bool blinkOn, bool cursorOn, Frame& frame) {
    for (int index = 0; index < TEXT_COLUMNS * TEXT_ROWS; ++index)
        drawCell(model, index, blinkOn, frame);
    // The cursor comes last, since drawing its cell afterwards would wipe it out.
    drawCursor(model, cursorOn, frame);
}

TextRows renderTextPhases(const ScreenModel& model, bool blinkOn, bool cursorOn, Frame& frame) {
    TextRows drawn;
    for (int index = 0; index < TEXT_COLUMNS * TEXT_ROWS; ++index)
        if (model.cells[index].attribute & 0x80) {
            drawCell(model, index, blinkOn, frame);
            drawn.set(index / TEXT_COLUMNS);
        }
    if (const int cursor = cursorCell(model); cursor >= 0) {
        // Redrawn even when the cursor is off or invisible, because this is what erases the bar of
        // the earlier phase. A cursor that has moved since the full render needs renderTextMode
        // again: its old cell is not visited here unless it blinks.
        drawCell(model, cursor, blinkOn, frame);
        drawCursor(model, cursorOn, frame);
        drawn.set(cursor / TEXT_COLUMNS);
    }
    return drawn;
}

const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& displayedFrame(bool blinkOn,
                                                                        bool cursorOn) {
    // Graphics mode returns the live pixels without a copy, and the two phases have no effect.
    if (theScreen.mode == ScreenMode::GRAPHICS_EGA) return theScreen.pixels;
    renderTextMode(theScreen, blinkOn, cursorOn, textFrame);
    return textFrame;
}
