// Builds the game's code page 437 character sets from console fonts (PSF, usually gzipped) and
// our own supplement, and writes them as C++ tables:
//   fontgen <output.cpp> --8x8 <font>... --8x14 <font>...
// Fonts are tried in the order given; a glyph the fonts lack comes from the supplement.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/font_supplement.h"

namespace {

constexpr std::size_t LARGEST_FONT_FILE = 4 << 20;

struct ConsoleFont {
    std::string name;  // file name without folder, for the comments of the output
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    std::vector<std::vector<char32_t>> codePoints;  // per glyph, in the order the table lists them
    std::map<char32_t, int> glyphOf;
};

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::vector<uint8_t> readFontFile(const std::string& path) {
    // gzread reads plain files too, so an unpacked font works as well.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) fail("cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        int got = gzread(file, chunk, sizeof chunk);
        if (got < 0) {
            gzclose(file);
            fail("cannot read " + path);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > LARGEST_FONT_FILE) {
            gzclose(file);
            fail(path + " is too large for a console font");
        }
    }
    gzclose(file);
    return bytes;
}

uint32_t little32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// PSF version 1: 4-byte header, 256 or 512 glyphs 8 pixels wide, a table of 16-bit code points.
void parsePsf1(const std::vector<uint8_t>& b, ConsoleFont& font) {
    if (b.size() < 4) fail(font.name + ": truncated header");
    uint8_t mode = b[2];
    font.height = b[3];
    std::size_t count = (mode & 0x01) ? 512 : 256;
    std::size_t at = 4;
    if (font.height == 0 || b.size() < at + count * font.height) fail(font.name + ": truncated");
    for (std::size_t g = 0; g < count; ++g, at += font.height)
        font.glyphs.emplace_back(b.begin() + at, b.begin() + at + font.height);
    font.codePoints.resize(count);
    if (!(mode & 0x06)) return;
    std::size_t glyph = 0;
    bool sequence = false;
    while (glyph < count && at + 1 < b.size()) {
        uint32_t value = b[at] | (b[at + 1] << 8);
        at += 2;
        if (value == 0xFFFF) {
            ++glyph;
            sequence = false;
        } else if (value == 0xFFFE) {
            sequence = true;  // combining sequences draw nothing we need
        } else if (!sequence) {
            font.codePoints[glyph].push_back(value);
        }
    }
}

// PSF version 2: a 32-byte header, any number of glyphs, a table of UTF-8 code points.
void parsePsf2(const std::vector<uint8_t>& b, ConsoleFont& font) {
    if (b.size() < 32) fail(font.name + ": truncated header");
    uint32_t headerSize = little32(b, 8);
    uint32_t flags = little32(b, 12);
    uint32_t count = little32(b, 16);
    uint32_t glyphSize = little32(b, 20);
    uint32_t height = little32(b, 24);
    uint32_t width = little32(b, 28);
    if (width != 8 || glyphSize != height || height == 0 || height > 64 || count > 65536)
        fail(font.name + ": not a font of 8-pixel-wide glyphs");
    font.height = static_cast<int>(height);
    std::size_t at = headerSize;
    if (at > b.size() || (b.size() - at) / glyphSize < count) fail(font.name + ": truncated");
    for (uint32_t g = 0; g < count; ++g, at += glyphSize)
        font.glyphs.emplace_back(b.begin() + at, b.begin() + at + glyphSize);
    font.codePoints.resize(count);
    if (!(flags & 0x01)) return;
    std::size_t glyph = 0;
    bool sequence = false;
    while (glyph < count && at < b.size()) {
        uint8_t lead = b[at];
        if (lead == 0xFF) {
            ++glyph;
            sequence = false;
            ++at;
            continue;
        }
        if (lead == 0xFE) {
            sequence = true;
            ++at;
            continue;
        }
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + length > b.size()) fail(font.name + ": truncated Unicode table");
        char32_t value = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        for (int i = 1; i < length; ++i) value = (value << 6) | (b[at + i] & 0x3F);
        at += length;
        if (!sequence) font.codePoints[glyph].push_back(value);
    }
}

