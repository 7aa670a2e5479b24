// The deck string: the letter code, the in-place shuffle and the deal into the ten card slots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/deck.h"
#include "driver/game_state.h"
#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/error.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

// The deal shows its cards, so it runs on the machine screen.
using DeckTest = MachineScreenTest;

TEST_F(DeckTest, TheFiftyTwoLettersAreFiftyTwoCards) {
    std::set<std::pair<int, int>> cards;
    for (const char* letter = ORDERED_DECK; *letter != '\0'; ++letter) {
        const Card card = decodeCard(*letter);
        EXPECT_GE(card.rank, 1);
        EXPECT_LE(card.rank, 13);
        EXPECT_GE(card.suit, 3);
        EXPECT_LE(card.suit, 6);
        cards.insert({card.rank, card.suit});
    }
    EXPECT_EQ(cards.size(), 52u);

    struct Known {
        char letter;
        int16_t rank;
        int16_t suit;
    };
    const Known known[] = {{'A', 1, 3},  {'J', 10, 3}, {'K', 11, 3}, {'M', 13, 3}, {'N', 1, 4},
                           {'Z', 13, 4}, {'a', 1, 5},  {'m', 13, 5}, {'n', 1, 6},  {'z', 13, 6}};
    for (const Known& k : known) {
        SCOPED_TRACE(k.letter);
        EXPECT_EQ(decodeCard(k.letter).rank, k.rank);
        EXPECT_EQ(decodeCard(k.letter).suit, k.suit);
    }
}

TEST_F(DeckTest, ALetterOutsideTheDeckIsABadArgument) {
    for (char letter : {'@', '[', '`', '{', '0'}) {
        try {
            decodeCard(letter);
            ADD_FAILURE() << letter << " decoded";
        } catch (const GameError& error) {
            EXPECT_EQ(error.errorCode, ILLEGAL_FUNCTION_CALL);
        }
    }
}

// The shuffle as the game describes it: every place in turn swapped with the place the next draw
// picks over the whole deck.
std::string swappedByDraws(std::string deck) {
    for (std::size_t i = 0; i < deck.size(); ++i)
        std::swap(deck[i],
                  deck[static_cast<std::size_t>(rnd() * static_cast<double>(deck.size()))]);
    return deck;
}

// One draw a place, from wherever the generator stands; the first draw at either end of its range
// picks the first or the last place.
TEST_F(DeckTest, ShuffleSwapsEachPlaceWithTheDrawnPlace) {
    for (const uint32_t firstDraw : {0u, 0xFFFFFFu, 0x123456u}) {
        for (const std::string deck : {"ABCD", "XYZ", "", ORDERED_DECK}) {
            SCOPED_TRACE(testing::Message() << deck << " first draw " << firstDraw);
            setNextDraw(firstDraw);
            const uint32_t before = generatorState();
            EXPECT_EQ(rnd(), static_cast<float>(firstDraw) / 16777216.0f);
            setGeneratorState(before);
            const std::string expected = swappedByDraws(deck);
            const uint32_t after = generatorState();

            setGeneratorState(before);
            std::string shuffled = deck;
            EXPECT_EQ(shuffleDeck(shuffled), expected);
            EXPECT_EQ(shuffled, expected);
            EXPECT_EQ(generatorState(), after);
            EXPECT_EQ(std::multiset<char>(shuffled.begin(), shuffled.end()),
                      std::multiset<char>(deck.begin(), deck.end()));
        }
    }
}

std::string dealtLetters() {
    std::string letters;
    for (int k = 1; k <= 10; ++k) {
        const int16_t rank = gameState.cardRank[k];
        const int16_t suit = gameState.cardSuit[k];
        for (const char* letter = ORDERED_DECK; *letter != '\0'; ++letter)
            if (decodeCard(*letter).rank == rank && decodeCard(*letter).suit == suit)
                letters += *letter;
    }
    return letters;
}

// From the same generator state two deals give the same ten cards: each starts again from the
// ordered deck, not from the last shuffled order.
TEST_F(DeckTest, EveryDealStartsFromTheOrderedDeck) {
    std::string shuffled = ORDERED_DECK;
    setGeneratorState(0x2468AC);
    shuffleDeck(shuffled);
    for (int deal = 1; deal <= 2; ++deal) {
        SCOPED_TRACE(deal);
        setGeneratorState(0x2468AC);
        dealCards();
        EXPECT_EQ(dealtLetters(), shuffled.substr(0, 10));
    }
}

TEST_F(DeckTest, ADealHoldsTenDifferentCards) {
    for (uint32_t state = 0; state < 300; ++state) {
        setGeneratorState(state * 55711u);
        dealCards();
        std::set<std::pair<int, int>> cards;
        for (int k = 1; k <= 10; ++k) {
            EXPECT_GE(gameState.cardRank[k], 1);
            EXPECT_LE(gameState.cardRank[k], 13);
            cards.insert({gameState.cardRank[k], gameState.cardSuit[k]});
        }
        ASSERT_EQ(cards.size(), 10u) << "generator state " << state * 55711u;
    }
}

}  // namespace
