// The slot machine cabinet drawn as one table of steps, its window plates, and the small
// operations that blank and rewrite the screen regions inside it.
#include <string>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "machine/draw_it/cabinet_tables.h"
#include "platform/canvas.h"
#include "platform/text_screen.h"

namespace {

constexpr int WINDOW_LABEL_COLOUR = 11;

constexpr PictureStep line(int x1, int y1, int x2, int y2, int colour) {
    return {Step::line, x1, y1, x2, y2, colour, 0, nullptr};
}
constexpr PictureStep outline(int x1, int y1, int x2, int y2, int colour) {
    return {Step::outline, x1, y1, x2, y2, colour, 0, nullptr};
}
constexpr PictureStep filled(int x1, int y1, int x2, int y2, int colour) {
    return {Step::filled, x1, y1, x2, y2, colour, 0, nullptr};
}
constexpr PictureStep fill(int x, int y, int colour, int border) {
    return {Step::fill, x, y, 0, 0, colour, border, nullptr};
}
constexpr PictureStep pixel(int x, int y, int colour) {
    return {Step::pixel, x, y, 0, 0, colour, 0, nullptr};
}
constexpr PictureStep plate(Step kind, int x0, int y0) {
    return {kind, x0, y0, 0, 0, 0, 0, nullptr};
}
constexpr PictureStep label(int row, int column, int colour, const char* text) {
    return {Step::label, row, column, 0, 0, colour, 0, text};
}
// The plates and the label of window w, where draw_it.h puts the window.
constexpr PictureStep upperPlate(int window) {
    return plate(Step::upperPlate, windowPlateX(window), WINDOW_PLATE_Y);
}
constexpr PictureStep lowerPlate(int window) {
    return plate(Step::lowerPlate, windowPlateX(window), LOWER_PLATE_Y);
}
constexpr PictureStep windowLabel(int window, const char* text) {
    return label(WINDOW_LABEL_ROW, windowFaceColumn(window), WINDOW_LABEL_COLOUR, text);
}
constexpr PictureStep marquee() {
    return {Step::marquee, 0, 0, 0, 0, 0, 0, nullptr};
}

constexpr PictureStep CABINET[] = {
    // shape     from       to         colour (fill: start point, paint colour, border)
    // Crown: the sloping top, cyan, with the brown marquee framed in black.
    line(65, 15, 565, 15, 15),      //   1
    line(40, 48, 65, 15, 15),       //   2
    line(41, 48, 66, 15, 15),       //   3
    line(590, 48, 565, 15, 15),     //   4
    line(589, 48, 564, 15, 15),     //   5
    outline(40, 48, 590, 190, 15),  //   6
    fill(68, 20, 3, 15),            //   7 the crown, x 43..587, y 16..47
    line(67, 17, 563, 17, 0),       //   8
    line(67, 17, 44, 45, 0),        //   9
    line(563, 17, 586, 45, 0),      //  10
    line(44, 45, 586, 45, 0),       //  11
    line(71, 20, 559, 20, 6),       //  12
    line(71, 20, 54, 42, 6),        //  13
    line(559, 20, 576, 42, 6),      //  14
    line(54, 42, 576, 42, 6),       //  15
    fill(75, 25, 6, 6),             //  16 the marquee, x 56..574, y 21..41
    line(71, 20, 559, 20, 0),       //  17
    line(71, 20, 54, 42, 0),        //  18
    line(559, 20, 576, 42, 0),      //  19
    line(54, 42, 576, 42, 0),       //  20
    // Marquee trim: light grey lines with a black line beside them.
    line(81, 26, 152, 26, 7),   //  21
    line(82, 27, 152, 27, 0),   //  22
    line(76, 31, 152, 31, 7),   //  23
    line(77, 32, 152, 32, 0),   //  24
    line(71, 36, 152, 36, 7),   //  25
    line(72, 37, 152, 37, 0),   //  26
    line(152, 26, 152, 36, 7),  //  27
    line(153, 26, 153, 37, 0),  //  28
    line(477, 26, 550, 26, 7),  //  29
    line(478, 27, 549, 27, 0),  //  30
    line(477, 31, 555, 31, 7),  //  31
    line(478, 32, 554, 32, 0),  //  32
    line(477, 36, 560, 36, 7),  //  33
    line(476, 37, 559, 37, 0),  //  34
    line(477, 26, 477, 36, 7),  //  35
    line(476, 26, 476, 37, 0),  //  36
    // The title.
    marquee(),  //  lettering
    // Upper window band: brown frame, dark grey surround, brown posts, the five card windows.
    line(40, 47, 590, 47, 15),     //  37
    line(41, 48, 41, 190, 15),     //  38
    line(589, 48, 589, 190, 15),   //  39
    filled(42, 48, 588, 133, 3),   //  40
    filled(50, 55, 580, 128, 6),   //  41
    filled(60, 60, 570, 123, 8),   //  42
    filled(155, 60, 164, 123, 6),  //  43
    filled(259, 60, 268, 123, 6),  //  44
    filled(363, 60, 372, 123, 6),  //  45
    filled(467, 60, 476, 123, 6),  //  46
    upperPlate(1),                 //  47
    upperPlate(2),                 //
    upperPlate(3),                 //
    upperPlate(4),                 //
    upperPlate(5),                 //
    // Lower window band: the five small numbered windows.
    filled(42, 134, 588, 189, 3),   //  48
    line(40, 136, 590, 136, 15),    //  49
    filled(50, 144, 580, 183, 6),   //  50
    filled(60, 149, 570, 177, 8),   //  51
    filled(155, 149, 164, 177, 6),  //  52
    filled(259, 149, 268, 177, 6),  //  53
    filled(363, 149, 372, 177, 6),  //  54
    filled(467, 149, 476, 177, 6),  //  55
    outline(42, 49, 588, 135, 0),   //  56
    outline(50, 55, 580, 129, 0),   //  57
    lowerPlate(1),                  //  58
    lowerPlate(2),                  //
    lowerPlate(3),                  //
    lowerPlate(4),                  //
    lowerPlate(5),                  //
    windowLabel(1, " NO: 1"),       //  59
    windowLabel(2, " NO: 2"),       //
    windowLabel(3, " NO: 3"),       //
    windowLabel(4, " NO: 4"),       //
    windowLabel(5, " NO: 5"),       //
    outline(42, 138, 588, 189, 0),  //  60
    outline(50, 143, 580, 184, 0),  //  61
    // Counter: the sloping shelf with the message panel and the two badges.
    line(40, 190, 72, 233, 15),         //  62
    line(41, 190, 73, 233, 15),         //  63
    line(590, 190, 557, 233, 15),       //  64
    line(589, 190, 556, 233, 15),       //  65
    line(72, 233, 557, 233, 15),        //  66
    fill(75, 195, 3, 15),               //  67 the counter, x 43..587, y 191..232
    line(53, 195, 578, 195, 6),         //  68
    line(53, 195, 78, 228, 6),          //  69
    line(578, 195, 552, 228, 6),        //  70
    line(78, 228, 552, 228, 6),         //  71
    fill(60, 200, 6, 6),                //  72 inside lines 68-71, x 55..576, y 196..227
    line(53, 195, 578, 195, 0),         //  73
    line(53, 195, 78, 228, 0),          //  74
    line(578, 195, 552, 228, 0),        //  75
    line(78, 228, 552, 228, 0),         //  76
    line(42, 191, 588, 191, 0),         //  77
    line(42, 191, 76, 235, 0),          //  78
    line(587, 191, 553, 235, 0),        //  79
    filled(85, 199, 546, 224, 8),       //  80
    filled(170, 201, 461, 222, 0),      //  81
    outline(173, 203, 458, 220, 15),    //  82
    pixel(173, 203, 0),                 //  83
    pixel(458, 203, 0),                 //
    pixel(173, 220, 0),                 //
    pixel(458, 220, 0),                 //
    plate(Step::badgePlate, 91, 203),   //  84
    plate(Step::badgePlate, 468, 203),  //
    // Base: two side pillars, two black side areas, the centre pillar.
    outline(73, 233, 557, 333, 15),  //  85
    line(74, 233, 74, 333, 15),      //  86
    line(556, 233, 556, 333, 15),    //  87
    line(103, 233, 103, 333, 15),    //  88
    line(104, 233, 104, 333, 15),    //  89
    line(525, 233, 525, 333, 15),    //  90
    line(526, 233, 526, 333, 15),    //  91
    fill(100, 240, 3, 15),           //  92 left pillar, x 75..102, y 234..332
    fill(530, 240, 3, 15),           //  93 right pillar, x 527..555, y 234..332
    line(75, 233, 102, 233, 3),      //  94
    line(527, 233, 556, 233, 3),     //  95
    line(75, 233, 75, 333, 0),       //  96
    line(102, 233, 102, 333, 0),     //  97
    line(527, 233, 527, 333, 0),     //  98
    line(555, 233, 555, 333, 0),     //  99
    filled(80, 234, 97, 332, 6),     // 100
    filled(532, 234, 549, 332, 6),   // 101
    outline(80, 234, 97, 332, 0),    // 102
    outline(532, 234, 550, 332, 0),  // 103
    line(92, 237, 92, 328, 7),       // 104
    line(91, 238, 91, 328, 0),       // 105
    line(86, 250, 86, 328, 7),       // 106
    line(85, 251, 85, 328, 0),       // 107
    line(537, 237, 537, 328, 7),     // 108
    line(538, 238, 538, 328, 0),     // 109
    line(543, 250, 543, 328, 7),     // 110
    line(544, 251, 544, 328, 0),     // 111
    line(295, 233, 335, 233, 3),     // 112 closes the centre pillar's top in the fill colour
    line(295, 233, 295, 333, 15),    // 113
    line(296, 233, 296, 333, 15),    // 114
    line(335, 233, 335, 333, 15),    // 115
    line(334, 233, 334, 333, 15),    // 116
    fill(300, 235, 3, 15),           // 117 centre pillar only, x 297..333, y 234..332
    line(297, 233, 297, 333, 0),     // 118
    line(333, 233, 333, 333, 0),     // 119
    line(102, 232, 297, 232, 0),     // 120
    line(333, 232, 527, 232, 0),     // 121
    filled(302, 234, 328, 333, 6),   // 122
    outline(302, 234, 328, 332, 0),  // 123
    // Floor and the centre pillar's trim.
    outline(18, 333, 610, 336, 15),  // 124
    outline(19, 334, 609, 335, 3),   // 125
    line(315, 237, 315, 328, 7),     // 126
    line(308, 250, 308, 328, 7),     // 127
    line(322, 250, 322, 328, 7),     // 128
    line(307, 251, 307, 328, 0),     // 129
    line(323, 251, 323, 328, 0),     // 130
};

// The handle at rest: mounting block, pivot hub, and the shaft rising to a knob that runs off
// the right edge of the screen.
constexpr PictureStep HANDLE[] = {
    // shape     from       to         colour (fill: start point, paint colour, border)
    outline(558, 260, 585, 310, 15),  //  1 mounting block
    line(584, 260, 584, 310, 15),     //  2
    fill(560, 265, 3, 15),            //  3 inside the block, x 559..583, y 261..309
    filled(562, 264, 580, 306, 6),    //  4
    outline(559, 261, 583, 309, 0),   //  5
    outline(586, 275, 619, 295, 15),  //  6 pivot hub
    line(618, 275, 618, 295, 15),     //  7
    filled(586, 276, 617, 294, 3),    //  8
    filled(589, 278, 615, 292, 6),    //  9
    outline(587, 276, 618, 294, 0),   // 10
    line(568, 267, 568, 303, 7),      // 11
    line(569, 267, 569, 303, 0),      // 12
    line(573, 267, 573, 303, 7),      // 13
    line(574, 267, 574, 303, 0),      // 14
    line(590, 280, 608, 280, 7),      // 15 the pivot's highlight
    line(590, 281, 608, 281, 0),      // 16
    line(605, 90, 605, 275, 15),      // 17 shaft and knob
    line(616, 100, 616, 275, 15),     // 18
    line(605, 90, 639, 90, 15),       // 19
    line(639, 90, 639, 100, 15),      // 20
    line(617, 100, 639, 100, 15),     // 21
    fill(606, 95, 3, 15),             // 22 knob x 606..638, y 91..99; shaft x 606..615, y 100..274
    filled(609, 100, 612, 274, 6),    // 23 the rod
    filled(605, 275, 616, 277, 15),   // 24 the collar
    filled(606, 275, 615, 276, 3),    // 25
    filled(609, 275, 612, 276, 6),    // 26
};

struct PlateSize {
    Step kind;
    int plateRight, plateBottom;  // from (x0 - 3, y0 - 2)
    int frameRight, frameBottom;  // from (x0, y0)
    int frameColour;
};

// A black plate with a thin frame inside; the corner pixels in the surround's dark grey and in
// black round both.
constexpr PlateSize PLATE_SIZES[] = {
    // kind              plate     frame    frame colour
    {Step::upperPlate, 80, 55, 77, 53, 7},
    {Step::lowerPlate, 80, 20, 77, 18, 7},
    {Step::badgePlate, 75, 19, 72, 17, 15},
};

void drawRoundedBox(int left, int top, int right, int bottom, int colour, Shape shape,
                    int cornerColour) {
    drawLine(left, top, right, bottom, colour, shape);
    setPixel(left, top, cornerColour);
    setPixel(left, bottom, cornerColour);
    setPixel(right, top, cornerColour);
    setPixel(right, bottom, cornerColour);
}

void drawPlate(Step kind, int x0, int y0) {
    for (const PlateSize& size : PLATE_SIZES) {
        if (size.kind != kind) continue;
        drawRoundedBox(x0 - 3, y0 - 2, x0 + size.plateRight, y0 + size.plateBottom, 0,
                       Shape::filledBox, 8);
        drawRoundedBox(x0, y0, x0 + size.frameRight, y0 + size.frameBottom, size.frameColour,
                       Shape::box, 0);
    }
}

constexpr Step plateStep(PlateKind kind) {
    switch (kind) {
        case PlateKind::upperWindow:
            return Step::upperPlate;
        case PlateKind::lowerWindow:
            return Step::lowerPlate;
        case PlateKind::badge:
            break;
    }
    return Step::badgePlate;
}

// The labels under the windows as each round starts and while the holds are chosen; the
// trailing blank also clears the cell after the shorter labels that drawCabinet writes.
constexpr const char* WINDOW_LABELS[WINDOWS] = {" NO: 1 ", " NO: 2 ", " NO: 3 ", " NO: 4 ",
                                                " NO: 5 "};
constexpr const char* HELD_LABEL = "H O L D";
constexpr int HELD_LABEL_COLOUR = 14;

void blankRows(int firstRow, int lastRow, int column, int width) {
    for (int row = firstRow; row <= lastRow; ++row)
        writeAt(row, column, 0, std::string(width, ' '));
}

}  // namespace

