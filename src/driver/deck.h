// The deck string, its shuffle, the letter-to-card code and the deal of a round.
#pragma once

#include <cstdint>
#include <string>

struct Card {
    int16_t rank;  // 1 ace .. 13 king
    int16_t suit;  // 3 heart, 4 diamond, 5 club, 6 spade
};

constexpr const char* ORDERED_DECK = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Swaps every place of the deck with a random place of the whole deck; returns the result too.
std::string shuffleDeck(std::string& deck);

Card decodeCard(char letter);

// Shuffles a fresh deck into cards 1 to 10, shows cards 1 to 5 and plays the deal jingle.
void dealCards();
