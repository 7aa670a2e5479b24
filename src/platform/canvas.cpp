// Canvas: lines, boxes, pixels, region fills and stroke strings on the screen model's pixels.
// Everything clips to the screen; each call that changes a pixel advances the revision once.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/canvas_internal.h"
#include "platform/command_text.h"
#include "platform/draw_digest.h"
#include "platform/error.h"
#include "platform/screen_model.h"

namespace {

constexpr int START_X = SCREEN_WIDTH / 2;
constexpr int START_Y = SCREEN_HEIGHT / 2;
constexpr int START_COLOUR = 15;
// Stroke counts and coordinates are 16-bit numbers, as in the machine's own drawing language.
constexpr int LARGEST_STROKE_NUMBER = 32767;

// The relative moves of the stroke language, by the direction one unit takes the pen.
struct StrokeMove {
    char letter;
    int xStep;
    int yStep;
};
constexpr StrokeMove STROKE_MOVES[] = {
    // letter, x step, y step
    {'U', 0, -1},   // up
    {'D', 0, 1},    // down
    {'L', -1, 0},   // left
    {'R', 1, 0},    // right
    {'E', 1, -1},   // up and right
    {'F', 1, 1},    // down and right
    {'G', -1, 1},   // down and left
    {'H', -1, -1},  // up and left
};

const StrokeMove* findMove(char letter) {
    for (const StrokeMove& move : STROKE_MOVES)
        if (move.letter == letter) return &move;
    return nullptr;
}

struct CanvasState {
    int x = START_X;
    int y = START_Y;
    int colour = START_COLOUR;
};
CanvasState canvas;

// Counts the changes of one call and advances the screen revision once when it ends, however
// it ends (a bad stroke string raises its error after drawing what came before).
struct ChangeScope {
    bool changed = false;
    ~ChangeScope() {
        if (changed) ++screen().revision;
    }
};

void checkColour(int colour) {
    if (colour < 0 || colour > 15) raiseError(ILLEGAL_FUNCTION_CALL);
}

bool onScreen(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT;
}

void plot(int64_t x, int64_t y, uint8_t colour, ChangeScope& scope) {
    if (!onScreen(x, y)) return;
    uint8_t& pixel = screen().pixel(static_cast<int>(x), static_cast<int>(y));
    if (pixel == colour) return;
    pixel = colour;
    scope.changed = true;
}

// A current point far off the screen stays within the range of int, so that every difference of
// two points fits the arithmetic below.
int saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The integer line from (x1, y1) to (x2, y2), both end points included: one pixel for each step
// along the longer axis, the other coordinate rounded to the nearest whole pixel (halves away
// from the start), which is the line Bresenham's error stepping gives. Only the steps that fall
// on the screen along the longer axis are walked, so a line of any length costs at most a screen.
void plotLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour, ChangeScope& scope) {
    const bool steep = (y2 > y1 ? y2 - y1 : y1 - y2) > (x2 > x1 ? x2 - x1 : x1 - x2);
    const int64_t major1 = steep ? y1 : x1;
    const int64_t minor1 = steep ? x1 : y1;
    const int64_t majorDelta = steep ? y2 - y1 : x2 - x1;
    const int64_t minorDelta = steep ? x2 - x1 : y2 - y1;
    const int64_t majorStep = majorDelta < 0 ? -1 : 1;
    const int64_t minorStep = minorDelta < 0 ? -1 : 1;
    const uint64_t majorLength = static_cast<uint64_t>(majorDelta < 0 ? -majorDelta : majorDelta);
    const uint64_t minorLength = static_cast<uint64_t>(minorDelta < 0 ? -minorDelta : minorDelta);
    const int64_t majorLimit = steep ? SCREEN_HEIGHT : SCREEN_WIDTH;

    if (majorLength == 0) {
        plot(x1, y1, colour, scope);
        return;
    }
    // The steps i (0 to majorLength) whose major coordinate major1 + majorStep * i is on screen.
    int64_t first = 0;
    int64_t last = static_cast<int64_t>(majorLength);
    if (majorStep > 0) {
        first = std::max<int64_t>(first, -major1);
        last = std::min<int64_t>(last, majorLimit - 1 - major1);
    } else {
        first = std::max<int64_t>(first, major1 - (majorLimit - 1));
        last = std::min<int64_t>(last, major1);
    }
    if (first > last) return;

    // minor offset at step i = round(i * minorLength / majorLength), kept as quotient and
    // remainder; the lengths are below 2^32, so the product fits 64 bits.
    uint64_t quotient = static_cast<uint64_t>(first) * minorLength / majorLength;
    uint64_t remainder = static_cast<uint64_t>(first) * minorLength % majorLength;
    for (int64_t i = first; i <= last; ++i) {
        const uint64_t offset = quotient + (2 * remainder >= majorLength ? 1 : 0);
        const int64_t major = major1 + majorStep * i;
        const int64_t minor = minor1 + minorStep * static_cast<int64_t>(offset);
        plot(steep ? minor : major, steep ? major : minor, colour, scope);
        remainder += minorLength;
        if (remainder >= majorLength) {
            remainder -= majorLength;
            ++quotient;
        }
    }
}

