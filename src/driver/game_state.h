// The values that every module of the game shares: the speeds, the sound switch, the money, the
// hand's result, the goal and the ten card slots of a round.
#pragma once

#include <array>
#include <cstdint>

// The machine's card windows, 1 to 5: one card of the hand in each.
constexpr int WINDOWS = 5;
// The card slots of a round: the cards in the windows, then as many replacements.
constexpr int CARD_SLOTS = 2 * WINDOWS;

struct GameState {
    float handleSpeed = 0;      // passes per handle frame; 50 to 1000 from the menu
    int16_t windowSpeed = 0;    // passes after each spin step; 1000 to 32000 from the menu
    int16_t soundOff = 0;       // 0 sound on, -1 sound off
    float bank = 0;             // whole dollars
    float bet = 0;              // 5, 10 or 20
    int16_t payMultiple = 0;    // 0, 1, 2, 3, 4, 5, 10, 20, 40, 60
    float breakBankTarget = 0;  // the bank that breaks the bank
    // Card k is at index k (1 to 10; index 0 is not used): 1 to 5 in the windows, 6 to 10 the
    // replacements of the round.
    std::array<int16_t, CARD_SLOTS + 1> cardRank{};  // 1 ace .. 13 king
    std::array<int16_t, CARD_SLOTS + 1> cardSuit{};  // 3 heart, 4 diamond, 5 club, 6 spade
};

extern GameState gameState;

// The bank of every new game.
constexpr float START_BANK = 100;
