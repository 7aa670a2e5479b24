// Reading, replacing and cleaning up the game's small files, and the error numbers of their
// failures.
#include "platform/files.h"
#include "platform/files_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/error.h"

namespace {

constexpr std::string_view TEMPORARY_MARK = ".new-";

bool folderMissing(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    // A folder that was removed while it was the current directory still answers, with no links.
    return stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink == 0;
}

[[noreturn]] void raiseFileError(int errnoValue, FileRole role) {
    raiseError(fileErrorNumber(errnoValue, role));
}

[[noreturn]] void raiseMissingFile(const std::string& fileName) {
    if (folderMissing(fileName)) raiseError(PATH_NOT_FOUND);
    raiseError(FILE_NOT_FOUND);
}

// The log of the calls that put a new file in place, while a test records them.
std::vector<std::string>* recordedCalls = nullptr;

void noteCall(std::string call) {
    if (recordedCalls != nullptr) recordedCalls->push_back(std::move(call));
}

// The system calls by which replaceFile puts a file in place, each noted as it is made. It makes
// them only through here, so that a test sees every one in order: the order is what makes the
// replacement survive a power cut.
int createExclusive(const std::string& path, mode_t mode) {
    noteCall("create " + path);
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t writeSome(int fd, const std::string& path, std::string_view bytes) {
    noteCall("write " + path + " " + std::to_string(bytes.size()));
    return write(fd, bytes.data(), bytes.size());
}

int syncFile(int fd, const std::string& path) {
    noteCall("fsync " + path);
    return fsync(fd);
}

int renameFile(const std::string& from, const std::string& to) {
    noteCall("rename " + from + " " + to);
    return rename(from.c_str(), to.c_str());
}

void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is already done; a folder that cannot be synced only loses durability.
    (void)syncFile(fd, folder);
    close(fd);
}

bool writeAll(int fd, const std::string& path, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = writeSome(fd, path, bytes);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a write really replaces: a link is followed, so that it stays a link.
std::string replacedPath(const std::string& fileName) {
    struct stat info {};
    if (lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(fileName.c_str(), nullptr)) {
            std::string path = real;
            std::free(real);
            return path;
        }
    }
    return fileName;
}

// Where a replacement goes: the file itself, its folder and its name in that folder.
struct Placement {
    std::string target;
    std::string folder;
    std::string name;
};

Placement placementOf(const std::string& fileName) {
    Placement placement{replacedPath(fileName), ".", ""};
    std::size_t slash = placement.target.rfind('/');
    if (slash == std::string::npos) {
        placement.name = placement.target;
    } else {
        placement.folder = placement.target.substr(0, slash);
        placement.name = placement.target.substr(slash + 1);
    }
    return placement;
}

// The permission bits of the file being replaced, which the new one keeps, or nothing when there
// is no file yet. What stands in the file's place is looked at without opening it for anything:
// a device or pipe is never opened for writing, and cannot be replaced by renaming over it.
std::optional<mode_t> replacedFileMode(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) raiseFileError(errno, FileRole::file);
        if (folderMissing(target)) raiseError(PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) raiseError(PATH_FILE_ACCESS_ERROR);
    // The old file must be one we may write, as opening it for writing would require; a new file
    // only needs the folder.
    int check = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (check < 0) raiseFileError(errno, FileRole::file);
    bool regular = fstat(check, &info) == 0 && S_ISREG(info.st_mode);
    close(check);
    if (!regular) raiseError(PATH_FILE_ACCESS_ERROR);
    return info.st_mode & 07777;
}

// A new file beside the target (".NAME.new-<pid>-<count>"), open for writing; its name goes to
// `temporary`.
int createTemporaryFile(const Placement& placement, std::string& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0;; ++attempt) {
        temporary = (placement.folder == "." ? std::string() : placement.folder + "/") + "." +
                    placement.name + std::string(TEMPORARY_MARK) + std::to_string(getpid()) + "-" +
                    std::to_string(++counter);
        int fd = createExclusive(temporary, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST || attempt >= 100) raiseFileError(errno, FileRole::folder);
    }
}

