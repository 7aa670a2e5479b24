// SHOW-DI: card faces in the five slot windows, and the hold-and-draw of a round.
#pragma once

#include <cstdint>

// Window w (1 to 5): panel origin x0 = 69 + 104 (w - 1), y0 = 65; face area rows 10 to 14,
// columns from 11 + 13 (w - 1).
constexpr int windowFaceColumn(int window) {
    return 11 + 13 * (window - 1);
}
constexpr int windowPanelX(int window) {
    return 69 + 104 * (window - 1);
}
constexpr int WINDOW_PANEL_Y = 65;

// Stores (rank, suit) in the window's slot when takeNew is 1, then draws the slot's card.
void showCard(int window, int16_t takeNew, int16_t rank, int16_t suit);
void drawCardPanel(int window);
void drawCardFace(int window, int16_t rank, int16_t suit);

// The main and accent colours of a suit code (0 and 0 outside 3 to 6).
struct SuitColours {
    int main;
    int accent;
};
SuitColours suitColours(int16_t suit);

void holdAndDraw();
void drawSweep();
