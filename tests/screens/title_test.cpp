// The title sequence, the share message, the game information and the closing screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "screens/design.h"
#include "support/test_support.h"

namespace {

using TitleTest = HeadlessTest;
using headless::textAt;

// Runs `screenWork` with the keys until it waits for one more, and leaves its screen to look at.
template <typename Work>
void runUntilWaiting(const std::vector<std::string>& keys, Work screenWork) {
    // Without this limit a screen that waits for a key after the script has run out would poll on;
    // with it the wait ends in ScriptExhausted, and the screen stays as it was drawn.
    headless::setIdlePollLimit(20);
    headless::typeWhenIdle(keys);
    EXPECT_THROW(screenWork(), headless::ScriptExhausted);
    // No key may be left over, which shows that the screen work got past each scripted key before
    // it stopped.
    EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
}

// The first list is taken by value, so the appending works on a copy and the caller's list stays
// as it was.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One expected screen cell, with row and column counted from 1. The code is unsigned because many
// of the codes lie above 127, and the foreground may exceed 15, as the 18 in MONITOR_CELLS does.
struct Cell {
    int row;
    int column;
    unsigned char code;
    int foreground;
    int background;
};

void expectCells(const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        // All failures are reported from the same three lines below, so the trace is what tells
        // which cell was wrong.
        SCOPED_TRACE(testing::Message() << "cell " << cell.row << "," << cell.column);
        // Where char is signed, code 219 reads as -37 and would not equal the 219 in the table
        // without this cast.
        EXPECT_EQ(static_cast<unsigned char>(headless::charAt(cell.row, cell.column)), cell.code);
        EXPECT_EQ(headless::colourAt(cell.row, cell.column), cell.foreground);
        EXPECT_EQ(headless::backgroundAt(cell.row, cell.column), cell.background);
    }
}

// Cells that show the computer picture: the first and last cell of each piece.
const std::vector<Cell> MONITOR_CELLS = {
    {2, 26, 219, 7, 1},   {2, 56, 219, 7, 1},  {3, 26, 219, 7, 1},  {11, 27, 219, 7, 1},
    {3, 55, 219, 7, 1},   {11, 56, 219, 7, 1}, {12, 26, 219, 7, 1}, {12, 47, 219, 7, 1},
    {12, 48, 254, 0, 7},  {12, 49, ' ', 0, 7}, {12, 52, 254, 0, 7}, {12, 53, 219, 7, 1},
    {13, 37, 219, 7, 1},  {13, 45, 219, 7, 1}, {14, 32, 219, 7, 1}, {14, 50, 219, 7, 1},
    {3, 28, 176, 7, 0},   {3, 54, 176, 7, 0},  {11, 28, 176, 7, 0}, {4, 30, 201, 0, 0},
    {10, 52, 188, 0, 0},  {7, 31, 0, 0, 0},    {16, 16, 218, 4, 7}, {22, 67, 217, 4, 7},
    {17, 18, 219, 4, 0},  {17, 19, 'P', 0, 4}, {17, 20, 'C', 0, 4}, {17, 21, 219, 4, 0},
    {21, 18, 240, 0, 7},  {21, 51, 240, 0, 7}, {21, 52, 0, 4, 7},   {17, 53, 218, 15, 0},
    {21, 65, 217, 15, 0}, {18, 55, 205, 4, 0}, {18, 59, 237, 4, 0}, {20, 63, 205, 4, 0},
    {18, 54, 254, 18, 0}, {24, 36, '(', 4, 0}, {24, 37, 'S', 7, 0}, {24, 46, ')', 4, 0},
};

}  // namespace

// With no keys scripted, the run stops at the first wait, so this is the picture before anything
// is pressed.
TEST_F(TitleTest, TheMakerIsAnnouncedOnTheComputerPicture) {
    runUntilWaiting({}, showTitleScreen);
    EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
    expectCells(MONITOR_CELLS);
    // Each line is padded to 19 characters, so the comparison covers columns 32 to 50 and also
    // proves the blank margins.
    const char* lines[] = {"                   ", "  V E L D R I M A  ", "                   ",
                           "  P R E S E N T S  ", "                   "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(textAt(5 + i, 32, 19), lines[i]);
        EXPECT_EQ(headless::colourAt(5 + i, 32), 15);
        EXPECT_EQ(headless::backgroundAt(5 + i, 32), 4);
    }
    EXPECT_EQ(textAt(24, 36, 11), "(SPACE BAR)");
    EXPECT_FALSE(screen().cursorVisible);
    // The picture itself is silent; the first tone comes only after a key, as the next test shows.
    EXPECT_TRUE(headless::soundLog().empty());
}

