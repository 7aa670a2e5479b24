// Lines, boxes, pixels, region fills and stroke strings on the graphics screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/canvas.h"
#include "platform/canvas_internal.h"
#include "platform/error.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

// Each test starts on an empty graphics screen. Setting the mode again clears the pixels and puts
// the current point and the stroke colour back to their defaults, which is why tests with several
// cases call setScreenMode between them.
class CanvasTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setScreenMode(ScreenMode::GRAPHICS_EGA);
    }
};

using Pixels = std::set<std::pair<int, int>>;

// Every pixel that is not black.
Pixels litPixels() {
    // The set keeps positions without colours, so a comparison finds missing and stray pixels
    // anywhere on the screen, whatever the drawing order; countColour adds the check of the
    // colour.
    Pixels lit;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screen().pixel(x, y) != 0) lit.insert({x, y});
    return lit;
}

int countColour(int colour) {
    int count = 0;
    for (uint8_t p : screen().pixels) count += p == colour;
    return count;
}

// Both ends are included and may come in either order. When x and y both differ, the result is the
// full rectangle, which the filled-box tests use: segment(10, 10, 12, 11) has 3 * 2 = 6 pixels.
Pixels segment(int x1, int y1, int x2, int y2) {  // a horizontal or vertical one
    Pixels pixels;
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) pixels.insert({x, y});
    return pixels;
}

// A union, so a corner shared by two sides is held once, as it is on the screen.
Pixels join(std::initializer_list<Pixels> parts) {
    Pixels all;
    for (const Pixels& part : parts) all.insert(part.begin(), part.end());
    return all;
}

}  // namespace

TEST_F(CanvasTest, PointLineIsOnePixelAndSmallFilledBoxIsSix) {
    drawLine(10, 10, 10, 10, 15, Shape::line);
    EXPECT_EQ(litPixels(), Pixels({{10, 10}}));
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    drawLine(10, 10, 12, 11, 8, Shape::filledBox);
    EXPECT_EQ(litPixels(), segment(10, 10, 12, 11));
    EXPECT_EQ(countColour(8), 6);
}

TEST_F(CanvasTest, LinesIncludeBothEndsAndStepOnePixelAtATime) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Flat, steep, vertical and horizontal lines, drawn in different directions, so that neither
    // the longer axis nor the sign of a step is taken for granted.
    const Case cases[] = {{0, 0, 5, 2},      {5, 2, 0, 0},        {100, 100, 103, 140},
                          {300, 10, 20, 30}, {50, 50, 10, 90},    {600, 300, 639, 0},
                          {7, 40, 7, 3},     {200, 200, 230, 200}};
    for (const Case& c : cases) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        drawLine(c.x1, c.y1, c.x2, c.y2, 7, Shape::line);
        const Pixels lit = litPixels();
        // The longer axis sets the length: from (100, 100) to (103, 140) there are 40 steps and
        // therefore 41 pixels.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(static_cast<int>(lit.size()), steps + 1) << c.x1 << "," << c.y1;
        EXPECT_TRUE(lit.count({c.x1, c.y1}) && lit.count({c.x2, c.y2})) << c.x1 << "," << c.y1;
        // One pixel per step along the longer axis, each next to the one before.
        int x = c.x1, y = c.y1;
        int walked = 0;
        // Walks from the first end to the second over lit neighbours. Each move must reduce the
        // summed x and y distance to the end, so the walk cannot go back or in circles.
        while (x != c.x2 || y != c.y2) {
            bool moved = false;
            for (int dx = -1; dx <= 1 && !moved; ++dx)
                for (int dy = -1; dy <= 1 && !moved; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    const bool closer = std::abs(c.x2 - nx) + std::abs(c.y2 - ny) <
                                        std::abs(c.x2 - x) + std::abs(c.y2 - y);
                    if ((dx || dy) && closer && lit.count({nx, ny})) {
                        x = nx;
                        y = ny;
                        moved = true;
                    }
                }
            // Leaves the test at a gap; without that the loop would stay at the same point for
            // ever.
            ASSERT_TRUE(moved) << "gap after " << x << "," << y;
            ++walked;
        }
        // Together with the count of steps + 1 pixels, a walk of exactly this many moves has
        // visited every lit pixel, so none lies beside the line.
        EXPECT_EQ(walked, steps);
    }
}

