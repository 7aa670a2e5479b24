// How a host waits while the game polls an empty keyboard: the one policy both real hosts follow.
#pragma once

// A game that polls an empty keyboard over and over is waiting for a key. For the first moments
// of such a wait the host looks again every frame, so that a loop that does other work between
// its polls (a tune played over until a key comes) keeps its pace; then it sleeps longer, since a
// key still wakes it at once.
constexpr double BACK_TO_BACK_SECONDS = 0.05;  // polls closer than this belong to one wait
constexpr double SETTLED_WAIT_SECONDS = 0.5;   // a wait this long sleeps the longer sleep

struct IdleWait {
    double since = 0;     // when the present run of back-to-back idle polls began
    double lastEnd = -1;  // when the last idle sleep ended; below 0 before the first
};

// How long the idle poll at `now` sleeps: a frame at first, `settledSleepSeconds` once the wait
// has lasted. The host sets wait.lastEnd when the sleep is over.
inline double idleSleepSeconds(IdleWait& wait, double now, double frameSeconds,
                               double settledSleepSeconds) {
    if (wait.lastEnd < 0 || now - wait.lastEnd > BACK_TO_BACK_SECONDS) wait.since = now;
    return now - wait.since >= SETTLED_WAIT_SECONDS ? settledSleepSeconds : frameSeconds;
}
