// The two modes of the display adapter: 80 x 25 colour text, and 640 x 350 16-colour graphics.
#pragma once

enum class ScreenMode { TEXT_80x25, GRAPHICS_EGA };

// The most columns and rows a text grid has.
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
// The graphics mode's second grid, which fits the most rows in: the machine screen's.
constexpr int DENSE_TEXT_ROWS = 43;
