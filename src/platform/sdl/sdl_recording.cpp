// Recording the game played in the window: MARLOVINTA_RECORD=<file> (the launcher's --record)
// writes every key and time-of-day reading to the file as they happen.
#include "sdl_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "platform/game_folder.h"
#include "platform/recording.h"

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int RECORDING_FAILED = 3;
std::FILE* recordingFile = nullptr;

[[noreturn]] void refuse(const char* path, const std::string& why) {
    std::fprintf(stderr, "MARLOVINTA: cannot record the game to %s: %s\n", path, why.c_str());
    std::exit(USAGE_ERROR);
}

// Only a plain file keeps a recording: a FIFO blocks the start until a reader comes and ends
// the recording when it goes, a device takes the lines and keeps none. Told from the mode alone.
const char* notAPlainFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISLNK(mode)) return "it is a symbolic link; name the file itself";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a plain file";
    if (S_ISSOCK(mode)) return "it is a socket, not a plain file";
    return "it is a device, not a plain file";
}

// Opening would empty a file the game is about to read (the folder is the current directory).
bool isGameFile(const struct stat& target, std::span<const char* const> gameFiles) {
    struct stat entry {};
    for (const char* name : gameFiles)
        if (lstat(name, &entry) == 0 && entry.st_dev == target.st_dev &&
            entry.st_ino == target.st_ino)
            return true;
    return lstat(LOCK_FILE_NAME, &entry) == 0 && entry.st_dev == target.st_dev &&
           entry.st_ino == target.st_ino;
}

// The target opened for writing and emptied; refuses (exit 2) anything but a plain file.
int openPlainFile(const char* path, std::span<const char* const> gameFiles) {
    // Looked at before it is opened, so that no FIFO or device is opened at all; then the open
    // itself cannot block (O_NONBLOCK) nor follow a link put there meanwhile.
    struct stat entry {};
    if (lstat(path, &entry) == 0) {
        if (const char* why = notAPlainFile(entry.st_mode)) refuse(path, why);
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP) refuse(path, notAPlainFile(S_IFLNK));
        if (errno == ENXIO) refuse(path, notAPlainFile(S_IFIFO));
        refuse(path, std::strerror(errno));
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0) refuse(path, std::strerror(errno));
    if (const char* why = notAPlainFile(opened.st_mode)) refuse(path, why);
    if (isGameFile(opened, gameFiles)) refuse(path, "it is one of the game's own files");
    if (ftruncate(fd, 0) != 0) refuse(path, std::strerror(errno));
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

void startRecordingFromEnvironment(std::span<const char* const> gameFiles) {
    const char* path = std::getenv("MARLOVINTA_RECORD");
    if (path == nullptr || *path == '\0') return;
    const int fd = openPlainFile(path, gameFiles);
    recordingFile = fdopen(fd, "w");
    if (recordingFile == nullptr) refuse(path, std::strerror(errno));
    startRecording(recordingFile);
    // Written and flushed now, before the window opens: a place that takes no bytes (a full
    // disk, a file of /proc) is refused here rather than recording nothing.
    if (const int error = recordRunStart(gameFiles); error != 0) refuse(path, std::strerror(error));
}

int finishRecording(int exitCode) {
    if (recordingFile == nullptr) return exitCode;
    stopRecording(exitCode);
    bool failed = recordingFailed();
    if (std::fclose(recordingFile) != 0 && !failed) {
        std::fprintf(stderr, "MARLOVINTA: the recording could not be closed: %s\n",
                     std::strerror(errno));
        failed = true;
    }
    recordingFile = nullptr;
    // A fatal error's own code says more than the recording's.
    return failed && exitCode == 0 ? RECORDING_FAILED : exitCode;
}
