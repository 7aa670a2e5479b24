// Loaded into the game with LD_PRELOAD by scripts/measure-performance: passes every
// SDL_RenderPresent on, and after the first one writes to the file named by
// MARLOVINTA_FIRST_PRESENT_FILE how many milliseconds have passed since the wall-clock time in
// MARLOVINTA_EXEC_TIME (nanoseconds, set by exec_stamped just before it started the game).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

namespace {
long long wallNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool first = true;
    if (next != nullptr) next(renderer);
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
