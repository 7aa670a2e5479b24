// The pixel side of the graphics mode: lines and boxes, pixels, region fills and stroke strings.
#pragma once

#include <string_view>

enum class Shape { line, box, filledBox };

void drawLine(int x1, int y1, int x2, int y2, int colour, Shape shape);
void setPixel(int x, int y, int colour);
void floodFill(int x, int y, int paintColour, int borderColour);
void drawStrokes(std::string_view strokes);
