// Draws the game's icon from its own cabinet: the machine rendered on the headless host, seen at
// the monitor's 4:3 shape, scaled down with area averaging onto a square PNG. The black screen
// around the machine becomes transparent; the black inside it (windows, side areas) stays.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "machine/draw_it.h"
#include "platform/headless/headless_host.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"

namespace {

constexpr int ICON_SIZE = 256;
// The cabinet with its floor and handle.
constexpr int LEFT = 18, RIGHT = 639, TOP = 15, BOTTOM = 336;
// A 350-line EGA pixel is 1.37 times as tall as it is wide.
constexpr double PIXEL_ASPECT = 1.37;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

void writePng(const char* path, const std::vector<uint8_t>& rgba) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write the icon");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode the icon");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, ICON_SIZE, ICON_SIZE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < ICON_SIZE; ++y)
        png_write_row(png,
                      const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * ICON_SIZE * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// The black pixels of the picture that can be reached from its edge without crossing a colour:
// the screen around the machine.
std::vector<bool> outsideTheMachine() {
    const int width = RIGHT - LEFT + 1;
    const int height = BOTTOM - TOP + 1;
    std::vector<bool> outside(static_cast<std::size_t>(width) * height, false);
    std::vector<std::pair<int, int>> open;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::size_t at = static_cast<std::size_t>(y) * width + x;
        if (outside[at] || headless::pixelAt(LEFT + x, TOP + y) != 0) return;
        outside[at] = true;
        open.emplace_back(x, y);
    };
    for (int x = 0; x < width; ++x) reach(x, 0), reach(x, height - 1);
    for (int y = 0; y < height; ++y) reach(0, y), reach(width - 1, y);
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    return outside;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <icon.png>\n");
        return 2;
    }
    headless::reset();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    drawCabinet();

    const double width = RIGHT - LEFT + 1;
    const double height = (BOTTOM - TOP + 1) * PIXEL_ASPECT;
    const double scale = ICON_SIZE / std::max(width, height);
    const double offsetY = (ICON_SIZE - height * scale) / 2;
    const double offsetX = (ICON_SIZE - width * scale) / 2;

    // Every screen pixel adds its colour to the icon pixel its centre falls in; the screen
    // around the machine adds only to the count, so it stays transparent.
    const std::vector<bool> outside = outsideTheMachine();
    std::vector<Rgba> sums(ICON_SIZE * ICON_SIZE);
    std::vector<int> counts(ICON_SIZE * ICON_SIZE);
    const int rowsPerPixel = 4;  // sub-rows per screen row, for the stretched height
    for (int y = TOP; y <= BOTTOM; ++y) {
        for (int sub = 0; sub < rowsPerPixel; ++sub) {
            double iconY =
                offsetY + ((y - TOP) + (sub + 0.5) / rowsPerPixel) * PIXEL_ASPECT * scale;
            for (int x = LEFT; x <= RIGHT; ++x) {
                double iconX = offsetX + (x - LEFT + 0.5) * scale;
                int index = static_cast<int>(iconY) * ICON_SIZE + static_cast<int>(iconX);
                uint8_t colour = headless::pixelAt(x, y);
                ++counts[index];
                if (outside[static_cast<std::size_t>(y - TOP) * (RIGHT - LEFT + 1) + (x - LEFT)])
                    continue;
                uint32_t rgb = EGA_PALETTE[colour];
                sums[index].r += (rgb >> 16) & 0xFF;
                sums[index].g += (rgb >> 8) & 0xFF;
                sums[index].b += rgb & 0xFF;
                sums[index].a += 1;
            }
        }
    }
    std::vector<uint8_t> rgba(ICON_SIZE * ICON_SIZE * 4, 0);
    for (int i = 0; i < ICON_SIZE * ICON_SIZE; ++i) {
        if (counts[i] == 0 || sums[i].a == 0) continue;
        rgba[i * 4 + 0] = static_cast<uint8_t>(sums[i].r / sums[i].a);
        rgba[i * 4 + 1] = static_cast<uint8_t>(sums[i].g / sums[i].a);
        rgba[i * 4 + 2] = static_cast<uint8_t>(sums[i].b / sums[i].a);
        rgba[i * 4 + 3] = static_cast<uint8_t>(255.0 * sums[i].a / counts[i]);
    }
    writePng(argv[1], rgba);
    return 0;
}
