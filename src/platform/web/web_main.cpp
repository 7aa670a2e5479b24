// The game's program entry on the web host: run the game on the page, keep a fatal error report
// on the canvas until the player has seen it, then let the page know that the game has ended
// once its files are stored.
#include <emscripten.h>

#include "driver/main.h"
#include "platform/host.h"

namespace {

// Waits until every write of the game is in the browser's storage.
EM_ASYNC_JS(void, webFilesStored, (), { await Module.web.filesStored(); });
EM_JS(void, webGameEnded, (int code), { Module.web.ended(code); });

}  // namespace

int main() {
    hostStart();
    int code = runProgram();
    if (code != 0) hostHoldFinalScreen();
    hostStop();
    webFilesStored();
    webGameEnded(code);
    return code;
}
