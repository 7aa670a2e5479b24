// PNG files of the checker: the two frames of a failed comparison are saved for a look, and the
// installed icon is checked to be a whole, readable PNG of the right size.
#pragma once

#include <string>

#include "frame_sampling.h"

// Writes a 640 x 350 RGB picture. Throws std::runtime_error when it cannot.
void saveRgbPng(const std::string& path, const RgbFrame& frame);

struct PngInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string why;  // when not ok
};

// Decodes the whole file, so that a cut or corrupt image is found too.
PngInfo inspectPng(const std::string& path);
