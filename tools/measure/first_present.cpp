// Loaded into the game with LD_PRELOAD by scripts/measure-performance: passes every present on
// (SDL_RenderPresent with a renderer, SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects
// without), and after the first one writes to the file named by MARLOVINTA_FIRST_PRESENT_FILE
// how many milliseconds have passed since the wall-clock time in MARLOVINTA_EXEC_TIME
// (nanoseconds, set by exec_stamped just before it started the game). With MARLOVINTA_PRESENT_LOG
// naming a file, it also appends a line to it for every present: the monotonic clock's seconds,
// then the window rectangles handed to the display (x,y,width,height), or "whole" for the whole
// window.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect {
    int x, y, w, h;
};

namespace {

long long wallNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void noteFirstPresent() {
    static bool first = true;
    if (!first) return;
    first = false;
    const long long presented = wallNanoseconds();
    const char* started = std::getenv("MARLOVINTA_EXEC_TIME");
    const char* path = std::getenv("MARLOVINTA_FIRST_PRESENT_FILE");
    if (started == nullptr || path == nullptr) return;
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%.1f\n", static_cast<double>(presented - std::atoll(started)) / 1e6);
        std::fclose(out);
    }
}

void logPresent(const SDL_Rect* rects, int count) {
    static FILE* log = [] {
        const char* path = std::getenv("MARLOVINTA_PRESENT_LOG");
        return path != nullptr ? std::fopen(path, "a") : nullptr;
    }();
    if (log == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(log, "%.6f", static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9);
    if (rects == nullptr) std::fprintf(log, " whole");
    for (int i = 0; rects != nullptr && i < count; ++i)
        std::fprintf(log, " %d,%d,%d,%d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    std::fprintf(log, "\n");
    std::fflush(log);
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto present = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (present != nullptr) present(renderer);
    noteFirstPresent();
    logPresent(nullptr, 0);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto update = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = update != nullptr ? update(window) : -1;
    noteFirstPresent();
    logPresent(nullptr, 0);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto update =
        next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = update != nullptr ? update(window, rects, count) : -1;
    noteFirstPresent();
    logPresent(rects, count);
    return result;
}
