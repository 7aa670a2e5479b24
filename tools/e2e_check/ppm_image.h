// Reads binary PPM pictures (P6, 8 bits a channel), the form in which the browser test saves the
// canvas it read back, into plain RGB pixels.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "xwd_image.h"

struct PpmError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether these bytes start like a binary PPM picture.
bool looksLikePpm(std::span<const uint8_t> bytes);

// Decodes "P6 WIDTH HEIGHT 255" (with blanks and # comments between the fields) and the pixels.
// Another maximum value, a picture cut short or a bad header throws PpmError saying what.
RgbImage parsePpm(std::span<const uint8_t> bytes);
