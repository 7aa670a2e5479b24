// The program: start-up, the opening show and the endless round loop.
#pragma once

#include <cstdint>
#include <exception>

// Runs the whole program and returns its exit code: 0 after the closing screen (or a closed
// window), 1 after the fatal error report (for a run-time error, and for any std::exception).
int runProgram();

// The number the report gives a failure of the library: 7 out of memory, 14 out of string space
// for a too long string, 6 overflow for a range error, the file's number for a system error,
// otherwise 5 illegal function call.
int16_t errorNumberOf(const std::exception& failure);

// The start-up sequence and the round loop; leaves only by an exception (error.h).
void runGame();

// One round of the loop: bet, handle, spin, deal, hold and draw, settlement, result, a key.
void playRound();

// An empty loop of 3 x handleSpeed passes at the start of every round.
void roundStartPause();
