// Reading the two little command languages (stroke strings and tune strings): blanks and tabs are
// skipped anywhere, letters count in either case, numbers are unsigned decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/error.h"

struct CommandText {
    std::string_view text;
    std::size_t at = 0;

    static bool blank(char c) { return c == ' ' || c == '\t'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

    void skipBlanks() {
        while (at < text.size() && blank(text[at])) ++at;
    }
    bool atEnd() {
        skipBlanks();
        return at >= text.size();
    }
    // The next character after blanks, upper-cased; 0 at the end of the text.
    char peek() {
        skipBlanks();
        return at < text.size() ? upper(text[at]) : '\0';
    }
    char take() {
        char c = peek();
        if (c != '\0') ++at;
        return c;
    }
    // An unsigned number, at most `largest`; blanks may stand between its digits. A missing or
    // larger number is an illegal function call.
    int number(int largest) {
        if (!digit(peek())) raiseError(ILLEGAL_FUNCTION_CALL);
        int64_t value = 0;
        while (digit(peek())) {
            value = value * 10 + (text[at] - '0');
            if (value > largest) raiseError(ILLEGAL_FUNCTION_CALL);
            ++at;
        }
        return static_cast<int>(value);
    }
};
