// What the player reads on the message line and in the result, and the speeds of the letters.
// Written out here apart from the game's own tables, so that a test comparing the two catches a
// fault in either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace texts {

// The message line (35 characters, row 27 from column 23) as the game writes it.
constexpr std::string_view BET_PROMPT = "   TIME TO PLACE YOUR BET: $       ";
constexpr std::string_view QUIT_QUESTION = "DO YOU REALLY WANT TO QUIT? (Y - N)";
constexpr std::string_view BETS_ONLY = " $5, $10 & $20 BETS ONLY (ANY KEY) ";
constexpr std::string_view EXCEEDS_BANK = " YOUR BET EXCEEDS BANK - (ANY KEY) ";
constexpr std::string_view HOLD_PROMPT = "  ENTER: 1-5 TO HOLD DICE & ENTER  ";
constexpr std::string_view CONTINUE_LINE = " * * HIT SPACE BAR TO CONTINUE * * ";
constexpr std::string_view PLAY_AGAIN = "    PLAY ANOTHER GAME?  (Y - N)    ";
// Written with blanks where two white stars are put afterwards, at columns 25 and 55.
constexpr std::string_view BROKE_THE_BANK = "    B R O K E   T H E   B A N K    ";
inline std::string brokeTheBankAsShown() {
    std::string shown(BROKE_THE_BANK);
    shown[25 - 23] = '*';
    shown[55 - 23] = '*';
    return shown;
}
// Over the bank, at row 27 from column 60.
constexpr std::string_view BUSTED = " BUSTED ";

// The result of a hand (21 characters, row 41 from column 44), by its pay multiple.
struct ResultText {
    int16_t payMultiple;
    std::string_view text;
};
constexpr ResultText RESULT_TEXTS[] = {
    {0, "SORRY, LOST YOUR BET!"},  {1, "WINNER - ONE PAIR    "},  {2, "WINNER - TWO PAIR    "},
    {3, "WINNER - 3 OF A KIND "},  {4, "WINNER - STRAIGHT    "},  {5, "WINNER - A FLUSH     "},
    {10, "WINNER - A FULL HOUSE"}, {20, "WINNER - 4 OF A KIND "}, {40, "WINNER - STRAIGHT FL."},
    {60, "WINNER - ROYAL FLUSH "},
};

// The speeds a letter of the options menu sets, from A (fastest) to T.
struct SpeedLetter {
    char letter;
    float handleSpeed;
    int16_t windowSpeed;
};
constexpr SpeedLetter SPEED_LETTERS[] = {
    {'A', 50, 1000},   {'B', 100, 2000},  {'C', 150, 3000},  {'D', 200, 4000},  {'E', 250, 5000},
    {'F', 300, 6000},  {'G', 350, 8500},  {'H', 400, 10000}, {'I', 450, 11500}, {'J', 500, 13000},
    {'K', 550, 14500}, {'L', 600, 16000}, {'M', 650, 18500}, {'N', 700, 20000}, {'O', 750, 22000},
    {'P', 800, 24000}, {'Q', 850, 26000}, {'R', 900, 28000}, {'S', 950, 30000}, {'T', 1000, 32000},
};

}  // namespace texts
