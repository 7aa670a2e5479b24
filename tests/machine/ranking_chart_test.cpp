// The hand ranking chart in the two side panels.
#include <string>

#include "machine/draw_it.h"
#include "platform/headless/screen_readback.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using RankingChartTest = MachineScreenTest;

// Twenty-two line characters, as wide as the heading "HOW TO RANK MARLOVINTA", so heading and rule
// both end at column 36 in the left panel and 65 in the right.
const std::string RULE(22, '\xC4');

TEST_F(RankingChartTest, ShowsTheNineHandsBestFirstWithHeadsAndFoot) {
    struct Line {
        int row, column;
        std::string text;
    };
    const Line lines[] = {
        {31, 15, "HOW TO RANK MARLOVINTA"},
        {32, 15, RULE},
        {33, 16, "1st:  ROYAL FLUSH"},
        {35, 16, "2nd:  STRAIGHT FLUSH"},
        {37, 16, "3rd:  4 OF A KIND"},
        {39, 16, "4th:  FULL HOUSE"},
        {41, 16, "5th:  FLUSH"},
        {31, 44, "HOW TO RANK MARLOVINTA"},
        {32, 44, RULE},
        {33, 45, "6th:  STRAIGHT"},
        {35, 45, "7th:  3 OF A KIND"},
        {37, 45, "8th:  TWO PAIRS"},
        {39, 45, "9th:  ONE PAIR"},
        {40, 44, RULE},
        {41, 44, "WINNING  COMBINIATIONS"},
    };
    showRankingChart();
    // Reads back as many cells as the expected text has; what stands behind a name is checked in
    // WritesOverThePanelsWithoutBlankingThem.
    for (const Line& line : lines)
        EXPECT_EQ(headless::textAt(line.row, line.column, static_cast<int>(line.text.size())),
                  line.text)
            << line.row << "," << line.column;
}

TEST_F(RankingChartTest, EachPieceHasItsColour) {
    struct Cell {
        int row, column, colour;
    };
    // In "1st:  ROYAL FLUSH" from column 16 the digit is at 16, "st" at 17, the colon at 19 and
    // the name at 22, hence the colours 15, 7, 13 and 7.
    const Cell cells[] = {
        {31, 15, 13}, {31, 36, 13}, {32, 15, 8},  {32, 36, 8},  {33, 16, 15}, {33, 17, 7},
        {33, 19, 13}, {33, 22, 7},  {41, 16, 15}, {41, 26, 7},  {39, 45, 15}, {39, 46, 7},
        {39, 48, 13}, {39, 51, 7},  {40, 65, 8},  {41, 44, 13}, {41, 65, 13},
    };
    showRankingChart();
    for (const Cell& cell : cells)
        EXPECT_EQ(headless::colourAt(cell.row, cell.column), cell.colour)
            << cell.row << "," << cell.column;
}

TEST_F(RankingChartTest, WritesOverThePanelsWithoutBlankingThem) {
    // Both panels are filled with X first, so an X still there after the call marks a cell the
    // chart did not write.
    for (int row = 31; row <= 41; ++row) {
        for (int column : {15, 44}) {
            locate(row, column);
            setColor(14);
            printText(std::string(22, 'X'), Ending::newline);
        }
    }
    showRankingChart();
    EXPECT_EQ(headless::textAt(34, 15, 22), std::string(22, 'X'));
    // The two cells between colon and name, columns 20 and 21, keep their X: the chart skips them
    // instead of printing blanks.
    EXPECT_EQ(headless::textAt(33, 15, 8), "X1st:XXR");
    EXPECT_EQ(headless::textAt(41, 15, 12), "X5th:XXFLUSH");
    EXPECT_EQ(headless::textAt(41, 27, 10), std::string(10, 'X'));
    EXPECT_EQ(headless::textAt(39, 44, 22), "X9th:XXONE PAIRXXXXXXX");
}

}  // namespace
