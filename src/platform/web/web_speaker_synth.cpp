// The speaker's synthesis for the page's audio worklet, built as a module of its own that needs
// nothing from the page: the schedule of sounds, played on the sample clock as the SDL host
// plays it (platform/speaker_synth.h), one buffer at a time for the worklet's render quanta.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/speaker_synth.h"

namespace {

constexpr int LONGEST_BUFFER = 1024;
// The first samples of the sounds that began in the last buffer: for each, its start on the game
// clock and its place in the buffer.
constexpr int MOST_BEGINNINGS = 64;

std::deque<ScheduledSound> schedule;
SpeakerSynth synth;
float samples[LONGEST_BUFFER];
double beginnings[2 * MOST_BEGINNINGS];
int beginningCount = 0;
double lastBegun = -INFINITY;

}  // namespace

extern "C" {

// The output runs at `rate` and asks for buffers of about `period` seconds.
EMSCRIPTEN_KEEPALIVE void synthOpen(double rate, double period) {
    synth.open(rate, period);
}

// A sound of the game, in the order played. The schedule keeps its longest length even while
// nothing renders it (the module's memory does not grow).
EMSCRIPTEN_KEEPALIVE void synthAdd(double start, double end, double pitch) {
    schedule.push_back({start, end, pitch});
    forgetOldSounds(schedule, -INFINITY);
}

// Renders `count` samples (at most LONGEST_BUFFER) for the buffer asked for at game time `now`;
// returns where they are.
EMSCRIPTEN_KEEPALIVE float* synthRender(double now, int count) {
    count = std::clamp(count, 0, LONGEST_BUFFER);
    synth.takeDue(now, schedule, count);
    synth.synthesize(samples, count);
    const double first = synth.firstSampleTime();
    beginningCount = 0;
    for (const ScheduledSound& sound : synth.due()) {
        if (sound.start <= lastBegun || beginningCount == MOST_BEGINNINGS) continue;
        const double place = std::max(0.0, std::ceil((sound.start - first) * synth.rate()));
        if (place >= count) continue;
        beginnings[2 * beginningCount] = sound.start;
        beginnings[2 * beginningCount + 1] = place;
        ++beginningCount;
        lastBegun = sound.start;
    }
    return samples;
}

EMSCRIPTEN_KEEPALIVE int synthBeginningCount() {
    return beginningCount;
}

EMSCRIPTEN_KEEPALIVE double* synthBeginnings() {
    return beginnings;
}
}
