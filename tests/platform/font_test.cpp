// The character sets: the glyphs the game writes, distinct and joining at their cell edges, and
// read back as the same characters from the machine screen's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/headless/screen_readback.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

struct CharacterSet {
    const char* name;
    int height;
};

const CharacterSet SETS[] = {
    {"8x8", 8},
    {"8x14", 14},
};

std::vector<uint8_t> rowsOf(const CharacterSet& set, int code) {
    const uint8_t* glyph = set.height == 8 ? glyph8x8(static_cast<uint8_t>(code))
                                           : glyph8x14(static_cast<uint8_t>(code));
    return std::vector<uint8_t>(glyph, glyph + set.height);
}

bool blank(const std::vector<uint8_t>& rows) {
    for (uint8_t row : rows)
        if (row) return false;
    return true;
}

// The characters the game writes: printable ASCII, the suits, shade, blocks, the line-drawing
// characters and the two symbols.
std::vector<int> codesTheGameWrites() {
    std::vector<int> codes;
    for (int code = 33; code < 127; ++code) codes.push_back(code);
    for (int code : {3,   4,   5,   6,   176, 219, 254, 179, 186, 187, 188,
                     191, 192, 196, 200, 201, 205, 217, 218, 237, 240})
        codes.push_back(code);
    return codes;
}

// Rows whose leftmost or rightmost pixel is lit, and the lit pixels of the top or bottom row:
// where a glyph touches the edges of its cell.
uint32_t leftEdge(const std::vector<uint8_t>& rows) {
    uint32_t edge = 0;
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (rows[y] & 0x80) edge |= 1u << y;
    return edge;
}
uint32_t rightEdge(const std::vector<uint8_t>& rows) {
    uint32_t edge = 0;
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (rows[y] & 0x01) edge |= 1u << y;
    return edge;
}

}  // namespace

TEST(FontTest, FullBlockFillsEveryRow) {
    for (const CharacterSet& set : SETS)
        for (uint8_t row : rowsOf(set, 219)) EXPECT_EQ(row, 0xFF) << set.name;
}

TEST(FontTest, BlankCodesAreBlank) {
    for (const CharacterSet& set : SETS)
        for (int code : {0, 32, 255}) EXPECT_TRUE(blank(rowsOf(set, code))) << set.name << code;
}

TEST(FontTest, HorizontalLineIsOneFullRowNearTheMiddle) {
    for (const CharacterSet& set : SETS) {
        std::vector<uint8_t> rows = rowsOf(set, 196);
        int full = 0;
        for (int y = 0; y < set.height; ++y) {
            if (rows[y] == 0xFF) {
                ++full;
                EXPECT_GE(y, set.height / 3) << set.name;
                EXPECT_LT(y, set.height - set.height / 3) << set.name;
            } else {
                EXPECT_EQ(rows[y], 0) << set.name << " row " << y;
            }
        }
        EXPECT_EQ(full, 1) << set.name;
    }
}

TEST(FontTest, VerticalLineRunsCentredThroughEveryRow) {
    for (const CharacterSet& set : SETS)
        for (uint8_t row : rowsOf(set, 179)) EXPECT_EQ(row, 0x18) << set.name;
}

// Every glyph is its own: the headless host tells characters apart by their pixels, and a
// player by their looks.
TEST(FontTest, EveryVisibleGlyphIsDistinct) {
    for (const CharacterSet& set : SETS) {
        std::map<std::vector<uint8_t>, int> seen;
        for (int code = 1; code < 256; ++code) {
            if (code == 32 || code == 255) continue;
            std::vector<uint8_t> rows = rowsOf(set, code);
            EXPECT_FALSE(blank(rows)) << set.name << " code " << code;
            auto [it, fresh] = seen.emplace(rows, code);
            EXPECT_TRUE(fresh) << set.name << " codes " << it->second << " and " << code;
        }
    }
}

// Panels are drawn from these characters side by side and one above the other: the lines must
// meet at the cell edges.
TEST(FontTest, LineDrawingCharactersJoinAtCellEdges) {
    struct Join {
        int first;   // left or upper
        int second;  // right or lower
    };
    const Join sideBySide[] = {
        {201, 205}, {205, 205}, {205, 187}, {200, 205}, {205, 188},  // double
        {218, 196}, {196, 196}, {196, 191}, {192, 196}, {196, 217},  // single
    };
    const Join aboveBelow[] = {
        {201, 186}, {186, 186}, {186, 200}, {187, 186}, {186, 188},  // double
        {218, 179}, {179, 179}, {179, 192}, {191, 179}, {179, 217},  // single
    };
    for (const CharacterSet& set : SETS) {
        for (const Join& join : sideBySide) {
            uint32_t right = rightEdge(rowsOf(set, join.first));
            EXPECT_NE(right, 0u) << set.name << " " << join.first;
            EXPECT_EQ(right, leftEdge(rowsOf(set, join.second)))
                << set.name << " " << join.first << " beside " << join.second;
        }
        for (const Join& join : aboveBelow) {
            uint8_t bottom = rowsOf(set, join.first).back();
            EXPECT_NE(bottom, 0) << set.name << " " << join.first;
            EXPECT_EQ(bottom, rowsOf(set, join.second).front())
                << set.name << " " << join.first << " above " << join.second;
        }
    }
}

using FontScreenTest = HeadlessTest;

// What the game writes on the machine screen reads back as the same characters.
TEST_F(FontScreenTest, GameCharactersReadBackFromGraphicsPixels) {
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    std::vector<int> codes = codesTheGameWrites();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        locate(static_cast<int>(1 + i / 80), static_cast<int>(1 + i % 80));
        setColor(14);
        printText(std::string(1, static_cast<char>(codes[i])), Ending::none);
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(
                      headless::charAt(static_cast<int>(1 + i / 80), static_cast<int>(1 + i % 80))),
                  codes[i]);
}