TEST_F(CanvasTest, BoxCornersMayComeInAnyOrder) {
    const Pixels outline = join({segment(20, 30, 60, 30), segment(20, 45, 60, 45),
                                 segment(20, 30, 20, 45), segment(60, 30, 60, 45)});
    // The same rectangle given by each of its two diagonals, in both directions.
    const int corners[][4] = {
        {20, 30, 60, 45}, {60, 45, 20, 30}, {60, 30, 20, 45}, {20, 45, 60, 30}};
    for (const auto& c : corners) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        drawLine(c[0], c[1], c[2], c[3], 15, Shape::box);
        EXPECT_EQ(litPixels(), outline) << c[0] << "," << c[1];
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        drawLine(c[0], c[1], c[2], c[3], 3, Shape::filledBox);
        EXPECT_EQ(litPixels(), segment(20, 30, 60, 45)) << c[0] << "," << c[1];
    }
}

TEST_F(CanvasTest, DrawingClipsToTheScreen) {
    drawLine(-10, -10, 9, 9, 6, Shape::filledBox);
    EXPECT_EQ(litPixels(), segment(0, 0, 9, 9));
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    drawLine(630, 340, 700, 400, 6, Shape::box);
    // The right side at x = 700 and the bottom at y = 400 are off the screen and are dropped, not
    // moved to the edge, so only the top and the left side show.
    EXPECT_EQ(litPixels(), join({segment(630, 340, 639, 340), segment(630, 340, 630, 349)}));
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    // The span between these ends does not fit in an int, so the line's arithmetic has to be
    // wider. The slope is still 1, and the visible part is (0, 0) to (349, 349).
    drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 15, Shape::line);
    Pixels diagonal;
    for (int i = 0; i < SCREEN_HEIGHT; ++i) diagonal.insert({i, i});
    EXPECT_EQ(litPixels(), diagonal);
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    // Points just outside the screen, at x = 640, x = -1 and y = 350, are accepted without an
    // error and draw nothing; the comparison after the next box would show any pixel they left.
    setPixel(640, 10, 15);
    setPixel(-1, 10, 15);
    floodFill(10, 350, 3, 15);
    drawLine(INT_MIN, 0, INT_MAX, 0, 7, Shape::filledBox);
    EXPECT_EQ(litPixels(), segment(0, 0, 639, 0));
}

TEST_F(CanvasTest, EveryOperationLeavesTheCurrentPointAtItsPoint) {
    // The point starts in the middle of the 640 by 350 screen and the stroke colour is white.
    EXPECT_EQ(currentPoint().x, 320);
    EXPECT_EQ(currentPoint().y, 175);
    EXPECT_EQ(strokeColour(), 15);
    drawLine(5, 6, 70, 80, 3, Shape::box);
    EXPECT_EQ(currentPoint().x, 70);
    EXPECT_EQ(currentPoint().y, 80);
    setPixel(11, 12, 8);
    EXPECT_EQ(currentPoint().x, 11);
    EXPECT_EQ(currentPoint().y, 12);
    // A fill leaves the point where it started, not at the last pixel it painted.
    floodFill(200, 100, 3, 15);
    EXPECT_EQ(currentPoint().x, 200);
    EXPECT_EQ(currentPoint().y, 100);
    drawStrokes("C4 BM10,10");
    // Changing the mode, even to text, undoes the point (10, 10) and the colour 4 set by the
    // strokes above.
    setScreenMode(ScreenMode::TEXT_80x25);
    EXPECT_EQ(currentPoint().x, 320);
    EXPECT_EQ(currentPoint().y, 175);
    EXPECT_EQ(strokeColour(), 15);
}

TEST_F(CanvasTest, FillInsideDiagonalOutlineStaysInside) {
    // A diamond of radius 20 around (100, 100): four one-pixel diagonals.
    drawLine(100, 80, 120, 100, 15, Shape::line);
    drawLine(120, 100, 100, 120, 15, Shape::line);
    drawLine(100, 120, 80, 100, 15, Shape::line);
    drawLine(80, 100, 100, 80, 15, Shape::line);
    // Pixels of a diagonal touch only at their corners, so a fill that also stepped diagonally
    // would slip out between them.
    floodFill(100, 100, 3, 15);
    for (int y = 70; y <= 130; ++y)
        for (int x = 70; x <= 130; ++x) {
            const int distance = std::abs(x - 100) + std::abs(y - 100);
            // On this diamond the summed x and y distance from the centre is exactly 20 on the
            // outline and smaller inside.
            const int expected = distance < 20 ? 3 : distance == 20 ? 15 : 0;
            ASSERT_EQ(screen().pixel(x, y), expected) << x << "," << y;
        }
    // The number of points at a distance of at most 19: 800 - 40 + 1 = 761. Counted over the whole
    // screen, it also shows that nothing leaked beyond the square checked above.
    EXPECT_EQ(countColour(3), 2 * 20 * 20 - 2 * 20 + 1);
}

