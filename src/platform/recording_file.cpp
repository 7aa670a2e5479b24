// Reading and writing recordings, line by line.
#include "platform/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "platform/keyboard.h"
#include "platform/text_lines.h"

namespace {

// Turns a run into lines of text and back. The recorded...Line functions each make one finished
// line, parseRecording goes through a whole text once and fills a Recording, and writeRecording
// builds the text again from such a Recording with the same line makers. keyName and keyFromName,
// like quoteBytes and unquoteBytes, are two directions of one notation, so a change to one needs
// its match in the other. Parsing stops at the first bad line with a RecordingError that carries
// the line's number. Nothing is kept between calls.
constexpr std::size_t LONGEST_FILE_NAME = 64;

// Keys that have a name rather than their own character.
struct NamedKey {
    char code;
    std::string_view name;
};
// Both directions search this table, so a new entry changes what is written and what is accepted:
// its byte is then no longer read in the ^ form.
constexpr NamedKey NAMED_KEYS[] = {
    {' ', "Space"},   {ENTER_KEY, "Enter"}, {ESCAPE_KEY, "Esc"}, {BACKSPACE_KEY, "Backspace"},
    {TAB_KEY, "Tab"},
};

std::string hexByte(unsigned value) {
    // Two digits and the terminating zero; the mask keeps the value from needing a third digit.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two hex digits, or -1.
int hexPair(std::string_view text) {
    if (text.size() != 2) return -1;
    const int high = hexDigit(text[0]);
    const int low = hexDigit(text[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Plain decimal digits, no sign, no leading zeros, up to `largest`; false otherwise.
bool parseNumber(std::string_view text, uint64_t largest, uint64_t& value) {
    // Nineteen digits are at most 9999999999999999999, which still fits in 64 bits, so the sum
    // below cannot wrap and the limit can be checked at the end.
    if (text.empty() || text.size() > 19) return false;
    // Each number has one spelling: "0" passes, "07" does not.
    if (text.size() > 1 && text[0] == '0') return false;
    // The caller's variable is overwritten from here on, even when a later character makes the
    // result false.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= largest;
}

}  // namespace

bool isRecordableFileName(std::string_view name) {
    // The name stands unquoted between blanks in a file line, so it can hold no blank. With no
    // slash and no leading dot it cannot name another folder either.
    if (name.empty() || name.size() > LONGEST_FILE_NAME || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

namespace {

// Splits "word rest" at the first blank.
// A version as the recording names it: a number as it is, anything else quoted.
std::string versionText(std::string_view version) {
    // Up to nine digits go into the error message as they are; longer or odd text is quoted, so
    // that control bytes from a foreign file do not reach the message raw.
    const bool number = !version.empty() && version.size() <= 9 &&
                        version.find_first_not_of("0123456789") == std::string_view::npos;
    return number ? std::string(version) : quoteBytes(version);
}

int32_t parseTimeOfDay(std::string_view text, int line) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t point = text.find('.');
    uint64_t seconds = 0;
    // The length test comes first because the digit tests index the two characters after the
    // point. "3600.05" has its point at 4 and 7 characters, so the difference is 3.
    if (point == std::string_view::npos || text.size() - point != 3 ||
        !parseNumber(text.substr(0, point), 86399, seconds) || !digit(text[point + 1]) ||
        !digit(text[point + 2])) {
        throw RecordingError(line,
                             "a time of day is seconds since midnight with two decimals "
                             "(0.00 to 86399.99), not " +
                                 quoteBytes(text));
    }
    const int hundredths = (text[point + 1] - '0') * 10 + (text[point + 2] - '0');
    // For "3600.05" this is 3600 * 100 + 5 = 360005; the largest, 86399.99, gives 8639999 and fits
    // easily in 32 bits.
    return static_cast<int32_t>(seconds * 100 + static_cast<uint64_t>(hundredths));
}

}  // namespace

std::string keyName(std::string_view key) {
    // Built up in place: GCC 12 at -O3 warns wrongly about "@" + a temporary string.
    std::string name;
    // An extended key is a zero byte and a code: the bytes 00 48 become "@48".
    if (key.size() == 2 && key[0] == '\0')
        return name.append("@").append(hexByte(static_cast<uint8_t>(key[1])));
    if (key.size() != 1) throw std::invalid_argument("a key is one character or an extended key");
    const char c = key[0];
    for (const NamedKey& named : NAMED_KEYS)
        if (named.code == c) return std::string(named.name);
    const auto byte = static_cast<uint8_t>(c);
    // Blank has already left through the table, so what remains outside this range is a control
    // byte, 127 or a byte above it, written like "^7F".
    if (byte > 32 && byte < 127) return std::string(1, c);
    return name.append("^").append(hexByte(byte));
}

std::string keyFromName(std::string_view name) {
    // Length tells the forms apart: a lone "^" or "@" is that character itself, and only with two
    // hex digits after it does it start a code.
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) return std::string(name);
    for (const NamedKey& named : NAMED_KEYS)
        if (named.name == name) return std::string(1, named.code);
    if (name.size() == 3 && (name[0] == '^' || name[0] == '@')) {
        const int value = hexPair(name.substr(1));
        if (value < 0) return {};
        // The result has two bytes even for the code 00, so it is never mistaken for the empty
        // string that means no such key.
        if (name[0] == '@') return std::string(1, '\0') + static_cast<char>(value);
        // A byte with a name of its own, or a printable one, is written that way only.
        if (value == 0 || (value > 32 && value < 127)) return {};
        for (const NamedKey& named : NAMED_KEYS)
            if (static_cast<uint8_t>(named.code) == value) return {};
        return std::string(1, static_cast<char>(value));
    }
    return {};
}

// The reason is also kept without its line number, so that the constructor below can put a file
// name in front without saying the line twice.
RecordingError::RecordingError(int lineNumber, const std::string& reason)
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + reason),
      line(lineNumber),
      why(reason) {}

RecordingError::RecordingError(const std::string& file, const RecordingError& error)
    : std::runtime_error(file + ": line " + std::to_string(error.line) + ": " + error.why),
      line(error.line),
      why(error.why) {}

std::string readRecordingText(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    struct stat status {};
    // Opening a folder for reading succeeds on Linux and only read fails, so it is caught here for
    // a clearer message.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(fd);
        throw std::runtime_error(path + " is a folder, not a recording");
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            // close may change errno, so the reason for the failed read is saved first.
            const int error = errno;
            close(fd);
            throw std::runtime_error("cannot read " + path + ": " + std::strerror(error));
        }
        // Checked before appending, so the text never grows past the limit; a file of exactly that
        // size is accepted.
        if (text.size() + static_cast<std::size_t>(got) > LARGEST_RECORDING) {
            close(fd);
            throw std::runtime_error(path + ": the recording is larger than " +
                                     std::to_string(LARGEST_RECORDING_MIB) + " MiB");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

// The result is printable ASCII without line ends, which lets a whole file, binary or not, stand
// on one line of the recording. A byte 1A becomes the four characters \x1A.
std::string quoteBytes(std::string_view bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte >= 32 && byte < 127) {
            text += c;
        } else {
            text += "\\x" + hexByte(byte);
        }
    }
    return text + "\"";
}

std::string unquoteBytes(std::string_view quoted) {
    // The size test refuses a single quote character, which would otherwise count as both the
    // opening and the closing one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        throw std::invalid_argument("the bytes are not in double quotes");
    std::string bytes;
    const std::string_view inside = quoted.substr(1, quoted.size() - 2);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (c == '"') throw std::invalid_argument("a double quote inside must be \\\"");
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // Steps onto the character after the backslash. Text that ends in \" gets here when its
        // closing quote was meant as an escaped one.
        if (++i == inside.size()) throw std::invalid_argument("the bytes end in a lone backslash");
        switch (inside[i]) {
            case '"':
            case '\\':
                bytes += inside[i];
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'x': {
                // i stands on the x, so the digits are at i + 1 and i + 2. With \x4 at the end the
                // second is outside, and the escape is refused instead of read short.
                const int value = i + 2 < inside.size() ? hexPair(inside.substr(i + 1, 2)) : -1;
                if (value < 0) throw std::invalid_argument("\\x needs two hex digits");
                bytes += static_cast<char>(value);
                // Leaves i on the second digit; the loop's own step then passes it.
                i += 2;
                break;
            }
            default:
                throw std::invalid_argument(std::string("unknown escape \\") + inside[i]);
        }
    }
    return bytes;
}

std::string recordingHeaderLine() {
    return std::string(RECORDING_MAGIC) + " " + std::to_string(RECORDING_VERSION) + "\n";
}

std::string recordedFileLine(std::string_view name, std::string_view bytes) {
    // The name goes in as it is, so it must satisfy isRecordableFileName, or parseRecording will
    // refuse the line.
    return "file " + std::string(name) + " " + quoteBytes(bytes) + "\n";
}

std::string recordedKeyLine(uint64_t look, std::string_view key) {
    return "key " + std::to_string(look) + " " + keyName(key) + "\n";
}

std::string recordedTimeLine(int32_t hundredths) {
    char text[32];
    // The two-digit padding is what parseTimeOfDay requires: 360005 gives "time 3600.05", where
    // "3600.5" would be refused.
    std::snprintf(text, sizeof text, "time %d.%02d\n", static_cast<int>(hundredths / 100),
                  static_cast<int>(hundredths % 100));
    return text;
}

std::string recordedEndLine(int exitCode) {
    return "end " + std::to_string(exitCode) + "\n";
}

Recording parseRecording(std::string_view text) {
    Recording recording;
    int line = 0;
    bool sawHeader = false;
    uint64_t lastLook = 0;
    std::unordered_set<std::string_view> fileNames;
    for (const TextLine& textLine : textLines(text)) {
        line = textLine.number;
        const std::string_view content = textLine.content;
        // Tested before the content is looked at, because a cut line can still look right: "end
        // 25" cut short may read "end 2".
        if (!textLine.ended)
            throw RecordingError(line,
                                 "the line is cut off (the recording ends without a line "
                                 "end: it was truncated)");
        if (!sawHeader) {
            const std::string_view magic = RECORDING_MAGIC;
            // The size test guards the index after it. As the header is handled before blank lines
            // and comments are skipped, it must be the very first line.
            if (!content.starts_with(magic) || content.size() <= magic.size() ||
                content[magic.size()] != ' ')
                throw RecordingError(line,
                                     "this is not a MARLOVINTA recording (the first line "
                                     "must be \"" +
                                         recordingHeaderLine().substr(0, magic.size() + 2) + "\")");
            const std::string_view version = content.substr(magic.size() + 1);
            if (version != std::to_string(RECORDING_VERSION))
                throw RecordingError(line, "a recording of version " + versionText(version) +
                                               "; this game reads version " +
                                               std::to_string(RECORDING_VERSION));
            sawHeader = true;
            continue;
        }
        if (isBlankOrComment(content)) continue;
        // Blank lines and comments were skipped above, so those may still follow the end line.
        if (recording.ended) throw RecordingError(line, "nothing may follow the end line");
        const auto [word, rest] = firstWord(content);
        if (word == "file") {
            if (!recording.keys.empty() || !recording.times.empty())
                throw RecordingError(line, "the files come before the first key and time");
            const auto [name, bytes] = firstWord(rest);
            if (!isRecordableFileName(name))
                throw RecordingError(line, quoteBytes(name) + " is no game file name");
            // The names are views into the text, which outlives the set.
            if (!fileNames.insert(name).second)
                throw RecordingError(line, "the file " + std::string(name) + " twice");
            try {
                recording.files.push_back({std::string(name), unquoteBytes(bytes), line});
            } catch (const std::invalid_argument& error) {
                // unquoteBytes knows no line numbers; its error is turned into one that has the
                // number.
                throw RecordingError(line, std::string("the file's bytes: ") + error.what());
            }
        } else if (word == "key") {
            const auto [lookText, name] = firstWord(rest);
            uint64_t look = 0;
            // The limit, 9223372036854775807, has 19 digits, just what parseNumber takes.
            if (!parseNumber(lookText, UINT64_MAX / 2, look) || look == 0)
                throw RecordingError(line,
                                     "a key needs the look number that saw it (1 or more), "
                                     "not " +
                                         quoteBytes(lookText));
            // Equal looks are fine, as one look can see several keys. Falling ones are refused
            // because the replay hands keys out from the front and stops at the first with a later
            // look.
            if (look < lastLook)
                throw RecordingError(line, "look " + std::to_string(look) + " comes after look " +
                                               std::to_string(lastLook));
            const std::string key = keyFromName(name);
            if (key.empty()) throw RecordingError(line, "no key is called " + quoteBytes(name));
            lastLook = look;
            recording.keys.push_back({look, key, line});
        } else if (word == "time") {
            recording.times.push_back({parseTimeOfDay(rest, line), line});
        } else if (word == "end") {
            uint64_t code = 0;
            if (!parseNumber(rest, 255, code))
                throw RecordingError(line, "the end line holds the exit code, 0 to 255");
            // Without an end line this stays false and the recording is still accepted, as one
            // that stopped before the run's end.
            recording.ended = true;
            recording.exitCode = static_cast<int>(code);
        } else {
            throw RecordingError(line, "unknown line " + quoteBytes(content.substr(0, 40)));
        }
    }
    if (!sawHeader) throw RecordingError(1, "the recording is empty");
    // The number of the last line read, with comments and blank lines counted.
    recording.lines = line;
    return recording;
}

std::string writeRecording(const Recording& recording) {
    std::string text = recordingHeaderLine();
    for (const RecordedFile& file : recording.files)
        text += recordedFileLine(file.name, file.bytes);
    std::size_t k = 0;
    std::size_t t = 0;
    while (k < recording.keys.size() || t < recording.times.size()) {
        const bool keyFirst =
            t == recording.times.size() ||
            (k < recording.keys.size() && recording.keys[k].line < recording.times[t].line);
        if (keyFirst) {
            text += recordedKeyLine(recording.keys[k].look, recording.keys[k].key);
            ++k;
        } else {
            text += recordedTimeLine(recording.times[t].hundredths);
            ++t;
        }
    }
    if (recording.ended) text += recordedEndLine(recording.exitCode);
    return text;
}
