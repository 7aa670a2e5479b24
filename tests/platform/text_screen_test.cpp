// The text screen services: writing without scrolling, repainted graphics cells, number
// pictures, clearing, locate and blinking.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

using TextScreenTest = HeadlessTest;

// The last row fills the bottom right cell, where a scroll would push row 1 off the top and move
// each letter up by one.
TEST_F(TextScreenTest, FullScreenOfEightyColumnRowsDoesNotScroll) {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    for (int row = 1; row <= 25; ++row) {
        // Each row is placed outright, because a full row leaves the cursor at column 81 of that
        // same row.
        locate(row, 1);
        setColor(4, 0);
        printText(std::string(80, static_cast<char>('A' + row - 1)), Ending::none);
    }
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(headless::rowText(row), std::string(80, static_cast<char>('A' + row - 1)));
    EXPECT_EQ(screen().cursorRow, 25);
    EXPECT_EQ(screen().cursorColumn, 81);
}

TEST_F(TextScreenTest, GraphicsCellIsRepaintedWhole) {
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    // Colour 3 fills two by two cells of 8 by 8 pixels, so leftovers show inside the printed cells
    // and the row below can be seen untouched.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) screen().pixel(x, y) = 3;
    locate(1, 1);
    setColor(0);
    // Even a blank paints its cell: all 64 pixels turn from 3 to 0.
    printText(" ", Ending::none);
    setColor(14);
    printText("A", Ending::none);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(headless::pixelAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(headless::charAt(1, 2), 'A');
    EXPECT_EQ(headless::colourAt(1, 2), 14);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_NE(headless::pixelAt(x, y), 3);
    EXPECT_EQ(headless::pixelAt(0, 8), 3);  // the row below is untouched
}

TEST_F(TextScreenTest, PicturesFormatNumbers) {
    struct Case {
        const char* picture;
        float value;
        const char* text;
    };
    // The picture's length, commas included, is the least width: "#,###" with 100 gives two blanks
    // and the number, as a comma with no digit before it becomes a blank.
    const Case cases[] = {
        {"##", 5, " 5"},
        {"##", 20, "20"},
        {"#,###", 100, "  100"},
        {"#,###", 1000, "1,000"},
        {"#,###", 2500, "2,500"},
        {"###,###", 0, "      0"},
        {"###,###", 2500, "  2,500"},
        {"###,###", 3675, "  3,675"},
        {"###,###", 12345678, "12,345,678"},  // too wide: shown in full
        // Past every integer type: the exact value the single holds, still in full.
        {"###,###", 1e19f, "9,999,999,980,506,447,872"},
        {"###,###", -1e30f, "-1,000,000,015,047,466,219,876,688,855,040"},
        {"#,###", 3.4e38f, "339,999,995,214,436,424,907,732,413,799,364,296,704"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatUsing(c.picture, c.value), c.text) << c.picture;
}

TEST_F(TextScreenTest, IntegersHaveSignPlaceAndTrailingBlank) {
    locate(1, 1);
    printText(static_cast<int16_t>(53), Ending::none);
    printText(static_cast<int16_t>(-7), Ending::none);
    // " 53 " and "-7 " fill the seven columns: the minus takes the place a positive number leaves
    // blank.
    EXPECT_EQ(headless::textAt(1, 1, 7), " 53 -7 ");
}

TEST_F(TextScreenTest, ClearAfterBlueBackgroundLeavesBlueScreen) {
    setColor(7, 1);
    locate(10, 10);
    clearScreen();
    EXPECT_EQ(headless::backgroundAt(1, 1), 1);
    EXPECT_EQ(headless::backgroundAt(25, 80), 1);
    EXPECT_EQ(headless::pixelAt(639, 349), 1);
    EXPECT_EQ(screen().cursorRow, 1);
    EXPECT_EQ(screen().cursorColumn, 1);
}

TEST_F(TextScreenTest, LocateKeepsLeftOutValuesAndRefusesPositionsOffTheGrid) {
    locate(5, 80);
    printText("X", Ending::none);
    // The left-out column stays 81, though 81 given outright is refused below.
    locate(std::nullopt, std::nullopt, 0);
    EXPECT_EQ(screen().cursorRow, 5);
    EXPECT_EQ(screen().cursorColumn, 81);
    EXPECT_FALSE(screen().cursorVisible);
    // One step past each edge of the 80 by 25 grid.
    for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        try {
            locate(row, column);
            ADD_FAILURE() << row << "," << column;
        } catch (const GameError& error) {
            EXPECT_EQ(error.errorCode, 5);
        }
    }
    // The limits follow the text grid: row 43 is now the last one allowed.
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    EXPECT_NO_THROW(locate(43, 80));
    EXPECT_THROW(locate(44, 1), GameError);
}

TEST_F(TextScreenTest, BlinkingForegroundSetsTheBlinkBit) {
    // 18 is 16 for blinking plus colour 2.
    setColor(18, 0);
    locate(1, 1);
    // The full block of code page 437 has no background pixels, so whichever pixel is sampled
    // belongs to the foreground.
    printText("\xDB", Ending::none);
    EXPECT_EQ(headless::colourAt(1, 1), 18);
    // The pixel at x 3, y 5 lies in the first cell; it shows colour 2 in one blink phase and the
    // background in the other.
    uint8_t shown = displayedFrame(true)[5 * SCREEN_WIDTH + 3];
    uint8_t hidden = displayedFrame(false)[5 * SCREEN_WIDTH + 3];
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 0);
}
