// Typed text in UTF-8 to code page 437 codes.
#include "platform/cp437.h"

namespace {

// The code page 437 code that shows `c`, or -1.
int codeOf(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    for (int code = 0x7F; code < 256; ++code)
        if (CP437_UNICODE[code] == c) return code;
    // Zero entries are skipped, so U+0000 never matches one.
    for (const Cp437Alternate& alternate : CP437_ALTERNATES)
        for (char32_t point : alternate.codePoints)
            if (point && point == c) return alternate.code;
    return -1;
}

}  // namespace

// Decodes one sequence at a time and looks its character up with codeOf; malformed bytes and
// characters without a code are dropped silently, so the result may be shorter or empty.
std::string cp437FromUtf8(std::string_view text) {
    std::string codes;
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<uint8_t>(text[at]);
        // The lead byte's top bits give the length: 0xE2 starts three bytes, while a stray
        // continuation byte such as 0x80 gives 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || at + length > text.size()) {
            ++at;
            continue;
        }
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        bool wellFormed = true;
        for (int i = 1; i < length; ++i) {
            auto next = static_cast<uint8_t>(text[at + i]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms could smuggle in a character under another spelling.
        constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < SMALLEST[length] || c > 0x10FFFF) wellFormed = false;
        if (!wellFormed) {
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++at;
            continue;
        }
        at += length;
        int code = codeOf(c);
        // Drops both the -1 of an unknown character and any code in the control range.
        if (code >= 0x20) codes += static_cast<char>(code);
    }
    return codes;
}

// Writes at most three bytes, so `c` must not exceed 0xFFFF; U+2502 becomes E2 94 82.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}
