// The cabinet picture, its fills and plates, and the operations that blank its screen regions.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "machine/draw_it.h"
#include "machine/draw_it/cabinet_tables.h"
#include "platform/canvas.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using Pixels = std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;

using CabinetTest = MachineScreenTest;

uint8_t at(int x, int y) {
    return screen().pixel(x, y);
}

// The bright colour 14 on the markers is also a colour that a clearing operation has to remove.
// Row and column count from 1, as in the text helpers that read the screen back.
void writeAt(int row, int column, const std::string& text) {
    locate(row, column);
    setColor(14);
    printText(text, Ending::newline);
}

// Every step of drawCabinet after its clearScreen, the handle's included.
std::vector<PictureStep> allSteps() {
    // The handle's steps come after the cabinet's. The order matters, because the fill test
    // replays the steps before a fill to build the borders that fill runs up against.
    std::vector<PictureStep> steps(cabinetSteps().begin(), cabinetSteps().end());
    steps.insert(steps.end(), handleSteps().begin(), handleSteps().end());
    return steps;
}

TEST_F(CabinetTest, LeavesEverythingOutsideTheMachineBlack) {
    // Whatever was on the screen goes first.
    drawLine(0, 0, 639, 349, 12, Shape::filledBox);
    // The box drawn above covers the screen in colour 12, so a drawCabinet that did not clear
    // first would leave 12 at the points below.
    drawCabinet();
    struct Point {
        int x, y;
    };
    for (Point p : {Point{10, 10}, Point{620, 50}, Point{600, 200}, Point{10, 340}, Point{639, 349},
                    Point{0, 0}, Point{630, 320}})
        EXPECT_EQ(at(p.x, p.y), 0) << p.x << "," << p.y;
    // The two side areas are never filled.
    for (int y = 234; y <= 332; ++y) {
        // The ranges end one pixel short of the white panel lines at x = 295 and x = 525. ASSERT
        // stops at the first wrong pixel, where EXPECT would report thousands.
        for (int x = 105; x <= 294; ++x) ASSERT_EQ(at(x, y), 0) << x << "," << y;
        for (int x = 336; x <= 524; ++x) ASSERT_EQ(at(x, y), 0) << x << "," << y;
    }
}

