// Snapshots of the text-mode screens: the title sequence, the options menu, the player set-up,
// the top ten, the closing screen and a fatal error report. Each screen is played up to the
// moment it waits for a key.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "driver/game_files.h"
#include "driver/main.h"
#include "driver/options_menu.h"
#include "platform/headless/headless_host.h"
#include "screens/design.h"
#include "snapshots.h"

namespace {

// Runs `screen` with the keys until it waits for one more.
void playUntilWaiting(const std::string& keys, const std::function<void()>& screen) {
    headless::setIdlePollLimit(5);
    headless::typeWhenIdle(keys);
    try {
        screen();
    } catch (const headless::ScriptExhausted&) {
    }
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

const char* const EMPTY_TOP_TEN =
    "0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\"\r\n";

// The same, in a scratch game folder with the shipped files, removed afterwards.
void playInGameFolder(
    const std::string& keys, const std::function<void()>& screen,
    const std::function<void()>& prepare = [] {}) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "marlovinta-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    std::filesystem::current_path(pattern);
    writeFile(HANDLE_FILE, "350\r\n");
    writeFile(WINDOW_FILE, "14500\r\n");
    writeFile(TOP_SCORE_FILE, EMPTY_TOP_TEN);
    prepare();
    playUntilWaiting(keys, screen);
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

void titleMaker() {
    playUntilWaiting("", showTitleScreen);
}
void title() {
    playUntilWaiting(" ", showTitleScreen);
}
void shareMessage() {
    playUntilWaiting(" S", showTitleScreen);
}
void gameInfo() {
    playUntilWaiting(" G ", showTitleScreen);
}
void optionsHandleSpeed() {
    playInGameFolder("EDbk", runOptionsMenu);
}
void optionsWindowSpeed() {
    playInGameFolder("Bg\rC", runOptionsMenu);
}
void setUpName() {
    playInGameFolder("Aabcdefghijklmnop\rann", runOptionsMenu);
}
void setUpGoal() {
    playInGameFolder("Aann\rC250", runOptionsMenu);
}
void closing() {
    playUntilWaiting("", showClosingScreen);
}

void topTen() {
    playInGameFolder(
        "",
        [] {
            std::string mode = TOP_TEN_SHOW_ONLY;
            updateTopTen(mode);
        },
        [] {
            writeFile(TOP_SCORE_FILE,
                      "3675,\"ABCDEFGHIJKLMN\",2500,\"Z\",2100,\"MARIE-CLAIRE\",1500,\"BOB\","
                      "1000,\"ANN\",995,\"JO\",640,\"ALEXANDER\",500,\"Q\",205,\"TIM\",150,"
                      "\"EVE\"\r\n");
        });
}

// The options menu, then a top ten that cannot be written: the report stands over the menu.
void fatalErrorOverOptions() {
    playInGameFolder(
        " S E", [] { runProgram(); },
        [] {
            std::filesystem::remove(TOP_SCORE_FILE);
            std::filesystem::create_directory(TOP_SCORE_FILE);
        });
}

}  // namespace

void addTextScreenSnapshots(std::vector<Snapshot>& snapshots) {
    snapshots.push_back({"title-maker", titleMaker});
    snapshots.push_back({"title", title});
    snapshots.push_back({"share-message", shareMessage});
    snapshots.push_back({"game-info", gameInfo});
    snapshots.push_back({"options-handle-speed", optionsHandleSpeed});
    snapshots.push_back({"options-window-speed", optionsWindowSpeed});
    snapshots.push_back({"set-up-name", setUpName});
    snapshots.push_back({"set-up-goal", setUpGoal});
    snapshots.push_back({"top-ten", topTen});
    snapshots.push_back({"closing", closing});
    snapshots.push_back({"fatal-error-over-options", fatalErrorOverOptions});
}
