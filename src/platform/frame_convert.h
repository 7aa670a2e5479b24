// Turns a frame of EGA colour numbers into the 32-bit pixels a window shows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_model.h"

// Writes the 640 x 350 frame as 0xAARRGGBB pixels (opaque) into `pixels`, whose rows are
// `pitchPixels` pixels apart. Only the low four bits of a colour number count.
void convertFrame(const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame, uint32_t* pixels,
                  int pitchPixels);
