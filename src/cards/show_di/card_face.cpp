// Card faces in the five slot windows: the empty card panel, the suit colours and the thirteen
// face layouts, written as coloured text over the panel.
#include <string>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/text_screen.h"

namespace {

// Stands for the suit's glyph in the face texts below.
constexpr char GLYPH = '@';

enum class Ink { main, accent };

struct SuitColourRow {
    int16_t suit;
    SuitColours colours;
};

constexpr SuitColourRow SUIT_COLOURS[] = {
    // suit  main accent
    {3, {13, 9}},   // heart: light magenta, light blue dashes
    {4, {10, 14}},  // diamond: light green, yellow dashes
    {5, {9, 13}},   // club: light blue, light magenta dashes
    {6, {14, 10}},  // spade: yellow, light green dashes
};

struct FaceText {
    int16_t rank;
    int row;     // text row of the face area, FACE_FIRST_ROW to FACE_LAST_ROW
    int offset;  // columns right of the window's first face column
    Ink ink;
    const char* text;
};

// Each row holding glyphs is one text from its first glyph; the ace, the ten and the court cards
// then write their label over the middle row (a court card's dashes before its letter).
constexpr FaceText FACE_TEXTS[] = {
    // rank row offset ink        text
    {1, 10, 3, Ink::main, "@"},         // ace
    {1, 12, 0, Ink::main, "@     @"},   //
    {1, 14, 3, Ink::main, "@"},         //
    {1, 12, 2, Ink::main, "ACE"},       //
    {2, 10, 0, Ink::main, "@"},         // two
    {2, 14, 0, Ink::main, "      @"},   //
    {3, 10, 0, Ink::main, "@"},         // three
    {3, 12, 3, Ink::main, "@"},         //
    {3, 14, 0, Ink::main, "      @"},   //
    {4, 10, 0, Ink::main, "@     @"},   // four
    {4, 14, 0, Ink::main, "@     @"},   //
    {5, 10, 0, Ink::main, "@     @"},   // five
    {5, 12, 3, Ink::main, "@"},         //
    {5, 14, 0, Ink::main, "@     @"},   //
    {6, 10, 0, Ink::main, "@     @"},   // six
    {6, 12, 0, Ink::main, "@     @"},   //
    {6, 14, 0, Ink::main, "@     @"},   //
    {7, 10, 0, Ink::main, "@     @"},   // seven
    {7, 12, 0, Ink::main, "@  @  @"},   //
    {7, 14, 0, Ink::main, "@     @"},   //
    {8, 10, 0, Ink::main, "@     @"},   // eight
    {8, 11, 3, Ink::main, "@"},         //
    {8, 12, 0, Ink::main, "@     @"},   //
    {8, 13, 3, Ink::main, "@"},         //
    {8, 14, 0, Ink::main, "@     @"},   //
    {9, 10, 0, Ink::main, "@  @  @"},   // nine
    {9, 12, 0, Ink::main, "@  @  @"},   //
    {9, 14, 0, Ink::main, "@  @  @"},   //
    {10, 10, 3, Ink::main, "@"},        // ten
    {10, 12, 0, Ink::main, "@     @"},  //
    {10, 14, 3, Ink::main, "@"},        //
    {10, 12, 2, Ink::main, "TEN"},      //
    {11, 10, 3, Ink::main, "@"},        // jack
    {11, 12, 0, Ink::main, "@     @"},  //
    {11, 14, 3, Ink::main, "@"},        //
    {11, 12, 2, Ink::accent, "- -"},    //
    {11, 12, 3, Ink::main, "J"},        //
    {12, 10, 3, Ink::main, "@"},        // queen
    {12, 12, 0, Ink::main, "@     @"},  //
    {12, 14, 3, Ink::main, "@"},        //
    {12, 12, 2, Ink::accent, "- -"},    //
    {12, 12, 3, Ink::main, "Q"},        //
    {13, 10, 3, Ink::main, "@"},        // king
    {13, 12, 0, Ink::main, "@     @"},  //
    {13, 14, 3, Ink::main, "@"},        //
    {13, 12, 2, Ink::accent, "- -"},    //
    {13, 12, 3, Ink::main, "K"},        //
};

// Five windows and their card slots; anything else is a bad argument, not a place to draw.
void checkWindow(int window) {
    if (window < 1 || window > WINDOWS) raiseError(ILLEGAL_FUNCTION_CALL);
}

}  // namespace

SuitColours suitColours(int16_t suit) {
    for (const SuitColourRow& row : SUIT_COLOURS)
        if (row.suit == suit) return row.colours;
    return {0, 0};
}

void drawCardPanel(int window) {
    checkWindow(window);
    drawWindowPlate(PlateKind::upperWindow, windowPlateX(window), WINDOW_PLATE_Y);
}

void drawCardFace(int window, int16_t rank, int16_t suit) {
    checkWindow(window);
    const SuitColours colours = suitColours(suit);
    const char glyph = static_cast<char>(suit);
    for (const FaceText& item : FACE_TEXTS) {
        if (item.rank != rank) continue;
        std::string text = item.text;
        for (char& c : text)
            if (c == GLYPH) c = glyph;
        locate(item.row, windowFaceColumn(window) + item.offset);
        setColor(item.ink == Ink::main ? colours.main : colours.accent);
        printText(text, Ending::newline);
    }
}

void showCard(int window, int16_t takeNew, int16_t rank, int16_t suit) {
    checkWindow(window);
    if (takeNew == 1) {
        gameState.cardRank[window] = rank;
        gameState.cardSuit[window] = suit;
    }
    const int16_t slotRank = gameState.cardRank[window];
    if (slotRank < 1 || slotRank > 13) return;
    drawCardPanel(window);
    drawCardFace(window, slotRank, gameState.cardSuit[window]);
}
