// The window's picture scaled from the frame: partial draws equal whole ones, pixel centres keep
// their colour, edges blend, and only the changed rows are redrawn.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/picture_scaler.h"

namespace {

struct Size {
    int width;
    int height;
};

// Window pictures: the usual 2x window, odd sizes, the smallest window, fullscreen at common
// desktops, and one beyond the largest pre-scale.
const std::vector<Size> SIZES = {{1280, 960},  {969, 727},   {970, 727},  {641, 481}, {320, 240},
                                 {1440, 1080}, {2880, 2160}, {1024, 768}, {3, 2},     {5400, 4050}};

std::vector<uint32_t> drawWhole(const Frame& frame, Size size, int pitch) {
    PictureScaler scaler;
    scaler.resize(size.width, size.height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(pitch) * size.height, 0);
    scaler.drawWhole(frame, pixels.data(), pitch);
    return pixels;
}

bool inside(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

void changeAtRandom(Frame& frame, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    const int x = std::uniform_int_distribution<int>(0, SCREEN_WIDTH - 1)(random);
    const int y = std::uniform_int_distribution<int>(0, SCREEN_HEIGHT - 1)(random);
    int width = 1, height = 1;
    switch (kind(random)) {
        case 0:  // one pixel
            break;
        case 1:  // a card window
            width = 90, height = 70;
            break;
        case 2:  // a text cell
            width = 8, height = 14;
            break;
        default:  // anything, up to the whole frame
            width = std::uniform_int_distribution<int>(1, SCREEN_WIDTH)(random);
            height = std::uniform_int_distribution<int>(1, SCREEN_HEIGHT)(random);
    }
    const auto colour = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 31)(random));
    const bool speckled = kind(random) == 0;
    for (int row = y; row < std::min(y + height, SCREEN_HEIGHT); ++row)
        for (int column = x; column < std::min(x + width, SCREEN_WIDTH); ++column)
            if (!speckled || (row + column) % 3 == 0) frame[row * SCREEN_WIDTH + column] = colour;
}

}  // namespace

// After any sequence of partial draws the picture is the whole draw of the same frame, and every
// pixel the frame's change altered lies in the rectangles the draw reports (those are the ones
// handed to the display).
TEST(PictureScalerTest, PartialDrawsEqualWholeDrawsAtEverySize) {
    for (Size size : SIZES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::mt19937 random(size.width * 7919 + size.height);
        const int pitch = size.width + 5;
        Frame frame{};
        changeAtRandom(frame, random);
        PictureScaler scaler;
        scaler.resize(size.width, size.height);
        std::vector<uint32_t> shown(static_cast<std::size_t>(pitch) * size.height, 0);
        auto whole = scaler.drawChanges(frame, {}, shown.data(), pitch);
        ASSERT_EQ(whole, (std::vector<PixelRect>{{0, 0, size.width, size.height}}));
        std::vector<uint32_t> before = shown;
        const int steps = size.width * size.height > 4'000'000 ? 4 : 30;
        for (int step = 0; step < steps; ++step) {
            Frame next = frame;
            for (int k = step % 3; k >= 0; --k) changeAtRandom(next, random);
            auto rects = scaler.drawChanges(next, changedRects(frame, next), shown.data(), pitch);
            const std::vector<uint32_t> expected = drawWhole(next, size, pitch);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * pitch + x;
                    ASSERT_EQ(shown[at], expected[at])
                        << "step " << step << " at " << x << "," << y;
                    if (before[at] != expected[at]) {
                        ASSERT_TRUE(inside(rects, x, y))
                            << "step " << step << " at " << x << "," << y;
                    }
                }
            // Nothing is written past the picture's rows.
            for (int y = 0; y < size.height; ++y)
                for (int x = size.width; x < pitch; ++x)
                    ASSERT_EQ(shown[static_cast<std::size_t>(y) * pitch + x], 0u);
            frame = next;
            before = shown;
        }
    }
}

// Sampled at the centre of a frame pixel, the picture shows that pixel's own colour wherever
// each frame pixel covers two picture pixels or more; at whole multiples it is the plain
// enlargement.
TEST(PictureScalerTest, FramePixelCentresKeepTheirColour) {
    Frame frame{};
    std::mt19937 random(11);
    for (uint8_t& pixel : frame) pixel = static_cast<uint8_t>(random() % 16);
    for (Size size : {Size{1280, 960}, Size{1280, 700}, Size{1920, 1440}, Size{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::vector<uint32_t> pixels = drawWhole(frame, size, size.width);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const int px = (2 * x + 1) * size.width / (2 * SCREEN_WIDTH);
                const int py = (2 * y + 1) * size.height / (2 * SCREEN_HEIGHT);
                ASSERT_EQ(pixels[py * size.width + px], OPAQUE_PALETTE[frame[y * SCREEN_WIDTH + x]])
                    << x << "," << y;
            }
    }
    const std::vector<uint32_t> doubled = drawWhole(frame, {1280, 700}, 1280);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(doubled[y * 1280 + x], OPAQUE_PALETTE[frame[(y / 2) * SCREEN_WIDTH + x / 2]]);
}

// Where two colours meet the picture steps between them linearly.
TEST(PictureScalerTest, EdgesBlendBetweenTheirColours) {
    Frame frame{};
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = SCREEN_WIDTH / 2; x < SCREEN_WIDTH; ++x) frame[y * SCREEN_WIDTH + x] = 15;
    const std::vector<uint32_t> pixels = drawWhole(frame, {969, 727}, 969);
    std::vector<uint32_t> row(pixels.begin() + 300 * 969, pixels.begin() + 301 * 969);
    int blended = 0;
    for (int x = 1; x < 969; ++x) {
        EXPECT_GE(row[x] & 0xFF, row[x - 1] & 0xFF) << x;  // never back towards black
        if (row[x] != OPAQUE_PALETTE[0] && row[x] != OPAQUE_PALETTE[15]) ++blended;
    }
    EXPECT_GE(blended, 1);
    EXPECT_LE(blended, 2);
}

