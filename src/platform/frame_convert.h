// Turns a frame of EGA colour numbers into the 32-bit pixels a window shows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_model.h"

// The palette as opaque 0xAARRGGBB window pixels.
constexpr std::array<uint32_t, 16> OPAQUE_PALETTE = [] {
    std::array<uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | EGA_PALETTE[i];
    return colours;
}();

// Writes the 640 x 350 frame as 0xAARRGGBB pixels (opaque) into `pixels`, whose rows are
// `pitchPixels` pixels apart. Only the low four bits of a colour number count.
void convertFrame(const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame, uint32_t* pixels,
                  int pitchPixels);
