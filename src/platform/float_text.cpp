// Floating-point numbers as fixed-notation text.
#include "platform/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Emscripten's C++ library comes without the floating-point std::to_chars.
#if defined(__EMSCRIPTEN__)
#define MARLOVINTA_FLOAT_TO_CHARS 0
#else
#define MARLOVINTA_FLOAT_TO_CHARS 1
#endif

namespace {
// A float never needs more than nine significant digits to read back.
constexpr int MOST_DIGITS = 9;
}  // namespace

std::string shortestFixedBySearch(float value) {
    char text[64];
    // A whole number is written out exactly, every digit of it.
    if (std::trunc(value) == value) return wholeNumberDigits(value);
    for (int digits = 1; digits <= MOST_DIGITS; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // text is [-]d[.ddd]e±x: the digits, then where the decimal point goes.
    std::string sign, digits;
    const char* c = text;
    if (*c == '-') sign = *c++;
    for (; *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    const int exponent = std::atoi(c + 1);
    const int whole = exponent + 1;  // digits before the point
    // Below 2^23 a float with a fraction has fewer whole digits than significant ones.
    if (whole > 0) return sign + digits.substr(0, whole) + "." + digits.substr(whole);
    return sign + "0." + std::string(-whole, '0') + digits;
}

std::string wholeNumberDigits(double whole) {
    // printf writes the exact value; a double's whole numbers have at most 309 digits.
    char text[320];
    const int length = std::snprintf(text, sizeof text, "%.0f", whole);
    return length > 0 && length < static_cast<int>(sizeof text) ? std::string(text, length) : "";
}

std::string shortestFixed(float value) {
#if MARLOVINTA_FLOAT_TO_CHARS
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, result.ptr);
#else
    return shortestFixedBySearch(value);
#endif
}
