// The window's icon: the PNG the build drew, kept inside the game and unpacked when the window
// opens.
#include "platform/sdl/window_icon.h"

#include <png.h>

#include <cstddef>

extern const unsigned char WINDOW_ICON_PNG[];
extern const std::size_t WINDOW_ICON_PNG_SIZE;

bool windowIconPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (WINDOW_ICON_PNG_SIZE == 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, WINDOW_ICON_PNG, WINDOW_ICON_PNG_SIZE))
        return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return read;
}
