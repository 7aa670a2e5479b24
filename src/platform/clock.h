// The clock and the random-number generator: the time of day in 18.2 Hz ticks, and a 24-bit
// generator that the spin reseeds from the clock.
#pragma once

// The timer's input clock, 1,193,182 Hz: the clock ticks once in 65,536 of its periods, and the
// speaker's pitch is it divided by the note's divisor.
constexpr double TIMER_INPUT_HZ = 1193182.0;
// Clock ticks per second.
constexpr double TICKS_PER_SECOND = TIMER_INPUT_HZ / 65536.0;

// Seconds since midnight in hundredths, moving on once per clock tick.
float timerSeconds();

// Mixes `value` (the clock, as the game passes it) into the generator state: its two most
// significant 16-bit words, XORed, become the upper 16 bits of the 24-bit state.
void randomize(double value);

// The next value of the generator, a multiple of 2^-24 in [0, 1).
float rnd();
