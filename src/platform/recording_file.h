// The recording of a game as a file: a small line-based text (docs/recordings.md) holding what
// came from outside during one run, read back with every fault named by its line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

constexpr int RECORDING_VERSION = 1;
// The first line of every recording, followed by a blank and the version.
constexpr std::string_view RECORDING_MAGIC = "MARLOVINTA recording";

// A game file as it was when the run started.
struct RecordedFile {
    std::string name;
    std::string bytes;
    int line = 0;
};

// A key that was in the type-ahead buffer by the keyboard's look number `look`.
struct RecordedKey {
    uint64_t look = 0;
    std::string key;
    int line = 0;
};

// A reading of the clock: the time of day in hundredths of a second.
struct RecordedTime {
    int32_t hundredths = 0;
    int line = 0;
};

struct Recording {
    std::vector<RecordedFile> files;
    std::vector<RecordedKey> keys;
    std::vector<RecordedTime> times;
    bool ended = false;  // the run ended by itself, with this exit code
    int exitCode = 0;
    int lines = 0;
};

// A recording that cannot be read: `line` is where (1 for the first line).
struct RecordingError : std::runtime_error {
    RecordingError(int line, const std::string& why);
    int line;
};

// Reads a whole recording. Throws RecordingError for a cut-off line, another version, an unknown
// line, a look number that goes back, a time of day outside a day, a malformed key or file.
Recording parseRecording(std::string_view text);

// The lines as a recording holds them, each with its line end.
std::string recordingHeaderLine();
std::string recordedFileLine(std::string_view name, std::string_view bytes);
std::string recordedKeyLine(uint64_t look, std::string_view key);
std::string recordedTimeLine(int32_t hundredths);
std::string recordedEndLine(int exitCode);

// The whole recording as text: the same lines in the order of the file (files, then keys and
// readings merged by the line each came from).
std::string writeRecording(const Recording& recording);

// A key as a recording names it: its own character for printable ones, Space, Enter, Esc,
// Backspace, Tab, ^HH for another byte, @HH for an extended key with scan code HH. keyFromName
// gives "" for a name that is none of these.
std::string keyName(std::string_view key);
std::string keyFromName(std::string_view name);

// Bytes as a quoted text: printable ASCII as it is (\" and \\ escaped), \r \n \t, and \xHH for
// any other byte. Throws std::invalid_argument from unquoteBytes for a malformed text.
std::string quoteBytes(std::string_view bytes);
std::string unquoteBytes(std::string_view quoted);
