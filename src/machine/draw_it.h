// DRAW-IT: the slot machine screen: cabinet, handle, bet entry, settlement and round result,
// player set-up and the hand ranking chart.
#pragma once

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

// Settlement and round result.
void settleBet();
void playLossSound();
void showRoundResult();

// Player set-up (text screen).
void setUpPlayer();

// Hand ranking chart.
void showRankingChart();
