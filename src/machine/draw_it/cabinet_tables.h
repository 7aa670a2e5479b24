// Inside DRAW-IT: the machine picture as rows of drawing steps, shared by the cabinet, the handle
// and the marquee, and open to the tests and the snapshot tool that replay them step by step.
#pragma once

#include <span>
#include <string_view>

// What one row of a picture table draws.
enum class Step {
    line,        // drawLine shape line from (x1, y1) to (x2, y2)
    outline,     // drawLine shape box
    filled,      // drawLine shape filled box
    fill,        // floodFill from (x1, y1) in `colour` up to `border`
    pixel,       // setPixel (x1, y1)
    upperPlate,  // drawWindowPlate at x0 = x1, y0 = y1, in its three sizes
    lowerPlate,  //
    badgePlate,  //
    label,       // `text` at text row x1, column y1, in `colour`
    marquee,     // the title lettering, drawStrokes of every marquee string in turn
};

struct PictureStep {
    Step step;
    int x1, y1, x2, y2;
    int colour;
    int border;        // fills only
    const char* text;  // labels only
};

// The steps of drawCabinet after its clearScreen, in the order drawn, and of drawHandle.
std::span<const PictureStep> cabinetSteps();
std::span<const PictureStep> handleSteps();
void drawPictureStep(const PictureStep& row);

// The strings of the marquee lettering, one per letter, drawn one after the other.
std::span<const std::string_view> marqueeStrokes();

// One frame of the handle pull at knob offset `top` and hub offset `hub` (the knob's top edge at
// y = top + 40, the hub highlight at y = hub + 180).
enum class HandleFrame { pull, back };
void drawHandleFrame(HandleFrame frame, int top, int hub);
