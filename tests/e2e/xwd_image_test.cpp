// The XWD reader: every layout the X server may hand us decodes to the same pixels, and damaged
// or foreign dumps are refused with a reason instead of being misread.
#include "xwd_image.h"

#include <gtest/gtest.h>

#include <string>

#include "xwd_fixture.h"

namespace {

// A small picture whose channel bytes all differ, so that a swapped byte or mask shows.
RgbImage varied() {
    RgbImage image{3, 2, {0x123456, 0xABCDEF, 0x000000, 0xFFFFFF, 0x7F8001, 0x55AA00}};
    return image;
}

// Only full or empty channels, which survive narrow masks unchanged.
RgbImage primaries() {
    // A 5-bit mask keeps 0xFF as 0x1F, which scales back to full, but 0x12 would be cut to 2 and
    // lose its low bits. The values of varied() could therefore not be compared exactly.
    RgbImage image{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00}};
    return image;
}

// narrowMasks says that a channel has fewer than 8 bits, which makes the test use primaries()
// instead of varied().
struct LayoutCase {
    const char* what;
    XwdLayout layout;
    bool narrowMasks;
};

// Fields not named in a row keep the defaults of XwdLayout. Padding of 5 makes a row 3 * 4 + 5 =
// 17 bytes, so the row length has to come from the header. The name of 300 characters makes the
// header 401 bytes, too many for one byte of the size field.
const LayoutCase LAYOUTS[] = {
    {"32 bits, least significant byte first", {}, false},
    {"32 bits, most significant byte first", {.msbFirst = true}, false},
    {"24 bits, least significant byte first", {.bitsPerPixel = 24}, false},
    {"24 bits, most significant byte first", {.bitsPerPixel = 24, .msbFirst = true}, false},
    {"blue in the high byte",
     {.redMask = 0x0000FF, .greenMask = 0x00FF00, .blueMask = 0xFF0000},
     false},
    {"rows padded, a long window name",
     {.padBytes = 5, .windowName = std::string(300, 'w')},
     false},
    {"direct colour through an inverting colour map",
     {.directColour = true, .invertingMap = true},
     false},
    {"5-6-5 masks in 32 bits", {.redMask = 0xF800, .greenMask = 0x07E0, .blueMask = 0x001F}, true},
};

TEST(XwdImage, EveryLayoutDecodesToTheSamePixels) {
    for (const LayoutCase& c : LAYOUTS) {
        SCOPED_TRACE(c.what);
        const RgbImage image = c.narrowMasks ? primaries() : varied();
        const RgbImage read = parseXwd(makeXwd(image, c.layout));
        EXPECT_EQ(read.width, image.width);
        EXPECT_EQ(read.height, image.height);
        EXPECT_EQ(read.pixels, image.pixels);
    }
}

// A case damages a file that was written correctly, either by rewriting one header field or by
// cutting bytes off the end.
struct DamageCase {
    const char* what;
    int field;  // header field to rewrite, or -1
    uint32_t value;
    int cutBytes;  // bytes taken off the end
    const char* reason;
};

// A row needs 3 * 4 = 12 bytes, so 11 is just too short. The mask 0xF0F000 also shares bits with
// green, so its reason holds only if the gap is reported before the overlap.
const DamageCase DAMAGES[] = {
    {"another version", XWD_VERSION, 6, 0, "version 7"},
    {"an XY pixmap", XWD_FORMAT, 1, 0, "ZPixmap"},
    {"16 bits per pixel", XWD_BITS_PER_PIXEL, 16, 0, "bits per pixel"},
    {"a pseudo-colour visual", XWD_VISUAL_CLASS, 3, 0, "true-colour"},
    {"no width", XWD_WIDTH, 0, 0, "implausible size"},
    {"rows shorter than the width", XWD_BYTES_PER_LINE, 11, 0, "rows are shorter"},
    {"a header larger than the file", XWD_HEADER_SIZE, 1u << 30, 0, "header size"},
    {"an unknown byte order", XWD_BYTE_ORDER, 2, 0, "byte order"},
    {"overlapping masks", XWD_GREEN_MASK, 0x00FFFF, 0, "overlap"},
    {"a mask with a gap", XWD_RED_MASK, 0xF0F000, 0, "one run of bits"},
    {"an empty mask", XWD_BLUE_MASK, 0, 0, "mask is empty"},
    {"a mask outside the pixel", XWD_RED_MASK, 0xFF000000, 0, "outside the pixel"},
    {"a colour map larger than the file", XWD_NCOLORS, 1u << 28, 0, "ends inside the image"},
    {"the last pixel cut off", -1, 0, 1, "ends inside the image"},
};

TEST(XwdImage, DamagedDumpsAreRefusedWithTheReason) {
    for (const DamageCase& c : DAMAGES) {
        SCOPED_TRACE(c.what);
        XwdLayout layout;
        // In a 32-bit pixel 0xFF000000 would be a valid place for red. Only with 24 bits per pixel
        // does it lie outside.
        if (c.field == XWD_RED_MASK && c.value == 0xFF000000) layout.bitsPerPixel = 24;
        std::vector<uint8_t> file = makeXwd(varied(), layout);
        // The test for -1 matters, because setHeaderField would otherwise write in front of the
        // buffer.
        if (c.field >= 0) setHeaderField(file, c.field, c.value);
        // The plain file has 111 + 24 = 135 bytes; cutting one leaves the last pixel incomplete.
        file.resize(file.size() - static_cast<std::size_t>(c.cutBytes));
        try {
            parseXwd(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const XwdError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(XwdImage, ATruncatedHeaderAndAMissingFileAreRefused) {
    std::vector<uint8_t> file = makeXwd(varied());
    // One byte short of the 100 bytes of fixed header fields.
    file.resize(99);
    EXPECT_THROW(parseXwd(file), XwdError);
    EXPECT_THROW(readXwdFile("/nonexistent/capture.xwd"), XwdError);
}

// The file stays consistent in its sizes, so what is left to refuse is a channel value such as
// 0x12 that has no entry in the map.
TEST(XwdImage, ADirectColourPixelMissingFromTheMapIsRefused) {
    XwdLayout layout{.directColour = true};
    std::vector<uint8_t> file = makeXwd(varied(), layout);
    // Keep only the first colour map entry; the image moves up to follow it.
    const std::size_t headerSize = 100 + layout.windowName.size() + 1;
    // Removes 255 entries of 12 bytes. With the default name that is bytes 123 to 3182, and the
    // pixels then start at 123.
    file.erase(file.begin() + static_cast<long>(headerSize + 12),
               file.begin() + static_cast<long>(headerSize + 256 * 12));
    // The count must follow the erased entries. Left at 256, it would place the image beyond the
    // end of the file, and the test would pass on that error instead.
    setHeaderField(file, XWD_NCOLORS, 1);
    EXPECT_THROW(parseXwd(file), XwdError);
}

}  // namespace