ConsoleFont loadFont(const std::string& path) {
    ConsoleFont font;
    font.name = std::filesystem::path(path).filename().string();
    std::vector<uint8_t> bytes = readFontFile(path);
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04)
        parsePsf1(bytes, font);
    else if (bytes.size() >= 4 && little32(bytes, 0) == 0x864AB572)
        parsePsf2(bytes, font);
    else
        fail(path + " is not a PSF console font");
    for (std::size_t g = 0; g < font.codePoints.size(); ++g)
        for (char32_t c : font.codePoints[g]) font.glyphOf.emplace(c, static_cast<int>(g));
    if (font.glyphOf.empty()) fail(path + " has no Unicode table to find the glyphs by");
    return font;
}

// The code points that stand for a code page 437 glyph, the usual one first.
std::vector<char32_t> codePointsFor(int code) {
    std::vector<char32_t> points{CP437_UNICODE[code]};
    for (const Cp437Alternate& alternate : CP437_ALTERNATES) {
        if (alternate.code != code) continue;
        for (char32_t c : alternate.codePoints)
            if (c) points.push_back(c);
    }
    return points;
}

bool blank(std::span<const uint8_t> rows) {
    return std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
}

// Codes drawn as blanks: 0 (no glyph), the space and the no-break space.
bool blankCode(int code) {
    return code == 0 || code == 0x20 || code == 0xFF;
}

struct Glyph {
    bool found = false;
    std::vector<uint8_t> rows;
    std::string source;
};

std::string hexCode(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

std::string unicodeName(char32_t c) {
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Takes from one font every glyph that it really has for a code still open. A font's Unicode
// table also files characters it lacks under the glyph of a look-alike (a double line under the
// single line), and a few fonts hold copies of other glyphs in the places of missing ones. No two
// code page 437 glyphs are alike, so a picture that several codes find is trusted only where the
// font lists the same glyph for them, and then only for the code it lists first; pictures copied
// into several places are left to the next font or the supplement.
void takeFromFont(const ConsoleFont& font, const std::array<bool, 256>& fromSupplement,
                  std::array<Glyph, 256>& set) {
    std::array<int, 256> glyphIndex;
    std::array<int, 256> rank{};
    glyphIndex.fill(-1);
    for (int code = 1; code < 256; ++code) {
        if (fromSupplement[code]) continue;
        for (char32_t c : codePointsFor(code)) {
            auto it = font.glyphOf.find(c);
            if (it == font.glyphOf.end()) continue;
            glyphIndex[code] = it->second;
            const auto& listed = font.codePoints[it->second];
            rank[code] =
                static_cast<int>(std::find(listed.begin(), listed.end(), c) - listed.begin());
            break;
        }
    }
    for (int code = 1; code < 256; ++code) {
        int g = glyphIndex[code];
        if (g < 0 || set[code].found) continue;
        const std::vector<uint8_t>& rows = font.glyphs[g];
        if (blank(rows) != blankCode(code)) continue;
        bool trusted = true;
        for (int other = 1; other < 256 && trusted; ++other) {
            int h = glyphIndex[other];
            if (other == code || h < 0 || font.glyphs[h] != rows) continue;
            if (blankCode(code) && blankCode(other)) continue;
            if (h != g)
                trusted = false;
            else
                trusted = rank[code] < rank[other] || (rank[code] == rank[other] && code < other);
        }
        if (trusted) set[code] = {true, rows, font.name + " " + unicodeName(CP437_UNICODE[code])};
    }
}

// Our own glyphs come first: they fill what the fonts lack and replace what they draw wrong.
template <typename SupplementGlyph>
void takeFromSupplement(std::span<const SupplementGlyph> supplement, std::array<Glyph, 256>& set,
                        std::array<bool, 256>& fromSupplement, int height) {
    for (const SupplementGlyph& glyph : supplement) {
        if (fromSupplement[glyph.code])
            fail("the supplement has two glyphs for " + hexCode(glyph.code));
        if (glyph.code == 0) fail("code 0 is always blank; the supplement cannot draw it");
        fromSupplement[glyph.code] = true;
        set[glyph.code] = {true, std::vector<uint8_t>(glyph.rows, glyph.rows + height),
                           "supplement"};
    }
}

std::array<Glyph, 256> buildSet(const std::vector<std::string>& paths, int height) {
    std::array<Glyph, 256> set;
    std::array<bool, 256> fromSupplement{};
    set[0] = {true, std::vector<uint8_t>(height, 0), "blank"};
    if (height == 8)
        takeFromSupplement(supplement8x8(), set, fromSupplement, height);
    else
        takeFromSupplement(supplement8x14(), set, fromSupplement, height);
    for (const std::string& path : paths) {
        ConsoleFont font = loadFont(path);
        if (font.height != height)
            fail(path + " has glyphs " + std::to_string(font.height) + " pixels high, not " +
                 std::to_string(height));
        takeFromFont(font, fromSupplement, set);
    }

    std::string missing;
    for (int code = 0; code < 256; ++code)
        if (!set[code].found) missing.append(" ").append(hexCode(code));
    if (!missing.empty())
        fail("the 8x" + std::to_string(height) + " fonts lack" + missing +
             "; draw them in src/platform/font_supplement.cpp");
    // The headless host recognises characters from their pixels: every glyph must be unique.
    // Keys of a fixed size: GCC sees no bound for comparing vectors and warns.
    std::map<std::array<uint8_t, 16>, int> owner;
    for (int code = 0; code < 256; ++code) {
        if (blankCode(code)) continue;
        std::array<uint8_t, 16> rows{};
        std::copy(set[code].rows.begin(), set[code].rows.end(), rows.begin());
        auto [it, fresh] = owner.emplace(rows, code);
        if (!fresh)
            fail("8x" + std::to_string(height) + " glyphs " + hexCode(it->second) + " and " +
                 hexCode(code) + " are alike");
    }
    return set;
}

void writeSet(std::ostream& out, const char* name, const std::array<Glyph, 256>& set, int height) {
    out << "const uint8_t " << name << "[256][" << height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        if (code % 16 == 0) out << "    // " << hexCode(code) << "-" << hexCode(code + 15) << "\n";
        out << "    {";
        for (int y = 0; y < height; ++y) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", set[code].rows[y]);
            out << (y ? ", " : "") << byte;
        }
        out << "},  // " << hexCode(code) << " " << set[code].source << "\n";
    }
    out << "};\n";
}

