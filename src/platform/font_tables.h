// The character sets as generated at build time by tools/fontgen from the console fonts and
// font_supplement.cpp. Reach them through font.h.
#pragma once

#include <cstdint>

extern const uint8_t FONT_8X8[256][8];
extern const uint8_t FONT_8X14[256][14];
