// Loaded with LD_PRELOAD into a program that plays through SDL's disk audio driver
// (tools/measure/note_latency, the game in tests/e2e/run_window_sound). The driver writes each
// buffer to the file SDL_DISKAUDIOFILE with fwrite, through stdio's own buffering, so the file's
// size says little about when a buffer was written; and it empties the file at every opening of
// the device. This passes every fwrite on and appends to MARLOVINTA_DISK_STAMPS, for each buffer
// bound for that file, a line
//   buffer NANOSECONDS SAMPLES FIRST LAST SWITCHES
// (the monotonic clock as the write began, the number of float samples, the first and last
// sounding sample or -1, and how often the program's main thread had been taken off the
// processor against its will so far), and for each opening and closing of an
// audio device "open NANOSECONDS RATE" (the samples a second it got, 0 if it got no device) and
// "close NANOSECONDS", as the program asked for it. When
// MARLOVINTA_DISK_SAMPLES names a file, the samples of every buffer are appended to it as well.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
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

// A file named by an environment variable, opened for appending on first use; -1 without one.
int appendTo(const char* variable, int& descriptor) {
    if (descriptor == -2) {
        const char* path = std::getenv(variable);
        descriptor = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    return descriptor;
}

int stampsFile = -2;
int samplesFile = -2;

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void writeLine(const char* line, int length) {
    const int out = appendTo("MARLOVINTA_DISK_STAMPS", stampsFile);
    if (out < 0 || length <= 0) return;
    if (write(out, line, static_cast<std::size_t>(length)) < 0) return;
}

// The involuntary context switches of a thread, from its status in /proc; -1 if unknown.
long involuntarySwitches(const char* status) {
    const int in = open(status, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    char text[4096];
    const ssize_t length = read(in, text, sizeof text - 1);
    close(in);
    if (length <= 0) return -1;
    text[length] = '\0';
    const char* field = std::strstr(text, "nonvoluntary_ctxt_switches:");
    return field ? std::strtol(field + std::strlen("nonvoluntary_ctxt_switches:"), nullptr, 10)
                 : -1;
}

void stamp(long long time, const void* data, std::size_t bytes) {
    const auto* samples = static_cast<const float*>(data);
    const long count = static_cast<long>(bytes / sizeof(float));
    long first = -1, last = -1;
    for (long i = 0; i < count; ++i)
        if (std::fabs(samples[i]) > 1e-6f) {
            if (first < 0) first = i;
            last = i;
        }
    const std::string mainThread = "/proc/self/task/" + std::to_string(getpid()) + "/status";
    char line[160];
    const int length = std::snprintf(line, sizeof line, "buffer %lld %ld %ld %ld %ld\n", time,
                                     count, first, last, involuntarySwitches(mainThread.c_str()));
    writeLine(line, length);
    const int out = appendTo("MARLOVINTA_DISK_SAMPLES", samplesFile);
    if (out >= 0 && write(out, data, bytes) < 0) return;
}

void stampDevice(const char* what, long long time, const char* more) {
    char line[96];
    writeLine(line, std::snprintf(line, sizeof line, "%s %lld%s\n", what, time, more));
}

}  // namespace

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count, FILE* file) {
    using Write = std::size_t (*)(const void*, std::size_t, std::size_t, FILE*);
    static auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "fwrite"));
    const long long time = monotonicNanoseconds();
    const std::size_t written = next != nullptr ? next(data, size, count, file) : 0;
    if (file != stdout && file != stderr && boundForDiskAudio(file))
        stamp(time, data, size * count);
    return written;
}

// SDL's own functions, their SDL_AudioSpec pointers left opaque.
extern "C" uint32_t SDL_OpenAudioDevice(const char* device, int capture, const void* desired,
                                        void* obtained, int allowedChanges) {
    using Open = uint32_t (*)(const char*, int, const void*, void*, int);
    static auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    const long long time = monotonicNanoseconds();
    const uint32_t opened =
        next != nullptr ? next(device, capture, desired, obtained, allowedChanges) : 0;
    // The rate is the first field of SDL_AudioSpec (freq).
    int rate = 0;
    if (opened != 0 && obtained != nullptr) std::memcpy(&rate, obtained, sizeof rate);
    stampDevice("open", time, (" " + std::to_string(rate)).c_str());
    return opened;
}

extern "C" void SDL_CloseAudioDevice(uint32_t device) {
    using Close = void (*)(uint32_t);
    static auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "SDL_CloseAudioDevice"));
    stampDevice("close", monotonicNanoseconds(), "");
    if (next != nullptr) next(device);
}
