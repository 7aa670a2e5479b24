// The one GameState of the program.
#include "driver/game_state.h"

GameState gameState;

void resetGameState() {
    gameState = GameState{};
}