TEST_F(TitleTest, AKeyLightsTheMonitorWithTheTitleAndBeeps) {
    runUntilWaiting({"\r"}, showTitleScreen);
    // The first two cells are frame corners that MONITOR_CELLS lists as black on black. They are
    // now solid blocks of colour 7 on 7, which is how the lit monitor is recognised.
    expectCells({{4, 30, 219, 7, 7},
                 {10, 52, 219, 7, 7},
                 {6, 31, ' ', 0, 7},
                 {8, 31, ' ', 4, 7},
                 {24, 22, '(', 4, 0},
                 {24, 23, 'S', 7, 0},
                 {24, 36, ')', 4, 0},
                 {24, 47, '(', 4, 0},
                 {24, 61, ')', 4, 0}});
    EXPECT_EQ(textAt(6, 31, 21), " M A R L O V I N T A ");
    EXPECT_EQ(textAt(8, 31, 21), "   VERSION EGA 1.0   ");
    EXPECT_EQ(textAt(24, 22, 40), "(S = START NOW)          (G = GAME INFO)");
    // One key was taken, so there is exactly one tone of 850.
    EXPECT_EQ(frequencies(), std::vector<int>{850});
}

// The title is captured in a first run and compared with a second run in which wrong keys follow,
// so a wrong key may change neither a character nor a colour.
TEST_F(TitleTest, OnlySOrGGoOnAndEveryOtherKeyOnlyWarbles) {
    runUntilWaiting({"\r"}, showTitleScreen);
    const std::string title = cellsOf(screen());
    // Return is among them on purpose: it is accepted at the computer picture but refused here.
    const std::vector<std::string> wrongKeys = {"\r", " ",    "x",
                                                "1",  "\x1b", headless::extendedKey(SCAN_F1)};
    // The reset gives the second run a fresh start; without it the 850 of the first run would also
    // count, while the expected list holds only one.
    resetToProgramLoad();
    std::vector<std::string> keys = {"\r"};
    keys.insert(keys.end(), wrongKeys.begin(), wrongKeys.end());
    runUntilWaiting(keys, showTitleScreen);
    std::vector<int> expected = {850};
    // Each refused key adds one whole ALERT and no 850, so six wrong keys give six warbles after
    // the opening beep.
    for (std::size_t i = 0; i < wrongKeys.size(); ++i) expected = concat(expected, ALERT);
    EXPECT_EQ(frequencies(), expected);
    EXPECT_EQ(cellsOf(screen()), title);
}

TEST_F(TitleTest, SShowsTheShareMessageAndGAlsoTheGameInformation) {
    struct Case {
        const char* key;
        bool information;
    };
    // Both letters are tried in lower and upper case.
    for (const Case& c : {Case{"s", false}, Case{"S", false}, Case{"g", true}, Case{"G", true}}) {
        SCOPED_TRACE(c.key);
        resetToProgramLoad();
        headless::setIdlePollLimit(20);
        // The title's key, S or G, then one key for each page shown.
        headless::typeWhenIdle(std::vector<std::string>{"\r", c.key, "k", "k"});
        // Here the call must return by itself, unlike in runUntilWaiting, because enough keys are
        // scripted for the longest path.
        showTitleScreen();
        // The S path takes three of the four keys and leaves one "k"; the G path has a second page
        // and takes all four.
        EXPECT_EQ(headless::scriptedKeysLeft(), c.information ? 0u : 1u);
        // Return and the letter beep once each, and on the G path the key that leaves the share
        // message beeps too. The key that leaves the last page is silent on both paths.
        EXPECT_EQ(frequencies(),
                  c.information ? (std::vector<int>{850, 850, 850}) : (std::vector<int>{850, 850}));
        // The last page is still on the screen after the return, so a piece of its heading tells
        // which page that was.
        EXPECT_EQ(textAt(c.information ? 5 : 6, c.information ? 9 : 17, 13),
                  c.information ? "      M A R L" : "T O P   O F  ");
    }
}

