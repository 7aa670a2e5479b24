// The player's folders of the game, by the XDG rules.
#include "platform/player_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

// Builds folder paths from environment values, taking only absolute ones, and makes a folder
// together with its missing parents.
bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

}  // namespace

std::string playerFolder(const char* xdgHome, const char* home, const char* homeDefault) {
    if (isAbsolute(xdgHome)) return std::string(xdgHome) + "/marlovinta";
    if (isAbsolute(home)) return std::string(home) + "/" + homeDefault + "/marlovinta";
    return {};
}

bool makePlayerFolders(const std::string& folder) {
    // Parents come first: "/a/b" makes "/a", then "/a/b". The search starts at 1 to pass the
    // root's slash.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // mkdir gives EEXIST for a plain file too, so stat decides whether a folder is there.
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string composeCacheFolder(const char* chosen, const char* cacheHome, const char* home,
                               bool homeCacheExists) {
    if ((chosen && *chosen) || homeCacheExists) return {};
    const std::string folder = playerFolder(cacheHome, home, ".cache");
    // An empty folder stays empty here instead of becoming "/compose".
    return folder.empty() ? folder : folder + "/compose";
}
