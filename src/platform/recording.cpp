// Recording and replaying a run at the points where the game takes keys and reads the clock.
#include "platform/recording.h"

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "platform/files.h"

namespace {

std::FILE* recordingOut = nullptr;
bool recordingCutShort = false;

struct Replay {
    bool active = false;
    Recording recording;
    std::size_t nextKey = 0;
    std::size_t nextTime = 0;
    int line = 0;
};
Replay replay;

// 0, or the errno of the failed write; the recording stops at a failure.
int writeLine(const std::string& line) {
    if (recordingOut == nullptr) return 0;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), recordingOut) == line.size() &&
        std::fflush(recordingOut) == 0)
        return 0;
    const int error = errno != 0 ? errno : EIO;
    recordingOut = nullptr;
    return error;
}

void recordLine(const std::string& line) {
    if (recordingOut == nullptr) return;
    if (const int error = writeLine(line); error != 0) {
        // The game goes on; only the recording stops where the disk gave out.
        std::fprintf(stderr, "MARLOVINTA: the recording stops here: %s\n", std::strerror(error));
        recordingCutShort = true;
    }
}

}  // namespace

void startRecording(std::FILE* out) {
    recordingOut = out;
    recordingCutShort = false;
}

bool recordingActive() {
    return recordingOut != nullptr;
}

int recordRunStart(std::span<const char* const> names) {
    if (const int error = writeLine(recordingHeaderLine()); error != 0) return error;
    for (const char* name : names) {
        // Read as the game reads it: never a pipe or a device, at most what the game reads. What
        // the game could not read at all is left out, and so it is missing in the replay too.
        std::string line;
        try {
            line = recordedFileLine(name, readSmallFile(name));
        } catch (const GameError&) {
            continue;
        }
        if (const int error = writeLine(line); error != 0) return error;
    }
    return 0;
}

void stopRecording(int exitCode) {
    recordLine(recordedEndLine(exitCode));
    recordingOut = nullptr;
}

bool recordingFailed() {
    return recordingCutShort;
}

void recordKeyArrival(uint64_t look, std::string_view key) {
    recordLine(recordedKeyLine(look, key));
}

void recordTimeReading(int32_t hundredths) {
    recordLine(recordedTimeLine(hundredths));
}

void startReplay(const Recording& recording) {
    replay = Replay{true, recording, 0, 0, 0};
}

bool replayActive() {
    return replay.active;
}

void stopReplay() {
    replay = Replay{};
}

std::span<const RecordedKey> replayKeysForLook(uint64_t look) {
    const auto& keys = replay.recording.keys;
    const std::size_t first = replay.nextKey;
    while (replay.nextKey < keys.size() && keys[replay.nextKey].look <= look) {
        replay.line = keys[replay.nextKey++].line;
    }
    return std::span(keys).subspan(first, replay.nextKey - first);
}

bool replayKeysLeft() {
    return replay.nextKey < replay.recording.keys.size();
}

int32_t replayTimeReading() {
    const auto& times = replay.recording.times;
    if (replay.nextTime == times.size())
        throw ReplayEnded("the game reads the time of day and the recording has no more readings");
    replay.line = times[replay.nextTime].line;
    return times[replay.nextTime++].hundredths;
}

int replayLine() {
    return replay.line;
}
