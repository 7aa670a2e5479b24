// The game's pauses are empty counting loops. We keep the counts and give one pass a fixed time
// by the kind of counter the loop has, so the speed settings mean the same on every machine.
#pragma once

#include <cstdint>

// One pass of a loop with a single-precision counter (the handle, the round start, the draw).
constexpr double SINGLE_PASS_SECONDS = 100e-6;
// One pass of a loop with a 16-bit integer counter (the spin, the flashes, the loss sound).
constexpr double INTEGER_PASS_SECONDS = 2.5e-6;
// No pause lasts longer, whatever a hand-edited settings file holds.
constexpr double LONGEST_PAUSE_SECONDS = 5.0;

// An empty loop "for counter! = 1 to bound": floor(bound) passes, none below 1.
void countSingle(float bound);

// An empty loop "for counter% = 1 to bound": bound passes, none below 1.
void countInteger(int32_t bound);
