// Card faces read as text: each window's 7 x 5 face area on the 80 x 43 grid, with the suit's
// glyph standing for '@', must be one of the thirteen face pictures below.
#include "card_reading.h"

#include <memory>
#include <set>
#include <string_view>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"

namespace {

constexpr int FACE_ROWS = FACE_LAST_ROW - FACE_FIRST_ROW + 1;
// The suit numbers are also the character codes of the suit glyphs, so a glyph read from the
// screen gives the suit directly.
constexpr int16_t FIRST_SUIT = 3;
constexpr int16_t LAST_SUIT = 6;

// One picture per rank serves all four suits, as '@' stands for whichever glyph was found.
struct FacePicture {
    int16_t rank;
    std::string_view rows[FACE_ROWS];
};

// What each rank looks like, rows 10 to 14 of the face area.
constexpr FacePicture FACES[] = {
    // rank  rows 10 to 14
    {1, {"   @   ", "       ", "@ ACE @", "       ", "   @   "}},
    {2, {"@      ", "       ", "       ", "       ", "      @"}},
    {3, {"@      ", "       ", "   @   ", "       ", "      @"}},
    {4, {"@     @", "       ", "       ", "       ", "@     @"}},
    {5, {"@     @", "       ", "   @   ", "       ", "@     @"}},
    {6, {"@     @", "       ", "@     @", "       ", "@     @"}},
    {7, {"@     @", "       ", "@  @  @", "       ", "@     @"}},
    {8, {"@     @", "   @   ", "@     @", "   @   ", "@     @"}},
    {9, {"@  @  @", "       ", "@  @  @", "       ", "@  @  @"}},
    {10, {"   @   ", "       ", "@ TEN @", "       ", "   @   "}},
    {11, {"   @   ", "       ", "@ -J- @", "       ", "   @   "}},
    {12, {"   @   ", "       ", "@ -Q- @", "       ", "   @   "}},
    {13, {"   @   ", "       ", "@ -K- @", "       ", "   @   "}},
};

// Returns an empty text and fills the card on success; otherwise returns the reason and leaves the
// card as it was.
std::string readWindow(int window, ReadCard& card) {
    std::string face[FACE_ROWS];
    std::set<int16_t> suits;
    for (int r = 0; r < FACE_ROWS; ++r) {
        face[r] = headless::textAt(FACE_FIRST_ROW + r, windowFaceColumn(window), FACE_WIDTH);
        for (char& c : face[r]) {
            if (c >= FIRST_SUIT && c <= LAST_SUIT) {
                // Notes the suit before '@' replaces it, as the pictures no longer tell suits
                // apart.
                suits.insert(static_cast<int16_t>(c));
                c = '@';
            }
        }
    }
    const std::string where = "window " + std::to_string(window);
    // None means that no card was recognised, two or more that the glyphs disagree; neither gives
    // a suit.
    if (suits.size() != 1) return where + ": not exactly one suit glyph in the face";
    for (const FacePicture& picture : FACES) {
        bool same = true;
        for (int r = 0; r < FACE_ROWS && same; ++r) same = face[r] == picture.rows[r];
        if (!same) continue;
        // Glyph 5 in the four corners and the middle, for example, matches the picture of rank 5
        // and gives {5, 5}, the five of clubs.
        card = {picture.rank, *suits.begin()};
        return {};
    }
    // Brackets around each row make its blanks visible in the message.
    std::string seen;
    for (const std::string& row : face) seen += " [" + row + "]";
    return where + ": the face is no card:" + seen;
}

}  // namespace

CardsRead readCards(const ColourFrame& picture) {
    ScreenModel& model = screen();
    // The text reader works on the shared screen model, so the picture is lent to it in the 43-row
    // graphics mode, and the copy put back before returning. The copy lives on the heap because a
    // model holds a whole screen of pixels.
    const auto saved = std::make_unique<ScreenModel>(model);
    model.mode = ScreenMode::GRAPHICS_EGA;
    model.rows = DENSE_TEXT_ROWS;
    model.columns = 80;
    model.pixels = picture;

    CardsRead result;
    result.ok = true;
    // Goes on after a window that fails, so the reason names each unreadable one. Windows count
    // from 1, the array from 0.
    for (int window = 1; window <= WINDOWS; ++window) {
        std::string why = readWindow(window, result.cards[window - 1]);
        if (why.empty()) continue;
        result.ok = false;
        if (!result.why.empty()) result.why += "; ";
        result.why += why;
    }
    model = *saved;
    return result;
}
