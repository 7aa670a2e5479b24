// The keyboard as the game reads it: a type-ahead buffer of keys, polled one key at a time or
// read as a typed entry. A key is a text of one character, or code 0 and a scan code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_mode.h"

// The next key from the type-ahead buffer, or "" when none is waiting. Never waits, never echoes.
std::string pollKey();

// The next key from the type-ahead buffer, once one comes: polls until it does.
std::string waitForKey();

// Writes the prompt, then reads keys until Enter, echoing printable ones up to `lastColumn`, the
// field's last column (characters past it are kept but not shown, and the cursor waits just past
// the field); Backspace removes the last character, shown or not. Returns the entry as typed.
// The cursor ends at column 1 of the next row.
std::string readLine(std::string_view prompt, int lastColumn = TEXT_COLUMNS);

// a to z become A to Z; every other character is unchanged.
std::string upperCase(std::string_view text);

// The keys that give one control character, as the BIOS delivers them.
constexpr char ENTER_KEY = 13;
constexpr char ESCAPE_KEY = 27;
constexpr char BACKSPACE_KEY = 8;
constexpr char TAB_KEY = 9;

// Longest entry readLine takes; further printable keys are ignored.
constexpr std::size_t READ_LINE_LIMIT = 255;

// Extended keys: code 0 followed by these PC scan codes.
enum ScanCode : uint8_t {
    SCAN_F1 = 0x3B,
    SCAN_F2,
    SCAN_F3,
    SCAN_F4,
    SCAN_F5,
    SCAN_F6,
    SCAN_F7,
    SCAN_F8,
    SCAN_F9,
    SCAN_F10,
    SCAN_HOME = 0x47,
    SCAN_UP = 0x48,
    SCAN_PAGE_UP = 0x49,
    SCAN_LEFT = 0x4B,
    SCAN_RIGHT = 0x4D,
    SCAN_END = 0x4F,
    SCAN_DOWN = 0x50,
    SCAN_PAGE_DOWN = 0x51,
    SCAN_INSERT = 0x52,
    SCAN_DELETE = 0x53,
    SCAN_F11 = 0x85,
    SCAN_F12 = 0x86,
};
