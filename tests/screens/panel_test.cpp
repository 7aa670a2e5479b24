// Framed panels and the speed prompt panels of the options menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "screens/design.h"
#include "support/test_support.h"

namespace {

using PanelTest = HeadlessTest;

// The cells of a screen area as box-drawing characters; code 0 shows as a blank and the dots
// that stood there before as dots.
std::string boxRow(int row, int column, int width) {
    // The keys are code page 437 box-drawing codes and the values are UTF-8 strings of several
    // bytes, so a row must be compared as text and never by its byte length.
    static const std::map<unsigned char, std::string> glyphs = {
        {218, "┌"}, {191, "┐"}, {192, "└"}, {217, "┘"}, {196, "─"}, {179, "│"}, {201, "╔"},
        {187, "╗"}, {200, "╚"}, {188, "╝"}, {205, "═"}, {186, "║"}, {0, " "},   {'.', "."},
    };
    std::string text;
    for (int c = column; c < column + width; ++c) {
        auto code = static_cast<unsigned char>(headless::charAt(row, c));
        auto found = glyphs.find(code);
        // A code without a glyph passes through as its own raw byte, so prompt letters read
        // normally and an unexpected character shows up in the failure message.
        text += found != glyphs.end() ? found->second : std::string(1, static_cast<char>(code));
    }
    return text;
}

// A dot differs from both a space and code 0, so a cell that a panel missed can be told from one
// that it cleared.
void fillWithDots() {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        printText(std::string(80, '.'), Ending::none);
    }
}

}  // namespace

// The bottom border lands on row 9 + height - 2: height 4 fills rows 9 to 11 and height 6 fills
// rows 9 to 13. Heights 1 and 2 both leave a single row, which shows the bottom border.
TEST_F(PanelTest, FramesCoverOneRowLessThanTheirHeight) {
    struct Case {
        int width;
        int height;
        int style;
        std::vector<std::string> rows;  // rows 9 to 13, columns 15 to 20
    };
    // Each row is padded with dots to six columns, so the expected text also proves that nothing
    // was drawn to the right of the panel or below it.
    const Case cases[] = {
        {3, 4, 1, {"┌─┐...", "│ │...", "└─┘...", "......", "......"}},
        {6, 6, 2, {"╔════╗", "║    ║", "║    ║", "║    ║", "╚════╝"}},
        {4, 3, 1, {"┌──┐..", "└──┘..", "......", "......", "......"}},
        // Too short for side rows: the bottom border replaces the top one.
        {4, 2, 1, {"└──┘..", "......", "......", "......", "......"}},
        {4, 1, 2, {"╚══╝..", "......", "......", "......", "......"}},
        {2, 4, 1, {"┌┐....", "││....", "└┘....", "......", "......"}},
        // Only style 2 is double.
        {3, 3, 0, {"┌─┐...", "└─┘...", "......", "......", "......"}},
        {3, 3, 3, {"┌─┐...", "└─┘...", "......", "......", "......"}},
        {3, 3, -1, {"┌─┐...", "└─┘...", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " style " << c.style);
        // The dots are laid again for each case, because the 6 x 6 panel would otherwise still
        // stand in rows 12 and 13, where the next case expects dots.
        fillWithDots();
        drawPanel(9, 15, c.width, c.height, 4, 7, c.style);
        // Row 8 and column 14 are the neighbours above and to the left, which the expected rows do
        // not cover.
        EXPECT_EQ(boxRow(8, 14, 8), "........");
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(boxRow(9 + i, 15, 6), c.rows[i]) << "row " << 9 + i;
            EXPECT_EQ(headless::charAt(9 + i, 14), '.');
        }
    }
}

