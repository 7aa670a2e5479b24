// Bet entry: to be written.
#include "machine/draw_it.h"

void takeBet() {}
std::string filterChars(const std::string& text, const std::string&) { return text; }
