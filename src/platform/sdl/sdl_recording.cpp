// Recording the game played in the window: MARLOVINTA_RECORD=<file> (the launcher's --record)
// writes every key and time-of-day reading to the file as they happen.
#include "sdl_recording.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/game_files.h"
#include "platform/recording.h"

namespace {
constexpr int USAGE_ERROR = 2;
std::FILE* recordingFile = nullptr;
}  // namespace

void startRecordingFromEnvironment() {
    const char* path = std::getenv("MARLOVINTA_RECORD");
    if (path == nullptr || *path == '\0') return;
    recordingFile = std::fopen(path, "w");
    if (recordingFile == nullptr) {
        std::fprintf(stderr, "MARLOVINTA: cannot record the game to %s: %s\n", path,
                     std::strerror(errno));
        std::exit(USAGE_ERROR);
    }
    startRecording(recordingFile);
    recordRunStart(GAME_FILES);
}

void finishRecording(int exitCode) {
    if (recordingFile == nullptr) return;
    stopRecording(exitCode);
    std::fclose(recordingFile);
    recordingFile = nullptr;
}
