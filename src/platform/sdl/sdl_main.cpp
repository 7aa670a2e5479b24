// The game's program entry on the SDL host: claim the game folder, open the window, run the game,
// keep a fatal error report on the screen until the player has seen it, close the window.
#include <cstdio>

#include "driver/main.h"
#include "platform/game_folder.h"
#include "platform/host.h"
#include "sdl_parts.h"

int main() {
    hostCatchHangUp();
    switch (claimGameFolder()) {
        case FolderClaim::alreadyRunning:
            std::fprintf(stderr, "%s\n", ALREADY_RUNNING_TEXT);
            // Where no display answers, the line on standard error has said it.
            (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MARLOVINTA", ALREADY_RUNNING_TEXT,
                                           nullptr);
            return 1;
        case FolderClaim::unguarded:
            std::fprintf(stderr, "%s\n", NO_LOCK_TEXT);
            break;
        case FolderClaim::claimed:
            break;
    }
    hostStart();
    int code = runProgram();
    if (code != 0) hostHoldFinalScreen();
    hostStop();
    return code;
}
