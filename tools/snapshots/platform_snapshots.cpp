// Snapshots of the platform services: the character sets on the text screen, the status line.
#include <string>

#include "driver/game_state.h"
#include "platform/text_screen.h"
#include "snapshots.h"

namespace {

void textScreenSample() {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        setColor(4, 0);
        printText(std::string(80, '\xB0'), Ending::none);
    }
    locate(3, 5);
    setColor(15, 1);
    printText(" ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ", Ending::none);
    locate(5, 5);
    setColor(14, 6);
    printText(" $.,:;!?'\"-()[]<>*&%#@+=/ \x03\x04\x05\x06 \xB0\xDB\xFE \xB3\xBA\xBB\xBC\xBF\xC0\xC4\xC8\xC9\xCD"
              "\xD9\xDA \xED\xF0 ",
              Ending::none);
    locate(7, 5);
    setColor(18, 0);
    printText("\xFE blinking", Ending::none);
}

void statusLine() {
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    gameState.bank = 100;
    locate(27, 13);
    setColor(14);
    printText("BET: $", Ending::newline);
    locate(27, 16);
    setColor(10);
    printText(":", Ending::newline);
    locate(27, 60);
    setColor(14);
    printText("$", Ending::newline);
    locate(27, 63);
    setColor(10);
    printUsing("#,###", gameState.bank, Ending::newline);
}

}  // namespace

void addPlatformSnapshots(std::vector<Snapshot>& snapshots) {
    snapshots.push_back({"text-screen", textScreenSample});
    snapshots.push_back({"status-line", statusLine});
}

