// The game folder's lock: an flock on a plain file of its own, held by a descriptor that stays
// open until the process ends. Whatever else has the lock's name stops the game: a copy that
// played beside it could not keep a second copy out, and two copies file each other's scores.
#include "platform/game_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files_internal.h"

namespace {

int lockDescriptor = -1;
std::string blockedText;

// Never through a link, never waiting on a pipe, never taking a terminal.
constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// What stands at the lock's name, as the player is told it.
std::string entryKind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

// The lock's full name, so that the player can find it from any folder.
std::string lockPath() {
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) return LOCK_FILE_NAME;
    folder.resize(std::strlen(folder.c_str()));
    return folder + (folder.ends_with('/') ? "" : "/") + LOCK_FILE_NAME;
}

FolderClaim block(const std::string& what) {
    blockedText = "MARLOVINTA cannot lock its folder: " + lockPath() + " " + what +
                  "; remove it and start again";
    return FolderClaim::blocked;
}

FolderClaim blockForError(const char* failed, int error) {
    return block(std::string(failed) + " (" + std::strerror(error) + ")");
}

// The descriptor of the plain lock file, made when there is none; -1 with the claim that
// remains when there is no such file to lock.
int openLockFile(FolderClaim& failure) {
    // A second copy starting at the same moment may make or open the file between the look and
    // the open: look again then, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat entry {};
        if (lstat(LOCK_FILE_NAME, &entry) != 0) {
            if (errno != ENOENT) {
                failure = blockForError("cannot be looked at", errno);
                return -1;
            }
            const int made = open(LOCK_FILE_NAME, O_RDWR | O_CREAT | O_EXCL | OPEN_FLAGS, 0644);
            if (made >= 0) return made;
            if (errno == EEXIST) continue;
            // A folder this run cannot write to: it cannot write the game's files there either
            // (each write is a new file renamed into place), so it cannot spoil a second copy's.
            if (errno == EACCES || errno == EPERM || errno == EROFS) {
                failure = FolderClaim::unguarded;
                return -1;
            }
            failure = blockForError("cannot be made", errno);
            return -1;
        }
        if (!S_ISREG(entry.st_mode)) {
            failure = block("is " + entryKind(entry.st_mode) + ", not a plain file");
            return -1;
        }
        int fd = open(LOCK_FILE_NAME, O_RDWR | OPEN_FLAGS);
        // A lock file this run may only read can still be locked through a descriptor for reading.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = open(LOCK_FILE_NAME, O_RDONLY | OPEN_FLAGS);
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENXIO) continue;
            failure = blockForError("cannot be opened", errno);
            return -1;
        }
        struct stat opened {};
        if (fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev &&
            opened.st_ino == entry.st_ino)
            return fd;
        // Replaced since the look, perhaps by something that is no plain file.
        close(fd);
    }
    failure = block("keeps changing");
    return -1;
}

bool fileSystemHasNoLocks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP;
}

}  // namespace

FolderClaim claimGameFolder() {
    if (lockDescriptor >= 0) return FolderClaim::claimed;
    FolderClaim failure = FolderClaim::blocked;
    const int fd = openLockFile(failure);
    if (fd < 0) {
        if (failure == FolderClaim::unguarded) removeStaleTemporaryFiles(".");
        return failure;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return FolderClaim::alreadyRunning;
        if (!fileSystemHasNoLocks(error)) return blockForError("cannot be locked", error);
        removeStaleTemporaryFiles(".");
        return FolderClaim::unguarded;
    }
    lockDescriptor = fd;
    removeStaleTemporaryFiles(".");
    return FolderClaim::claimed;
}

std::string lockBlockedText() {
    return blockedText;
}
