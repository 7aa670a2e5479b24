// Screen read-back: cells as text and colours, graphics cells recognised from their pixels.
#include "platform/headless/screen_readback.h"

#include "platform/font.h"
#include "platform/screen_model.h"

namespace headless {

namespace {

struct GraphicsCell {
    char code;
    int colour;
};

// Reads a graphics-grid cell back: the colour of its lit pixels and the glyph they form.
GraphicsCell readGraphicsCell(int row, int column) {
    ScreenModel& s = screen();
    int height = graphicsCellHeight(s.rows);
    uint8_t rows[TEXT_CELL_HEIGHT] = {};
    int colour = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t p = s.pixel((column - 1) * 8 + x, (row - 1) * height + y);
            if (p == 0) continue;
            colour = p;
            rows[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    if (colour == 0) return {' ', 0};
    // Printable characters first, so that look-alikes read as the character a text would hold.
    for (int pass = 0; pass < 2; ++pass) {
        for (int code = 0; code < 256; ++code) {
            bool ascii = code >= 32 && code < 127;
            if ((pass == 0) != ascii) continue;
            const uint8_t* glyph = height == 8 ? glyph8x8(static_cast<uint8_t>(code))
                                               : glyph8x14(static_cast<uint8_t>(code));
            bool same = true;
            for (int y = 0; y < height && same; ++y) same = glyph[y] == rows[y];
            if (same) return {static_cast<char>(code), colour};
        }
    }
    return {'?', colour};
}

}  // namespace

char charAt(int row, int column) {
    ScreenModel& s = screen();
    if (s.mode == ScreenMode::GRAPHICS_EGA) return readGraphicsCell(row, column).code;
    return static_cast<char>(s.cell(row, column).code);
}

std::string textAt(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length && c <= TEXT_COLUMNS; ++c) text += charAt(row, c);
    return text;
}

std::string rowText(int row) {
    return textAt(row, 1, TEXT_COLUMNS);
}

int colourAt(int row, int column) {
    ScreenModel& s = screen();
    if (s.mode == ScreenMode::GRAPHICS_EGA) return readGraphicsCell(row, column).colour;
    uint8_t attribute = s.cell(row, column).attribute;
    return (attribute & 0x0F) | ((attribute & 0x80) ? 16 : 0);
}

int backgroundAt(int row, int column) {
    return (screen().cell(row, column).attribute >> 4) & 7;
}

uint8_t pixelAt(int x, int y) {
    return displayedFrame()[y * SCREEN_WIDTH + x];
}

}  // namespace headless
