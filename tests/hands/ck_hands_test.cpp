// The hand classification: every five-card hand of the deck, and the verdict fields that the
// hands leave in every window order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "driver/game_state.h"
#include "hands/ck_hands.h"
#include "support/every_hand.h"
#include "support/test_support.h"

namespace {

using CkHandsTest = HeadlessTest;

// Rank 1 is the ace and 11 to 13 are jack, queen and king; suit takes one of the four constants
// below.
struct TestCard {
    int16_t rank;
    int16_t suit;
};

constexpr int16_t H = 3, D = 4, C = 5, S = 6;

// The strings that evaluateHand works on, in the order of its parameters. The four after workText
// hold the verdict as it stood after successive stages.
struct Fields {
    std::string workText, afterPairs, afterThree, afterStraight, afterFlush;
};

// The fields come in by value, so a caller can pass the result of an earlier hand and still keep
// it unchanged. payMultiple is not reset here: callers set it to 0 first, so that a multiple from
// an earlier hand cannot pass for the result of this one.
Fields evaluate(const std::array<TestCard, 5>& hand, Fields fields = {}) {
    for (int k = 0; k < 5; ++k) {
        // Windows count from 1 and the array from 0.
        gameState.cardRank[k + 1] = hand[k].rank;
        gameState.cardSuit[k + 1] = hand[k].suit;
    }
    evaluateHand(fields.workText, fields.afterPairs, fields.afterThree, fields.afterStraight,
                 fields.afterFlush);
    return fields;
}

TEST_F(CkHandsTest, EveryHandOfTheDeckPaysAsInPoker) {
    std::map<int, int> hands;
    // One set of fields goes through the whole deck without being cleared, so a verdict wrongly
    // carried over from the hand before can show up in the counts.
    Fields fields;
    bool leftFilled = false;
    forEveryHand([&] {
        gameState.payMultiple = 0;
        evaluateHand(fields.workText, fields.afterPairs, fields.afterThree, fields.afterStraight,
                     fields.afterFlush);
        ++hands[gameState.payMultiple];
        // Gathered in a flag and checked once after the loop, rather than as an expectation for
        // each of 2,598,960 hands.
        leftFilled = leftFilled || !fields.workText.empty();
    });
    EXPECT_FALSE(leftFilled) << "workText left filled";
    // Maps a multiple to the number of hands that pay it. Ten sequences in four suits give 40
    // straight flushes, of which the 4 from ten to ace pay 60 and the other 36 pay 40. Flushes are
    // 4 * 1287 - 40 = 5108. An unexpected multiple adds a key of its own and fails the comparison
    // too.
    const std::map<int, int> poker = {
        {60, 4},    {40, 36},   {20, 624},   {10, 3744},   {5, 5108},
        {4, 10200}, {3, 54912}, {2, 123552}, {1, 1098240}, {0, 1302540},
    };
    EXPECT_EQ(hands, poker);
}

// Later stages can replace the text of earlier ones: a suited straight reads STRAIGHT and then
// FLUSH. The text alone does not settle the pay, as 3-KIND stands at the end for three of a kind,
// a full house and four of a kind, with multiples 3, 10 and 20.
struct HandCase {
    const char* name;
    std::array<TestCard, 5> hand;  // windows 1 to 5
    const char* afterPairs;
    const char* afterThree;
    const char* afterStraight;
    const char* afterFlush;
    int16_t payMultiple;
};

// clang-format off
const HandCase HAND_CASES[] = {
    // name, hand, afterPairs, afterThree, afterStraight, afterFlush, payMultiple
    {"nothing", {{{2, H}, {5, D}, {9, C}, {11, S}, {13, H}}}, "", "", "", "", 0},
    {"one pair", {{{8, H}, {8, S}, {2, C}, {11, D}, {4, H}}}, "1-PAIR", "1-PAIR", "1-PAIR", "1-PAIR", 1},
    {"two pairs", {{{8, H}, {2, S}, {2, C}, {11, D}, {8, C}}}, "2-PAIRS", "2-PAIRS", "2-PAIRS", "2-PAIRS", 2},
    {"three of a kind", {{{7, H}, {7, S}, {7, C}, {1, D}, {12, H}}}, "1-PAIR", "3-KIND", "3-KIND", "3-KIND", 3},
    {"straight 7 3 6 4 5", {{{7, H}, {3, S}, {6, C}, {4, D}, {5, H}}}, "", "", "STRAIGHT", "STRAIGHT", 4},
    {"A-2-3-4-5 mixed", {{{1, H}, {2, S}, {3, C}, {4, D}, {5, H}}}, "", "", "STRAIGHT", "STRAIGHT", 4},
    {"A-2-3-4-5 suited", {{{1, C}, {2, C}, {3, C}, {4, C}, {5, C}}}, "", "", "STRAIGHT", "FLUSH", 40},
    {"10-J-Q-K-A mixed", {{{10, H}, {11, S}, {12, C}, {13, D}, {1, H}}}, "", "", "STRAIGHT", "STRAIGHT", 4},
    {"10-J-Q-K-A suited", {{{10, S}, {11, S}, {12, S}, {13, S}, {1, S}}}, "", "", "STRAIGHT", "FLUSH", 60},
    {"9-10-J-Q-K suited", {{{9, D}, {10, D}, {11, D}, {12, D}, {13, D}}}, "", "", "STRAIGHT", "FLUSH", 40},
    {"Q-K-A-2-3 mixed", {{{12, H}, {13, S}, {1, C}, {2, D}, {3, H}}}, "", "", "", "", 0},
    {"flush", {{{2, H}, {9, H}, {4, H}, {13, H}, {7, H}}}, "", "", "", "FLUSH", 5},
    {"full house K 4 K 4 K", {{{13, H}, {4, S}, {13, C}, {4, D}, {13, S}}}, "2-PAIRS", "3-KIND", "3-KIND", "3-KIND", 10},
    {"four of a kind", {{{6, H}, {6, S}, {12, C}, {6, D}, {6, C}}}, "2-PAIRS", "3-KIND", "3-KIND", "3-KIND", 20},
};
// clang-format on

// The verdicts do not depend on which window holds which card: every order is tried.
TEST_F(CkHandsTest, HandsLeaveTheirFieldsInEveryWindowOrder) {
    for (const HandCase& c : HAND_CASES) {
        // Must start in ascending order, because next_permutation stops after the last
        // arrangement. From here it goes through all 5! = 120.
        std::array<int, 5> order = {0, 1, 2, 3, 4};
        do {
            std::array<TestCard, 5> hand;
            for (int k = 0; k < 5; ++k) hand[k] = c.hand[order[k]];
            gameState.payMultiple = 0;
            const Fields f = evaluate(hand);
            SCOPED_TRACE(testing::Message() << c.name << ", order " << order[0] << order[1]
                                            << order[2] << order[3] << order[4]);
            EXPECT_EQ(f.workText, "");
            EXPECT_EQ(f.afterPairs, c.afterPairs);
            EXPECT_EQ(f.afterThree, c.afterThree);
            EXPECT_EQ(f.afterStraight, c.afterStraight);
            EXPECT_EQ(f.afterFlush, c.afterFlush);
            EXPECT_EQ(gameState.payMultiple, c.payMultiple);
            // Ends the test at the first wrong order, which the trace names; one fault could
            // otherwise be reported for up to 120 orders of a hand.
            if (testing::Test::HasFailure()) return;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// The copies that the round before left are overwritten, also by a hand that pays nothing.
TEST_F(CkHandsTest, FieldsOfTheRoundBeforeAreReplaced) {
    // The rows are picked by index, so a row inserted above them in HAND_CASES changes what is
    // tested. Row 3 leaves 1-PAIR once and 3-KIND three times, so none of the four copies starts
    // out empty.
    const Fields before = evaluate(HAND_CASES[3].hand);  // three of a kind
    gameState.payMultiple = 0;
    const Fields f = evaluate(HAND_CASES[0].hand, before);
    EXPECT_EQ(f.afterPairs, "");
    EXPECT_EQ(f.afterThree, "");
    EXPECT_EQ(f.afterStraight, "");
    EXPECT_EQ(f.afterFlush, "");
    EXPECT_EQ(gameState.payMultiple, 0);
}

}  // namespace
