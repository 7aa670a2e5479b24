// Reading the dealt cards back from a picture of the machine: every card in every window reads
// as itself, and a window that shows no card is reported instead of guessed.
#include "card_reading.h"

#include <gtest/gtest.h>

#include "cards/show_di.h"
#include "machine/draw_it.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

class CardReadingTest : public MachineScreenTest {
protected:
    void SetUp() override {
        MachineScreenTest::SetUp();
        clearScreen();
        drawCabinet();
    }

    ColourFrame frame() { return screen().pixels; }
};

TEST_F(CardReadingTest, EveryCardReadsAsItselfInEveryWindow) {
    // 52 cards through the five windows: each card lands in a window that moves on by one.
    for (int first = 0; first < 52; first += 5) {
        std::array<ReadCard, 5> dealt{};
        for (int window = 1; window <= 5; ++window) {
            const int card = (first + window - 1) % 52;
            dealt[window - 1] = {static_cast<int16_t>(card % 13 + 1),
                                 static_cast<int16_t>(card / 13 + 3)};
            showCard(window, 1, dealt[window - 1].rank, dealt[window - 1].suit);
        }
        const CardsRead read = readCards(frame());
        ASSERT_TRUE(read.ok) << read.why;
        for (int window = 1; window <= 5; ++window) {
            SCOPED_TRACE("card " + std::to_string(first + window - 1) + " in window " +
                         std::to_string(window));
            EXPECT_EQ(read.cards[window - 1].rank, dealt[window - 1].rank);
            EXPECT_EQ(read.cards[window - 1].suit, dealt[window - 1].suit);
        }
    }
}

TEST_F(CardReadingTest, AWindowWithoutACardIsNamed) {
    for (int window = 1; window <= 5; ++window) showCard(window, 1, 12, 4);
    drawCardPanel(3);  // an empty window
    locate(12, windowFaceColumn(5) + 3);
    setColor(10);
    printText("X", Ending::newline);  // a face with a letter no card has
    const CardsRead read = readCards(frame());
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.why.find("window 3: not exactly one suit glyph"), std::string::npos) << read.why;
    EXPECT_NE(read.why.find("window 5: the face is no card"), std::string::npos) << read.why;
    EXPECT_EQ(read.why.find("window 1"), std::string::npos) << read.why;
}

TEST_F(CardReadingTest, TheScreenModelIsLeftAsItWas) {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    const ScreenModel before = screen();
    ColourFrame picture{};
    picture.fill(1);
    readCards(picture);
    EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
    EXPECT_EQ(screen().rows, 25);
    EXPECT_TRUE(screen().pixels == before.pixels);
}

}  // namespace
