// The one GameState of the program.
#include "driver/game_state.h"
#include "driver/game_state_internal.h"

GameState gameState;

void resetGameState() {
    gameState = GameState{};
}