TEST_F(CanvasTest, FillOnBorderColourChangesNothing) {
    drawLine(10, 10, 50, 50, 15, Shape::box);
    const auto before = screen().pixels;
    const uint64_t revision = screen().revision;
    // (10, 30) is on the left side of the box, so the fill starts on its border colour and has
    // nothing to paint.
    floodFill(10, 30, 3, 15);
    EXPECT_EQ(screen().pixels, before);
    EXPECT_EQ(screen().revision, revision);
}

TEST_F(CanvasTest, LineInPaintColourClosesTheRegion) {
    // White on three sides; the top is a line between the sides, in the closing colour.
    struct Case {
        int closingColour;
        bool holds;
    };
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        drawLine(200, 40, 200, 120, 15, Shape::line);
        drawLine(200, 120, 260, 120, 15, Shape::line);
        drawLine(260, 120, 260, 40, 15, Shape::line);
        // Runs from 201 to 259, right up against both sides, so the fill can pass it only by
        // painting over it.
        drawLine(201, 60, 259, 60, c.closingColour, Shape::line);
        floodFill(230, 100, 3, 15);
        EXPECT_EQ(screen().pixel(230, 61), 3);
        EXPECT_EQ(screen().pixel(201, 119), 3);
        // Holds in both cases: the line is in the paint colour already or has been painted over.
        EXPECT_EQ(screen().pixel(230, 60), 3);
        EXPECT_EQ(screen().pixel(230, 59) == 0, c.holds) << c.closingColour;
        // With a line in colour 2 the fill goes through it, out of the open top at y = 40 and
        // around to this far point.
        EXPECT_EQ(screen().pixel(100, 200) == 0, c.holds) << c.closingColour;
    }
}

TEST_F(CanvasTest, FillReachesEveryEdgeAndMayPaintInItsBorderColour) {
    // With no border on the screen, one start point must reach all 640 * 350 pixels.
    floodFill(321, 17, 6, 15);
    EXPECT_EQ(countColour(6), SCREEN_WIDTH * SCREEN_HEIGHT);
    // Brown up to brown: the whole inside of a brown outline, a white line in it too, and
    // nothing outside it.
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    drawLine(30, 30, 90, 70, 6, Shape::box);
    drawLine(40, 50, 80, 50, 15, Shape::line);
    floodFill(35, 35, 6, 6);
    // The box from (30, 30) to (90, 70) counted with its outline, 61 * 41 = 2501 pixels. The white
    // line is included, because here only colour 6 stops the fill.
    EXPECT_EQ(countColour(6), 61 * 41);
    EXPECT_EQ(screen().pixel(29, 35), 0);
}

TEST_F(CanvasTest, EveryChangingCallAdvancesTheRevisionOnce) {
    // The expected revision is raised beside each call that changes pixels. The four strokes of
    // one string count once, while painting a white pixel white or only moving the point does not
    // count.
    uint64_t revision = screen().revision;
    drawStrokes("BM10,10 R20 D20 L20 U20");
    EXPECT_EQ(screen().revision, ++revision);
    floodFill(15, 15, 3, 15);
    EXPECT_EQ(screen().revision, ++revision);
    drawLine(0, 0, 639, 349, 15, Shape::filledBox);
    EXPECT_EQ(screen().revision, ++revision);
    setPixel(5, 5, 15);  // already white
    drawStrokes("BM1,1");
    EXPECT_EQ(screen().revision, revision);
}

TEST_F(CanvasTest, ZeroMoveSetsThePixelAtTheCurrentPoint) {
    // A move of no length still draws its start point, here the default centre in the default
    // white.
    drawStrokes("R0");
    EXPECT_EQ(litPixels(), Pixels({{320, 175}}));
    EXPECT_EQ(screen().pixel(320, 175), 15);
}

TEST_F(CanvasTest, LShapedStrokesDrawExactlyTheirThreeStrokes) {
    // The "B" applies to L4 alone: the point goes unseen from (104, 54) to (100, 54), and U4 draws
    // again, back to the start.
    drawStrokes("BM100,50 R4 D4 BL4 U4");
    EXPECT_EQ(litPixels(), join({segment(100, 50, 104, 50), segment(104, 50, 104, 54),
                                 segment(100, 50, 100, 54)}));
    EXPECT_EQ(currentPoint().x, 100);
    EXPECT_EQ(currentPoint().y, 50);
}

