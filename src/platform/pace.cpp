// The pace model: each counting loop waits for its passes times the time of one pass.
#include "platform/pace.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/pace_internal.h"

namespace {
// A single-precision counter stops growing at 2^24, where the original loop would never end.
constexpr double LARGEST_SINGLE_COUNT = 16777216.0;

// Most a pause makes up for the wait before it running late.
constexpr double LONGEST_CATCH_UP_SECONDS = 0.1;
// Most a pause makes up for the work done since the pause before it (drawing a step of an
// animation, scheduling its sound): on the old machine that work was part of the loop's time.
constexpr double LONGEST_STEP_WORK_SECONDS = 0.01;

// Pauses follow one another on a shared deadline. A wait may end late (a frame presented in it
// took longer than the time left, a late wake-up), and the game draws between two pauses; the
// next pause makes up for both, so that a run of short pauses, like the steps of the spin, keeps
// to its total time and its sounds to their places.
double deadline = 0;
double late = 0;
PaceCounts counts;

void pause(double seconds) {
    if (seconds <= 0) return;
    const double now = hostNow();
    const double behind = now - deadline;
    const double start = behind >= 0 && behind <= late + LONGEST_STEP_WORK_SECONDS
                             ? deadline
                             : std::max(deadline, now - late);
    deadline = start + std::min(seconds, LONGEST_PAUSE_SECONDS);
    hostWaitUntil(deadline);
    late = std::clamp(hostNow() - deadline, 0.0, LONGEST_CATCH_UP_SECONDS);
}
}  // namespace

double singleLoopPasses(float bound) {
    if (!(bound >= 1.0f)) return 0;
    return std::min(std::floor(static_cast<double>(bound)), LARGEST_SINGLE_COUNT);
}

void countSingle(float bound) {
    double passes = singleLoopPasses(bound);
    counts.singlePasses += passes;
    pause(passes * SINGLE_PASS_SECONDS);
}

void countInteger(int32_t bound) {
    if (bound < 1) return;
    counts.integerPasses += bound;
    pause(bound * INTEGER_PASS_SECONDS);
}

PaceCounts paceCounts() {
    return counts;
}

void resetPace() {
    deadline = 0;
    late = 0;
    counts = PaceCounts{};
}
