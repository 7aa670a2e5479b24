// Snapshots of the platform services: the character sets on the text screen, the status line.
#include <string>

#include "driver/game_state.h"
#include "platform/text_screen.h"
#include "snapshots.h"

namespace {

void textScreenSample() {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(TEXT_COLUMNS, TEXT_ROWS);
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
    printText(
        " $.,:;!?'\"-()[]<>*&%#@+=/ \x03\x04\x05\x06 \xB0\xDB\xFE "
        "\xB3\xBA\xBB\xBC\xBF\xC0\xC4\xC8\xC9\xCD"
        "\xD9\xDA \xED\xF0 ",
        Ending::none);
    locate(7, 5);
    setColor(18, 0);
    printText("\xFE blinking", Ending::none);
}

void statusLine() {
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(TEXT_COLUMNS, DENSE_TEXT_ROWS);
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

// All 256 glyphs of one character set: spaced out on the left, with a row and column label per
// code (a blank row between code rows where the grid has room), and packed together on the
// right, where the line-drawing characters must join.
void characterSet(ScreenMode mode, int rows) {
    setScreenMode(mode);
    setTextGrid(TEXT_COLUMNS, rows);
    const int top = 4;
    const int step = rows >= DENSE_TEXT_ROWS ? 2 : 1;
    const char* digits = "0123456789ABCDEF";
    for (int low = 0; low < 16; ++low) {
        locate(top - 2, 6 + 3 * low);
        setColor(7, 0);
        printText(std::string(1, digits[low]), Ending::none);
    }
    for (int high = 0; high < 16; ++high) {
        locate(top + step * high, 2);
        setColor(7, 0);
        printText(std::string(1, digits[high]) + "_", Ending::none);
        for (int low = 0; low < 16; ++low) {
            std::string code(1, static_cast<char>(high * 16 + low));
            locate(top + step * high, 6 + 3 * low);
            setColor(15, 1);
            printText(code, Ending::none);
            locate(top + high, 60 + low);
            setColor(14, 0);
            printText(code, Ending::none);
        }
    }
}

void characterSet8x8() {
    characterSet(ScreenMode::GRAPHICS_EGA, DENSE_TEXT_ROWS);
}
void characterSet8x14() {
    characterSet(ScreenMode::TEXT_80x25, 25);
}

}  // namespace

void addPlatformSnapshots(std::vector<Snapshot>& snapshots) {
    snapshots.push_back({"text-screen", textScreenSample});
    snapshots.push_back({"status-line", statusLine});
    snapshots.push_back({"character-set-8x8", characterSet8x8});
    snapshots.push_back({"character-set-8x14", characterSet8x14});
}
