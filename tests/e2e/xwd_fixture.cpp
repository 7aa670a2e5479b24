// The XWD writer of the tests: the same layout xwd writes, built byte by byte.
#include "xwd_fixture.h"

#include <bit>

namespace {

// Most significant byte first, whatever msbFirst says: that flag governs the pixel data, not the
// header or the colour map.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Places an 8-bit value into a channel of any width, as the reader scales it back.
uint32_t intoMask(uint32_t value, uint32_t mask) {
    // The mask must have at least one bit, since an empty one would give a shift of 32, and its
    // bits must be one run. For 0x07E0 the shift is 5 and the width 6, so 0xFF becomes 0x3F and
    // lands as 0x07E0.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

std::vector<uint8_t> makeXwd(const RgbImage& image, const XwdLayout& layout) {
    // One more byte for the zero that ends the name; it counts towards the header size.
    const uint32_t nameBytes = static_cast<uint32_t>(layout.windowName.size()) + 1;
    // 100 is the 25 fields of 4 bytes. The default name of 10 characters makes it 111.
    const uint32_t headerSize = 100 + nameBytes;
    const uint32_t bytesPerPixel = layout.bitsPerPixel / 8;
    const uint32_t bytesPerLine =
        static_cast<uint32_t>(image.width) * bytesPerPixel + layout.padBytes;
    const uint32_t colours = layout.directColour ? 256 : 0;

    std::vector<uint8_t> out;
    // Position is meaning here: the indices must agree with XwdHeaderField, which setHeaderField
    // uses to find a field again.
    const uint32_t header[25] = {
        headerSize,
        7,
        2,
        24,
        static_cast<uint32_t>(image.width),
        static_cast<uint32_t>(image.height),
        0,
        layout.msbFirst ? 1u : 0u,
        32,
        layout.msbFirst ? 1u : 0u,
        32,
        layout.bitsPerPixel,
        bytesPerLine,
        layout.directColour ? 5u : 4u,
        layout.redMask,
        layout.greenMask,
        layout.blueMask,
        8,
        256,
        colours,
        static_cast<uint32_t>(image.width),
        static_cast<uint32_t>(image.height),
        0,
        0,
        0,
    };
    for (uint32_t field : header) put32(out, field);
    out.insert(out.end(), layout.windowName.begin(), layout.windowName.end());
    out.push_back(0);
    // An entry takes 12 bytes: 4 for the pixel value, 3 * 2 for the intensities and 2 single
    // bytes. Entry i carries i in all three channels, so one entry serves red, green and blue
    // alike.
    for (uint32_t i = 0; i < colours; ++i) {
        put32(out, intoMask(i, layout.redMask) | intoMask(i, layout.greenMask) |
                       intoMask(i, layout.blueMask));
        // Multiplying by 0x101 repeats the byte to fill 16 bits, so 0xAB becomes 0xABAB.
        const uint32_t intensity = (layout.invertingMap ? 255 - i : i) * 0x101;
        put16(out, intensity);
        put16(out, intensity);
        put16(out, intensity);
        out.push_back(7);
        out.push_back(0);
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t rgb = image.at(x, y);
            uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            // Cancels the inverting map: 0x12 is stored as 0xED, and map entry 0xED gives 255 -
            // 0xED = 0x12. It needs directColour as well, because without it no map is written to
            // turn the values back.
            if (layout.invertingMap) r = 255 - r, g = 255 - g, b = 255 - b;
            const uint32_t value = intoMask(r, layout.redMask) | intoMask(g, layout.greenMask) |
                                   intoMask(b, layout.blueMask);
            for (uint32_t byte = 0; byte < bytesPerPixel; ++byte) {
                // With 32 bits and msbFirst, byte 0 takes place 3, a shift of 24; otherwise it
                // takes place 0.
                const uint32_t place = layout.msbFirst ? bytesPerPixel - 1 - byte : byte;
                out.push_back(static_cast<uint8_t>(value >> (8 * place)));
            }
        }
        // The filler is not zero, so a reader that takes padding for pixels gets visibly wrong
        // colours.
        out.insert(out.end(), layout.padBytes, 0xEE);
    }
    return out;
}

void setHeaderField(std::vector<uint8_t>& file, int field, uint32_t value) {
    // Overwrites in place in the byte order of put32, so the file must already contain the field.
    for (int i = 0; i < 4; ++i)
        file[static_cast<std::size_t>(field) * 4 + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
