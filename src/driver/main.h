// The program: start-up, the opening show and the endless round loop.
#pragma once

// Runs the whole program and returns its exit code: 0 after the closing screen (or a closed
// window), 1 after the fatal error report (for a run-time error, and for any std::exception).
int runProgram();