TEST_F(CanvasTest, BlanksAnywhereChangeNothing) {
    // After the "L" shape returns to (100, 50), E3, F2, G6 and H1 lead through (103, 47), (105,
    // 49) and (99, 55) to (98, 54). The variants must end there too, with digits split by blanks,
    // a tab between commands or lower-case letters.
    drawStrokes("BM100,50C4R4D4BL4U4E3F2G6H1");
    const auto expected = screen().pixels;
    const CanvasPoint end = currentPoint();
    for (const char* spaced :
         {" B M 1 0 0 , 5 0 C 4 R 4 D\t4 B L 4 U 4 E 3 F 2 G 6 H 1 ",
          "BM 100 ,50 C4 R 4 D4 B L4 U4 E3 F2 G6 H1", "bm100,50c4r4d4bl4u4e3f2g6h1"}) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        drawStrokes(spaced);
        EXPECT_EQ(screen().pixels, expected) << spaced;
        EXPECT_EQ(currentPoint().x, end.x) << spaced;
        EXPECT_EQ(currentPoint().y, end.y) << spaced;
    }
}

TEST_F(CanvasTest, EightMovesGoTheirWays) {
    struct Case {
        const char* move;
        int x, y;
    };
    const Case cases[] = {{"U3", 200, 97}, {"D3", 200, 103}, {"L3", 197, 100}, {"R3", 203, 100},
                          {"E3", 203, 97}, {"F3", 203, 103}, {"G3", 197, 103}, {"H3", 197, 97},
                          {"M7,9", 7, 9},  {"BM7,9", 7, 9}};
    for (const Case& c : cases) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        // A string of its own, so that the blind move here does not touch the move under test.
        drawStrokes("BM200,100");
        drawStrokes(c.move);
        EXPECT_EQ(currentPoint().x, c.x) << c.move;
        EXPECT_EQ(currentPoint().y, c.y) << c.move;
        const bool blind = c.move[0] == 'B';
        // A drawn move lights both its ends; one that starts with "B" leaves both black.
        EXPECT_EQ(screen().pixel(c.x, c.y), blind ? 0 : 15) << c.move;
        EXPECT_EQ(screen().pixel(200, 100), blind ? 0 : 15) << c.move;
    }
}

TEST_F(CanvasTest, StrokePointAndColourCarryOverBetweenStrings) {
    drawStrokes("BM10,10 C4");
    drawStrokes("R2");
    drawStrokes("D2");
    EXPECT_EQ(litPixels(), join({segment(10, 10, 12, 10), segment(12, 10, 12, 12)}));
    // Three pixels across and three down share the corner (12, 10), which makes five, all in the
    // colour set by the first string.
    EXPECT_EQ(countColour(4), 5);
    // A "B" waiting at the end of one string does not carry into the next.
    drawStrokes("B");
    drawStrokes("R1");
    EXPECT_EQ(screen().pixel(13, 12), 4);
}

TEST_F(CanvasTest, BadStringsAndColoursAreIllegalFunctionCalls) {
    // Unknown letters, missing or signed numbers, incomplete or wrongly separated points, a colour
    // of 16 and too large a distance. "R4 P" shows that a valid stroke in front does not excuse
    // what follows.
    for (const char* bad : {"X", "R", "RZ", "R-1", "M10", "M10,", "M,5", "M10;5", "C", "C16", "N5",
                            "R99999", "U4;", "BM+5,5", "R4 P"}) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        try {
            drawStrokes(bad);
            // Does not end the test, so the remaining strings are still tried.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const GameError& error) {
            EXPECT_EQ(error.errorCode, ILLEGAL_FUNCTION_CALL) << bad;
        }
    }
    // The colour is checked by each drawing call itself; for floodFill it is the border colour,
    // not the paint, that is out of range.
    EXPECT_EQ(errorOf([] { drawLine(0, 0, 5, 5, 16, Shape::line); }), ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(errorOf([] { setPixel(0, 0, -1); }), ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(errorOf([] { floodFill(0, 0, 3, 99); }), ILLEGAL_FUNCTION_CALL);
}

TEST_F(CanvasTest, StrokesBeforeAnErrorStayDrawn) {
    const uint64_t revision = screen().revision;
    // R5 is carried out before the unknown Q is reached. The error takes nothing back, and the
    // revision must still advance once, or the drawn pixels would go unnoticed by whoever compares
    // revisions.
    EXPECT_THROW(drawStrokes("BM10,10 R5 Q"), GameError);
    EXPECT_EQ(litPixels(), segment(10, 10, 15, 10));
    EXPECT_EQ(screen().revision, revision + 1);
}
