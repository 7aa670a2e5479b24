// Loaded with LD_PRELOAD into tools/measure/note_latency: SDL's disk audio driver writes each
// buffer to the file SDL_DISKAUDIOFILE with fwrite, through stdio's own buffering, so the file's
// size says little about when a buffer was written. This passes every fwrite on and, for each
// buffer bound for that file, appends to MARLOVINTA_DISK_STAMPS a line: the monotonic clock in
// nanoseconds, the number of float samples, and the first and last sounding sample (-1 if none).
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool boundForDiskAudio(FILE* file) {
    const char* wanted = std::getenv("SDL_DISKAUDIOFILE");
    if (wanted == nullptr) return false;
    char wantedPath[PATH_MAX];
    if (realpath(wanted, wantedPath) == nullptr) return false;
    const std::string link = "/proc/self/fd/" + std::to_string(fileno(file));
    char path[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    return std::strcmp(path, wantedPath) == 0;
}

void stamp(const void* data, std::size_t bytes) {
    static int out = -2;
    if (out == -2) {
        const char* path = std::getenv("MARLOVINTA_DISK_STAMPS");
        out = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (out < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto* samples = static_cast<const float*>(data);
    const long count = static_cast<long>(bytes / sizeof(float));
    long first = -1, last = -1;
    for (long i = 0; i < count; ++i)
        if (std::fabs(samples[i]) > 1e-6f) {
            if (first < 0) first = i;
            last = i;
        }
    char line[128];
    const int length = std::snprintf(
        line, sizeof line, "%lld %ld %ld %ld\n",
        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, count, first, last);
    if (length > 0 && write(out, line, static_cast<std::size_t>(length)) < 0) return;
}

}  // namespace

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count, FILE* file) {
    using Write = std::size_t (*)(const void*, std::size_t, std::size_t, FILE*);
    static auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "fwrite"));
    const std::size_t written = next != nullptr ? next(data, size, count, file) : 0;
    if (file != stdout && file != stderr && boundForDiskAudio(file)) stamp(data, size * count);
    return written;
}
