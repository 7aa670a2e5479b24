// Ways for the driver's tests to make the file system refuse the game: permissions that bite
// even for root, and a tiny file system of its own that fills up.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace file_trouble {

constexpr uid_t NOBODY = 65534;

// While alive, the test runs as an ordinary user, so that read-only files and folders stop it.
// Root ignores permissions, so root hands the game folder to "nobody" and becomes nobody (only
// the effective ids change, and are given back at the end).
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const std::filesystem::path& folder) {
        if (geteuid() != 0) return;
        chownAll(folder);
        switched = setegid(NOBODY) == 0 && seteuid(NOBODY) == 0;
    }
    ~AsOrdinaryUser() {
        if (!switched) return;
        if (seteuid(0) != 0 || setegid(0) != 0) std::perror("giving back root");
    }
    // False when root could not give up its rights, so that permissions would not bite.
    bool permissionsBite() const { return switched || geteuid() != 0; }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    static void chownAll(const std::filesystem::path& folder) {
        if (chown(folder.c_str(), NOBODY, NOBODY) != 0) std::perror("chown");
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (lchown(entry.path().c_str(), NOBODY, NOBODY) != 0) std::perror("chown");
    }
    bool switched = false;
};

inline void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Runs `body` in a child process in which `folder` is a fresh 64 KiB file system (the current
// directory), and returns what the body returned. No value when this machine lets no process
// mount one (neither root nor user namespaces).
inline std::optional<std::string> inTinyFileSystem(const std::filesystem::path& folder,
                                                   const std::function<std::string()>& body) {
    constexpr int CANNOT_MOUNT = 77;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(pipeFds[0]);
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        bool ready = false;
        if (uid == 0) {
            ready = unshare(CLONE_NEWNS) == 0;
        } else if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            auto put = [](const char* path, const std::string& text) {
                int fd = open(path, O_WRONLY);
                if (fd < 0) return false;
                bool ok =
                    ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                close(fd);
                return ok;
            };
            ready =
                put("/proc/self/setgroups", "deny") &&
                put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        }
        ready = ready && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0 &&
                chdir(folder.c_str()) == 0;
        if (!ready) _exit(CANNOT_MOUNT);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("exception: ") + error.what();
        } catch (...) {
            result = "unknown exception";
        }
        writeAll(pipeFds[1], result);
        close(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == CANNOT_MOUNT) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process failed";
    return result;
}

// Fills the file system of the current directory until no block is left.
inline void fillTheDisk() {
    int fd = open("FILLER", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // A last partial page may still take a few bytes.
    while (::write(fd, "x", 1) > 0) {
    }
    close(fd);
}

// Puts `kind` in the place of file `name`: "a FIFO", "a link to /dev/zero", "a 100 MB file" (one
// endless line of zero bytes, sparse so that it costs no disk), "a folder" or "a socket".
inline bool putInPlace(const std::string& kind, const std::string& name) {
    std::filesystem::remove(name);
    if (kind == "a FIFO") return mkfifo(name.c_str(), 0644) == 0;
    if (kind == "a link to /dev/zero") {
        std::filesystem::create_symlink("/dev/zero", name);
        return true;
    }
    if (kind == "a 100 MB file") {
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool made = fd >= 0 && ftruncate(fd, 100 * 1000 * 1000) == 0;
        if (fd >= 0) close(fd);
        return made;
    }
    if (kind == "a folder") return std::filesystem::create_directory(name);
    if (kind == "a socket") {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
        bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return made;
    }
    return false;
}

}  // namespace file_trouble
