// The files of the game folder that the game reads and writes.
#pragma once

#include <array>

constexpr std::array<const char*, 4> GAME_FILES = {"HANDLE.DAT", "WINDOW.DAT", "TOPSCORE.DAT",
                                                   "NAME.DAT"};
