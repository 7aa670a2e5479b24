// The clock and the generator as the hosts, tests and tools drive them: a stopped clock, and the
// generator as a named stream to seed and read back.
#pragma once

#include <cstdint>

// For a host whose clock is stopped, so that a game can be played again exactly: the time of day
// to report at `now` (hostNow() seconds) for timerSeconds() to read `stoppedAt` at every tick.
double stoppedTimeOfDay(double stoppedAt, double now);

// How many times the game has read the clock so far: a host waiting for a key sleeps longer
// while the game does not watch it.
uint64_t clockReadings();

uint32_t generatorState();
void setGeneratorState(uint32_t state);
// Back to the fixed state at program load.
void resetGenerator();
