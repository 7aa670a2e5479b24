// The window's remembered size and fullscreen choice: a file of three "name=value" lines that a
// player may also edit by hand, read strictly so that a damaged one is noticed and set aside.
#include "platform/window_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files_internal.h"
#include "platform/player_folders.h"
#include "platform/text_lines.h"

namespace {

constexpr std::string_view FILE_HEADER =
    "# The MARLOVINTA window, as it was when the game last ended.\n";
// Far more than the three lines need; a longer file is not ours.
constexpr std::size_t LONGEST_FILE = 4096;

// One line of the file: its name, the values it may take, where the value goes.
struct Setting {
    std::string_view name;
    int lowest;
    int highest;
    int* value;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string describe(int error) {
    return std::strerror(error);
}

// Why the file at `path` could not be read or written (`access`, O_RDONLY or O_WRONLY): error 75
// is both something else than a plain file in its place and a file the player may not open so,
// told apart by looking again.
std::string describe(const GameError& error, const std::string& path, int access) {
    const std::string number = "error " + std::to_string(error.errorCode);
    if (error.errorCode != PATH_FILE_ACCESS_ERROR) return number;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return number + ", not a plain file";
    int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return number;
    }
    return describe(errno);
}

// The folder of `path`, empty when it has none of its own.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string windowMemoryPath(const char* configHome, const char* home) {
    const std::string folder = playerFolder(configHome, home, ".config");
    return folder.empty() ? folder : folder + "/window.conf";
}

std::optional<WindowMemory> readWindowMemory(const std::string& path, std::string& complaint) {
    complaint.clear();
    // A write that was killed before its rename left its passing file beside this one.
    if (const std::string folder = folderOf(path); !folder.empty())
        removeStaleTemporaryFiles(folder);
    std::string bytes;
    try {
        bytes = readSmallFile(path);
    } catch (const GameError& error) {
        // No file, or not even its folder: nothing is remembered yet.
        if (error.errorCode != FILE_NOT_FOUND && error.errorCode != PATH_NOT_FOUND)
            complaint = "cannot be read (" + describe(error, path, O_RDONLY) + ")";
        return std::nullopt;
    }
    if (bytes.size() > LONGEST_FILE) {
        complaint = "longer than " + std::to_string(LONGEST_FILE) + " bytes";
        return std::nullopt;
    }

    // -1 until read: every setting must be given exactly once.
    WindowMemory memory{-1, -1, false};
    int fullscreen = -1;
    const Setting settings[] = {
        // name        lowest                  highest              value
        {"width", SMALLEST_WINDOW_WIDTH, LARGEST_WINDOW_SIDE, &memory.width},
        {"height", SMALLEST_WINDOW_HEIGHT, LARGEST_WINDOW_SIDE, &memory.height},
        {"fullscreen", 0, 1, &fullscreen},
    };

    for (const TextLine& textLine : textLines(bytes)) {
        const std::string_view line = trimmed(textLine.content);
        if (isBlankOrComment(line)) continue;
        const std::string where = "line " + std::to_string(textLine.number) + ": ";
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            complaint = where + "no name=value";
            return std::nullopt;
        }
        std::string_view name = trimmed(line.substr(0, equals));
        std::string_view value = trimmed(line.substr(equals + 1));
        const Setting* found = nullptr;
        for (const Setting& setting : settings)
            if (setting.name == name) found = &setting;
        if (!found) {
            complaint = where + "unknown setting '" + std::string(name) + "'";
            return std::nullopt;
        }
        if (*found->value != -1) {
            complaint = where + std::string(name) + " is given twice";
            return std::nullopt;
        }
        int number = 0;
        auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc{} || rest != value.data() + value.size() || number < found->lowest ||
            number > found->highest) {
            complaint = where + std::string(name) + " must be a whole number from " +
                        std::to_string(found->lowest) + " to " + std::to_string(found->highest);
            return std::nullopt;
        }
        *found->value = number;
    }
    for (const Setting& setting : settings) {
        if (*setting.value == -1) {
            complaint = std::string(setting.name) + " is missing";
            return std::nullopt;
        }
    }
    memory.fullscreen = fullscreen == 1;
    return memory;
}

std::string windowMemoryText(const WindowMemory& memory) {
    return std::string(FILE_HEADER) + "width=" + std::to_string(memory.width) +
           "\nheight=" + std::to_string(memory.height) +
           "\nfullscreen=" + (memory.fullscreen ? "1" : "0") + "\n";
}

std::string writeWindowMemory(const std::string& path, const WindowMemory& memory) {
    const std::string folder = folderOf(path);
    if (folder.empty()) return "not a path in a folder";
    if (!makePlayerFolders(folder)) return "cannot make " + folder + ": " + describe(errno);

    try {
        replaceFile(path, windowMemoryText(memory));
    } catch (const GameError& error) {
        return describe(error, path, O_WRONLY);
    }
    return {};
}
