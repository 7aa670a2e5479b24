// The code page 437 character sets of the adapter, generated from the console fonts at build
// time (see tools/fontgen).
#include "platform/font.h"

#include "platform/font_tables.h"

const uint8_t* glyph8x8(uint8_t code) {
    return FONT_8X8[code];
}
const uint8_t* glyph8x14(uint8_t code) {
    return FONT_8X14[code];
}
