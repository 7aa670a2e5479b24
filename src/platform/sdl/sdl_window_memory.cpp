// What the window keeps between games (its size, and whether it was fullscreen), the pointer
// that keeps out of the picture, and the window's icon.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/window_icon.h"
#include "platform/window_memory.h"
#include "sdl_parts.h"

namespace {

struct Kept {
    std::string path;
    std::optional<WindowMemory> onDisk;  // what the file held at the start, if it was sound
    WindowMemory remembered;             // what the next start gets
    SDL_Window* window = nullptr;
    bool fullscreen = false;
    int windowedWidth = 0;  // of the window when it last was not fullscreen
    int windowedHeight = 0;
    bool pointerShown = true;
};

Kept kept;

// MARLOVINTA_FULLSCREEN chooses for this start only: 1 fullscreen, 0 a window.
std::optional<bool> fullscreenForThisStart() {
    const char* value = SDL_getenv("MARLOVINTA_FULLSCREEN");
    if (!value || !*value) return std::nullopt;
    if (std::strcmp(value, "1") == 0) return true;
    if (std::strcmp(value, "0") == 0) return false;
    std::fprintf(stderr, "MARLOVINTA: MARLOVINTA_FULLSCREEN is '%s', not 1 or 0; ignored\n", value);
    return std::nullopt;
}

void showPointer(bool shown) {
    if (shown == kept.pointerShown) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    kept.pointerShown = shown;
}

}  // namespace

WindowMemory windowOpening(SDL_Rect standard) {
    kept = Kept{};
    kept.path = windowMemoryPath(SDL_getenv("XDG_CONFIG_HOME"), SDL_getenv("HOME"));
    kept.remembered = {standard.w, standard.h, false};
    if (!kept.path.empty()) {
        std::string complaint;
        kept.onDisk = readWindowMemory(kept.path, complaint);
        if (kept.onDisk) kept.remembered = *kept.onDisk;
        if (!complaint.empty())
            std::fprintf(stderr, "MARLOVINTA: ignoring %s (%s); the window starts as new\n",
                         kept.path.c_str(), complaint.c_str());
    }
    WindowMemory opening = kept.remembered;
    // A window remembered from a larger desktop still fits this one.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        opening.width = std::clamp(opening.width, SMALLEST_WINDOW_WIDTH,
                                   std::max(usable.w, SMALLEST_WINDOW_WIDTH));
        opening.height = std::clamp(opening.height, SMALLEST_WINDOW_HEIGHT,
                                    std::max(usable.h, SMALLEST_WINDOW_HEIGHT));
    }
    if (std::optional<bool> chosen = fullscreenForThisStart()) opening.fullscreen = *chosen;
    kept.windowedWidth = opening.width;
    kept.windowedHeight = opening.height;
    return opening;
}

void windowOpened(SDL_Window* window) {
    kept.window = window;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!windowIconPixels(pixels, width, height)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void windowFullscreenChanging(bool fullscreen, bool chosenByPlayer) {
    if (fullscreen && !kept.fullscreen && kept.window)
        SDL_GetWindowSize(kept.window, &kept.windowedWidth, &kept.windowedHeight);
    kept.fullscreen = fullscreen;
    // A start with MARLOVINTA_FULLSCREEN leaves the remembered choice as it was, unless the
    // player then changes it.
    if (chosenByPlayer) kept.remembered.fullscreen = fullscreen;
    showPointer(!fullscreen);
}

void windowRemember() {
    if (!kept.window) return;
    if (!kept.fullscreen) SDL_GetWindowSize(kept.window, &kept.windowedWidth, &kept.windowedHeight);
    kept.window = nullptr;
    kept.remembered.width =
        std::clamp(kept.windowedWidth, SMALLEST_WINDOW_WIDTH, LARGEST_WINDOW_SIDE);
    kept.remembered.height =
        std::clamp(kept.windowedHeight, SMALLEST_WINDOW_HEIGHT, LARGEST_WINDOW_SIDE);
    if (kept.path.empty()) return;
    const WindowMemory& now = kept.remembered;
    if (kept.onDisk && kept.onDisk->width == now.width && kept.onDisk->height == now.height &&
        kept.onDisk->fullscreen == now.fullscreen)
        return;
    std::string reason = writeWindowMemory(kept.path, now);
    if (!reason.empty())
        std::fprintf(stderr, "MARLOVINTA: cannot keep the window's size in %s: %s\n",
                     kept.path.c_str(), reason.c_str());
}

void pointerMoved() {
    if (!kept.fullscreen) showPointer(true);
}

void pointerKeyPressed() {
    showPointer(false);
}
