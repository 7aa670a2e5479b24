// Recording and replaying a run. The keyboard and the clock report here what comes from outside
// (each key with the look that first saw it, each time-of-day reading); a host turns recording or
// replaying on, so that the same works on every host.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/recording_file.h"

// Recording: each line goes to `out` as it happens and is flushed, so that a run cut off by a
// crash or a closed window leaves a recording up to that point. The host writes the header and
// the game files first (recordRunStart). Not owned: the host closes it after stopRecording.
// A line that cannot be written stops the recording, with one line on stderr; the game goes on.
void startRecording(std::FILE* out);
bool recordingActive();
// Writes the header and the game files of the current directory that exist, in this order.
// Returns 0, or the errno of the write that failed: then nothing is said and the recording is
// stopped, for the host to refuse the start.
[[nodiscard]] int recordRunStart(std::span<const char* const> names);
// The end line with the program's exit code; recording stops.
void stopRecording(int exitCode);
// A line after the start could not be written: the recording stopped short of the run.
bool recordingFailed();
// Hooks of the keyboard and the clock.
void recordKeyArrival(uint64_t look, std::string_view key);
void recordTimeReading(int32_t hundredths);

// The replay has nothing more for the game: no key for a wait, no time-of-day reading. It ends
// the run, and no error report stands in for it.
struct ReplayEnded : std::runtime_error, RunInterrupted {
    using std::runtime_error::runtime_error;
};

// Replaying: the keys are handed to the keyboard at their looks, the readings are returned in
// order instead of the clock's.
void startReplay(const Recording& recording);
bool replayActive();
void stopReplay();
// Hooks of the keyboard and the clock. The keys that the recording's look `look` had seen and
// that no earlier look handed over; the keyboard puts them into the type-ahead buffer.
std::span<const RecordedKey> replayKeysForLook(uint64_t look);
bool replayKeysLeft();
int32_t replayTimeReading();
// The line of the recording replayed last (0 before the first).
int replayLine();
