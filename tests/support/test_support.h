// What every test of the game starts from: a fresh headless machine, and where needed a scratch
// game folder as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/draw_it.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/screen_model.h"
#include "support/program_load.h"

// The frequencies of the alert cue's seven tones.
extern const std::vector<int> ALERT;
// TOPSCORE.DAT holding ten empty entries, as the menu's delete choice writes it.
extern const std::string EMPTY_TOP_TEN;

// The frequencies of every sound in the headless sound log, in order.
std::vector<int> frequencies();

// Every text cell of a screen model, code and attribute, to compare whole screens.
std::string cellsOf(const ScreenModel& model);

// Sets the generator so that its next draw is drawBits / 2^24 (0 to 2^24 - 1).
void setNextDraw(uint32_t drawBits);

// One of the ways a player may type a bet of 5, 10 or 20 that the game accepts, with its Enter:
// "10", "$10", "10 dollars", or "1 0" ("05" for 5); `way` (0 to 3) picks one.
std::string acceptedBetEntry(int bet, int way);

// One clock tick, in seconds.
constexpr double TICK = 1.0 / TICKS_PER_SECOND;

// The number of the run-time error that `action` raises, or 0 when it raises none.
template <typename Action>
int errorOf(Action action) {
    try {
        action();
    } catch (const GameError& error) {
        return error.errorCode;
    }
    return 0;
}

// The message line of the machine screen, as the player reads it.
std::string messageLine();

// Checks that the message line asks whether to quit, every character in its colour.
void expectQuitQuestion();

// Keys for whenever the game waits: each text is typed key by key, but an extended key (code 0
// and the scan code, headless::extendedKey) is one key.
void typeKeys(const std::vector<std::string>& keys);

// The names of the entries of a folder, sorted: what a test expects to find there.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

// A fresh virtual machine for each test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { resetToProgramLoad(); }
};

// The same on the machine screen's mode and grid, before anything is drawn.
class MachineScreenTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setMachineScreenMode();
    }
};

// A fresh virtual machine and an empty game folder as the current directory, removed after.
class GameFolderTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path folder;
    // Writes a file of the game folder with exactly these bytes.
    void writeFile(const std::string& name, const std::string& bytes);
    std::string readFile(const std::string& name);
    // The default HANDLE.DAT, WINDOW.DAT and TOPSCORE.DAT that ship with the game.
    void copyShippedData();

private:
    std::filesystem::path previous;
};
