// SHOW-DI: card faces in the five slot windows, and the hold-and-draw of a round.
#pragma once

#include <cstdint>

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
