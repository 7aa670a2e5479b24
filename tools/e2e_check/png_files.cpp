// Writing and reading PNG files with libpng; its errors come back by longjmp, so each use keeps
// its C++ objects outside the guarded part.
#include "png_files.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

// The picture is first unpacked into one byte buffer, then handed to libpng a row at a time. Every
// failure after opening leaves through a throw, which closes the file through its unique_ptr.
void saveRgbPng(const std::string& path, const RgbFrame& frame) {
    std::vector<png_byte> rows(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The casts keep the low byte, so 0x0055AA is stored as 00, 55, AA, the red, green, blue
        // order that PNG_COLOR_TYPE_RGB expects.
        rows[i * 3] = static_cast<png_byte>(frame[i] >> 16);
        rows[i * 3 + 1] = static_cast<png_byte>(frame[i] >> 8);
        rows[i * 3 + 2] = static_cast<png_byte>(frame[i]);
    }
    File file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info is also null when png is. The destroy call accepts
    // a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot encode " + path);
    }
    // setjmp returns 0 at first; a libpng error in the calls below jumps back here with a nonzero
    // value. The vector and the file are built before this point, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, &rows[static_cast<std::size_t>(y) * SCREEN_WIDTH * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

namespace {

// Decodes a whole PNG after its signature. Only plain C data lives here, because libpng reports
// errors by longjmp; returns what went wrong, or nullptr.
const char* decodeAfterSignature(FILE* file, png_uint_32* width, png_uint_32* height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "cannot start decoding";
    }
    // The pointer is assigned after setjmp and read again after a longjmp; without volatile its
    // value would then be indeterminate. It starts as null because png_free ignores null if the
    // error comes before the allocation.
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return "is a damaged PNG file";
    }
    png_init_io(png, file);
    // The caller has already read the eight signature bytes, so libpng must be told not to expect
    // them.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Gives 1 for a plain image and 7 for an interlaced one. It has to precede
    // png_read_update_info, which settles the row size used for the buffer.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // One row buffer is reused for all rows, as the pixels are thrown away; decoding them only
    // serves to bring out errors.
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < *height; ++y) png_read_row(png, row, nullptr);
    // Reads on to the end chunk, so a file cut after its last row is caught as well.
    png_read_end(png, nullptr);
    png_free(png, row);
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
}

}  // namespace

// Problems with the file are reported through `why` with ok left false, and the sizes are filled
// in only after a full decode.
PngInfo inspectPng(const std::string& path) {
    PngInfo result;
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        result.why = "cannot open " + path;
        return result;
    }
    png_byte signature[8] = {};
    // A file shorter than eight bytes fails on the read count; png_sig_cmp returns 0 for a match.
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        result.why = path + " is not a PNG file";
        return result;
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (const char* trouble = decodeAfterSignature(file.get(), &width, &height)) {
        result.why = path + " " + trouble;
        return result;
    }
    result.ok = true;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    return result;
}
