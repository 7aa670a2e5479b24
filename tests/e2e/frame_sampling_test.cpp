// Finding the picture in the window and sampling it back: at every window size the game may
// have, the centre samples give the source frame back exactly, and only EGA colours count.
#include "frame_sampling.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring pixels differ both ways, so a sample one pixel off shows.
ColourFrame pattern() {
    ColourFrame frame{};
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            frame[y * SCREEN_WIDTH + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
    return frame;
}

// The frame shown in a window: inside the picture rectangle each window pixel takes the source
// pixel under its centre, as a scaler does; black around it.
RgbImage showInWindow(const ColourFrame& frame, int width, int height) {
    const PictureRect rect = pictureRect(width, height);
    RgbImage window{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int wy = rect.y; wy < rect.y + rect.height; ++wy) {
        for (int wx = rect.x; wx < rect.x + rect.width; ++wx) {
            const int x = (2 * (wx - rect.x) + 1) * SCREEN_WIDTH / (2 * rect.width);
            const int y = (2 * (wy - rect.y) + 1) * SCREEN_HEIGHT / (2 * rect.height);
            window.pixels[static_cast<std::size_t>(wy) * width + wx] =
                EGA_PALETTE[frame[y * SCREEN_WIDTH + x]];
        }
    }
    return window;
}

struct RectCase {
    int windowWidth, windowHeight;
    PictureRect expected;
};

TEST(FrameSampling, ThePictureIsTheLargestCentred4To3Rectangle) {
    const RectCase cases[] = {
        {1280, 960, {0, 0, 1280, 960}},      // the 2x window
        {1264, 948, {0, 0, 1264, 948}},      // a desktop too small for 2x
        {1600, 960, {160, 0, 1280, 960}},    // wider: bars left and right
        {1280, 1200, {0, 120, 1280, 960}},   // taller: bars above and below
        {641, 481, {0, 0, 641, 480}},        // odd sizes round down as the window does
        {1921, 1080, {240, 0, 1440, 1080}},  //
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        const PictureRect rect = pictureRect(c.windowWidth, c.windowHeight);
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
    }
}

TEST(FrameSampling, CentreSamplesGiveTheFrameBackAtEverySize) {
    const ColourFrame frame = pattern();
    const RgbFrame expected = rgbOf(frame);
    const int sizes[][2] = {{640, 480},   {1264, 948},  {1280, 960}, {1600, 960},
                            {1280, 1200}, {1921, 1080}, {2560, 1920}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        EXPECT_TRUE(sampleFrame(showInWindow(frame, size[0], size[1])) == expected);
    }
}

TEST(FrameSampling, AWindowTooSmallForThePictureIsRefused) {
    const RgbImage small{639, 480, std::vector<uint32_t>(639 * 480)};
    EXPECT_THROW(sampleFrame(small), XwdError);
}

TEST(FrameSampling, OnlyTheExactPaletteColoursAreEgaColours) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(paletteIndex(EGA_PALETTE[i]), i);
    EXPECT_EQ(paletteIndex(0xAA5500), 6);
    EXPECT_EQ(paletteIndex(0xAAAA00), -1);  // the brown is not dark yellow
    EXPECT_EQ(paletteIndex(0xAAAAAB), -1);
    EXPECT_EQ(paletteIndex(0x010101), -1);
}

}  // namespace
