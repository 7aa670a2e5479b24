// The displayed frame as a PNG in the EGA palette (libpng).
#include "platform/headless/png_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/screen_model.h"

namespace headless {

// Takes the displayed frame and has libpng write it as an 8-bit palette image, each pixel byte
// serving as an index into 16 colours. A file that cannot be opened, or an error from libpng, ends
// in std::runtime_error.
void savePng(const std::string& path, bool blinkOn) {
    const auto& frame = displayedFrame(blinkOn, false);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in a libpng call below jumps back here; the structures are freed before the throw,
    // and unwinding closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        // The cast keeps the low byte of each shift: 0xAA5500 gives AA, 55 and 00.
        palette[i].red = static_cast<png_byte>(EGA_PALETTE[i] >> 16);
        palette[i].green = static_cast<png_byte>(EGA_PALETTE[i] >> 8);
        palette[i].blue = static_cast<png_byte>(EGA_PALETTE[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, const_cast<png_bytep>(&frame[y * SCREEN_WIDTH]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace headless
