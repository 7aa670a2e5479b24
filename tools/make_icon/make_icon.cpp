// Draws the game's icon from its own cabinet at one size: the machine rendered on the headless
// host, seen at the monitor's 4:3 shape, scaled down with area averaging onto a square PNG.
//   make_icon <size> <icon.png>
// Every size is drawn from the cabinet itself, never from a larger icon, so that a small one is
// one averaging step away from the real pixels. The black screen around the machine becomes
// transparent; the black inside it (windows, side areas) stays.
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "driver/program_load.h"
#include "machine/draw_it.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"

namespace {

constexpr int SMALLEST_ICON = 8, LARGEST_ICON = 1024;
// Below this size an icon pixel takes the colour that covers most of it, and is either the
// machine or transparent: averaging there would smear the thin frame lines into muddy tones
// and the outline into a half-transparent rim. Larger icons average.
constexpr int PURE_COLOURS_BELOW = 64;
// The cabinet with its floor and handle.
constexpr int LEFT = 18, RIGHT = 639, TOP = 15, BOTTOM = 336;
// A 350-line EGA pixel is 1.37 times as tall as it is wide.
constexpr double PIXEL_ASPECT = 1.37;

// The screen pixels that fall into one icon pixel.
struct Cell {
    std::array<int, 16> colours{};  // of the machine, by EGA colour
    int machine = 0;                // of the machine, in all
    int all = 0;                    // the screen around the machine too
};

uint8_t channel(uint32_t rgb, int shift) {
    return static_cast<uint8_t>((rgb >> shift) & 0xFF);
}

void writePng(const char* path, int size, const std::vector<uint8_t>& rgba) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write the icon");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode the icon");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * size * 4]));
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
    int size = 0;
    const char* end = argc == 3 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 3 || std::from_chars(argv[1], end, size).ptr != end || size < SMALLEST_ICON ||
        size > LARGEST_ICON) {
        std::fprintf(stderr, "usage: make_icon <size %d to %d> <icon.png>\n", SMALLEST_ICON,
                     LARGEST_ICON);
        return 2;
    }
    resetToProgramLoad();
    setMachineScreenMode();
    drawCabinet();

    const double width = RIGHT - LEFT + 1;
    const double height = (BOTTOM - TOP + 1) * PIXEL_ASPECT;
    const double scale = size / std::max(width, height);
    const double offsetY = (size - height * scale) / 2;
    const double offsetX = (size - width * scale) / 2;

    // Every screen pixel counts its colour in the icon pixel its centre falls in; the screen
    // around the machine counts only in the whole, so it stays transparent.
    const std::vector<bool> outside = outsideTheMachine();
    std::vector<Cell> cells(static_cast<std::size_t>(size) * size);
    const int rowsPerPixel = 4;  // sub-rows per screen row, for the stretched height
    for (int y = TOP; y <= BOTTOM; ++y) {
        for (int sub = 0; sub < rowsPerPixel; ++sub) {
            double iconY =
                offsetY + ((y - TOP) + (sub + 0.5) / rowsPerPixel) * PIXEL_ASPECT * scale;
            for (int x = LEFT; x <= RIGHT; ++x) {
                double iconX = offsetX + (x - LEFT + 0.5) * scale;
                Cell& cell =
                    cells[static_cast<std::size_t>(iconY) * size + static_cast<std::size_t>(iconX)];
                ++cell.all;
                if (outside[static_cast<std::size_t>(y - TOP) * (RIGHT - LEFT + 1) + (x - LEFT)])
                    continue;
                ++cell.colours[headless::pixelAt(x, y) & 0x0F];
                ++cell.machine;
            }
        }
    }
    std::vector<uint8_t> rgba(cells.size() * 4, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.machine == 0) continue;
        const double cover = static_cast<double>(cell.machine) / cell.all;
        uint8_t* pixel = &rgba[i * 4];
        if (size < PURE_COLOURS_BELOW) {
            if (cover < 0.5) continue;
            auto most = std::max_element(cell.colours.begin(), cell.colours.end());
            uint32_t rgb = EGA_PALETTE[most - cell.colours.begin()];
            pixel[0] = channel(rgb, 16), pixel[1] = channel(rgb, 8), pixel[2] = channel(rgb, 0);
            pixel[3] = 255;
            continue;
        }
        for (int shift = 16, at = 0; shift >= 0; shift -= 8, ++at) {
            double sum = 0;
            for (int colour = 0; colour < 16; ++colour)
                sum +=
                    static_cast<double>(cell.colours[colour]) * channel(EGA_PALETTE[colour], shift);
            pixel[at] = static_cast<uint8_t>(sum / cell.machine);
        }
        pixel[3] = static_cast<uint8_t>(255.0 * cover);
    }
    writePng(argv[2], size, rgba);
    return 0;
}
