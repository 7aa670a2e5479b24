// DRAW-IT: the slot machine screen: cabinet, handle, bet entry, settlement and round result,
// player set-up and the hand ranking chart.
#pragma once

#include <string>
#include <string_view>

#include "screens/design.h"

// The regions of the machine screen (80 x 43 text grid over the cabinet).
// The status line: the bet at the left, the message line in the middle, the bank at the right.
constexpr int STATUS_ROW = 27;
constexpr int MESSAGE_COLUMN = 23;
constexpr int MESSAGE_WIDTH = 35;
constexpr int BANK_COLUMN = 63;
// Window w (1 to 5): plate origin x0 = 69 + 104 (w - 1), y0 = 65, and its small numbered plate
// below at the same x0, y0 = 154; its face area the text rows 10 to 14 of 7 columns from
// 11 + 13 (w - 1); its label on row 21 at the same column.
constexpr int windowFaceColumn(int window) {
    return 11 + 13 * (window - 1);
}
constexpr int windowPlateX(int window) {
    return 69 + 104 * (window - 1);
}
constexpr int WINDOW_PLATE_Y = 65;
constexpr int LOWER_PLATE_Y = 154;
constexpr int FACE_FIRST_ROW = 10;
constexpr int FACE_LAST_ROW = 14;
constexpr int FACE_WIDTH = 7;
constexpr int WINDOW_LABEL_ROW = 21;
// The two side panels: rows 31 to 41, 22 columns each, the first row their title, the second a
// rule.
constexpr int PANEL_FIRST_ROW = 31;
constexpr int PANEL_LAST_ROW = 41;
constexpr int LEFT_PANEL_COLUMN = 15;
constexpr int RIGHT_PANEL_COLUMN = 44;
constexpr int PANEL_WIDTH = 22;
constexpr const char* PANEL_RULE =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// The bets the machine takes, in the order of their payout tables.
constexpr int BETS[] = {5, 10, 20};

// A text of the status line, for the tables of its messages.
constexpr PlacedText statusText(int column, int colour, const char* text) {
    return {STATUS_ROW, column, colour, SAME_BACKGROUND, text};
}

// A text at a row and column of the machine screen, in one colour over what is there.
void writeAt(int row, int column, int colour, std::string_view text);

// The graphics mode with the machine screen's 80 x 43 text grid.
void setMachineScreenMode();

// Cabinet and screen regions.
void drawCabinet();
void drawHandle();
enum class PlateKind { upperWindow, lowerWindow, badge };
void drawWindowPlate(PlateKind kind, int x0, int y0);
void blankWindows();
void resetMachineForRound();
void clearLeftPanel();
void clearRightPanel();
// The label under a window: " NO: w " in light cyan, or "H O L D" in yellow while it is held.
void writeWindowLabel(int window, bool held);

// The status line and its message line.
// The fixed parts of the status line, and the bank.
void showStatusLine();
// The bank, right-aligned in its four places of the status line.
void writeBank();
void clearMessageLine();
void showIntroLine();
// "DO YOU REALLY WANT TO QUIT? (Y - N)" on the message line: returns when the player answers N;
// Y updates the top ten in the given mode and ends the program.
void confirmQuit(std::string topTenMode);
// Esc or QUIT during a round: the quit question, where a bank that never grew past the start is
// not worth a place in the top ten.
void offerQuit();
// " * * HIT SPACE BAR TO CONTINUE * * " on the message line, its words in light magenta.
void showContinueLine();

// Handle.
void pullHandle();

// Bet entry.
void takeBet();
std::string filterChars(const std::string& text, const std::string& allowed);
// The value of a text of digits ("" is 0). An entry too long for any amount still gets a value a
// single can hold, so that it is refused like any other wrong amount.
float digitValue(const std::string& digits);

// Settlement and round result.
void settleBet();
void playLossSound();
void showRoundResult();

// Player set-up (text screen).
void setUpPlayer();

// Hand ranking chart.
void showRankingChart();
