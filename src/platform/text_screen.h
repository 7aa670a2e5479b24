// Text screen services: the modes, the text grid, the cursor and colours, and writing texts and
// numbers. Positions are 1-based rows and columns of the current grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_mode.h"

// Where the cursor goes after a write: the start of the next row, or just after the text.
enum class Ending { newline, none };

void setScreenMode(ScreenMode mode);
void setTextGrid(int columns, int rows);
void clearScreen();

// Any argument left out keeps its current value. A position off the grid is error 5.
void locate(std::optional<int> row, std::optional<int> column,
            std::optional<int> cursorVisible = std::nullopt);

void setColor(int foreground, std::optional<int> background = std::nullopt);

// Writes the characters (code page 437 bytes) at the cursor in the current colours.
void printText(std::string_view text, Ending ending);

// Writes a 16-bit integer: sign place, digits, one trailing blank.
void printText(int16_t value, Ending ending);

// Writes a number through a picture of "#" places with an optional ",": "##", "#,###",
// "###,###". A number too wide for its picture is written in full: every digit of the whole
// number the single holds, however large.
void printUsing(std::string_view picture, float value, Ending ending);

// The text printUsing writes, without writing it.
std::string formatUsing(std::string_view picture, float value);