// Every pixel of the rectangle between the two corners, clipped to the screen.
void plotFilledBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint8_t colour,
                   ChangeScope& scope) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, SCREEN_WIDTH - 1);
    bottom = std::min<int64_t>(bottom, SCREEN_HEIGHT - 1);
    uint8_t* pixels = screen().pixels.data();
    for (int64_t y = top; y <= bottom; ++y) {
        for (int64_t x = left; x <= right; ++x) {
            uint8_t& pixel = pixels[y * SCREEN_WIDTH + x];
            if (pixel != colour) scope.changed = true;
            pixel = colour;
        }
    }
}

// A horizontal stretch of one row, both ends included.
struct Run {
    int y;
    int left;
    int right;
};

struct FillJob {
    uint8_t paint;
    uint8_t border;
    std::vector<Run> pending;
    ChangeScope& scope;
};

uint8_t* row(int y) {
    return &screen().pixels[static_cast<std::size_t>(y) * SCREEN_WIDTH];
}

void paintRun(FillJob& job, const Run& run) {
    uint8_t* pixels = row(run.y);
    for (int x = run.left; x <= run.right; ++x) {
        if (pixels[x] != job.paint) job.scope.changed = true;
        pixels[x] = job.paint;
    }
    job.pending.push_back(run);
}

// The row `y` over the extent of a painted run: each stretch that is not border, widened to the
// border or the screen edge, is painted and examined in turn only if it still holds a pixel of
// neither colour. A stretch already all in the paint colour stops the fill like a border does.
void examineRow(FillJob& job, int y, int left, int right) {
    if (y < 0 || y >= SCREEN_HEIGHT) return;
    const uint8_t* pixels = row(y);
    int x = left;
    while (x <= right) {
        if (pixels[x] == job.border) {
            ++x;
            continue;
        }
        int runLeft = x;
        while (runLeft > 0 && pixels[runLeft - 1] != job.border) --runLeft;
        int runRight = x;
        while (runRight < SCREEN_WIDTH - 1 && pixels[runRight + 1] != job.border) ++runRight;
        bool fresh = false;
        for (int i = runLeft; i <= runRight && !fresh; ++i) fresh = pixels[i] != job.paint;
        if (fresh) paintRun(job, Run{y, runLeft, runRight});
        x = runRight + 2;  // runRight + 1 is border or off the screen
    }
}

void moveTo(int64_t x, int64_t y) {
    canvas.x = saturate(x);
    canvas.y = saturate(y);
}

}  // namespace

