// The canvas state that a mode change resets and tests read back.
#pragma once

// The current point and stroke colour go back to their start values (mode change).
void resetCanvasState();

// Where the next stroke starts, and the colour it draws in.
struct CanvasPoint {
    int x;
    int y;
};
CanvasPoint currentPoint();
int strokeColour();
