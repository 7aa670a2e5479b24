// How a host waits while the game polls an empty keyboard: the one policy both real hosts follow.
#pragma once

#include <cstdint>
#include <limits>

// A game that polls an empty keyboard over and over is waiting for a key. For the first moments
// of such a wait the host looks again every frame, so that a loop that does other work between
// its polls (a tune played over until a key comes) keeps its pace; then it sleeps longer, since a
// key still wakes it at once. A loop that read the clock between two polls may be watching it,
// and is given a look at it every so often; one that did not can only be waiting for the key,
// and sleeps until that or something else the host must do.
constexpr double BACK_TO_BACK_SECONDS = 0.05;  // polls closer than this belong to one wait
constexpr double SETTLED_WAIT_SECONDS = 0.5;   // a wait this long sleeps the longer sleep
constexpr double CLOCK_LOOK_SECONDS = 1.0;     // how often a game watching the clock looks
constexpr double UNTIL_WOKEN = std::numeric_limits<double>::infinity();

struct IdleWait {
    double since = 0;                  // when the present run of back-to-back idle polls began
    double lastEnd = -1;               // when the last idle sleep ended; below 0 before the first
    uint64_t clockReadsAtLastEnd = 0;  // the game's readings of the clock by then
};

// How long the idle poll at `now` sleeps: a frame at first; once the wait has lasted,
// CLOCK_LOOK_SECONDS if the game read the clock since the last sleep (`clockReads` counts its
// readings), else UNTIL_WOKEN.
inline double idleSleepSeconds(IdleWait& wait, double now, double frameSeconds,
                               uint64_t clockReads) {
    if (wait.lastEnd < 0 || now - wait.lastEnd > BACK_TO_BACK_SECONDS) wait.since = now;
    if (now - wait.since < SETTLED_WAIT_SECONDS) return frameSeconds;
    return clockReads != wait.clockReadsAtLastEnd ? CLOCK_LOOK_SECONDS : UNTIL_WOKEN;
}

// The host calls this when an idle sleep is over.
inline void idleSleepEnded(IdleWait& wait, double now, uint64_t clockReads) {
    wait.lastEnd = now;
    wait.clockReadsAtLastEnd = clockReads;
}