TEST(PictureScalerTest, ChangedRectsAreBandsAsNarrowAsTheirChanges) {
    Frame before{};
    Frame after = before;
    EXPECT_TRUE(changedRects(before, after).empty());
    after[3 * SCREEN_WIDTH + 10] = 4;
    after[5 * SCREEN_WIDTH + 20] = 4;
    after[100 * SCREEN_WIDTH + 639] = 4;
    after[349 * SCREEN_WIDTH] = 4;
    EXPECT_EQ(changedRects(before, after),
              (std::vector<PixelRect>{{10, 3, 11, 3}, {639, 100, 1, 1}, {0, 349, 1, 1}}));
    // Told where to look (text rows 8 and 25), it compares only those bands.
    EXPECT_EQ(changedRects(before, after, TextRows().set(7).set(24)),
              (std::vector<PixelRect>{{639, 100, 1, 1}, {0, 349, 1, 1}}));
}

// A blink or the cursor's phase is drawn by itself into the frame shown before: the frame then
// equals a whole render at the new phases, and differs from the old one only in the rows named,
// so those are all a present needs to compare.
TEST(PictureScalerTest, APhaseAloneRedrawsOnlyTheRowsItNames) {
    std::mt19937 random(7);
    ScreenModel model;
    for (TextCell& cell : model.cells) {
        cell.code = static_cast<uint8_t>(random() % 256);
        cell.attribute = static_cast<uint8_t>(random() % 128);
    }
    for (int blinking : {5, 6, 1999}) model.cells[blinking].attribute |= 0x80;
    model.cursorRow = 12;
    model.cursorColumn = 40;
    Frame shown{};
    renderTextMode(model, true, true, shown);
    for (bool blinkOn : {false, true})
        for (bool cursorOn : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "blink " << blinkOn << ", cursor " << cursorOn);
            Frame phased = shown;
            const TextRows rows = renderTextPhases(model, blinkOn, cursorOn, phased);
            EXPECT_EQ(rows, TextRows().set(0).set(11).set(24));
            Frame whole{};
            renderTextMode(model, blinkOn, cursorOn, whole);
            EXPECT_EQ(phased, whole);
            EXPECT_EQ(changedRects(shown, phased, rows), changedRects(shown, phased));
        }
}

TEST(PictureScalerTest, ChangedSpansSplitBandsWhereNothingChanged) {
    Frame before{};
    Frame after = before;
    EXPECT_TRUE(changedSpans(before, after).empty());
    after[3 * SCREEN_WIDTH + 10] = 4;
    after[5 * SCREEN_WIDTH + 20] = 4;
    after[4 * SCREEN_WIDTH + 100] = 4;
    after[100 * SCREEN_WIDTH + 639] = 4;
    struct Case {
        int gap;
        std::vector<PixelRect> spans;
    };
    const Case cases[] = {
        {16, {{10, 3, 11, 3}, {100, 3, 1, 3}, {639, 100, 1, 1}}},
        {1, {{10, 3, 1, 3}, {20, 3, 1, 3}, {100, 3, 1, 3}, {639, 100, 1, 1}}},
        {100, {{10, 3, 91, 3}, {639, 100, 1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(changedSpans(before, after, TextRows().set(), c.gap), c.spans) << "gap " << c.gap;
    EXPECT_EQ(changedSpans(before, after, TextRows().set(7)),
              (std::vector<PixelRect>{{639, 100, 1, 1}}));
}

// Drawn from the spans instead of the bands, the picture is still the whole draw, and every
// pixel that changed lies in the rectangles reported.
TEST(PictureScalerTest, DrawsFromSpansEqualWholeDraws) {
    for (Size size : {Size{1280, 960}, Size{969, 727}, Size{2880, 2160}, Size{3, 2}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::mt19937 random(size.width * 31 + size.height);
        const int pitch = size.width + 3;
        Frame frame{};
        changeAtRandom(frame, random);
        PictureScaler scaler;
        scaler.resize(size.width, size.height);
        std::vector<uint32_t> shown(static_cast<std::size_t>(pitch) * size.height, 0);
        scaler.drawWhole(frame, shown.data(), pitch);
        for (int step = 0; step < 8; ++step) {
            Frame next = frame;
            for (int k = step % 4; k >= 0; --k) changeAtRandom(next, random);
            const std::vector<uint32_t> before = shown;
            const auto rects = scaler.drawChanges(
                next, changedSpans(frame, next, TextRows().set(), 1 + step % 3 * 8), shown.data(),
                pitch);
            EXPECT_EQ(shown, drawWhole(next, size, pitch)) << "step " << step;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * pitch + x;
                    if (before[at] != shown[at]) {
                        ASSERT_TRUE(inside(rects, x, y))
                            << "step " << step << " at " << x << "," << y;
                    }
                }
            frame = next;
        }
    }
}
