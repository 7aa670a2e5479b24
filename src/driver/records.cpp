// The one-line record files of the game: reading their fields, writing them whole and atomically,
// and the error numbers of the failures.
#include "driver/records.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/float_text.h"

namespace {

constexpr char DOS_END_OF_FILE = 0x1A;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<RecordField> parseRecords(std::string_view text) {
    // Old editors may leave a DOS end-of-file mark; nothing after it belongs to the file.
    if (std::size_t mark = text.find(DOS_END_OF_FILE); mark != std::string_view::npos)
        text = text.substr(0, mark);
    std::vector<RecordField> fields;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool afterComma = false;  // a comma promises a field, even an empty one
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n || isLineEnd(text[i])) {
            if (afterComma) fields.push_back({});
            afterComma = false;
            if (i >= n) break;
            ++i;
            continue;
        }
        RecordField field;
        if (text[i] == '"') {
            field.quoted = true;
            std::size_t start = ++i;
            while (i < n && text[i] != '"' && !isLineEnd(text[i])) ++i;
            field.text = text.substr(start, i - start);
            if (i < n && text[i] == '"') ++i;
            // Whatever stands between the closing quote and the comma is not part of the text.
            while (i < n && text[i] != ',' && !isLineEnd(text[i])) ++i;
        } else {
            std::size_t start = i;
            while (i < n && text[i] != ',' && !isLineEnd(text[i])) ++i;
            field.text = trimBlanks(text.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        afterComma = i < n && text[i] == ',';
        if (afterComma) ++i;
    }
    return fields;
}

// A plain decimal number: sign, digits with an optional point, optional exponent. Nothing else
// (no "inf", no hexadecimal), so that the conversion below only ever sees a number.
bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

double readRecordNumber(const std::vector<RecordField>& fields, std::size_t index) {
    if (index >= fields.size()) raiseError(INPUT_PAST_END);
    const RecordField& field = fields[index];
    if (field.quoted) raiseError(INPUT_PAST_END);
    if (field.text.empty()) return 0;
    if (!isPlainNumber(field.text)) raiseError(INPUT_PAST_END);
    errno = 0;
    double value = std::strtod(field.text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) raiseError(OVERFLOW_ERROR);
    return value;
}

// The longest text the old machine's strings could hold; a longer line is no record of ours.
constexpr std::size_t LONGEST_LINE = 32767;

bool hasOverlongLine(std::string_view text) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineEnd(text[i])) continue;
        if (i - lineStart > LONGEST_LINE) return true;
        lineStart = i + 1;
    }
    return false;
}

}  // namespace

static std::vector<RecordField> readFields(const std::string& fileName) {
    const std::string bytes = readSmallFile(fileName);
    if (hasOverlongLine(std::string_view(bytes).substr(0, bytes.find(DOS_END_OF_FILE))))
        raiseError(OUT_OF_STRING_SPACE);
    return parseRecords(bytes);
}

static float singleField(const std::vector<RecordField>& fields, std::size_t index) {
    double value = readRecordNumber(fields, index);
    if (std::fabs(value) > FLT_MAX) raiseError(OVERFLOW_ERROR);
    return static_cast<float>(value);
}

static int16_t integerField(const std::vector<RecordField>& fields, std::size_t index) {
    // A value for an integer is rounded to the nearest whole number, halves away from zero.
    double value = std::round(readRecordNumber(fields, index));
    if (value < INT16_MIN || value > INT16_MAX) raiseError(OVERFLOW_ERROR);
    return static_cast<int16_t>(value);
}

static std::string textOfField(const std::vector<RecordField>& fields, std::size_t index) {
    if (index >= fields.size()) raiseError(INPUT_PAST_END);
    return fields[index].text;
}

std::string numberField(float value) {
    if (value == 0) return "0";  // also for -0
    return shortestFixed(value);
}

std::string textField(std::string_view text) {
    std::string field = "\"";
    for (char c : text) field += c == '"' ? '\'' : c;
    field += '"';
    return field;
}

static void writeFields(const std::string& fileName, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    line += "\r\n";
    replaceFile(fileName, line);
}

// The game's reports name the file of a failure: every error of reading, writing or taking apart
// a file carries its name.
namespace {

template <typename Operation>
auto naming(const std::string& fileName, Operation operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (GameError& error) {
        if (error.fileName.empty()) error.fileName = fileName;
        throw;
    }
}

}  // namespace

RecordFile readRecordFile(const std::string& fileName) {
    return {naming(fileName, [&] { return readFields(fileName); }), fileName};
}

float readRecordSingle(const RecordFile& file, std::size_t index) {
    return naming(file.fileName, [&] { return singleField(file, index); });
}

int16_t readRecordInteger(const RecordFile& file, std::size_t index) {
    return naming(file.fileName, [&] { return integerField(file, index); });
}

std::string readRecordText(const RecordFile& file, std::size_t index) {
    return naming(file.fileName, [&] { return textOfField(file, index); });
}

float readRecordSingle(const std::vector<RecordField>& fields, std::size_t index) {
    return singleField(fields, index);
}

int16_t readRecordInteger(const std::vector<RecordField>& fields, std::size_t index) {
    return integerField(fields, index);
}

std::string readRecordText(const std::vector<RecordField>& fields, std::size_t index) {
    return textOfField(fields, index);
}

void writeRecordFile(const std::string& fileName, const std::vector<std::string>& fields) {
    naming(fileName, [&] { writeFields(fileName, fields); });
}
