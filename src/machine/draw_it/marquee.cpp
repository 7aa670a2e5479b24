// The marquee title MARLOVINTA in black slab-serif capitals, as stroke strings: one per letter,
// each continuing from where the last one ended.
#include "machine/draw_it/cabinet_tables.h"

namespace {

// Letters 17 pixels tall (y 23 to 39), 17 to 21 wide, across x 174 to 459. Stems are three
// 1-pixel strokes side by side, bars and curves two; slanted strokes are staircases of short
// vertical and diagonal moves, since the pen only moves straight or at 45 degrees.
constexpr std::string_view MARQUEE[] = {
    // M, x 174..194: left stem, its serifs, the two diagonals, right stem, its serifs.
    "BM177,23 C0 D16 R1 U16 R1 D16 R2 U1 L7 D1 R3 BH3 BU13 R2 D1 L2 "
    "BE1 BR5 D2 F1 D2 F1 D2 F1 D2 F1 R1 H1 U2 H1 U2 H1 U2 H1 U2 "
    "BR6 D2 G1 D2 G1 D2 G1 D2 G1 R1 E1 U2 E1 U2 E1 U2 E1 U2 "
    "BR1 D16 R1 U16 R1 D16 R3 U1 L7 D1 R1 BE4 BU12 R2 D1 L2",
    // A, x 206..222: thin left leg, flat apex, thick right leg, serifs, bar.
    "BE1 BR19 D2 G1 D2 G1 D2 G1 D2 G1 D2 R1 U2 E1 U2 E1 U2 E1 U2 E1 U2 R3 D1 L4 "
    "BF1 BR3 F1 D2 F1 D2 F1 D2 F1 D2 L1 U2 H1 U2 H1 U2 H1 U2 H1 U2 "
    "L1 D2 F1 D2 F1 D2 F1 D2 F1 D2 BG1 BL1 R6 D1 L6 BU5 BL5 R5 U1 L5 BG5 R6 D1 L6",
    // R, x 234..252: stem and serif, the bowl's outer and inner curve, leg and serif.
    "BE16 BR14 D16 R1 U16 R1 D16 R2 U1 L6 D1 R1 "
    "BU16 BL1 R13 F3 D2 G2 L12 D1 R11 E1 U1 E1 U2 H1 U1 L14 "
    "BF8 BR1 F5 R1 H5 R1 F5 BG1 BL2 R5 D1 L5",
    // L, x 265..281: top serif, stem, foot with its beak.
    "BE16 BR2 R6 D1 L6 BE1 BR1 D16 R1 U16 R1 D16 R12 U5 L1 D4 L15 D1 R1",
    // O, x 292..310: outer curve, then inner curve one pixel in.
    "BE16 BR15 R8 F1 R1 F3 D8 G3 L1 G1 L8 H1 L1 H3 U8 E3 R1 E1 "
    "BD1 R8 D1 R2 F2 D8 G2 L2 D1 L8 U1 L2 H2 U8 E2 R2 U1",
    // V, x 322..340: thick left arm down and up, thin right arm, top serifs.
    "BE1 BR26 D2 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D3 "
    "R1 U3 H1 U1 H1 U1 H1 U1 H1 U1 H1 U1 H1 U2 "
    "R1 D2 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D3 "
    "U5 E1 U1 E1 U1 E1 U1 E1 U1 E1 U2 R1 D2 G1 D1 G1 D1 G1 D1 G1 D1 G1 D1 G1 "
    "BH10 BU3 R6 D1 L6 BR13 R5 U1 L5",
    // I, x 352..368: top serif, stem, bottom serif.
    "BR17 R16 D1 L16 BE1 BR6 D16 R1 U16 R1 D16 R7 U1 L16 D1 R6",
    // N, x 381..401: left stem and serifs, the diagonal, right stem and serif.
    "BE16 BR7 R2 D1 L2 BE1 BR2 D16 R1 U16 R1 D16 R3 U1 L8 D1 R2 "
    "BE4 BU12 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 "
    "R1 H1 U1 H1 U1 H1 U1 H1 U1 H1 U1 H1 U1 H1 U1 H1 U1 "
    "R1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 D1 F1 "
    "R1 U16 L1 D16 L1 U16 L2 D1 R7 U1 L2",
    // T, x 413..431: bar with its drops, stem, foot serif.
    "BF4 BR10 U4 R18 D4 L1 U3 L16 D3 BE3 BR4 D15 R1 U15 R1 D15 R3 U1 L8 D1 R2",
    // A, x 443..459, as the first.
    "BE16 BR13 D2 G1 D2 G1 D2 G1 D2 G1 D2 R1 U2 E1 U2 E1 U2 E1 U2 E1 U2 R3 D1 L4 "
    "BF1 BR3 F1 D2 F1 D2 F1 D2 F1 D2 L1 U2 H1 U2 H1 U2 H1 U2 H1 U2 "
    "L1 D2 F1 D2 F1 D2 F1 D2 F1 D2 BG1 BL1 R6 D1 L6 BU5 BL5 R5 U1 L5 BG5 R6 D1 L6",
};

}  // namespace

std::span<const std::string_view> marqueeStrokes() {
    return MARQUEE;
}
