// The deck string: the letter code, the in-place shuffle and the deal into the ten card slots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/deck.h"
#include "driver/game_state.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

// The deal shows its cards, so it runs on the machine screen.
class DeckTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        setTextGrid(80, 43);
    }
};

// The largest value the generator can give.
constexpr float LARGEST_DRAW = 1.0f - 1.0f / 16777216.0f;
// A value no shuffle of these tests draws; it shows where the shuffle's draws ended.
constexpr float MARKER = 0.375f;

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

// Every place is swapped, in turn, with the place the draw picks over the whole deck.
TEST_F(DeckTest, ShuffleSwapsEachPlaceWithTheDrawnPlace) {
    struct Case {
        std::vector<float> draws;
        const char* deck;
        const char* shuffled;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "ABCD", "DABC"},
        {{LARGEST_DRAW, LARGEST_DRAW, LARGEST_DRAW, LARGEST_DRAW}, "ABCD", "DABC"},
        {{0.5f, 0.25f, 0.75f, 0}, "ABCD", "ABDC"},
        {{0.99f, 0, 0.5f}, "XYZ", "YXZ"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        headless::reset();
        queueRandomValues(c.draws);
        queueRandomValues({MARKER});
        std::string deck = c.deck;
        const std::string result = shuffleDeck(deck);
        EXPECT_EQ(deck, c.shuffled);
        EXPECT_EQ(result, c.shuffled);
        // Exactly one draw per place, and no reseeding: the next value is the marker.
        EXPECT_EQ(rnd(), MARKER);
    }
}

TEST_F(DeckTest, ShuffleOfTheFullDeckDrawsFiftyTwoTimes) {
    queueRandomValues(std::vector<float>(52, 0.5f));
    queueRandomValues({MARKER});
    std::string deck = ORDERED_DECK;
    shuffleDeck(deck);
    EXPECT_EQ(rnd(), MARKER);
    EXPECT_EQ(std::set<char>(deck.begin(), deck.end()).size(), 52u);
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

// With every draw 0, an ordered deck shuffles to "zABC...y"; a second deal from the shuffled
// order would give "yzAB...".
TEST_F(DeckTest, EveryDealStartsFromTheOrderedDeck) {
    for (int deal = 1; deal <= 2; ++deal) {
        SCOPED_TRACE(deal);
        queueRandomValues(std::vector<float>(52, 0));
        dealCards();
        EXPECT_EQ(dealtLetters(), "zABCDEFGHI");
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
