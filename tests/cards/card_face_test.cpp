// Card faces in the slot windows: panels, layouts, colours and the card slots.
#include <array>
#include <string>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/canvas.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using CardFaceTest = MachineScreenTest;

// The face area of a window as five rows of seven characters.
std::array<std::string, 5> face(int window) {
    std::array<std::string, 5> rows;
    // Text rows 10 to 14 are read back from the drawn screen, so the tests see what was rendered
    // and not what was requested.
    for (int r = 0; r < 5; ++r) rows[r] = headless::textAt(10 + r, windowFaceColumn(window), 7);
    return rows;
}

// One card to draw and the face expected from it; rows holds the literal characters, where the
// bytes \x03 to \x06 equal the suit number.
struct FaceCase {
    int window;
    int16_t rank, suit;
    std::array<std::string, 5> rows;
    int main, accent;
};

TEST_F(CardFaceTest, FacesHaveTheirLayoutAndColours) {
    const FaceCase cases[] = {
        {1, 1, 3, {"   \x03   ", "       ", "\x03 ACE \x03", "       ", "   \x03   "}, 13, 9},
        {3, 12, 5, {"   \x05   ", "       ", "\x05 -Q- \x05", "       ", "   \x05   "}, 9, 13},
        {5, 2, 6, {"\x06      ", "       ", "       ", "       ", "      \x06"}, 14, 10},
        {2, 10, 4, {"   \x04   ", "       ", "\x04 TEN \x04", "       ", "   \x04   "}, 10, 14},
        {4,
         8,
         4,
         {"\x04     \x04", "   \x04   ", "\x04     \x04", "   \x04   ", "\x04     \x04"},
         10,
         14},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << " rank " << c.rank);
        showCard(c.window, 1, c.rank, c.suit);
        EXPECT_EQ(face(c.window), c.rows);
        for (int r = 0; r < 5; ++r) {
            for (int k = 0; k < 7; ++k) {
                char ch = c.rows[r][k];
                // A blank must read as colour 0, a dash takes the accent and anything else the
                // main colour. Of these cases only the queen has dashes, so only its row "-Q-"
                // exercises the accent: 13 for suit 5, with 9 for the Q.
                int expected = ch == ' ' ? 0 : ch == '-' ? c.accent : c.main;
                EXPECT_EQ(headless::colourAt(10 + r, windowFaceColumn(c.window) + k), expected)
                    << r << "," << k;
            }
        }
    }
}

TEST_F(CardFaceTest, EveryRankShowsItsNumberOfGlyphs) {
    for (int16_t rank = 1; rank <= 13; ++rank) {
        for (int16_t suit = 3; suit <= 6; ++suit) {
            clearScreen();
            showCard(3, 1, rank, suit);
            int glyphs = 0;
            for (const std::string& row : face(3))
                for (char ch : row) glyphs += ch == static_cast<char>(suit);
            // Ranks 2 to 9 show as many glyphs as their number. The ace, ten, jack, queen and king
            // show four: one above, one below and one on either side of the word in the middle.
            EXPECT_EQ(glyphs, rank >= 2 && rank <= 9 ? rank : 4) << rank << " " << suit;
        }
    }
}

TEST_F(CardFaceTest, PanelIsTheBlackPlateWithARoundedGreyFrame) {
    // The whole screen is first filled with colour 3, so a pixel that still reads 3 lies outside
    // the plate. Here the plate spans x 170 to 253, with 169 and 254 untouched.
    drawLine(0, 0, 639, 349, 3, Shape::filledBox);
    showCard(2, 1, 5, 4);
    const int x0 = 173;
    EXPECT_EQ(screen().pixel(x0 - 4, 80), 3);
    EXPECT_EQ(screen().pixel(x0 - 3, 63), 8);
    EXPECT_EQ(screen().pixel(x0 + 80, 120), 8);
    EXPECT_EQ(screen().pixel(x0 - 3, 64), 0);
    // The frame's corner pixel stays black while its neighbour is grey, which is the rounding;
    // (250, 118) and (250, 117) show the same at the opposite corner.
    EXPECT_EQ(screen().pixel(x0, 65), 0);
    EXPECT_EQ(screen().pixel(x0 + 1, 65), 7);
    EXPECT_EQ(screen().pixel(x0 + 77, 117), 7);
    EXPECT_EQ(screen().pixel(x0 + 77, 118), 0);
    EXPECT_EQ(screen().pixel(x0 + 81, 80), 3);
    EXPECT_EQ(screen().pixel(x0 + 2, 67), 0);
}

