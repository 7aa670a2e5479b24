// The PPM reader: the canvas pictures of the browser test read back exactly, and damaged files
// are refused with a reason.
#include "ppm_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins header and pixel bytes with nothing between them, so a header must bring its own closing
// blank. The case "P6 2 1 255" below depends on that: its next byte is 0x12, which is no blank.
std::vector<uint8_t> bytesOf(const std::string& header, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Two pixels of three bytes in the order red, green, blue: 0x12, 0x34, 0x56 must come back as
// 0x123456.
const std::vector<uint8_t> TWO_BY_ONE = {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF};

}  // namespace

TEST(PpmImageTest, ReadsThePixelsWhateverTheBlanksAndComments) {
    for (const std::string header :
         {"P6 2 1 255\n", "P6\n# the canvas\n2\t1\n255 ", "P6\n2 1\n255\r"}) {
        const RgbImage image = parsePpm(bytesOf(header, TWO_BY_ONE));
        EXPECT_EQ(image.width, 2) << header;
        EXPECT_EQ(image.height, 1) << header;
        EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x123456, 0xABCDEF})) << header;
    }
}

TEST(PpmImageTest, RefusesWhatItCannotReadWithTheReason) {
    struct Case {
        std::string header;
        std::vector<uint8_t> pixels;
        const char* reason;
    };
    // The third row supplies five bytes where 2 x 1 pixels need 2 * 3 = 6. The reason is only a
    // fragment of the message, so the rest of the wording may change.
    const std::vector<Case> cases = {
        {"P3 2 1 255\n", TWO_BY_ONE, "no P6"},
        {"P6 2 1 1023\n", TWO_BY_ONE, "maximum value 255"},
        {"P6 2 1 255\n", {1, 2, 3, 4, 5}, "cut short"},
        {"P6 2 1 255", TWO_BY_ONE, "does not end in a blank"},
        {"P6 x 1 255\n", TWO_BY_ONE, "no width"},
        {"P6 0 1 255\n", TWO_BY_ONE, "empty"},
        {"P6 99999999 1 255\n", TWO_BY_ONE, "too large"},
    };
    for (const Case& c : cases) {
        try {
            parsePpm(bytesOf(c.header, c.pixels));
            // Reached only when parsePpm returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.header << ": read";
        } catch (const PpmError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.header << ": " << error.what();
        }
    }
}
