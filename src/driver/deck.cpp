// Deck and deal: to be written.
#include "driver/deck.h"

std::string shuffleDeck(std::string& deck) { return deck; }
Card decodeCard(char) { return Card{1, 3}; }
void dealCards() {}
