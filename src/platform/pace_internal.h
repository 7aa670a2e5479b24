// The counting loops as tests and benchmarks look into them: how many passes a loop makes, and how
// many were counted.
#pragma once

#include <cstdint>

// The passes of "for counter = 1 to bound" with a single-precision counter.
double singleLoopPasses(float bound);

// Passes counted since the last reset, by kind of counter.
struct PaceCounts {
    double singlePasses = 0;
    int64_t integerPasses = 0;
};
PaceCounts paceCounts();
// No passes counted, and no pause pending (a new run).
void resetPace();
