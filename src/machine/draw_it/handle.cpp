// The handle pull: the knob travels down the cabinet's side in 11 frames, rests, and comes back
// up in 11, clicking at every frame; the pauses are counted in handle speed passes.
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "machine/draw_it/cabinet_tables.h"
#include "platform/canvas.h"
#include "platform/pace.h"
#include "platform/speaker.h"

namespace {

// What a y coordinate of a frame is measured from.
enum class From { screen, top, hub };

struct FrameStep {
    Shape shape;
    int x1, y1;
    From y1From;
    int x2, y2;
    From y2From;
    int colour;
};

constexpr From S = From::screen;
constexpr From T = From::top;
constexpr From H = From::hub;

// Going down: the band above the knob is blacked out, so the shaft vanishes above the knob.
constexpr FrameStep PULL_FRAME[] = {
    // shape            x1   y1 from     x2   y2 from  colour
    {Shape::filledBox, 605, 30, T, 639, 40, T, 0},     //  1 the band above the knob
    {Shape::filledBox, 589, 278, S, 615, 292, S, 6},   //  2 the hub's face
    {Shape::line, 590, 180, H, 608, 180, H, 7},        //  3 its highlight
    {Shape::line, 590, 181, H, 608, 181, H, 0},        //  4
    {Shape::line, 605, 40, T, 639, 40, T, 15},         //  5 the knob
    {Shape::line, 639, 40, T, 639, 50, T, 15},         //  6
    {Shape::filledBox, 606, 41, T, 638, 50, T, 3},     //  7
    {Shape::line, 617, 50, T, 639, 50, T, 15},         //  8
    {Shape::filledBox, 609, 50, T, 612, 50, T, 6},     //  9
    {Shape::filledBox, 605, 275, S, 616, 177, H, 15},  // 10 the collar
    {Shape::filledBox, 606, 275, S, 615, 176, H, 3},   // 11
    {Shape::filledBox, 609, 275, S, 612, 176, H, 6},   // 12
};

// Coming back: the shaft is redrawn under the knob, and the strip the knob has left is blacked
// out behind it. The knob's lower edge starts on the shaft's right side, x 616, which the knob's
// cyan has just covered: from x 617, as going down, the last frame would leave that corner cyan
// and the handle would not come back to its rest picture.
constexpr FrameStep RETURN_FRAME[] = {
    // shape            x1   y1 from     x2   y2 from  colour
    {Shape::filledBox, 589, 278, S, 615, 292, S, 6},   //  1 the hub's face
    {Shape::line, 590, 180, H, 608, 180, H, 7},        //  2 its highlight
    {Shape::line, 590, 181, H, 608, 181, H, 0},        //  3
    {Shape::line, 605, 40, T, 605, 275, S, 15},        //  4 the shaft's sides
    {Shape::line, 616, 50, T, 616, 275, S, 15},        //  5
    {Shape::line, 605, 40, T, 639, 40, T, 15},         //  6 the knob
    {Shape::line, 639, 40, T, 639, 50, T, 15},         //  7
    {Shape::filledBox, 606, 41, T, 638, 50, T, 3},     //  8
    {Shape::line, 616, 50, T, 639, 50, T, 15},         //  9 from the shaft's side (see above)
    {Shape::filledBox, 605, 275, S, 616, 177, H, 15},  // 10 the collar
    {Shape::filledBox, 606, 275, S, 615, 176, H, 3},   // 11
    {Shape::filledBox, 609, 275, S, 612, 176, H, 6},   // 12
    {Shape::filledBox, 616, 290, S, 617, 178, H, 3},   // 13 the collar's uncovered edge
    {Shape::filledBox, 617, 51, T, 639, 60, T, 0},     // 14 the strip the knob has left
    {Shape::filledBox, 609, 50, T, 612, 224, S, 6},    // 15 the rod under the knob
};

constexpr int FRAMES = 11;
constexpr int KNOB_STEP = 10;
constexpr int HUB_STEP = 1;
constexpr int CLICK_HZ = 13000;

int frameY(int y, From from, int top, int hub) {
    switch (from) {
        case From::top:
            return top + y;
        case From::hub:
            return hub + y;
        case From::screen:
            break;
    }
    return y;
}

void click() {
    if (gameState.soundOff == 0) tone(CLICK_HZ, 1);
}

}  // namespace

void drawHandleFrame(HandleFrame frame, int top, int hub) {
    std::span<const FrameStep> steps = PULL_FRAME;
    if (frame == HandleFrame::back) steps = RETURN_FRAME;
    for (const FrameStep& s : steps)
        drawLine(s.x1, frameY(s.y1, s.y1From, top, hub), s.x2, frameY(s.y2, s.y2From, top, hub),
                 s.colour, s.shape);
}

void pullHandle() {
    int top = 50;
    int hub = 100;
    for (int frame = 0; frame < FRAMES; ++frame) {
        drawHandleFrame(HandleFrame::pull, top, hub);
        top += KNOB_STEP;
        hub += HUB_STEP;
        countSingle(gameState.handleSpeed);
        click();
    }
    // The loop stepped once past the lowest frame.
    top -= KNOB_STEP;
    hub -= HUB_STEP;
    countSingle(2 * gameState.handleSpeed);
    for (int frame = 0; frame < FRAMES; ++frame) {
        drawHandleFrame(HandleFrame::back, top, hub);
        top -= KNOB_STEP;
        hub -= HUB_STEP;
        countSingle(gameState.handleSpeed / 2);
        click();
    }
}
