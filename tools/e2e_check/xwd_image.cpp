// The XWD reader: a header of 25 big-endian 32-bit fields, the window's name, the colour map
// entries (12 bytes each) and then the image, bytes_per_line bytes per row.
#include "xwd_image.h"

#include <bit>
#include <fstream>
#include <iterator>

namespace {

// Field numbers of the header, in file order (F_ keeps them clear of the C library's macros).
enum Field {
    F_HEADER_SIZE,
    F_FILE_VERSION,
    F_PIXMAP_FORMAT,
    F_PIXMAP_DEPTH,
    F_PIXMAP_WIDTH,
    F_PIXMAP_HEIGHT,
    F_XOFFSET,
    F_BYTE_ORDER,
    F_BITMAP_UNIT,
    F_BITMAP_BIT_ORDER,
    F_BITMAP_PAD,
    F_BITS_PER_PIXEL,
    F_BYTES_PER_LINE,
    F_VISUAL_CLASS,
    F_RED_MASK,
    F_GREEN_MASK,
    F_BLUE_MASK,
    F_BITS_PER_RGB,
    F_COLORMAP_ENTRIES,
    F_NCOLORS,
    // The enumerators are indices of 32-bit fields, so F_BYTE_ORDER, 7, starts at byte 28. Their
    // order must not change. The explicit 25 also counts the five fields after F_NCOLORS, which
    // have no name here.
    F_FIELD_COUNT = 25,
};

constexpr uint32_t XWD_VERSION = 7;
constexpr uint32_t Z_PIXMAP = 2;
constexpr uint32_t TRUE_COLOR = 4;
constexpr uint32_t DIRECT_COLOR = 5;
constexpr uint32_t LSB_FIRST = 0;
constexpr uint32_t MSB_FIRST = 1;
// Being 64 bits wide, this makes the colour map's size a 64-bit product, which no 32-bit entry
// count can overflow.
constexpr uint64_t COLOR_ENTRY_BYTES = 12;
constexpr uint32_t LARGEST_SIDE = 32768;

// The caller must make sure that four bytes exist from `at`. Each byte is widened to unsigned
// before the shift, since as a promoted int a byte of 0x80 or more would reach the sign bit.
uint32_t bigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
}

uint32_t bigEndian16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 8 | static_cast<uint32_t>(bytes[at + 1]);
}

// One colour channel of a pixel value: where its mask sits and how many bits it has.
struct Channel {
    uint32_t mask;
    int shift;
    int bits;
    // Direct colour: the colour map's intensity for each value of the channel, or -1.
    std::vector<int> lookup;

    // Brings a channel of any width to 0..255. With a lookup table the colour map decides;
    // otherwise wide channels drop their low bits and narrow ones are scaled with rounding. In 5
    // bits, 31 gives 255 and 16 gives (16 * 255 + 15) / 31 = 132; in 10 bits, 1023 >> 2 gives 255.
    uint32_t eightBits(uint32_t pixel) const {
        uint32_t value = (pixel & mask) >> shift;
        if (!lookup.empty()) {
            // The masked and shifted value is below 2^bits, the size fillLookups gives the table,
            // so the index stays inside it.
            if (lookup[value] < 0)
                throw XwdError("the colour map has no entry for a pixel of the image");
            return static_cast<uint32_t>(lookup[value]);
        }
        if (bits == 8) return value;
        if (bits > 8) return value >> (bits - 8);
        uint32_t largest = (1u << bits) - 1;
        return (value * 255 + largest / 2) / largest;
    }
};

// Turns a mask into shift and width: 0x00FF0000 gives shift 16 and 8 bits. Zero is refused first
// because its shift would be 32, which is undefined for a 32-bit value.
Channel channelOf(uint32_t mask, const char* name, int bitsPerPixel) {
    if (mask == 0) throw XwdError(std::string("the ") + name + " mask is empty");
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // After the shift, one unbroken run of bits equals 2^bits - 1. Mask 0xF0F0 becomes 0xF0F, not
    // the 0xFF its eight bits would need, and is refused. Width 32 is handled apart because 1u <<
    // 32 is undefined.
    if ((mask >> shift) != (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1))
        throw XwdError(std::string("the ") + name + " mask is not one run of bits");
    // At 24 bits per pixel a mask of 0xFF000000 gives 24 + 8 = 32 and is refused, as no bits would
    // ever be read there.
    if (shift + bits > bitsPerPixel)
        throw XwdError(std::string("the ") + name + " mask lies outside the pixel");
    return {mask, shift, bits, {}};
}

// A direct-colour pixel's channels index the colour map: entry i holds a pixel value (whose
// channel parts are the indices) and 16-bit red, green and blue.
constexpr int LARGEST_DIRECT_BITS = 16;
// Each entry sets one value in each of the three tables, so the channels are looked up
// independently. Values with no entry stay at -1, which eightBits reports as an error; of two
// entries for the same value the later one wins.
void fillLookups(std::span<const uint8_t> entries, Channel& red, Channel& green, Channel& blue) {
    for (Channel* channel : {&red, &green, &blue}) {
        // Bounds each table at 65536 elements before it is allocated.
        if (channel->bits > LARGEST_DIRECT_BITS)
            throw XwdError("a direct-colour channel is wider than 16 bits");
        channel->lookup.assign(std::size_t{1} << channel->bits, -1);
    }
    for (std::size_t at = 0; at + COLOR_ENTRY_BYTES <= entries.size(); at += COLOR_ENTRY_BYTES) {
        const uint32_t pixel = bigEndian32(entries, at);
        const uint32_t intensity[3] = {bigEndian16(entries, at + 4), bigEndian16(entries, at + 6),
                                       bigEndian16(entries, at + 8)};
        Channel* channels[3] = {&red, &green, &blue};
        for (int c = 0; c < 3; ++c) {
            const uint32_t index = (pixel & channels[c]->mask) >> channels[c]->shift;
            // Keeps the high byte of the 16-bit intensity, so 0xFFFF becomes 255 and the result
            // fits eightBits.
            channels[c]->lookup[index] = static_cast<int>(intensity[c] >> 8);
        }
    }
}

}  // namespace