void report(const std::array<Glyph, 256>& set, int height) {
    std::map<std::string, int> bySource;
    for (const Glyph& glyph : set) bySource[glyph.source.substr(0, glyph.source.find(' '))]++;
    std::printf("fontgen: 8x%d:", height);
    for (const auto& [source, count] : bySource) std::printf(" %s %d,", source.c_str(), count);
    std::printf(" supplement codes:");
    for (int code = 0; code < 256; ++code)
        if (set[code].source == "supplement") std::printf(" %s", hexCode(code).c_str());
    std::printf("\n");
}

int run(int argc, char** argv) {
    if (argc < 2) fail("usage: fontgen <output.cpp> --8x8 <font>... --8x14 <font>...");
    std::string output = argv[1];
    std::vector<std::string> small, large;
    std::vector<std::string>* list = nullptr;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--8x8")
            list = &small;
        else if (arg == "--8x14")
            list = &large;
        else if (list)
            list->emplace_back(arg);
        else
            fail("a font must follow --8x8 or --8x14: " + std::string(arg));
    }
    if (small.empty() || large.empty()) fail("both --8x8 and --8x14 need at least one font");

    std::array<Glyph, 256> set8 = buildSet(small, 8);
    std::array<Glyph, 256> set14 = buildSet(large, 14);

    std::ostringstream text;
    text << "// The code page 437 character sets, generated by tools/fontgen from the console "
            "fonts\n"
            "// and src/platform/font_supplement.cpp. Do not edit: change the supplement instead.\n"
            "#include \"platform/font_tables.h\"\n\n";
    writeSet(text, "FONT_8X8", set8, 8);
    text << "\n";
    writeSet(text, "FONT_8X14", set14, 14);

    // Written aside and renamed, so that a failed run never leaves half a table behind.
    std::string temporary = output + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text.str();
        file.flush();
        if (!file) fail("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, output);
    report(set8, 8);
    report(set14, 14);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fontgen: %s\n", error.what());
        return 1;
    }
}