TEST_F(TitleTest, TheShareMessagePage) {
    runUntilWaiting({"\r", "S"}, showTitleScreen);
    // The frame corners place the panel in rows 4 to 20 and columns 6 to 75, and the blank cell in
    // row 21 shows that it goes no lower.
    expectCells({{1, 1, ' ', 0, 0},
                 {4, 6, 201, 0, 7},
                 {20, 75, 188, 0, 7},
                 {21, 6, ' ', 0, 0},
                 {6, 17, 'T', 4, 7},
                 {8, 9, ' ', 0, 7},
                 {8, 11, 'P', 0, 7},
                 {9, 9, ' ', 0, 7},
                 {23, 36, '(', 4, 0},
                 {23, 37, 'S', 7, 0},
                 {23, 46, ')', 4, 0}});
    EXPECT_EQ(textAt(6, 17, 49), "T O P   O F   T H E   L I N E   S H A R E W A R E");
    EXPECT_EQ(textAt(8, 9, 64), "  P L E A S E   G I V E   A L L   O F   Y O U R   F R I E N D S ");
    EXPECT_EQ(textAt(12, 9, 64),
              "                       M A R L O V I N T A                      ");
    EXPECT_EQ(textAt(18, 9, 64),
              "        F O R   Y O U R   A N T I C I P A T E D   H E L P       ");
    // An empty line inside the text holds real spaces, not the code 0 of a panel's interior.
    EXPECT_EQ(textAt(14, 9, 64), std::string(64, ' '));
    EXPECT_EQ(textAt(23, 36, 11), "(SPACE BAR)");
}

TEST_F(TitleTest, TheGameInformationPage) {
    // The space leaves the share message, which G shows first; the run then stops at the
    // information page.
    runUntilWaiting({"\r", "G", " "}, showTitleScreen);
    // This panel is one row larger at the top and at the bottom than that of the share message:
    // rows 3 to 21 instead of 4 to 20.
    expectCells({{3, 6, 201, 0, 7},
                 {21, 75, 188, 0, 7},
                 {22, 6, ' ', 0, 0},
                 {5, 15, 'M', 4, 7},
                 {7, 10, 'M', 0, 7},
                 {23, 36, '(', 4, 0}});
    EXPECT_EQ(textAt(5, 9, 64), "      M A R L O V I N T A    Q U I C K   G A M E   I N F O      ");
    EXPECT_EQ(textAt(7, 9, 64), " MARLOVINTA is a new Dice Game, based on the principal of play- ");
    EXPECT_EQ(textAt(14, 9, 64),
              " you will most likely need to reset the speed of the Slot's Han-");
    EXPECT_EQ(textAt(19, 9, 64),
              " the faster things will happen and closer to the T, the slower. ");
    // The tones belong to Return, G and the space, in that order.
    EXPECT_EQ(frequencies(), (std::vector<int>{850, 850, 850}));
}

TEST_F(TitleTest, TheClosingScreenSaysTheEndAndLeavesABlueScreen) {
    runUntilWaiting({}, showClosingScreen);
    // The same cells as for the title sequence must match, so a change to the shared picture has
    // to suit both screens.
    expectCells(MONITOR_CELLS);
    EXPECT_EQ(textAt(7, 32, 19), "   T H E   E N D   ");
    // Row 6 carries the maker's name in the title sequence and must be blank here.
    EXPECT_EQ(textAt(6, 32, 19), std::string(19, ' '));

    resetToProgramLoad();
    headless::typeWhenIdle("q");
    // With a key to read, the closing screen ends the program by throwing ProgramEnd rather than
    // returning, so the screen can still be examined afterwards.
    EXPECT_THROW(showClosingScreen(), ProgramEnd);
    EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The cleared cells must hold spaces in colour 7 on background 1, over all 25 rows.
            ASSERT_EQ(headless::charAt(row, column), ' ');
            ASSERT_EQ(headless::colourAt(row, column), 7);
            ASSERT_EQ(headless::backgroundAt(row, column), 1);
        }
    }
    EXPECT_TRUE(headless::soundLog().empty());
}