TEST_F(CabinetTest, PillarsAreCyanWithBrownInlays) {
    drawCabinet();
    struct Probe {
        const char* where;
        int x, y, colour;
    };
    // The probes cross each pillar from left to right, so a fill that missed one side of an inlay
    // shows up by name. On the left pillar, x = 77 and x = 100 are cyan with the brown inlay at x
    // = 89 between them.
    const Probe probes[] = {
        {"left pillar", 77, 300, 3},
        {"left pillar inlay", 89, 300, 6},
        {"left pillar, right", 100, 300, 3},
        {"right pillar", 530, 300, 3},
        {"right pillar inlay", 540, 300, 6},
        {"right pillar, right", 553, 300, 3},
        {"centre pillar", 299, 300, 3},
        {"centre pillar inlay", 312, 300, 6},
        {"centre pillar, right", 331, 300, 3},
        {"counter, left end", 53, 200, 3},
        {"counter, left inlay", 70, 200, 6},
        {"counter, right end", 577, 200, 3},
        {"counter, right inlay", 560, 200, 6},
        {"counter above the centre", 315, 230, 3},
        {"floor", 300, 334, 3},
        {"floor edge", 300, 333, 15},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.where;
}

// The start point doubles as the key that finds the step in the table, so moving a fill's start in
// the picture means changing it here too. The four edges are inclusive pixel positions.
struct FillArea {
    int startX, startY;
    int left, top, right, bottom;  // the area the fill gives
    bool rectangle;                // the whole of that box, not just its extent
};

// The fills of the picture and the areas they must give.
constexpr FillArea FILLS[] = {
    // start     area                  rectangle
    {68, 20, 43, 16, 587, 47, false},      // crown
    {75, 25, 56, 21, 574, 41, false},      // marquee
    {75, 195, 43, 191, 587, 232, false},   // counter
    {60, 200, 55, 196, 576, 227, false},   // counter inlay
    {100, 240, 75, 234, 102, 332, true},   // left pillar
    {530, 240, 527, 234, 555, 332, true},  // right pillar
    {300, 235, 297, 234, 333, 332, true},  // centre pillar, stopped by the cyan line above
    {560, 265, 559, 261, 583, 309, true},  // handle block
    {606, 95, 606, 91, 638, 274, false},   // knob and shaft
};

// Each fill is tried at its own place in the drawing order: the picture is replayed up to it, the
// pixels are saved, the fill is run, and the difference is its area. Pixels that already had the
// fill colour do not count as part of that area.
TEST_F(CabinetTest, EachFillGivesExactlyItsArea) {
    const std::vector<PictureStep> steps = allSteps();
    for (const FillArea& area : FILLS) {
        SCOPED_TRACE(testing::Message() << "fill from " << area.startX << "," << area.startY);
        // Only a fill step with exactly this start matches. If the start is not in the table, the
        // assertion below ends the test before the end iterator can be dereferenced.
        auto row = std::find_if(steps.begin(), steps.end(), [&](const PictureStep& s) {
            return s.step == Step::fill && s.x1 == area.startX && s.y1 == area.startY;
        });
        ASSERT_NE(row, steps.end());
        // The screen still holds the picture of the previous case, whose lines and colours would
        // alter where this fill stops.
        clearScreen();
        for (auto s = steps.begin(); s != row; ++s) drawPictureStep(*s);
        // This has to be a copy, since the fill draws into the same screen. The later reference
        // named after sees the live pixels.
        const Pixels before = screen().pixels;
        drawPictureStep(*row);
        const Pixels& after = screen().pixels;
        // The bounds are checked first because neighbours off the screen are asked about too.
        // Without the check on x, a position just past the right edge would index the first pixel
        // of the next row.
        auto changed = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT &&
                   after[y * SCREEN_WIDTH + x] != before[y * SCREEN_WIDTH + x];
        };
        // Where the fill stops, the next pixel is the border, the screen's edge, or was in the
        // fill colour already.
        auto holds = [&](int x, int y) {
            // A neighbour that the fill also changed is no edge at all, so it passes here and is
            // examined in its own turn.
            if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || changed(x, y))
                return true;
            // The saved picture decides, because it shows what the fill met when it got here.
            uint8_t p = before[y * SCREEN_WIDTH + x];
            return p == row->border || p == row->colour;
        };
        // The extremes start inside out, so the first changed pixel sets all four. A fill that
        // changes nothing leaves them so, and the comparisons with the area fail.
        int left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (!changed(x, y)) continue;
                ASSERT_EQ(after[y * SCREEN_WIDTH + x], row->colour);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // An unchanged neighbour that was neither border nor fill colour means the fill
                // stopped with nothing to stop it. The four direct neighbours are tested, not the
                // diagonal ones.
                ASSERT_TRUE(holds(x - 1, y) && holds(x + 1, y) && holds(x, y - 1) &&
                            holds(x, y + 1))
                    << "leaks at " << x << "," << y;
            }
        }
        EXPECT_EQ(left, area.left);
        EXPECT_EQ(top, area.top);
        EXPECT_EQ(right, area.right);
        EXPECT_EQ(bottom, area.bottom);
        // The extent alone would also match an area with holes or missing corners. For the left
        // pillar this demands all 28 by 99 pixels, from 75,234 to 102,332.
        if (area.rectangle) {
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x) ASSERT_TRUE(changed(x, y));
        }
    }
}