TEST_F(PanelTest, InteriorIsCodeZeroAndEverythingTakesTheFrameColours) {
    fillWithDots();
    // Height 15 gives 14 rows, 6 to 19, and width 63 gives columns 10 to 72; the loops below walk
    // exactly that area.
    drawPanel(6, 10, 63, 15, 0, 7, 2);
    for (int row = 6; row <= 19; ++row) {
        for (int column = 10; column <= 72; ++column) {
            // ASSERT stops at the first wrong cell; with EXPECT one wrong colour could report all
            // 882 cells.
            ASSERT_EQ(headless::colourAt(row, column), 0);
            ASSERT_EQ(headless::backgroundAt(row, column), 7);
            bool inside = row > 6 && row < 19 && column > 10 && column < 72;
            if (inside) {
                ASSERT_EQ(headless::charAt(row, column), '\0');
            }
        }
    }
    // Row 20 would be the last row if the height were taken literally, so it must still hold its
    // dot.
    EXPECT_EQ(headless::charAt(20, 10), '.');
    // The colours stay chosen and the cursor waits just after the bottom-right corner.
    EXPECT_EQ(screen().foreground, 0);
    EXPECT_EQ(screen().background, 7);
    EXPECT_EQ(screen().cursorRow, 19);
    // Column 73 is one past the right border in column 72.
    EXPECT_EQ(screen().cursorColumn, 73);
}

TEST_F(PanelTest, SpeedPromptsCoverRowsTwentyOneToTwentyThree) {
    struct Case {
        bool handle;
        const char* prompt;
        // Screen column of the colon after HANDLE or WINDOWS. The prompt starts in column 14, so
        // the 31st character falls in column 44 and the 32nd in column 45.
        int firstColon;
    };
    // Both prompts are 52 characters long: the extra space after the shorter first part keeps the
    // letters A and T and the last colon in the same columns.
    const Case cases[] = {
        {true, "TO SET THE SPEED OF THE HANDLE:  ENTER A THRU T NOW:", 44},
        {false, "TO SET THE SPEED IN THE WINDOWS: ENTER A THRU T NOW:", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        fillWithDots();
        if (c.handle) {
            showHandleSpeedPrompt();
        } else {
            showWindowSpeedPrompt();
        }
        EXPECT_EQ(boxRow(20, 10, 63), std::string(63, '.'));
        EXPECT_EQ(boxRow(21, 10, 3), "╔══");
        EXPECT_EQ(boxRow(23, 70, 3), "══╝");
        EXPECT_EQ(boxRow(24, 10, 63), std::string(63, '.'));
        EXPECT_EQ(headless::textAt(22, 14, 52), c.prompt);
        for (int column = 14; column < 66; ++column) {
            // Besides the first colon, the red cells are the letter A in column 53, the letter T
            // in column 60 and the closing colon in column 65. The rest of the prompt is black,
            // spaces included.
            bool red = column == c.firstColon || column == 53 || column == 60 || column == 65;
            EXPECT_EQ(headless::colourAt(22, column), red ? 4 : 0) << "column " << column;
            EXPECT_EQ(headless::backgroundAt(22, column), 7);
        }
    }
}

TEST_F(PanelTest, RestoringTheBandLeavesOnlyTheOptionsBackground) {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    fillShadeRows(1, 25, 4, 0);
    // This is a copy, not a reference, so it keeps the shaded screen while the live one is drawn
    // over.
    const ScreenModel background = screen();
    showWindowSpeedPrompt();
    // The prompt ends in column 65, so this text stands in for a typed answer after it, in columns
    // 67 to 69, which the restoring must wipe out as well.
    locate(22, 67);
    setColor(4, 7);
    printText("QQQ", Ending::newline);
    restoreOptionsBand();
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(screen().cell(row, column).code, background.cells[0].code);
            // Attribute 0x04 is colour 4 on background 0, the pair given to fillShadeRows above.
            ASSERT_EQ(screen().cell(row, column).attribute, 0x04) << row << "," << column;
        }
    }
    // The loop only compares cells with the first background cell, so the shade code itself is
    // pinned here.
    EXPECT_EQ(static_cast<unsigned char>(background.cells[0].code), 176);
    // Row 25 was filled to its last column without scrolling the screen.
    EXPECT_EQ(screen().cursorRow, 23);
}
