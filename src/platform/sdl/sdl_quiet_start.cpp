// The start of the SDL host without the system libraries' noise on the terminal, and a plain
// reason when there is no display to open the window on.
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/player_folders.h"
#include "sdl_parts.h"

namespace {

bool isSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// ALSA writes every step of a failed open to stderr ("ALSA lib conf.c:..."), eight lines when
// there is no sound card at all, before SDL can tell us anything. SDL offers no switch for that,
// so the library SDL is about to load is asked to keep quiet; SDL's own error still says why.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(silentAlsaError);
    // The library stays loaded, with the quiet handler, for SDL to use.
}

// The X library reads the keyboard's whole compose table when the window's input opens, a good
// part of the time to the first picture; given a folder of the player's, it keeps the table there
// parsed, and later starts only map it.
void keepComposeTableParsed() {
    const char* home = std::getenv("HOME");
    struct stat info {};
    const bool homeCache =
        home && stat((std::string(home) + "/.compose-cache").c_str(), &info) == 0;
    const std::string folder = composeCacheFolder(std::getenv("XCOMPOSECACHE"),
                                                  std::getenv("XDG_CACHE_HOME"), home, homeCache);
    if (!folder.empty() && makePlayerFolders(folder)) setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

}  // namespace

void quietStart() {
    // Without WAYLAND_DISPLAY the Wayland driver can only fail, after a line of its own on
    // stderr; the other drivers are tried in SDL's order.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !isSet("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    quietenAlsa();
    keepComposeTableParsed();
}

std::string videoStartFailure() {
    if (!isSet("SDL_VIDEODRIVER")) return noDisplayReason();
    // SDL tries each of a list separated by commas.
    const std::string asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string available;
    bool anyAvailable = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name) continue;
        available += (available.empty() ? "" : ", ") + std::string(name);
        std::size_t from = 0;
        while (from <= asked.size()) {
            const std::size_t end = std::min(asked.find(',', from), asked.size());
            const std::string one = asked.substr(from, end - from);
            if (!one.empty() && SDL_strcasecmp(one.c_str(), name) == 0) anyAvailable = true;
            from = end + 1;
        }
    }
    if (anyAvailable) return noDisplayReason();
    return "the video driver that SDL_VIDEODRIVER=" + asked +
           " names is not available (SDL: " + SDL_GetError() + "); this SDL has " +
           (available.empty() ? "none" : available);
}

std::string noDisplayReason() {
    std::string asked;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!isSet(name)) continue;
        asked += (asked.empty() ? "" : " or ") + std::string(name) + "=" + SDL_getenv(name);
    }
    if (asked.empty())
        return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "cannot reach the display " + asked + " (nothing answers there, or it refuses us)";
}