void drawLine(int x1, int y1, int x2, int y2, int colour, Shape shape) {
    foldOperation("drawLine", {{"x1", x1},
                               {"y1", y1},
                               {"x2", x2},
                               {"y2", y2},
                               {"colour", colour},
                               {"shape", static_cast<int64_t>(shape)}});
    checkColour(colour);
    ChangeScope scope;
    const uint8_t c = static_cast<uint8_t>(colour);
    const int64_t left = std::min(x1, x2);
    const int64_t right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = std::max(y1, y2);
    switch (shape) {
        case Shape::line:
            plotLine(x1, y1, x2, y2, c, scope);
            break;
        case Shape::box:
            plotFilledBox(left, top, right, top, c, scope);
            plotFilledBox(left, bottom, right, bottom, c, scope);
            plotFilledBox(left, top, left, bottom, c, scope);
            plotFilledBox(right, top, right, bottom, c, scope);
            break;
        case Shape::filledBox:
            plotFilledBox(left, top, right, bottom, c, scope);
            break;
    }
    moveTo(x2, y2);
}

void setPixel(int x, int y, int colour) {
    foldOperation("setPixel", {{"x", x}, {"y", y}, {"colour", colour}});
    checkColour(colour);
    ChangeScope scope;
    plot(x, y, static_cast<uint8_t>(colour), scope);
    moveTo(x, y);
}

void floodFill(int x, int y, int paintColour, int borderColour) {
    foldOperation("floodFill",
                  {{"x", x}, {"y", y}, {"paint", paintColour}, {"border", borderColour}});
    checkColour(paintColour);
    checkColour(borderColour);
    moveTo(x, y);
    if (!onScreen(x, y)) return;
    ChangeScope scope;
    FillJob job{static_cast<uint8_t>(paintColour), static_cast<uint8_t>(borderColour), {}, scope};
    const uint8_t* startRow = row(y);
    if (startRow[x] == job.border) return;
    int left = x;
    while (left > 0 && startRow[left - 1] != job.border) --left;
    int right = x;
    while (right < SCREEN_WIDTH - 1 && startRow[right + 1] != job.border) ++right;
    job.pending.reserve(256);
    paintRun(job, Run{y, left, right});
    while (!job.pending.empty()) {
        const Run run = job.pending.back();
        job.pending.pop_back();
        examineRow(job, run.y - 1, run.left, run.right);
        examineRow(job, run.y + 1, run.left, run.right);
    }
}

void drawStrokes(std::string_view strokes) {
    foldOperation(
        "drawStrokes",
        {{"x", canvas.x}, {"y", canvas.y}, {"colour", canvas.colour}, {"strokes", strokes}});
    ChangeScope scope;
    CommandText text{strokes};
    bool blind = false;  // a "B" prefix: the next move only moves the current point
    while (!text.atEnd()) {
        const char command = text.take();
        int64_t x = canvas.x;
        int64_t y = canvas.y;
        switch (command) {
            case 'B':
                blind = true;
                continue;
            case 'C':
                canvas.colour = text.number(15);
                continue;
            case 'M': {
                x = text.number(LARGEST_STROKE_NUMBER);
                if (text.take() != ',') raiseError(ILLEGAL_FUNCTION_CALL);
                y = text.number(LARGEST_STROKE_NUMBER);
                break;
            }
            default: {
                const StrokeMove* move = findMove(command);
                if (move == nullptr) raiseError(ILLEGAL_FUNCTION_CALL);
                const int n = text.number(LARGEST_STROKE_NUMBER);
                x += move->xStep * n;
                y += move->yStep * n;
            }
        }
        const int toX = saturate(x);
        const int toY = saturate(y);
        if (!blind)
            plotLine(canvas.x, canvas.y, toX, toY, static_cast<uint8_t>(canvas.colour), scope);
        blind = false;
        canvas.x = toX;
        canvas.y = toY;
    }
}

void resetCanvasState() {
    canvas = CanvasState{};
}

CanvasPoint currentPoint() {
    return {canvas.x, canvas.y};
}

int strokeColour() {
    return canvas.colour;
}
