// The game's program entry on the SDL host: claim the game folder, start the recording if one is
// asked for, open the window, run the game, keep a fatal error report on the screen until the
// player has seen it, close the window.
#include <csignal>
#include <cstdio>
#include <string>

#include "driver/game_files.h"
#include "driver/main.h"
#include "platform/game_folder.h"
#include "platform/host.h"
#include "sdl_parts.h"
#include "sdl_recording.h"

int main() {
    // A reader of standard error that went away must not end the game: the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    hostCatchHangUp();
    switch (claimGameFolder()) {
        case FolderClaim::alreadyRunning:
            std::fprintf(stderr, "%s\n", ALREADY_RUNNING_TEXT);
            // Where no display answers, the line on standard error has said it.
            (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MARLOVINTA", ALREADY_RUNNING_TEXT,
                                           nullptr);
            return 1;
        case FolderClaim::blocked: {
            const std::string text = lockBlockedText();
            std::fprintf(stderr, "%s\n", text.c_str());
            (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MARLOVINTA", text.c_str(),
                                           nullptr);
            return 1;
        }
        case FolderClaim::unguarded:
            std::fprintf(stderr, "%s\n", NO_LOCK_TEXT);
            break;
        case FolderClaim::claimed:
            break;
    }
    // After the claim, so that a second copy touches no file, the recording's neither.
    startRecordingFromEnvironment(GAME_FILES);
    hostStart();
    const int code = runProgram();
    const int exitCode = finishRecording(code);
    if (code != 0) hostHoldFinalScreen();
    hostStop();
    return exitCode;
}
