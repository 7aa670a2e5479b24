// The headless side of a moment and the comparison: the keys typed at the window replay the
// same screens headless, the cards read from a window are dealt again, and a capture is held
// against every blink phase so that only real differences count.
#include "moment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/headless/headless_host.h"
#include "platform/headless/screen_readback.h"
#include "support/game_texts.h"
#include "xwd_fixture.h"

namespace {

const std::string DATA = E2E_DATA_DIR;
// Title, share message, menu, name, goal, bet: the game then waits at the hold prompt.
const std::string TO_THE_HOLD_PROMPT = " S Ae2e\\rA5\\r";

std::vector<std::string> keys(const std::string& text) {
    return parseKeys(text);
}

TEST(Moment, KeysAreParsedWithTheirEscapes) {
    EXPECT_EQ(keys(""), std::vector<std::string>{});
    EXPECT_EQ(keys("a\\rB \\e\\\\"), (std::vector<std::string>{"a", "\r", "B", " ", "\x1B", "\\"}));
    EXPECT_THROW(keys("\\x"), std::invalid_argument);
    EXPECT_THROW(keys("abc\\"), std::invalid_argument);
}

TEST(Moment, TheReplayStopsWhereTheGameWaitsAndLeavesNoTrace) {
    const auto before = std::filesystem::current_path();
    const HeadlessMoment title = playToMoment(DATA, keys(" "));
    EXPECT_TRUE(title.waiting);
    EXPECT_EQ(headless::textAt(6, 31, 21), " M A R L O V I N T A ");
    // The drive light blinks: two phases.
    EXPECT_EQ(title.phases.size(), 2u);
    EXPECT_EQ(std::filesystem::current_path(), before);

    const HeadlessMoment end = playToMoment(DATA, keys(" S X "));
    EXPECT_FALSE(end.waiting);
    EXPECT_EQ(end.exitCode, 0);
}

TEST(Moment, TheReadCardsAreDealtAgain) {
    const std::array<ReadCard, 5> cards = {{{1, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 3}}};
    const HeadlessMoment moment = playToMoment(DATA, keys(TO_THE_HOLD_PROMPT), &cards);
    ASSERT_TRUE(moment.waiting);
    EXPECT_EQ(headless::textAt(27, 23, 35), texts::HOLD_PROMPT);
    const CardsRead read = readCards(moment.phases[0]);
    ASSERT_TRUE(read.ok) << read.why;
    for (int w = 0; w < 5; ++w) {
        EXPECT_EQ(read.cards[w].rank, cards[w].rank);
        EXPECT_EQ(read.cards[w].suit, cards[w].suit);
    }
}

TEST(Moment, TheNearestPhaseIsChosenAndItsFirstDifferencesListed) {
    ColourFrame on{}, off{};
    on.fill(1);
    off.fill(1);
    off[5] = 0;  // a blinking pixel
    RgbFrame captured = rgbOf(off);
    captured[SCREEN_WIDTH + 2] = 0xAA0000;            // (2, 1) red instead of blue
    captured[2 * SCREEN_WIDTH + 7] = 0x123456;        // (7, 2) no EGA colour at all
    captured[3 * SCREEN_WIDTH + 9] = EGA_PALETTE[9];  // (9, 3)
    const Comparison result = compareWithPhases(captured, {on, off}, 2);
    EXPECT_EQ(result.phase, 1u);
    EXPECT_EQ(result.mismatchCount, 3u);
    ASSERT_EQ(result.first.size(), 2u);
    EXPECT_EQ(result.first[0].x, 2);
    EXPECT_EQ(result.first[0].y, 1);
    EXPECT_EQ(result.first[0].captured, 0xAA0000u);
    EXPECT_EQ(result.first[0].expected, 1);
    EXPECT_EQ(result.first[1].x, 7);
    EXPECT_EQ(result.first[1].y, 2);

    EXPECT_EQ(compareWithPhases(rgbOf(on), {on, off}, 2).mismatchCount, 0u);
    // Nothing to compare with is no match.
    EXPECT_THROW(compareWithPhases(captured, {}, 2), std::invalid_argument);
}

TEST(Moment, OnlyBlinkingPixelsMayChangeBetweenSettledCaptures) {
    ColourFrame on{}, off{};
    on.fill(7);
    off.fill(7);
    off[100] = 0;
    const RgbFrame a = rgbOf(on);
    RgbFrame b = rgbOf(off);
    EXPECT_TRUE(sameApartFromBlinking(a, b, {on, off}));
    EXPECT_FALSE(sameApartFromBlinking(a, b, {on}));
    b[101] = EGA_PALETTE[0];
    EXPECT_FALSE(sameApartFromBlinking(a, b, {on, off}));
}

// The whole way of a capture without an X server: the headless machine screen shown in a window
// of the size the game opens on a 1280 x 1024 desktop, dumped as XWD, read, sampled, its cards
// read and dealt again, and compared.
TEST(Moment, ACaptureOfTheSameMomentMatchesPixelForPixel) {
    const std::array<ReadCard, 5> shown = {{{7, 6}, {2, 3}, {9, 4}, {13, 5}, {1, 6}}};
    const HeadlessMoment window = playToMoment(DATA, keys(TO_THE_HOLD_PROMPT), &shown);
    ASSERT_TRUE(window.waiting);
    const RgbFrame source = rgbOf(window.phases[0]);
    const PictureRect rect = pictureRect(1264, 948);
    RgbImage image{1264, 948, std::vector<uint32_t>(1264 * 948)};
    for (int wy = 0; wy < rect.height; ++wy)
        for (int wx = 0; wx < rect.width; ++wx)
            image.pixels[static_cast<std::size_t>(wy) * 1264 + wx] =
                source[(2 * wy + 1) * SCREEN_HEIGHT / (2 * rect.height) * SCREEN_WIDTH +
                       (2 * wx + 1) * SCREEN_WIDTH / (2 * rect.width)];
    const RgbFrame captured = sampleFrame(parseXwd(makeXwd(image, {.msbFirst = true})));

    const CardsRead read = readCards(coloursOf(captured));
    ASSERT_TRUE(read.ok) << read.why;
    const HeadlessMoment again = playToMoment(DATA, keys(TO_THE_HOLD_PROMPT), &read.cards);
    EXPECT_EQ(compareWithPhases(captured, again.phases, 1).mismatchCount, 0u);
    // Dealt the replay's own random cards instead, the windows differ.
    const HeadlessMoment own = playToMoment(DATA, keys(TO_THE_HOLD_PROMPT));
    EXPECT_GT(compareWithPhases(captured, own.phases, 1).mismatchCount, 0u);
}

}  // namespace
