// A frame of colour numbers turned into the opaque palette colours a host shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame_convert.h"

TEST(FrameConvertTest, EachColourNumberBecomesItsOpaquePaletteColour) {
    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> frame{};
    for (int x = 0; x < 16; ++x) frame[x] = static_cast<uint8_t>(x);
    frame[SCREEN_WIDTH * SCREEN_HEIGHT - 1] = 14;
    frame[SCREEN_WIDTH] = 0x1C;  // only the low four bits count
    // Rows of the texture may be longer than the picture; what lies beyond stays untouched.
    const int pitch = SCREEN_WIDTH + 3;
    std::vector<uint32_t> pixels(pitch * SCREEN_HEIGHT, 0x12345678);
    convertFrame(frame, pixels.data(), pitch);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixels[x], 0xFF000000u | EGA_PALETTE[x]) << x;
    EXPECT_EQ(pixels[pitch], 0xFFFF5555u);
    EXPECT_EQ(pixels[(SCREEN_HEIGHT - 1) * pitch + SCREEN_WIDTH - 1], 0xFFFFFF55u);
    EXPECT_EQ(pixels[SCREEN_WIDTH], 0x12345678u);
    EXPECT_EQ(pixels[pitch + 20], 0xFF000000u);
}