void writeAt(int row, int column, int colour, std::string_view text) {
    locate(row, column);
    setColor(colour);
    printText(text, Ending::newline);
}

std::span<const PictureStep> cabinetSteps() {
    return CABINET;
}
std::span<const PictureStep> handleSteps() {
    return HANDLE;
}

void drawPictureStep(const PictureStep& row) {
    switch (row.step) {
        case Step::line:
            drawLine(row.x1, row.y1, row.x2, row.y2, row.colour, Shape::line);
            break;
        case Step::outline:
            drawLine(row.x1, row.y1, row.x2, row.y2, row.colour, Shape::box);
            break;
        case Step::filled:
            drawLine(row.x1, row.y1, row.x2, row.y2, row.colour, Shape::filledBox);
            break;
        case Step::fill:
            floodFill(row.x1, row.y1, row.colour, row.border);
            break;
        case Step::pixel:
            setPixel(row.x1, row.y1, row.colour);
            break;
        case Step::upperPlate:
        case Step::lowerPlate:
        case Step::badgePlate:
            drawPlate(row.step, row.x1, row.y1);
            break;
        case Step::label:
            writeAt(row.x1, row.y1, row.colour, row.text);
            break;
        case Step::marquee:
            for (std::string_view strokes : marqueeStrokes()) drawStrokes(strokes);
            break;
    }
}

