// The pace model: each counting loop waits for its passes times the time of one pass.
#include "platform/pace.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"

namespace {
// A single-precision counter stops growing at 2^24, where the original loop would never end.
constexpr double LARGEST_SINGLE_COUNT = 16777216.0;

// Pauses follow one another on a shared deadline, so that the time spent drawing between them
// does not add up to drift.
double deadline = 0;
PaceCounts counts;

void pause(double seconds) {
    if (seconds <= 0) return;
    deadline = std::max(deadline, hostNow()) + std::min(seconds, LONGEST_PAUSE_SECONDS);
    hostWaitUntil(deadline);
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

PaceCounts paceCounts() { return counts; }

void resetPace() {
    deadline = 0;
    counts = PaceCounts{};
}
