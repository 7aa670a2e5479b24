// Our own glyphs for the few code page 437 characters that the console fonts lack. The font
// generator (tools/fontgen) merges them into the character sets at build time.
#pragma once

#include <cstdint>
#include <span>

struct SupplementGlyph8x8 {
    uint8_t code;
    uint8_t rows[8];  // top to bottom, most significant bit leftmost
};

struct SupplementGlyph8x14 {
    uint8_t code;
    uint8_t rows[14];
};

std::span<const SupplementGlyph8x8> supplement8x8();
std::span<const SupplementGlyph8x14> supplement8x14();
