// The deck string: the letter code, the in-place shuffle and the deal into the ten card slots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "driver/deck.h"
#include "driver/game_state.h"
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

// Each place in turn swapped with the place the next draw picks over the whole deck, from
// wherever the generator stands: the orders below were worked out once from the generator's
// draws, apart from the game. A first draw at either end of its range picks the first or the
// last place.
TEST_F(DeckTest, ShuffleSwapsEachPlaceWithTheDrawnPlace) {
    struct Case {
        uint32_t firstDraw;
        const char* deck;
        const char* shuffled;
        uint32_t stateAfter;  // one draw a place
    };
    const Case cases[] = {
        {0x000000, "ABCD", "CABD", 0xF65B55},
        {0x000000, "XYZ", "ZXY", 0x278E7A},
        {0x000000, "", "", 0x70F641},
        {0x000000, ORDERED_DECK, "AHSyXZCjaqNPrYhmFUpkMusKQObVfzGTteDIvognwWLlEdRxJicB", 0xCDB7C5},
        {0xFFFFFF, "ABCD", "ADBC", 0x2E2F70},
        {0xFFFFFF, "XYZ", "XZY", 0x2B2671},
        {0xFFFFFF, "", "", 0xBDC4EC},
        {0xFFFFFF, ORDERED_DECK, "zHIZbWnMcRlXfvYBOQVCTkPFpJaKLxwuGtEomqsjSrNdAeDgUiyh", 0xCF7720},
        {0x123456, "ABCD", "BDCA", 0x399E43},
        {0x123456, "XYZ", "XZY", 0xB65580},
        {0x123456, "", "", 0xA2CCCF},
        {0x123456, ORDERED_DECK, "QsEMOWFxSBUAwcPrZlnvdGmCbjYJeTfokipyNIaHtKLuVhRgqzDX", 0xF2F333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deck << " first draw " << c.firstDraw);
        setNextDraw(c.firstDraw);
        std::string deck = c.deck;
        EXPECT_EQ(shuffleDeck(deck), c.shuffled);
        EXPECT_EQ(deck, c.shuffled);
        EXPECT_EQ(generatorState(), c.stateAfter);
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
