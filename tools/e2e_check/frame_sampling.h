// From a captured window back to the 640 x 350 EGA picture: where the game draws its picture in
// the window, one sample at the centre of every source pixel, and the EGA colour of a sample.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_model.h"
#include "xwd_image.h"

// Where the picture stands in a window of this size.
struct PictureRect {
    int x;
    int y;
    int width;
    int height;
};

// The largest 4:3 rectangle that fits the window, centred (the rest is black), as the window
// of the game lays its picture out.
PictureRect pictureRect(int windowWidth, int windowHeight);

// 640 x 350 samples as 0xRRGGBB.
using RgbFrame = std::array<uint32_t, SCREEN_WIDTH * SCREEN_HEIGHT>;
// 640 x 350 EGA colour numbers.
using ColourFrame = std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;

// Takes, for every source pixel, the window pixel whose centre lies nearest to the centre of the
// source pixel inside the picture rectangle; away from edges the window's scaling leaves such a
// pixel exactly the colour of its source pixel. Throws XwdError for a window too small to hold
// one window pixel per source pixel.
RgbFrame sampleFrame(const RgbImage& window);

// The EGA colour number whose palette entry is exactly `rgb`, or -1.
int paletteIndex(uint32_t rgb);

// The frame as the window would show it.
RgbFrame rgbOf(const ColourFrame& frame);
