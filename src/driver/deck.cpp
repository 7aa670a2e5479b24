// The deck string, its shuffle, the letter-to-card code and the deal of a round: ten cards from a
// freshly shuffled deck, the first five shown in the windows, the rest kept as replacements.
#include "driver/deck.h"

#include <cmath>
#include <utility>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "screens/design.h"

namespace {

// The deck of the current round; every deal starts again from the ordered deck.
std::string deckString;

struct SuitRun {
    char first;  // the letter of the run's ace; the run goes on to its king
    int16_t suit;
};

// Each suit is a run of thirteen letters, ace to king.
constexpr SuitRun SUIT_RUNS[] = {
    // first  suit
    {'A', 3},  // hearts
    {'N', 4},  // diamonds
    {'a', 5},  // clubs
    {'n', 6},  // spades
};

void takeCard(int slot) {
    const Card card = decodeCard(deckString[slot - 1]);
    gameState.cardRank[slot] = card.rank;
    gameState.cardSuit[slot] = card.suit;
}

}  // namespace

std::string shuffleDeck(std::string& deck) {
    const std::size_t n = deck.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The draw is scaled in double precision, which is exact for a 24-bit fraction below 1, so
        // every place of the deck is equally likely and the last one is n - 1.
        const double place = std::floor(static_cast<double>(rnd()) * static_cast<double>(n));
        std::swap(deck[i], deck[static_cast<std::size_t>(place)]);
    }
    return deck;
}

Card decodeCard(char letter) {
    for (const SuitRun& run : SUIT_RUNS) {
        if (letter >= run.first && letter < run.first + 13)
            return Card{static_cast<int16_t>(letter - run.first + 1), run.suit};
    }
    // Only the deck's own letters are ever decoded.
    raiseError(ILLEGAL_FUNCTION_CALL);
}

void dealCards() {
    deckString = ORDERED_DECK;
    shuffleDeck(deckString);
    for (int k = 1; k <= WINDOWS; ++k) {
        takeCard(k);
        showCard(k, 0, gameState.cardRank[k], gameState.cardSuit[k]);
    }
    playDealJingle();
    for (int k = WINDOWS + 1; k <= CARD_SLOTS; ++k) takeCard(k);
}