void drawWindowPlate(PlateKind kind, int x0, int y0) {
    drawPlate(plateStep(kind), x0, y0);
}

void setMachineScreenMode() {
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(TEXT_COLUMNS, DENSE_TEXT_ROWS);
}

void drawCabinet() {
    clearScreen();
    for (const PictureStep& row : CABINET) drawPictureStep(row);
    drawHandle();
}

void drawHandle() {
    for (const PictureStep& row : HANDLE) drawPictureStep(row);
}

void blankWindows() {
    for (int window = 1; window <= WINDOWS; ++window)
        blankRows(FACE_FIRST_ROW, FACE_LAST_ROW, windowFaceColumn(window), FACE_WIDTH);
}

void writeWindowLabel(int window, bool held) {
    writeAt(WINDOW_LABEL_ROW, windowFaceColumn(window),
            held ? HELD_LABEL_COLOUR : WINDOW_LABEL_COLOUR,
            held ? HELD_LABEL : WINDOW_LABELS[window - 1]);
}

void resetMachineForRound() {
    blankWindows();
    for (int window = 1; window <= WINDOWS; ++window) writeWindowLabel(window, false);
    clearMessageLine();
    clearLeftPanel();
    clearRightPanel();
}

void clearLeftPanel() {
    blankRows(PANEL_FIRST_ROW, PANEL_LAST_ROW, LEFT_PANEL_COLUMN, PANEL_WIDTH);
}

void clearRightPanel() {
    blankRows(PANEL_FIRST_ROW, PANEL_LAST_ROW, RIGHT_PANEL_COLUMN, PANEL_WIDTH);
}
