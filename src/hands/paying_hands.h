// The paying hands: what each is worth, and how the chart, the payout table and the round result
// name it.
#pragma once

#include <cstdint>

// Worst first, as they are paid.
enum class Hand {
    onePair,
    twoPairs,
    threeOfAKind,
    straight,
    flush,
    fullHouse,
    fourOfAKind,
    straightFlush,
    royalFlush,
};

struct PayingHand {
    int16_t multiple;        // paid back: the bet times this
    const char* name;        // on the ranking chart and the payout table
    const char* resultText;  // the round result when it is dealt
};

constexpr PayingHand PAYING_HANDS[] = {
    // multiple name            result text
    {1, "ONE PAIR", "WINNER - ONE PAIR    "},     {2, "TWO PAIRS", "WINNER - TWO PAIR    "},
    {3, "3 OF A KIND", "WINNER - 3 OF A KIND "},  {4, "STRAIGHT", "WINNER - STRAIGHT    "},
    {5, "FLUSH", "WINNER - A FLUSH     "},        {10, "FULL HOUSE", "WINNER - A FULL HOUSE"},
    {20, "4 OF A KIND", "WINNER - 4 OF A KIND "}, {40, "STRAIGHT FLUSH", "WINNER - STRAIGHT FL."},
    {60, "ROYAL FLUSH", "WINNER - ROYAL FLUSH "},
};

constexpr const PayingHand& payingHand(Hand hand) {
    return PAYING_HANDS[static_cast<int>(hand)];
}
