// CK-HANDS: six tests leave their verdicts in the caller's work fields, and the pay multiple is
// read off the last verdict and the copies taken along the way.
#include "hands/ck_hands.h"

#include <algorithm>
#include <array>

#include "driver/game_state.h"
#include "hands/paying_hands.h"

namespace {

// The hand: the cards of the windows.
constexpr int HAND_SIZE = WINDOWS;

// The verdicts the tests leave in the work fields.
constexpr const char* ONE_PAIR = "1-PAIR";
constexpr const char* TWO_PAIRS = "2-PAIRS";
constexpr const char* THREE_OF_A_KIND = "3-KIND";
constexpr const char* STRAIGHT = "STRAIGHT";
constexpr const char* FLUSH = "FLUSH";
constexpr const char* FOUR_OF_A_KIND = "4-KIND";
constexpr const char* ROYAL = "ROYAL";

using Values = std::array<int, HAND_SIZE>;

// The ranks of cards 1 to 5, the ace counting 1 or, with aceHigh, 14.
Values handValues(bool aceHigh) {
    Values values{};
    for (int k = 1; k <= HAND_SIZE; ++k) {
        const int rank = gameState.cardRank[k];
        values[k - 1] = aceHigh && rank == 1 ? 14 : rank;
    }
    return values;
}

// The most cards of cards 1 to 5 that share one rank.
int largestRankGroup() {
    const Values ranks = handValues(false);
    int largest = 0;
    for (int a : ranks) {
        int same = 0;
        for (int b : ranks) same += a == b ? 1 : 0;
        largest = std::max(largest, same);
    }
    return largest;
}

// Whether the values, put in order, climb by exactly one from each to the next.
bool isRun(Values values) {
    std::sort(values.begin(), values.end());
    for (int k = 1; k < HAND_SIZE; ++k)
        if (values[k] != values[k - 1] + 1) return false;
    return true;
}

struct WorkFields {
    std::string& workText;
    std::string& afterPairs;
    std::string& afterThree;
    std::string& afterStraight;
    std::string& afterFlush;
};

// The first equal pair found decides: the three cards outside it tell one pair from two, so
// three of a kind reads as one pair and a full house or four of a kind as two.
void findPairs(WorkFields f) {
    const Values ranks = handValues(false);
    for (int a = 0; a < HAND_SIZE; ++a) {
        for (int b = a + 1; b < HAND_SIZE; ++b) {
            if (ranks[a] != ranks[b]) continue;
            f.workText = ONE_PAIR;
            int others[HAND_SIZE - 2];
            int count = 0;
            for (int k = 0; k < HAND_SIZE; ++k)
                if (k != a && k != b) others[count++] = ranks[k];
            if (others[0] == others[1] || others[0] == others[2] || others[1] == others[2])
                f.workText = TWO_PAIRS;
            return;
        }
    }
}

void findThreeOfAKind(WorkFields f) {
    if (largestRankGroup() >= 3) f.workText = THREE_OF_A_KIND;
}

void findStraight(WorkFields f) {
    if (f.workText == ONE_PAIR || f.workText == TWO_PAIRS || f.workText == THREE_OF_A_KIND) return;
    if (isRun(handValues(false)) || isRun(handValues(true))) f.workText = STRAIGHT;
}

void findFlush(WorkFields f) {
    for (int k = 2; k <= HAND_SIZE; ++k)
        if (gameState.cardSuit[k] != gameState.cardSuit[1]) return;
    f.workText = FLUSH;
}

void findFourOfAKind(WorkFields f) {
    if (largestRankGroup() >= 4) f.workText = FOUR_OF_A_KIND;
}

void findRoyal(WorkFields f) {
    if (f.afterStraight != STRAIGHT || f.afterFlush != FLUSH) return;
    for (int value : handValues(true))
        if (value < 10) return;
    f.workText = ROYAL;
}

// The nine pay steps, in order; each that holds overwrites what an earlier one stored.
void setPayMultiple(WorkFields f) {
    const auto pays = [](Hand hand) { gameState.payMultiple = payingHand(hand).multiple; };
    if (f.workText == ONE_PAIR) pays(Hand::onePair);
    if (f.workText == TWO_PAIRS) pays(Hand::twoPairs);
    if (f.workText == THREE_OF_A_KIND) pays(Hand::threeOfAKind);
    if (f.workText == STRAIGHT) pays(Hand::straight);
    if (f.workText == FLUSH) pays(Hand::flush);
    if (f.afterPairs == TWO_PAIRS && f.afterThree == THREE_OF_A_KIND) pays(Hand::fullHouse);
    if (f.workText == FOUR_OF_A_KIND) pays(Hand::fourOfAKind);
    if (f.afterStraight == STRAIGHT && f.afterFlush == FLUSH) pays(Hand::straightFlush);
    if (f.workText == ROYAL) pays(Hand::royalFlush);
}

}  // namespace

void evaluateHand(std::string& workText, std::string& afterPairs, std::string& afterThree,
                  std::string& afterStraight, std::string& afterFlush) {
    const WorkFields f{workText, afterPairs, afterThree, afterStraight, afterFlush};
    findPairs(f);
    afterPairs = workText;
    findThreeOfAKind(f);
    afterThree = workText;
    findStraight(f);
    afterStraight = workText;
    findFlush(f);
    afterFlush = workText;
    findFourOfAKind(f);
    findRoyal(f);
    setPayMultiple(f);
    workText.clear();
}
