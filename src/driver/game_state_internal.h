// The shared values as the tests and tools start them again for a fresh run.
#pragma once

// Every field back to its value at program load.
void resetGameState();
