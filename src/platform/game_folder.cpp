// The game folder's lock: an flock on a file of its own, held by a descriptor that stays open
// until the process ends.
#include "platform/game_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files_internal.h"

namespace {

int lockDescriptor = -1;

int openLockFile() {
    constexpr int FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(LOCK_FILE_NAME, O_RDWR | O_CREAT | FLAGS, 0644);
    // A read-only folder or lock file can still be locked through a descriptor for reading.
    if (fd < 0) fd = open(LOCK_FILE_NAME, O_RDONLY | FLAGS);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderClaim claimGameFolder() {
    if (lockDescriptor >= 0) return FolderClaim::claimed;
    int fd = openLockFile();
    if (fd < 0) {
        removeStaleTemporaryFiles(".");
        return FolderClaim::unguarded;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return FolderClaim::alreadyRunning;
        removeStaleTemporaryFiles(".");
        return FolderClaim::unguarded;
    }
    lockDescriptor = fd;
    removeStaleTemporaryFiles(".");
    return FolderClaim::claimed;
}
