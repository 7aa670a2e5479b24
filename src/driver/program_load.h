// A fresh run of the program on the headless host, for the tests and tools: the machine as at
// power-on and the game's values as at program load.
#pragma once

#include "driver/game_state_internal.h"
#include "platform/headless/headless_host.h"

inline void resetToProgramLoad() {
    headless::resetMachine();
    resetGameState();
}
