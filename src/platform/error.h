// Run-time failures and the normal end of the program, both carried to main by exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A run-time error with its number from the game's fixed table (ERROR_MEANINGS below).
struct GameError {
    int16_t errorCode;
    std::string fileName = {};  // for an error of a file: that file, as the game named it
};

// The program has finished (closing screen, or the window was closed): unwind to main.
struct ProgramEnd {};

// A host stops the run from outside the game (a test's key script ran out): no failure of the
// game, so it passes by the fatal error report to whoever started the run.
struct RunInterrupted {};

[[noreturn]] inline void raiseError(int16_t errorCode) {
    throw GameError{errorCode};
}

// Writes one line to the standard error stream, where the player's shell or the launcher's log
// keeps what the screen loses when the program ends.
void writeErrorLine(std::string_view line);

enum ErrorNumber : int16_t {
    ILLEGAL_FUNCTION_CALL = 5,
    OVERFLOW_ERROR = 6,
    OUT_OF_MEMORY = 7,
    OUT_OF_STRING_SPACE = 14,
    BAD_FILE_NAME = 52,
    FILE_NOT_FOUND = 53,
    DEVICE_IO_ERROR = 57,
    DISK_FULL = 61,
    INPUT_PAST_END = 62,
    TOO_MANY_FILES = 67,
    PERMISSION_DENIED = 70,
    DISK_NOT_READY = 71,
    DISK_MEDIA_ERROR = 72,
    PATH_FILE_ACCESS_ERROR = 75,
    PATH_NOT_FOUND = 76,
};

struct ErrorMeaning {
    ErrorNumber errorCode;
    const char* meaning;
};

// The game's fixed table of run-time errors: every number the game can report, and what the
// report's line on standard error says it means.
constexpr ErrorMeaning ERROR_MEANINGS[] = {
    // number                 what it means
    {ILLEGAL_FUNCTION_CALL, "illegal function call"},
    {OVERFLOW_ERROR, "overflow"},
    {OUT_OF_MEMORY, "out of memory"},
    {OUT_OF_STRING_SPACE, "out of string space"},
    {BAD_FILE_NAME, "bad file name or number"},
    {FILE_NOT_FOUND, "file not found"},
    {DEVICE_IO_ERROR, "device input/output error"},
    {DISK_FULL, "disk full"},
    {INPUT_PAST_END, "input past end of file"},
    {TOO_MANY_FILES, "too many files"},
    {PERMISSION_DENIED, "permission denied"},
    {DISK_NOT_READY, "disk not ready"},
    {DISK_MEDIA_ERROR, "disk-media error"},
    {PATH_FILE_ACCESS_ERROR, "path or file access error"},
    {PATH_NOT_FOUND, "path not found"},
};
