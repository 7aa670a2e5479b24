// The code page 437 character sets of the adapter: 8 x 8 cells for the graphics grid and 8 x 14
// cells for the text mode. Each glyph row is one byte, most significant bit leftmost.
#pragma once

#include <cstdint>

const uint8_t* glyph8x8(uint8_t code);   // 8 rows
const uint8_t* glyph8x14(uint8_t code);  // 14 rows
