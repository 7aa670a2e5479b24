// Finding the picture in a captured window and sampling it back to source pixels.
#include "frame_sampling.h"

#include <string>

namespace {

// The picture is shown at the monitor's 4:3 shape.
constexpr int ASPECT_WIDTH = 640;
constexpr int ASPECT_HEIGHT = 480;

}  // namespace

PictureRect pictureRect(int windowWidth, int windowHeight) {
    int width = windowWidth;
    int height = width * ASPECT_HEIGHT / ASPECT_WIDTH;
    if (height > windowHeight) {
        height = windowHeight;
        width = height * ASPECT_WIDTH / ASPECT_HEIGHT;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

RgbFrame sampleFrame(const RgbImage& window) {
    const PictureRect rect = pictureRect(window.width, window.height);
    if (rect.width < SCREEN_WIDTH || rect.height < SCREEN_HEIGHT)
        throw XwdError("the window (" + std::to_string(window.width) + " x " +
                       std::to_string(window.height) + ") is too small to sample the picture");
    RgbFrame frame{};
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // The centre of source row y, (y + 0.5) * height / 350, falls in this window row.
        const int wy = rect.y + (2 * y + 1) * rect.height / (2 * SCREEN_HEIGHT);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int wx = rect.x + (2 * x + 1) * rect.width / (2 * SCREEN_WIDTH);
            frame[y * SCREEN_WIDTH + x] = window.at(wx, wy);
        }
    }
    return frame;
}

int paletteIndex(uint32_t rgb) {
    for (int i = 0; i < static_cast<int>(EGA_PALETTE.size()); ++i)
        if (EGA_PALETTE[i] == rgb) return i;
    return -1;
}

RgbFrame rgbOf(const ColourFrame& frame) {
    RgbFrame rgb{};
    for (std::size_t i = 0; i < frame.size(); ++i) rgb[i] = EGA_PALETTE[frame[i] & 0x0F];
    return rgb;
}
