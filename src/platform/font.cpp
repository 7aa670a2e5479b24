// Placeholder character sets until the console fonts are converted: each glyph is a distinct
// pattern so that cells can still be told apart.
#include "platform/font.h"

#include <array>

namespace {
struct Placeholder {
    std::array<std::array<uint8_t, 8>, 256> small{};
    std::array<std::array<uint8_t, 14>, 256> large{};
    Placeholder() {
        for (int code = 1; code < 256; ++code) {
            if (code == ' ' || code == 255) continue;
            small[code].fill(static_cast<uint8_t>(code));
            large[code].fill(static_cast<uint8_t>(code));
        }
    }
};
const Placeholder& placeholder() {
    static const Placeholder fonts;
    return fonts;
}
}  // namespace

const uint8_t* glyph8x8(uint8_t code) { return placeholder().small[code].data(); }
const uint8_t* glyph8x14(uint8_t code) { return placeholder().large[code].data(); }
