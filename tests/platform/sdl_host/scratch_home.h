// A home of the test's own for the SDL host: its configuration and cache (the window remembers
// its size there), no sound, and no window on the desktop unless a display is asked for by name.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// Makes a folder under the system's temporary one (`name` and a unique ending) and points the
// home and XDG variables at it. Returns it, or an empty path where it could not be made.
inline std::filesystem::path useScratchHome(const char* name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        setenv(variable, pattern.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return pattern;
}
