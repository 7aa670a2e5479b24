// Writes small XWD files in any of the layouts the reader takes, to feed it known pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xwd_image.h"

struct XwdLayout {
    uint32_t bitsPerPixel = 32;
    bool msbFirst = false;
    uint32_t redMask = 0xFF0000;
    uint32_t greenMask = 0x00FF00;
    uint32_t blueMask = 0x0000FF;
    uint32_t padBytes = 0;  // extra bytes at the end of each row
    std::string windowName = "MARLOVINTA";
    bool directColour = false;
    // Direct colour: the colour map turns channel value v into intensity 255 - v, so a reader
    // that skips the map gets every colour wrong.
    bool invertingMap = false;
};

// Field numbers of the header.
enum XwdHeaderField {
    XWD_HEADER_SIZE = 0,
    XWD_VERSION = 1,
    XWD_FORMAT = 2,
    XWD_WIDTH = 4,
    XWD_BYTE_ORDER = 7,
    XWD_BITS_PER_PIXEL = 11,
    XWD_BYTES_PER_LINE = 12,
    XWD_VISUAL_CLASS = 13,
    XWD_RED_MASK = 14,
    XWD_GREEN_MASK = 15,
    XWD_BLUE_MASK = 16,
    XWD_NCOLORS = 19,
};

// An XWD file of these 0xRRGGBB pixels. With an inverting map the pixel values hold
// 255 - channel, so that the picture read through the map is `pixels` again.
std::vector<uint8_t> makeXwd(const RgbImage& image, const XwdLayout& layout = {});

// Rewrites one header field.
void setHeaderField(std::vector<uint8_t>& file, int field, uint32_t value);
