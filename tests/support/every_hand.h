// Every five-card hand of one deck, dealt into cards 1 to 5 of the game state in turn: for the
// exhaustive test of the hand classification and its benchmark.
#pragma once

#include <cstdint>

#include "driver/game_state.h"

// Calls visit() once for each of the 2,598,960 hands, with the hand in the window slots.
template <typename Visit>
void forEveryHand(Visit visit) {
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const int cards[] = {a, b, c, d, e};
                        for (int k = 0; k < 5; ++k) {
                            gameState.cardRank[k + 1] = static_cast<int16_t>(cards[k] % 13 + 1);
                            gameState.cardSuit[k + 1] = static_cast<int16_t>(cards[k] / 13 + 3);
                        }
                        visit();
                    }
}