// All header fields are checked before any pixel is read; the size checks here are what the
// unchecked reads further down rely on.
RgbImage parseXwd(std::span<const uint8_t> bytes) {
    constexpr std::size_t FIXED_HEADER = F_FIELD_COUNT * 4;
    if (bytes.size() < FIXED_HEADER) throw XwdError("the file is shorter than an XWD header");
    uint32_t field[F_FIELD_COUNT];
    for (int i = 0; i < F_FIELD_COUNT; ++i)
        field[i] = bigEndian32(bytes, static_cast<std::size_t>(i) * 4);

    if (field[F_FILE_VERSION] != XWD_VERSION)
        throw XwdError("not an XWD version 7 file (version field " +
                       std::to_string(field[F_FILE_VERSION]) + ")");
    // The header size also covers the window's name, so it may exceed the fixed 100 bytes. The
    // name is never read; imageStart simply steps over it.
    if (field[F_HEADER_SIZE] < FIXED_HEADER || field[F_HEADER_SIZE] > bytes.size())
        throw XwdError("the header size " + std::to_string(field[F_HEADER_SIZE]) +
                       " does not fit the file");
    if (field[F_PIXMAP_FORMAT] != Z_PIXMAP) throw XwdError("only ZPixmap dumps are read");
    const uint32_t visualClass = field[F_VISUAL_CLASS];
    if (visualClass != TRUE_COLOR && visualClass != DIRECT_COLOR)
        throw XwdError("only true-colour and direct-colour dumps are read");
    const uint32_t bitsPerPixel = field[F_BITS_PER_PIXEL];
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw XwdError("only 24 and 32 bits per pixel are read, not " +
                       std::to_string(bitsPerPixel));
    if (field[F_BYTE_ORDER] != LSB_FIRST && field[F_BYTE_ORDER] != MSB_FIRST)
        throw XwdError("unknown byte order " + std::to_string(field[F_BYTE_ORDER]));
    const uint32_t width = field[F_PIXMAP_WIDTH];
    const uint32_t height = field[F_PIXMAP_HEIGHT];
    if (width == 0 || height == 0 || width > LARGEST_SIDE || height > LARGEST_SIDE)
        throw XwdError("implausible size " + std::to_string(width) + " x " +
                       std::to_string(height));
    const uint64_t bytesPerPixel = bitsPerPixel / 8;
    const uint64_t bytesPerLine = field[F_BYTES_PER_LINE];
    // Longer rows are allowed, as they may be padded: three pixels of 3 bytes can sit in a row of
    // 12. Stepping by bytesPerLine skips the padding.
    if (bytesPerLine < width * bytesPerPixel) throw XwdError("the rows are shorter than the width");

    Channel red = channelOf(field[F_RED_MASK], "red", static_cast<int>(bitsPerPixel));
    Channel green = channelOf(field[F_GREEN_MASK], "green", static_cast<int>(bitsPerPixel));
    Channel blue = channelOf(field[F_BLUE_MASK], "blue", static_cast<int>(bitsPerPixel));
    if ((red.mask & green.mask) || (red.mask & blue.mask) || (green.mask & blue.mask))
        throw XwdError("the colour masks overlap");

    // The sums are done in 64 bits, so large header values cannot wrap round and pass the size
    // check below.
    const uint64_t imageStart = field[F_HEADER_SIZE] + field[F_NCOLORS] * COLOR_ENTRY_BYTES;
    const uint64_t imageEnd = imageStart + bytesPerLine * height;
    if (imageEnd > bytes.size())
        throw XwdError("the file ends inside the image (" + std::to_string(bytes.size()) +
                       " bytes, " + std::to_string(imageEnd) + " needed)");

    // This has to follow the size check, which proves that the colour map lies inside the file.
    // For true colour the tables stay empty and eightBits scales the values instead.
    if (visualClass == DIRECT_COLOR)
        fillLookups(bytes.subspan(field[F_HEADER_SIZE], imageStart - field[F_HEADER_SIZE]), red,
                    green, blue);

    const bool msbFirst = field[F_BYTE_ORDER] == MSB_FIRST;
    RgbImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data() + imageStart + y * bytesPerLine;
        for (uint64_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * bytesPerPixel;
            uint32_t value = 0;
            for (uint64_t b = 0; b < bytesPerPixel; ++b) {
                // Bytes 11, 22, 33 (hex) of a 24-bit pixel give 0x112233 with the most significant
                // byte first and 0x332211 otherwise.
                const uint64_t place = msbFirst ? bytesPerPixel - 1 - b : b;
                value |= static_cast<uint32_t>(p[b]) << (8 * place);
            }
            // Each channel is at most 255 by now, so the three shifted parts cannot run into each
            // other.
            image.pixels[y * width + x] =
                red.eightBits(value) << 16 | green.eightBits(value) << 8 | blue.eightBits(value);
        }
    }
    return image;
}

// Parsing errors are thrown again with the path in front, since parseXwd sees only bytes and
// cannot name the file.
RgbImage readXwdFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XwdError("cannot open " + path);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) throw XwdError("cannot read " + path);
    try {
        return parseXwd(bytes);
    } catch (const XwdError& error) {
        throw XwdError(path + ": " + error.what());
    }
}
