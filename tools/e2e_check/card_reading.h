// Reads the five cards back from a picture of the machine: the suit glyph and where the glyphs
// and the middle label stand in each window's face area tell the card.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frame_sampling.h"

struct ReadCard {
    int16_t rank;  // 1 ace .. 13 king
    int16_t suit;  // 3 heart, 4 diamond, 5 club, 6 spade
};

struct CardsRead {
    bool ok = false;
    std::array<ReadCard, 5> cards{};  // windows 1 to 5
    std::string why;                  // what could not be read, when not ok
};

// The cards shown in the five windows of this machine picture. Uses the screen model to
// recognise the glyphs and leaves it as it found it.
CardsRead readCards(const ColourFrame& picture);
