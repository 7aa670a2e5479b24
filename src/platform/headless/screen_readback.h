// Reading the screen back as a player sees it: the text and colours of the cells (in graphics
// mode recognised from the pixels) and the pixels of the displayed frame.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// The character in a cell of the current grid: in text mode the stored code; in graphics mode
// the glyph recognised from the cell's 8 x 8 pixels (blank cells read as ' ').
char charAt(int row, int column);
std::string textAt(int row, int column, int length);
// A whole row of the current grid.
std::string rowText(int row);
// Foreground colour of a cell: the attribute's colour in text mode, the colour of the glyph's
// pixels in graphics mode (0 for a blank cell).
int colourAt(int row, int column);
// Background colour of a text-mode cell.
int backgroundAt(int row, int column);
uint8_t pixelAt(int x, int y);

}  // namespace headless
