// DRAW-IT: the slot machine screen: cabinet, handle, bet entry, settlement and round result,
// player set-up and the hand ranking chart.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Cabinet and screen regions.
void drawCabinet();
void drawHandle();
enum class PlateKind { upperWindow, lowerWindow, badge };
void drawWindowPlate(PlateKind kind, int x0, int y0);
void blankWindows();
void resetMachineForRound();
void clearLeftPanel();
void clearRightPanel();
void clearMessageLine();
void showIntroLine();

// Handle.
void pullHandle();

// Bet entry.
void takeBet();
std::string filterChars(const std::string& text, const std::string& allowed);

// Texts of the status line (row 27), written one after another in their colours.
struct StatusText {
    int column;
    int colour;
    const char* text;
};
void writeStatusTexts(std::span<const StatusText> texts);

// The next key, upper-cased, once one comes: the questions take either case.
std::string awaitKey();

// "DO YOU REALLY WANT TO QUIT? (Y - N)" on the message line: returns when the player answers N;
// Y updates the top ten in the given mode and ends the program.
void confirmQuit(std::string topTenMode);

// " * * HIT SPACE BAR TO CONTINUE * * " on the message line, its words in light magenta.
void showContinueLine();

// Settlement and round result.
void settleBet();
void playLossSound();
void showRoundResult();

// Player set-up (text screen).
void setUpPlayer();

// Hand ranking chart.
void showRankingChart();