TEST_F(CardFaceTest, ACardDrawnOverAnotherLeavesNoTrace) {
    showCard(4, 1, 1, 6);
    // This is a copy of the whole picture, so a single pixel left by the nine or the king fails
    // the comparison below.
    const auto alone = screen().pixels;
    clearScreen();
    showCard(4, 1, 9, 4);
    showCard(4, 1, 13, 3);
    showCard(4, 1, 1, 6);
    EXPECT_TRUE(screen().pixels == alone);
}

TEST_F(CardFaceTest, TakeNewOneStoresTheCardAndAnythingElseRedrawsTheSlot) {
    gameState.cardRank[2] = 12;
    gameState.cardSuit[2] = 4;
    // Only 1 means a new card. With these values the ace of suit 3 passed in is ignored and the
    // queen seeded in slot 2 appears.
    for (int16_t takeNew : {0, 2, -1}) {
        clearScreen();
        showCard(2, takeNew, 1, 3);
        EXPECT_EQ(gameState.cardRank[2], 12);
        EXPECT_EQ(gameState.cardSuit[2], 4);
        EXPECT_EQ(face(2)[2], "\x04 -Q- \x04");
    }
    showCard(2, 1, 7, 5);
    EXPECT_EQ(gameState.cardRank[2], 7);
    EXPECT_EQ(gameState.cardSuit[2], 5);
    EXPECT_EQ(face(2)[2], "\x05  \x05  \x05");
    // The other slots are left alone.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(gameState.cardRank[k], k == 2 ? 7 : 0) << k;
}

TEST_F(CardFaceTest, ARankOutsideOneToThirteenDrawsNothing) {
    showCard(5, 1, 6, 5);
    const auto before = screen().pixels;
    for (int16_t rank : {0, 14, -1}) {
        showCard(5, 1, rank, 3);
        // The slot takes the rank even though it cannot be drawn; the six already on the screen
        // stays, panel included.
        EXPECT_EQ(gameState.cardRank[5], rank);
        EXPECT_TRUE(screen().pixels == before) << rank;
    }
}

TEST_F(CardFaceTest, SuitColoursAndTheirAbsence) {
    struct Colours {
        int16_t suit;
        int main, accent;
    };
    // Suits 2 and 7 sit just outside the valid 3 to 6 and get 0 for both colours.
    for (Colours c : {Colours{3, 13, 9}, Colours{4, 10, 14}, Colours{5, 9, 13}, Colours{6, 14, 10},
                      Colours{2, 0, 0}, Colours{7, 0, 0}}) {
        EXPECT_EQ(suitColours(c.suit).main, c.main) << c.suit;
        EXPECT_EQ(suitColours(c.suit).accent, c.accent) << c.suit;
    }
    // Without colours the glyphs are black on the fresh black panel.
    showCard(1, 1, 13, 9);
    EXPECT_EQ(face(1),
              (std::array<std::string, 5>{"       ", "       ", "       ", "       ", "       "}));
    // A grey frame pixel shows that the panel was drawn, which the blank face alone could not
    // prove.
    EXPECT_EQ(screen().pixel(70, 65), 7);
}

TEST_F(CardFaceTest, AWindowOutsideOneToFiveIsABadArgument) {
    for (int window : {0, 6, -1}) {
        try {
            showCard(window, 1, 1, 3);
            ADD_FAILURE() << window;
        } catch (const GameError& error) {
            EXPECT_EQ(error.errorCode, ILLEGAL_FUNCTION_CALL) << window;
        }
    }
    // The window must be rejected before the card is stored: slots 0 and 6 exist, so a late check
    // would leave rank 1 in them.
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(gameState.cardRank[k], 0) << k;
}

}  // namespace
