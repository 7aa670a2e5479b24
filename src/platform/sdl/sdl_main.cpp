// The game's program entry on the SDL host: open the window, run the game, keep a fatal error
// report on the screen until the player has seen it, close the window.
#include "driver/main.h"
#include "platform/host.h"

int main() {
    hostStart();
    int code = runProgram();
    if (code != 0) hostHoldFinalScreen();
    hostStop();
    return code;
}
