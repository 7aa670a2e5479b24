// Reads X window dumps (the XWD files that xwd writes) into plain RGB pixels, so that a captured
// window can be held against the headless render.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct XwdError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A picture as 0xRRGGBB values, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Decodes a true-colour or direct-colour ZPixmap dump of 24 or 32 bits per pixel. The header
// and the colour map are big-endian; the pixels are in the byte order and colour masks that the
// header gives, and a direct-colour pixel's channels are looked up in the colour map. Anything
// else, or a dump cut short, throws XwdError saying what is wrong.
RgbImage parseXwd(std::span<const uint8_t> bytes);

// Reads and decodes a dump file.
RgbImage readXwdFile(const std::string& path);
