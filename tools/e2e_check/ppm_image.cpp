// The PPM reader: the header's four fields as text, one blank, then three bytes a pixel.
#include "ppm_image.h"

#include <cctype>

namespace {

// Applies to every header number, the maximum value included: 32768 passes and 32769 is refused.
constexpr int LARGEST_SIDE = 1 << 15;

// Keeps one position that only moves forward, so the calls must follow the file: width, height,
// maximum value, then pixelsStart.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next number, after blanks and comments.
    int number(const char* what) {
        skipBlanksAndComments();
        long value = 0;
        std::size_t digits = 0;
        while (at_ < bytes_.size() && std::isdigit(bytes_[at_])) {
            value = value * 10 + (bytes_[at_++] - '0');
            // Checking after each digit keeps value below 327690, so a long run of digits cannot
            // overflow it.
            if (value > LARGEST_SIDE) throw PpmError(std::string("the ") + what + " is too large");
            ++digits;
        }
        if (digits == 0) throw PpmError(std::string("the header has no ") + what);
        return static_cast<int>(value);
    }

    // The single blank that ends the header; the pixels follow it.
    std::size_t pixelsStart() {
        // number() stops at the first byte that is not a digit, which must be this blank. Only one
        // is skipped, because a pixel byte may itself have the value of a blank or of '#'.
        if (at_ >= bytes_.size() || !std::isspace(bytes_[at_]))
            throw PpmError("the header does not end in a blank");
        return at_ + 1;
    }

private:
    void skipBlanksAndComments() {
        while (at_ < bytes_.size()) {
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else if (std::isspace(bytes_[at_])) {
                // This also takes the newline at which a comment stopped.
                ++at_;
            } else {
                return;
            }
        }
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_ = 2;  // after "P6"
};

}  // namespace

bool looksLikePpm(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6';
}

RgbImage parsePpm(std::span<const uint8_t> bytes) {
    if (!looksLikePpm(bytes)) throw PpmError("not a binary PPM picture (no P6)");
    HeaderReader header(bytes);
    RgbImage image;
    image.width = header.number("width");
    image.height = header.number("height");
    const int maximum = header.number("maximum value");
    if (maximum != 255) throw PpmError("only 8 bits a channel are read (maximum value 255)");
    if (image.width == 0 || image.height == 0) throw PpmError("the picture is empty");
    const std::size_t start = header.pixelsStart();
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // pixelsStart returns at most bytes.size(), so the subtraction cannot wrap. A 2 x 1 picture
    // needs 6 bytes here; bytes beyond the picture are ignored.
    if (bytes.size() - start < count * 3) throw PpmError("the picture is cut short");
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[start + i * 3];
        // Bytes 12, 34, 56 (hex) become 0x123456.
        image.pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return image;
}
