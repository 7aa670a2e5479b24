// The screen model and its text-mode picture.
#include "platform/screen_model.h"

#include "platform/font.h"

namespace {
ScreenModel theScreen;
std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> textFrame;
constexpr int TEXT_CELL_HEIGHT = 14;
// The EGA text cursor: two pixel rows near the bottom of the cell.
constexpr int CURSOR_FIRST_ROW = 11;
constexpr int CURSOR_LAST_ROW = 12;
}  // namespace

ScreenModel& screen() {
    return theScreen;
}

void resetScreenModel() {
    theScreen = ScreenModel{};
}

void renderTextMode(const ScreenModel& model, bool blinkOn, bool cursorOn,
                    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame) {
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const TextCell& cell = model.cells[row * TEXT_COLUMNS + column];
            const uint8_t* glyph = glyph8x14(cell.code);
            uint8_t foreground = cell.attribute & 0x0F;
            uint8_t background = (cell.attribute >> 4) & 0x07;
            bool hidden = (cell.attribute & 0x80) && !blinkOn;
            for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
                uint8_t bits = hidden ? 0 : glyph[y];
                uint8_t* out = &frame[(row * TEXT_CELL_HEIGHT + y) * SCREEN_WIDTH + column * 8];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
            }
        }
    }
    bool cursorInGrid = model.cursorRow >= 1 && model.cursorRow <= TEXT_ROWS &&
                        model.cursorColumn >= 1 && model.cursorColumn <= TEXT_COLUMNS;
    if (cursorOn && model.cursorVisible && cursorInGrid) {
        const TextCell& cell =
            model.cells[(model.cursorRow - 1) * TEXT_COLUMNS + (model.cursorColumn - 1)];
        uint8_t foreground = cell.attribute & 0x0F;
        for (int y = CURSOR_FIRST_ROW; y <= CURSOR_LAST_ROW; ++y) {
            uint8_t* out = &frame[((model.cursorRow - 1) * TEXT_CELL_HEIGHT + y) * SCREEN_WIDTH +
                                  (model.cursorColumn - 1) * 8];
            for (int x = 0; x < 8; ++x) out[x] = foreground;
        }
    }
}

const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& displayedFrame(bool blinkOn,
                                                                        bool cursorOn) {
    if (theScreen.mode == ScreenMode::GRAPHICS_EGA) return theScreen.pixels;
    renderTextMode(theScreen, blinkOn, cursorOn, textFrame);
    return textFrame;
}
