// The spinning windows: steps, pauses, clicks, reseeding, and what the spin leaves alone.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cards/show_di.h"
#include "cards/shuffle.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/headless/screen_readback.h"
#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

class ShuffleTest : public MachineScreenTest {
protected:
    void SetUp() override {
        MachineScreenTest::SetUp();
        drawCabinet();
        gameState.windowSpeed = 1000;
        headless::setTimeOfDay(12 * 3600 + 34 * 60 + 56.78);
    }
};

// The spin click, "O1 L64 T255 E": an E of octave 1.
int spinClicks() {
    int count = 0;
    for (const headless::SoundRecord& sound : headless::soundLog()) count += sound.frequency == 165;
    return count;
}

bool inFaceArea(int x, int y) {
    if (y < 72 || y > 111) return false;
    for (int w = 1; w <= 5; ++w) {
        int left = 8 * (windowFaceColumn(w) - 1);
        if (x >= left && x < left + 56) return true;
    }
    return false;
}

TEST_F(ShuffleTest, FiftyStepsWithTheirPausesAndTwentyFiveClicks) {
    struct SpinCase {
        int16_t windowSpeed, soundOff;
        int64_t passes;
        int clicks;
    };
    for (SpinCase c :
         {SpinCase{1000, 0, 50 * 1000, 25}, SpinCase{32767, 0, 50 * 32767, 25},
          SpinCase{14500, -1, 50 * 14500, 0}, SpinCase{0, 0, 0, 25}, SpinCase{-5, -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.windowSpeed << " sound off " << c.soundOff);
        gameState.windowSpeed = c.windowSpeed;
        gameState.soundOff = c.soundOff;
        resetPace();
        headless::clearSoundLog();
        spinWindows();
        EXPECT_EQ(paceCounts().integerPasses, c.passes);
        EXPECT_EQ(paceCounts().singlePasses, 0);
        EXPECT_EQ(spinClicks(), c.clicks);
        EXPECT_EQ(static_cast<int>(headless::soundLog().size()), c.clicks);
    }
}

TEST_F(ShuffleTest, ChangesOnlyTheFaceAreasAndNoCardSlot) {
    resetMachineForRound();
    locate(27, 23);
    setColor(13);
    printText(" INTRODUCING VELDRIMA'S MARLOVINTA ", Ending::newline);
    for (int k = 1; k <= 10; ++k) {
        gameState.cardRank[k] = static_cast<int16_t>(k);
        gameState.cardSuit[k] = static_cast<int16_t>(3 + k % 4);
    }
    const GameState before = gameState;
    const auto pixels = screen().pixels;
    spinWindows();
    EXPECT_EQ(gameState.cardRank, before.cardRank);
    EXPECT_EQ(gameState.cardSuit, before.cardSuit);
    EXPECT_EQ(gameState.windowSpeed, before.windowSpeed);
    int faceChanges = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            bool same = screen().pixel(x, y) == pixels[y * SCREEN_WIDTH + x];
            if (inFaceArea(x, y))
                faceChanges += !same;
            else
                ASSERT_TRUE(same) << x << "," << y;
        }
    }
    EXPECT_GT(faceChanges, 0);
    EXPECT_EQ(headless::textAt(21, 11, 7), " NO: 1 ");
    EXPECT_EQ(headless::textAt(27, 23, 35), " INTRODUCING VELDRIMA'S MARLOVINTA ");
}

// The face area of a window, cell by cell: text and colour.
std::vector<std::pair<std::string, int>> faceArea(int window) {
    std::vector<std::pair<std::string, int>> cells;
    for (int row = 10; row <= 14; ++row)
        for (int column = windowFaceColumn(window); column < windowFaceColumn(window) + 7; ++column)
            cells.emplace_back(headless::textAt(row, column, 1), headless::colourAt(row, column));
    return cells;
}

// After the spin every window holds one whole face, as if drawn on an empty panel: nothing of
// the nines of spades it started with, nor of the faces flashed before.
TEST_F(ShuffleTest, EachStepClearsTheFaceAreaBeforeItsFace) {
    for (int w = 1; w <= 5; ++w) showCard(w, 1, 9, 6);
    setGeneratorState(0x5A5A5A);
    spinWindows();
    std::vector<std::vector<std::pair<std::string, int>>> spun;
    for (int w = 1; w <= 5; ++w) spun.push_back(faceArea(w));
    int nines = 0;
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        int matches = 0;
        for (int16_t rank = 1; rank <= 13; ++rank) {
            for (int16_t suit = 3; suit <= 6; ++suit) {
                drawCardPanel(w);
                drawCardFace(w, rank, suit);
                if (faceArea(w) != spun[w - 1]) continue;
                ++matches;
                nines += rank == 9 && suit == 6;
            }
        }
        EXPECT_EQ(matches, 1);
    }
    EXPECT_LT(nines, 5);
}

// Each step draws its rank, then its suit, each after reseeding from the clock; at this time of
// day the low byte of the generator state picks the card.
TEST_F(ShuffleTest, TheDrawsGiveRankAndSuit) {
    struct Draw {
        uint32_t state;
        std::string middleRow;
        int colour;
    };
    // clang-format off
    const Draw draws[] = {
        // state  middle row of window 4  colour of its middle
        {175, "\x03 ACE \x03",   13},  // ace of hearts
        {12,  "\x06 -K- \x06",   14},  // king of spades
        {42,  "   \x05   ",       9},   // five of clubs
        {0,   "\x04 -J- \x04",   10},  // jack of diamonds
    };
    // clang-format on
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.state);
        setGeneratorState(d.state);
        spinStep(4);
        EXPECT_EQ(headless::textAt(12, windowFaceColumn(4), 7), d.middleRow);
        EXPECT_EQ(headless::colourAt(12, windowFaceColumn(4) + 3), d.colour);
    }
}

TEST_F(ShuffleTest, EachDrawFollowsAReseedFromTheClock) {
    for (uint32_t state : {0x123456u, 0xABCDEFu, 0x000001u, 0xFFFF80u}) {
        SCOPED_TRACE(state);
        // What a step must draw: reseed, rank, reseed, suit.
        setGeneratorState(state);
        randomize(timerSeconds());
        const int rank = static_cast<int>(std::floor(rnd() * 13.0)) + 1;
        randomize(timerSeconds());
        const int suit = static_cast<int>(std::floor(rnd() * 4.0)) + 3;
        const uint32_t after = generatorState();
        clearScreen();
        showCard(2, 1, static_cast<int16_t>(rank), static_cast<int16_t>(suit));
        const auto expected = headless::textAt(12, windowFaceColumn(2), 7);

        clearScreen();
        drawCardPanel(2);
        setGeneratorState(state);
        spinStep(2);
        EXPECT_EQ(generatorState(), after);
        EXPECT_EQ(headless::textAt(12, windowFaceColumn(2), 7), expected);
    }
}

}  // namespace
