// The announcer on its own: what it reads from the screen, what it leaves out, and when it
// speaks. Whole games told by it are in tests/scenarios/announcements_test.cpp.
#include "platform/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/show_di.h"
#include "machine/draw_it.h"
#include "platform/canvas.h"
#include "platform/headless/headless_host.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

void write(int row, int column, int colour, const std::string& text) {
    locate(row, column);
    setColor(colour);
    printText(text, Ending::none);
}

// What announceAtWait says now, as lines; nothing said gives no lines.
Lines saidAtWait() {
    const std::size_t before = headless::announcementLog().size();
    announceAtWait();
    const auto& log = headless::announcementLog();
    if (log.size() == before) return {};
    Lines lines;
    std::string text = log.back().text;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class AnnouncerTest : public HeadlessTest {};

TEST_F(AnnouncerTest, NewTextScreenIsReadRowByRowWithoutItsFrames) {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    const std::string frame = "\xC9\xCD\xCD\xCD\xCD\xBB";
    write(3, 10, 7, frame);
    write(4, 10, 7,
          "\xBA"
          "HI"
          "\xBA"
          "  "
          "\xDB\xDB"
          "  THERE");
    write(20, 5, 14, "(SPACE BAR)");
    EXPECT_EQ(saidAtWait(), (Lines{"HI  THERE", "(SPACE BAR)"}));
    EXPECT_TRUE(headless::announcementLog().back().interrupt);
    // Polled again with nothing new: nothing is said.
    EXPECT_EQ(saidAtWait(), Lines{});
    // A colour change alone is nothing new either; a new text is, with its row, not as a new
    // screen.
    write(20, 5, 9, "(SPACE BAR)");
    EXPECT_EQ(saidAtWait(), Lines{});
    write(22, 5, 7, "PRESS");
    write(22, 12, 7, "A");
    EXPECT_EQ(saidAtWait(), (Lines{"PRESS  A"}));
    EXPECT_FALSE(headless::announcementLog().back().interrupt);
}

TEST_F(AnnouncerTest, TypedCharactersAreSaidAloneAndMarkupAsItself) {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    write(14, 20, 7, "NOW: [          ]");
    saidAtWait();
    locate(14, 26);
    const std::string typed = "<B>&amp;";
    for (char c : typed) {
        printText(std::string(1, c), Ending::none);
        EXPECT_EQ(saidAtWait(), Lines{std::string(1, c)});
    }
    // F2 reads the row whole, the name as the characters typed.
    announceWholeScreen();
    EXPECT_EQ(headless::announcementLog().back().text, "NOW: [<B>&amp;  ]");
}

class MachineAnnouncerTest : public MachineScreenTest {
protected:
    void SetUp() override {
        MachineScreenTest::SetUp();
        drawCabinet();
        // The status line as the driver writes it.
        write(27, 13, 14, "BET: $");
        showBank("$       ");
        write(27, 63, 10, "  100");
        resetMachineForRound();
    }
    static void showBank(const char* text) { write(27, 60, 14, text); }
};

TEST_F(MachineAnnouncerTest, CardsAreReadAsWordsWithTheirHolds) {
    saidAtWait();
    const int16_t ranks[] = {12, 1, 10, 7, 2};
    const int16_t suits[] = {3, 6, 4, 5, 3};
    for (int window = 1; window <= 5; ++window)
        showCard(window, 1, ranks[window - 1], suits[window - 1]);
    EXPECT_EQ(saidAtWait(), (Lines{"window 1: queen of hearts", "window 2: ace of spades",
                                   "window 3: ten of diamonds", "window 4: seven of clubs",
                                   "window 5: two of hearts"}));
    // A hold taken and one let go: those windows alone.
    write(21, 11, 14, "H O L D");
    write(21, 37, 14, "H O L D");
    EXPECT_EQ(saidAtWait(),
              (Lines{"window 1: queen of hearts, held", "window 3: ten of diamonds, held"}));
    write(21, 37, 11, " NO: 3 ");
    EXPECT_EQ(saidAtWait(), (Lines{"window 3: ten of diamonds, not held"}));
    // The draw: a new card drawn over the old face (its panel hides it) and all five said.
    showCard(2, 1, 13, 5);
    showCard(4, 1, 9, 6);
    EXPECT_EQ(saidAtWait(), (Lines{"window 1: queen of hearts, held", "window 2: king of clubs",
                                   "window 3: ten of diamonds", "window 4: nine of spades",
                                   "window 5: two of hearts"}));
    announceWindowsAndBank();
    EXPECT_EQ(headless::announcementLog().back().text,
              "window 1: queen of hearts, held\nwindow 2: king of clubs\nwindow 3: ten of "
              "diamonds\nwindow 4: nine of spades\nwindow 5: two of hearts\nbank $100");
    EXPECT_TRUE(headless::announcementLog().back().interrupt);
}

TEST_F(MachineAnnouncerTest, TextUnderAPictureIsNotRead) {
    showCard(1, 1, 4, 6);
    drawLine(66, 63, 149, 120, 7, Shape::filledBox);
    EXPECT_EQ(saidAtWait(), (Lines{"bank $100"}));
}

TEST_F(MachineAnnouncerTest, BankBetResultAndMessageLineInReadingOrder) {
    saidAtWait();
    write(27, 19, 14, " 5");
    showBank("$     95");
    write(41, 44, 9, "SORRY, LOST YOUR BET!");
    write(27, 23, 9, " * * HIT SPACE BAR TO CONTINUE * * ");
    EXPECT_EQ(saidAtWait(), (Lines{"bet $5", "bank $95", "SORRY, LOST YOUR BET!",
                                   "* * HIT SPACE BAR TO CONTINUE * *"}));
    // The result flashes on: told once.
    for (int flash = 0; flash < 10; ++flash) {
        write(41, 44, flash % 2 == 0 ? 13 : 9, "SORRY, LOST YOUR BET!");
        EXPECT_EQ(saidAtWait(), Lines{});
    }
    showBank(" BUSTED ");
    EXPECT_EQ(saidAtWait(), (Lines{"BUSTED"}));
}

TEST_F(MachineAnnouncerTest, WholeScreenOnRequest) {
    write(27, 23, 10, "  ENTER: 1-5 TO HOLD DICE & ENTER  ");
    showCard(5, 1, 11, 4);
    saidAtWait();
    announceWholeScreen();
    EXPECT_EQ(headless::announcementLog().back().text,
              "window 5: jack of diamonds\nbank $100\nENTER: 1-5 TO HOLD DICE & ENTER");
    EXPECT_TRUE(headless::announcementLog().back().interrupt);
    // Asking changes nothing of what the next wait tells.
    EXPECT_EQ(saidAtWait(), Lines{});
}

}  // namespace
