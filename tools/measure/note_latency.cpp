// Measures how late a note starts on the SDL host, with SDL's disk audio driver (run with
// LD_PRELOAD=disk_audio_stamps.so; note_latency <work folder>). Each note is first shown on the
// screen and then sounded, as the game does. The driver writes its buffers a little faster than
// real time, so samples are not counted: each buffer is placed on the clock at the moment it was
// written, and the note's first sample at that moment plus its place in the buffer. Half of the
// notes come after a silence long enough for the device to have closed, half while it is open.
// Prints one line per note: "closed" or "open", the delay from the screen to the first sample,
// and how long the note sounded, in milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace {

constexpr int NOTES_EACH = 5;
constexpr double NOTE_SECONDS = 0.1;
constexpr float NOTE_TICKS = static_cast<float>(NOTE_SECONDS * TICKS_PER_SECOND);
// Long enough for the device to close after the silence before a note.
constexpr double SILENCE_SECONDS = 1.6;
constexpr double RATE = 48000;

struct Buffer {
    long long time;  // monotonic nanoseconds
    long samples;
    long first;  // the first and last sounding samples, or -1
    long last;
};

long long monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void waitWhileIdle(double seconds) {
    const double until = hostNow() + seconds;
    while (hostNow() < until) hostIdle();
}

// The note on the screen, then its sound. Returns the moment it was shown.
long long showAndSound(int note) {
    locate(1, 1);
    printText("note " + std::to_string(note), Ending::none);
    hostPresent();
    const long long shown = monotonicNanoseconds();
    tone(1000, NOTE_TICKS);
    waitWhileIdle(NOTE_SECONDS + 0.15);
    return shown;
}

// From the first buffer written after `shown` that sounds: the delay to its first sounding
// sample, and the length of the sound up to the next silent buffer.
void report(const char* kind, long long shown, const std::vector<Buffer>& buffers) {
    std::size_t i = 0;
    while (i < buffers.size() && (buffers[i].time < shown || buffers[i].first < 0)) ++i;
    if (i == buffers.size()) {
        std::printf("%s none 0\n", kind);
        return;
    }
    const double start =
        static_cast<double>(buffers[i].time - shown) / 1e9 + buffers[i].first / RATE;
    long sounded = buffers[i].samples - buffers[i].first;
    std::size_t j = i + 1;
    for (; j < buffers.size() && buffers[j].first == 0 &&
           buffers[j - 1].last == buffers[j - 1].samples - 1;
         ++j)
        sounded += buffers[j].samples;
    sounded -= buffers[j - 1].samples - 1 - buffers[j - 1].last;
    std::printf("%s %.2f %.2f\n", kind, start * 1000, sounded * 1000 / RATE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: LD_PRELOAD=disk_audio_stamps.so note_latency <work folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string stamps = folder + "/stamps.txt";
    std::remove(stamps.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The samples themselves are not needed, only the moments of their buffers: written to a
    // file, each opening of the device would empty it, and a disk's pace would come into the
    // figures.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("MARLOVINTA_DISK_STAMPS", stamps.c_str(), 1);
    hostStart();
    std::vector<std::pair<const char*, long long>> notes;
    for (int note = 0; note < NOTES_EACH; ++note) {
        waitWhileIdle(SILENCE_SECONDS);
        notes.push_back({"closed", showAndSound(2 * note)});
        notes.push_back({"open", showAndSound(2 * note + 1)});
    }
    hostStop();
    std::vector<Buffer> buffers;
    std::ifstream in(stamps);
    for (std::string line; std::getline(in, line);) {
        Buffer b{};
        if (std::sscanf(line.c_str(), "buffer %lld %ld %ld %ld", &b.time, &b.samples, &b.first,
                        &b.last) == 4)
            buffers.push_back(b);
    }
    if (buffers.empty()) {
        std::fprintf(stderr,
                     "note_latency: no buffers noted; is disk_audio_stamps.so preloaded?\n");
        return 1;
    }
    for (const auto& [kind, shown] : notes) report(kind, shown, buffers);
    return 0;
}
