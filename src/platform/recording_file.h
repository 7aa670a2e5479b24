// The recording of a game as a file: a small line-based text (docs/recordings.md) holding what
// came from outside during one run, read back with every fault named by its line.
#pragma once

#include <cstddef>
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

// A recording that cannot be read: `line` is where (1 for the first line). The message is
// "line N: WHY", or "FILE: line N: WHY" once the file is known.
struct RecordingError : std::runtime_error {
    RecordingError(int line, const std::string& why);
    RecordingError(const std::string& file, const RecordingError& error);
    int line;
    std::string why;
};

// The largest recording (or key script) a replay reads: some 2,500 rounds (each spin reads the
// time of day 100 times, about 1.5 KB), many hours of play. What is larger holds no game anyone
// played, and the replay keeps far more than the file for every key.
constexpr std::size_t LARGEST_RECORDING_MIB = 4;
constexpr std::size_t LARGEST_RECORDING = LARGEST_RECORDING_MIB << 20;

// The text of a recording or a key script, read from any file that can be read (a pipe too).
// Throws std::runtime_error, naming the path, for a folder, a file that cannot be read, or one
// larger than LARGEST_RECORDING (read no further than that).
std::string readRecordingText(const std::string& path);

// Reads a whole recording in time that grows with its length. Throws RecordingError for a
// cut-off line, another version, an unknown line, a look number that goes back, a time of day
// outside a day, a malformed key or file. What the recording holds is quoted in the messages as
// bytes are (quoteBytes), so that no byte of it reaches a terminal as it is.
Recording parseRecording(std::string_view text);

// A name a `file` line may hold: letters, digits, '.', '_' and '-', not starting with a dot, at
// most 64 characters (a name in the game folder, never a path).
bool isRecordableFileName(std::string_view name);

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
