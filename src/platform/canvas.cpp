// Canvas: to be written.
#include "platform/canvas.h"

void drawLine(int, int, int, int, int, Shape) {}
void setPixel(int, int, int) {}
void floodFill(int, int, int, int) {}
void drawStrokes(std::string_view) {}
void resetCanvasState() {}
