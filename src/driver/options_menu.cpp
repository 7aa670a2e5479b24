// The options menu before the first game: play, the two speeds (kept in HANDLE.DAT and
// WINDOW.DAT between runs), the sound switch, emptying the top ten, and the way out.
#include "driver/options_menu.h"

#include <string>
#include <vector>

#include "driver/game_files.h"
#include "driver/game_state.h"
#include "driver/records.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

// A speed is echoed only where a refused entry is wiped, inside the prompt panel's border.
constexpr int SPEED_LAST_COLUMN = 70;

struct MenuChoice {
    char key;
    int boxRow;
    int boxColumn;
    int letterRow;
    int letterColumn;
    int labelRow;
    int labelColumn;
    const char* label;
};

constexpr MenuChoice MENU_CHOICES[] = {
    // key box    letter  label   label text
    {'A', 9, 15, 10, 16, 10, 20, "PLAY MARLOVINTA"},
    {'B', 12, 15, 13, 16, 13, 20, "SET HANDLE SPEED"},
    {'C', 15, 15, 16, 16, 16, 20, "SET WINDOW SPEED"},
    {'D', 9, 42, 10, 43, 10, 47, "TURN THE SOUND OFF"},
    {'E', 12, 42, 13, 43, 13, 47, "DELETE TOP TEN SCORES"},
    {'X', 15, 42, 16, 43, 16, 47, "EXIT THIS PROGRAM"},
};

constexpr PlacedText MENU_TITLE[] = {
    // row column fg bg text
    {6, 30, 4, 7, "G A M E   O P T I O N S"},
};

// What a choice writes over its label once done; each stays until the menu is left.
constexpr PlacedText HANDLE_SPEED_SET[] = {{13, 20, 4, 7, "HANDLE SPEED SET"}};
constexpr PlacedText WINDOW_SPEED_SET[] = {{16, 20, 4, 7, "WINDOW SPEED SET"}};
constexpr PlacedText SOUND_TURNED_OFF[] = {{10, 47, 4, 7, "SOUND IS TURNED OFF"}};
constexpr PlacedText TOP_TEN_DELETED[] = {{13, 47, 4, 7, "TOP TEN SCORES DELETED"}};
constexpr PlacedText ENTRY_WIPE[] = {{22, 67, 0, 7, "    "}};

struct Speed {
    float handle;
    int16_t window;
};

// The speed letters A (fastest) to T (slowest): passes of the pause loops.
constexpr Speed SPEEDS[] = {
    // handle window     letter
    {50, 1000},     // A
    {100, 2000},    // B
    {150, 3000},    // C
    {200, 4000},    // D
    {250, 5000},    // E
    {300, 6000},    // F
    {350, 8500},    // G
    {400, 10000},   // H
    {450, 11500},   // I
    {500, 13000},   // J
    {550, 14500},   // K
    {600, 16000},   // L
    {650, 18500},   // M
    {700, 20000},   // N
    {750, 22000},   // O
    {800, 24000},   // P
    {850, 26000},   // Q
    {900, 28000},   // R
    {950, 30000},   // S
    {1000, 32000},  // T
};
static_assert(std::size(SPEEDS) == 'T' - 'A' + 1);

enum class SpeedKind { handle, window };

void loadSettings() {
    gameState.handleSpeed = readRecordSingle(readRecordFile(HANDLE_FILE), 0);
    gameState.windowSpeed = readRecordInteger(readRecordFile(WINDOW_FILE), 0);
}

void drawMenu() {
    fillShadeRows(1, 25, 4, 0);
    drawPanel(6, 10, 63, 15, 0, 7, DOUBLE_LINE);
    drawPanel(5, 27, 29, 4, 0, 7, DOUBLE_LINE);
    printTexts(MENU_TITLE);
    for (const MenuChoice& choice : MENU_CHOICES) {
        drawPanel(choice.boxRow, choice.boxColumn, 3, 4, 4, 7, SINGLE_LINE);
        const char letter[] = {choice.key, '\0'};
        const PlacedText texts[] = {
            {choice.letterRow, choice.letterColumn, 0, 7, letter},
            {choice.labelRow, choice.labelColumn, 0, 7, choice.label},
        };
        printTexts(texts);
    }
}

// Asks for a letter A to T until one is given, then stores its speed and rewrites its file.
void enterSpeed(SpeedKind kind) {
    if (kind == SpeedKind::handle) {
        showHandleSpeedPrompt();
    } else {
        showWindowSpeedPrompt();
    }
    for (;;) {
        locate(22, 67);
        setColor(4, 7);
        const std::string entry = upperCase(readLine("", SPEED_LAST_COLUMN));
        if (entry.empty()) continue;
        if (entry.size() == 1 && entry[0] >= 'A' && entry[0] <= 'T') {
            const Speed& speed = SPEEDS[entry[0] - 'A'];
            if (kind == SpeedKind::handle) {
                gameState.handleSpeed = speed.handle;
                printTexts(HANDLE_SPEED_SET);
            } else {
                gameState.windowSpeed = speed.window;
                printTexts(WINDOW_SPEED_SET);
            }
            restoreOptionsBand();
            playBeep();
            if (kind == SpeedKind::handle) {
                writeRecordFile(HANDLE_FILE, {numberField(gameState.handleSpeed)});
            } else {
                writeRecordFile(WINDOW_FILE, {numberField(gameState.windowSpeed)});
            }
            return;
        }
        playAlertCue();
        printTexts(ENTRY_WIPE);
    }
}

void deleteTopTen() {
    clearTopTen();
    printTexts(TOP_TEN_DELETED);
    playBeep();
}

}  // namespace

void runOptionsMenu() {
    startTextScreen();
    loadSettings();
    drawMenu();
    for (;;) {
        const std::string key = upperCase(waitForKey());
        // Extended keys are two characters and match no choice.
        if (key.size() != 1) continue;
        switch (key[0]) {
            case 'A':
                setUpPlayer();
                return;
            case 'B':
                enterSpeed(SpeedKind::handle);
                break;
            case 'C':
                enterSpeed(SpeedKind::window);
                break;
            case 'D':
                gameState.soundOff = -1;
                printTexts(SOUND_TURNED_OFF);
                break;
            case 'E':
                deleteTopTen();
                break;
            case 'X':
                showClosingScreen();
            default:
                break;
        }
    }
}