[[noreturn]] void abandonTemporaryFile(const std::string& temporary, int error, FileRole role) {
    unlink(temporary.c_str());
    raiseFileError(error, role);
}

// The bytes in the temporary file and on the disk, and the file closed; on any failure the
// temporary file is removed.
void fillTemporaryFile(int fd, const std::string& temporary, std::string_view bytes) {
    if (!writeAll(fd, temporary, bytes) || syncFile(fd, temporary) != 0) {
        int error = errno;
        close(fd);
        abandonTemporaryFile(temporary, error, FileRole::file);
    }
    if (close(fd) != 0) abandonTemporaryFile(temporary, errno, FileRole::file);
}

// The process that made a temporary file `name` of replaceFile (".NAME.new-<pid>-<count>"), or
// 0 when the name is not of that making.
pid_t temporaryFileOwner(std::string_view name) {
    std::size_t mark = name.rfind(TEMPORARY_MARK);
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
    std::string_view numbers = name.substr(mark + TEMPORARY_MARK.size());
    std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos) return 0;
    auto allDigits = [](std::string_view text) {
        if (text.empty()) return false;
        for (char c : text)
            if (c < '0' || c > '9') return false;
        return true;
    };
    std::string_view pidText = numbers.substr(0, dash);
    if (!allDigits(pidText) || !allDigits(numbers.substr(dash + 1))) return 0;
    pid_t pid = 0;
    auto result = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    return result.ec == std::errc{} ? pid : 0;
}

}  // namespace

std::string readSmallFile(const std::string& fileName) {
    // Not blocking: a pipe in the file's place must not stop the game until someone writes to it.
    int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT) raiseMissingFile(fileName);
        raiseFileError(error, FileRole::file);
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        raiseError(PATH_FILE_ACCESS_ERROR);
    }
    std::string bytes(READ_FILE_LIMIT, '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            close(fd);
            raiseFileError(error, FileRole::file);
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    close(fd);
    bytes.resize(have);
    return bytes;
}

void replaceFile(const std::string& fileName, std::string_view bytes) {
    const Placement placement = placementOf(fileName);
    const std::optional<mode_t> mode = replacedFileMode(placement.target);
    std::string temporary;
    const int fd = createTemporaryFile(placement, temporary);
    if (mode) (void)fchmod(fd, *mode);
    fillTemporaryFile(fd, temporary, bytes);
    if (renameFile(temporary, placement.target) != 0)
        abandonTemporaryFile(temporary, errno, FileRole::folder);
    syncFolder(placement.folder);
}

void recordFileCalls(std::vector<std::string>* calls) {
    recordedCalls = calls;
}

std::string fullFileName(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/') return fileName;
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    if (!folder) return fileName;
    return std::string(folder.get()) + "/" + fileName;
}

void removeStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        pid_t owner = temporaryFileOwner(entry->d_name);
        if (owner <= 0 || owner == getpid()) continue;
        // A process that still runs may be about to rename its file; only the dead leave litter.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        (void)unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}

int16_t fileErrorNumber(int errnoValue, FileRole role) {
    switch (errnoValue) {
        case ENOENT:
            return role == FileRole::file ? FILE_NOT_FOUND : PATH_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
            return PATH_NOT_FOUND;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DISK_FULL;
        case EROFS:
            return PERMISSION_DENIED;
        case EACCES:
        case EPERM:
            return role == FileRole::file ? PATH_FILE_ACCESS_ERROR : PERMISSION_DENIED;
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
        case ENXIO:
            return PATH_FILE_ACCESS_ERROR;
        case EMFILE:
        case ENFILE:
            return TOO_MANY_FILES;
        case ENAMETOOLONG:
        case EINVAL:
            return BAD_FILE_NAME;
        case ENOMEM:
            return OUT_OF_MEMORY;
        default:
            return DEVICE_IO_ERROR;
    }
}
