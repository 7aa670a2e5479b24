// The operations' digest: FNV-1a over a fixed byte encoding of each operation, so that it is the
// same on every machine and compiler.
#include "platform/draw_digest.h"

#include "platform/cp437.h"

namespace {

constexpr uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001B3ull;

struct DigestState {
    uint64_t value = FNV_OFFSET;
    uint64_t count = 0;
    std::size_t logLimit = 0;
    std::vector<std::string> log;
};
DigestState state;

void foldByte(uint8_t byte) {
    state.value = (state.value ^ byte) * FNV_PRIME;
}

// Eight bytes, lowest first.
void foldNumber(uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) foldByte(static_cast<uint8_t>(number >> shift));
}

void foldBytes(std::string_view bytes) {
    foldNumber(bytes.size());
    for (char c : bytes) foldByte(static_cast<uint8_t>(c));
}

// A text in quotes as the screen shows it: each code as its glyph (\" and \\ escaped), code 0,
// which has none, as \0.
std::string quoted(std::string_view bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const auto code = static_cast<uint8_t>(c);
        if (code == 0) {
            text += "\\0";
        } else {
            if (c == '"' || c == '\\') text += '\\';
            appendUtf8(text, CP437_UNICODE[code]);
        }
    }
    return text + "\"";
}

std::string readable(std::string_view name, std::initializer_list<OperationArgument> arguments) {
    std::string line(name);
    for (const OperationArgument& argument : arguments) {
        line += ' ';
        line += argument.label;
        line += '=';
        switch (argument.kind) {
            case OperationArgument::Kind::number:
                line += std::to_string(argument.number);
                break;
            case OperationArgument::Kind::absent:
                line += '-';
                break;
            case OperationArgument::Kind::text:
                line += quoted(argument.text);
                break;
        }
    }
    return line;
}

}  // namespace

OperationArgument::OperationArgument(const char* label, int64_t number)
    : label(label), kind(Kind::number), number(number) {}

OperationArgument::OperationArgument(const char* label, std::optional<int> number)
    : label(label), kind(number ? Kind::number : Kind::absent), number(number.value_or(0)) {}

OperationArgument::OperationArgument(const char* label, std::string_view text)
    : label(label), kind(Kind::text), text(text) {}

void foldOperation(std::string_view name, std::initializer_list<OperationArgument> arguments) {
    // The labels name the arguments for a person; the digest takes the name, the number of
    // arguments and each one's kind and value, every field with its length or of a fixed size.
    foldBytes(name);
    foldNumber(arguments.size());
    for (const OperationArgument& argument : arguments) {
        foldByte(static_cast<uint8_t>(argument.kind));
        if (argument.kind == OperationArgument::Kind::text)
            foldBytes(argument.text);
        else
            foldNumber(static_cast<uint64_t>(argument.number));
    }
    ++state.count;
    if (state.log.size() < state.logLimit) state.log.push_back(readable(name, arguments));
}

OperationDigest operationDigest() {
    return {state.value, state.count};
}

void restartOperationDigest() {
    state.value = FNV_OFFSET;
    state.count = 0;
    state.log.clear();
}

void keepOperationLog(std::size_t limit) {
    state.logLimit = limit;
    if (state.log.size() > limit) state.log.resize(limit);
}

const std::vector<std::string>& operationLog() {
    return state.log;
}
