// What the window remembers from one game to the next: its size and whether it was fullscreen,
// kept in a small text file of the player's configuration folder.
#pragma once

#include <optional>
#include <string>

struct WindowMemory {
    int width = 0;  // of the window when not fullscreen, in screen coordinates
    int height = 0;
    bool fullscreen = false;
};

// The sizes a remembered window may have; anything else is a damaged file.
constexpr int SMALLEST_WINDOW_WIDTH = 320;
constexpr int SMALLEST_WINDOW_HEIGHT = 240;
constexpr int LARGEST_WINDOW_SIDE = 16384;

// $XDG_CONFIG_HOME/marlovinta/window.conf, or ~/.config/marlovinta/window.conf when that is unset,
// empty or relative (the XDG rules); empty when there is no absolute home either. The arguments
// are the two variables' values, null when unset.
std::string windowMemoryPath(const char* configHome, const char* home);

// The remembered window. A missing file is nothing remembered; a file that cannot be read or
// holds anything but the three settings is ignored too, with the reason in `complaint`. The
// passing files of writes that a kill stopped before their rename are removed from its folder.
std::optional<WindowMemory> readWindowMemory(const std::string& path, std::string& complaint);

// The file's whole text for `memory`.
std::string windowMemoryText(const WindowMemory& memory);

// Writes the file whole and atomically (a new file beside it, flushed, renamed over it), making
// its folders as needed. Returns the reason when it could not, else an empty text.
std::string writeWindowMemory(const std::string& path, const WindowMemory& memory);
