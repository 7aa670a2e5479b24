// The files of the game folder that the game reads and writes, each named once here.
#pragma once

#include <array>

// The handle's speed, the windows' speed, the top ten and the player's name.
constexpr const char* HANDLE_FILE = "HANDLE.DAT";
constexpr const char* WINDOW_FILE = "WINDOW.DAT";
constexpr const char* TOP_SCORE_FILE = "TOPSCORE.DAT";
constexpr const char* NAME_FILE = "NAME.DAT";

// Every file of the game; the first three are shipped with it, the name is written by the first
// game.
constexpr std::array<const char*, 4> GAME_FILES = {HANDLE_FILE, WINDOW_FILE, TOP_SCORE_FILE,
                                                   NAME_FILE};
constexpr std::array<const char*, 3> SHIPPED_FILES = {HANDLE_FILE, WINDOW_FILE, TOP_SCORE_FILE};
