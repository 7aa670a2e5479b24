// The program: start-up, the opening show and the endless round loop.
#pragma once

// Runs the whole program and returns its exit code: 0 after the closing screen (or a closed
// window), 1 after the fatal error report.
int runProgram();

// The start-up sequence and the round loop; leaves only by an exception (error.h).
void runGame();

// One round of the loop: bet, handle, spin, deal, hold and draw, settlement, result, a key.
void playRound();

// An empty loop of 3 x handleSpeed passes at the start of every round.
void roundStartPause();