// The fill's extent of 606 to 638 by 91 to 274 is as wide as the knob and as tall as the shaft, so
// it cannot show that the space beside the shaft stays black. The column at x = 620 shows it: cyan
// down to 99 and black from 101.
TEST_F(CabinetTest, TheKnobAndShaftFillIsTheKnobAndTheShaftOnly) {
    drawCabinet();
    for (int y = 91; y <= 99; ++y) EXPECT_EQ(at(620, y), 3) << y;    // knob
    for (int y = 101; y <= 274; ++y) EXPECT_EQ(at(620, y), 0) << y;  // right of the shaft
    // This starts at 100, one row above the black check, because the shaft already shows in the
    // row of the knob's lower edge.
    for (int y = 100; y <= 274; ++y) {
        EXPECT_EQ(at(607, y), 3) << y;  // shaft
        EXPECT_EQ(at(610, y), 6) << y;  // rod
    }
}

TEST_F(CabinetTest, WindowPlatesHaveRoundedCornersInTheirThreeSizes) {
    struct PlateCase {
        PlateKind kind;
        // Both offsets count from x0 and y0, not from the plate's own corner. With x0 = 200 and y0
        // = 100 the upper window's plate runs from 197,98 to 280,155.
        int right, bottom;            // the plate, from (x0 - 3, y0 - 2)
        int frameRight, frameBottom;  // the frame, from (x0, y0)
        int frameColour;
    };
    const PlateCase cases[] = {
        {PlateKind::upperWindow, 80, 55, 77, 53, 7},
        {PlateKind::lowerWindow, 80, 20, 77, 18, 7},
        {PlateKind::badge, 75, 19, 72, 17, 15},
    };
    const int x0 = 200, y0 = 100;
    for (const PlateCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The plate is black inside, so it is drawn on cyan; on a black screen a plate of the
        // wrong size would not show.
        drawLine(0, 0, 639, 349, 3, Shape::filledBox);
        drawWindowPlate(c.kind, x0, y0);
        const int pl = x0 - 3, pt = y0 - 2, pr = x0 + c.right, pb = y0 + c.bottom;
        const int fr = x0 + c.frameRight, fb = y0 + c.frameBottom;
        // The scan goes one pixel beyond the plate on each side, where the cyan must survive.
        for (int y = pt - 1; y <= pb + 1; ++y) {
            for (int x = pl - 1; x <= pr + 1; ++x) {
                int expected = 0;
                bool plateCorner = (x == pl || x == pr) && (y == pt || y == pb);
                bool onFrame = x >= x0 && x <= fr && y >= y0 && y <= fb &&
                               (x == x0 || x == fr || y == y0 || y == fb);
                // The corners are what make the plate look rounded: the plate's own are grey, and
                // the frame's stay black. So the frame pixel at 200,100 is expected as 0 and its
                // neighbour at 201,100 as the frame colour.
                bool frameCorner = (x == x0 || x == fr) && (y == y0 || y == fb);
                if (x < pl || x > pr || y < pt || y > pb)
                    expected = 3;
                else if (plateCorner)
                    expected = 8;
                else if (onFrame && !frameCorner)
                    expected = c.frameColour;
                ASSERT_EQ(at(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(CabinetTest, CardWindowsHaveGreyFramesAndNumberedLabels) {
    drawCabinet();
    for (int w = 1; w <= 5; ++w) {
        // Windows are 104 pixels apart and their labels 13 columns, the same distance at 8 pixels
        // a column. The fifth window is at x = 485 with its label at column 63.
        const int x0 = 69 + 104 * (w - 1), column = 11 + 13 * (w - 1);
        EXPECT_EQ(at(x0 - 3, 63), 8);
        EXPECT_EQ(at(x0, 65), 0);
        EXPECT_EQ(at(x0 + 1, 65), 7);
        EXPECT_EQ(at(x0 + 77, 100), 7);
        EXPECT_EQ(at(x0 + 40, 90), 0);
        EXPECT_EQ(at(x0 + 1, 154), 7);  // the small window under it
        EXPECT_EQ(headless::textAt(21, column, 6), " NO: " + std::to_string(w));
        // The label is a blank, NO:, a blank and the digit, so column + 5 is the digit itself.
        EXPECT_EQ(headless::colourAt(21, column + 5), 11);
    }
}

TEST_F(CabinetTest, BlankWindowsErasesTheFaceAreasOnly) {
    drawCabinet();
    // A copy of the clean cabinet, taken before any text goes into the windows, for the comparison
    // of the whole screen at the end.
    const Pixels cabinet = screen().pixels;
    for (int column : {11, 24, 37, 50, 63}) {
        for (int row = 10; row <= 14; ++row) {
            writeAt(row, column - 1, "X");
            // The text fills all seven columns of the face area, and the X on either side catches
            // a blanking that is one column too wide.
            writeAt(row, column, "\x03\x04\x05\x06\x03\x04\x05");
            writeAt(row, column + 7, "X");
        }
    }
    blankWindows();
    for (int column : {11, 24, 37, 50, 63}) {
        for (int row = 10; row <= 14; ++row) {
            EXPECT_EQ(headless::textAt(row, column, 7), "       ");
            EXPECT_EQ(headless::charAt(row, column - 1), 'X');
            EXPECT_EQ(headless::charAt(row, column + 7), 'X');
            // Put the markers back as the cabinet had them, then nothing else may differ.
            writeAt(row, column - 1, " ");
            writeAt(row, column + 7, " ");
        }
    }
    // Equal pixels show both that the faces left nothing behind and that the frames, labels and
    // the rest of the cabinet were not touched.
    EXPECT_TRUE(screen().pixels == cabinet);
}

// Rows and columns count from 1 and both rows belong to the region. The width is in characters.
struct Region {
    const char* name;
    int firstRow, lastRow, column, width;
};

// A name that matches no operation clears nothing, and the test then fails on the X characters
// left inside the region.
void clearRegion(const std::string& name) {
    if (name == "left panel") clearLeftPanel();
    if (name == "right panel") clearRightPanel();
    if (name == "message line") clearMessageLine();
}

TEST_F(CabinetTest, ClearOperationsBlankTheirRegionsAndNothingBeside) {
    const Region regions[] = {
        {"left panel", 31, 41, 15, 22},
        {"right panel", 31, 41, 44, 22},
        {"message line", 27, 27, 23, 35},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        // The block of X is one character larger than the region on every side. For the left panel
        // that is rows 30 to 42 and columns 14 to 37.
        for (int row = r.firstRow - 1; row <= r.lastRow + 1; ++row)
            writeAt(row, r.column - 1, std::string(r.width + 2, 'X'));
        clearRegion(r.name);
        for (int row = r.firstRow - 1; row <= r.lastRow + 1; ++row) {
            bool inside = row >= r.firstRow && row <= r.lastRow;
            EXPECT_EQ(
                headless::textAt(row, r.column - 1, r.width + 2),
                inside ? "X" + std::string(r.width, ' ') + "X" : std::string(r.width + 2, 'X'))
                << row;
        }
    }
}

// The panels end close to these lines. The right one covers columns 44 to 65, which end at pixel
// 519, and the line at x = 525 lies in column 66, so clearing one column more would cut it. The
// left panel likewise ends in column 36, with x = 295 in column 37.
TEST_F(CabinetTest, RightPanelClearingSparesThePillarLine) {
    drawCabinet();
    clearRightPanel();
    clearLeftPanel();
    for (int y = 240; y <= 330; ++y) {
        EXPECT_EQ(at(525, y), 15) << y;
        EXPECT_EQ(at(295, y), 15) << y;
    }
}

TEST_F(CabinetTest, ResetForRoundBlanksTheRegionsAndWritesSevenCharacterLabels) {
    drawCabinet();
    for (int w = 0; w < 5; ++w) {
        writeAt(12, 11 + 13 * w, "\x03  K  \x03");
        // Column 17 is the seventh of the first label, just past its digit. Only a label written
        // with a trailing blank removes this X.
        writeAt(21, 17 + 13 * w, "X");
    }
    writeAt(27, 23, std::string(35, 'X'));
    for (int row = 31; row <= 41; ++row) {
        writeAt(row, 15, std::string(22, 'X'));
        writeAt(row, 44, std::string(22, 'X'));
    }
    resetMachineForRound();
    for (int w = 0; w < 5; ++w) {
        EXPECT_EQ(headless::textAt(12, 11 + 13 * w, 7), "       ");
        EXPECT_EQ(headless::textAt(21, 11 + 13 * w, 7), " NO: " + std::to_string(w + 1) + " ");
        EXPECT_EQ(headless::colourAt(21, 12 + 13 * w), 11);
    }
    EXPECT_EQ(headless::textAt(27, 23, 35), std::string(35, ' '));
    for (int row = 31; row <= 41; ++row) {
        EXPECT_EQ(headless::textAt(row, 15, 22), std::string(22, ' '));
        EXPECT_EQ(headless::textAt(row, 44, 22), std::string(22, ' '));
    }
}

TEST_F(CabinetTest, IntroLineFillsTheMessageLine) {
    drawCabinet();
    showIntroLine();
    EXPECT_EQ(headless::textAt(27, 23, 35), " INTRODUCING VELDRIMA'S MARLOVINTA ");
    EXPECT_EQ(headless::colourAt(27, 24), 13);
    // This pixel lies in column 22, directly left of where the 35 characters of the line begin.
    EXPECT_EQ(at(173, 210), 15);  // the message panel's frame stays
}

TEST_F(CabinetTest, MarqueeLetteringIsBlackWithinItsExtent) {
    drawCabinet();
    int left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
    for (int y = 21; y <= 41; ++y) {
        for (int x = 154; x <= 475; ++x) {
            // Brown is the marquee's background, so whatever differs is lettering and must be
            // black.
            if (at(x, y) == 6) continue;
            ASSERT_EQ(at(x, y), 0) << x << "," << y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 174);
    EXPECT_EQ(right, 459);
    EXPECT_EQ(top, 23);
    EXPECT_EQ(bottom, 39);
    // Ten letters with brown columns between them.
    int letters = 0;
    // A letter is counted where a column with black follows one without. The scan begins at 170,
    // before the lettering's left edge at 174, so the first letter is counted as well.
    bool inLetter = false;
    for (int x = 170; x <= 465; ++x) {
        bool ink = false;
        for (int y = 23; y <= 39; ++y) ink = ink || at(x, y) == 0;
        if (ink && !inLetter) ++letters;
        inLetter = ink;
    }
    EXPECT_EQ(letters, 10);
}

TEST_F(CabinetTest, MarqueeIsOneJumpAndColourThenOneContinuingStringPerLetter) {
    const auto strings = marqueeStrokes();
    ASSERT_EQ(strings.size(), 10u);
    // These twelve characters, jump and colour, are cut off the first string below so that only
    // its strokes are checked.
    EXPECT_EQ(strings[0].substr(0, 12), "BM177,23 C0 ");
    for (std::size_t k = 0; k < strings.size(); ++k) {
        // The first letter starts where the jump left the pen, each other one with a blank move
        // from where the letter before it ended.
        std::string_view body = k == 0 ? strings[k].substr(12) : strings[k];
        EXPECT_TRUE(k == 0 || body.front() == 'B') << k;
        // With no M or C in them, the strings rely on the pen position and colour left by the
        // string before, so they work only when drawn in order.
        EXPECT_EQ(body.find_first_of("MC"), std::string_view::npos) << k;
        // Every count is at most 40.
        int number = 0;
        for (char c : body) {
            // The number grows digit by digit and any other character sets it back to 0, so a
            // count such as 41 fails at its second digit.
            number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : 0;
            EXPECT_LE(number, 40) << k;
        }
    }
}

}  // namespace
