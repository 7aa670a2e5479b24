// The picture of the web host: the 640 x 350 frame put on the page's canvas, which the page
// scales to 4:3 with sharp pixels. It is drawn again only when the picture changes, and then only
// the bands of text-row height where it differs from what the canvas shows, as narrow as their
// differences (together where they lie together), so that the browser too redraws only those.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display_phase.h"
#include "platform/picture_scaler.h"
#include "platform/screen_model.h"
#include "web_parts.h"

namespace {

std::optional<DisplayPhase> shown;
Frame shownFrame{};  // what the canvas shows
Frame textFrame{};
uint64_t textRevision = UINT64_MAX;  // the screen's revision that textFrame was drawn from
bool textFrameShown = false;         // shownFrame is textFrame as it was last drawn
std::array<uint32_t, SCREEN_WIDTH * SCREEN_HEIGHT> canvasPixels{};

// The palette as canvas pixels: the bytes red, green, blue, alpha in memory order.
constexpr std::array<uint32_t, 16> canvasPalette() {
    std::array<uint32_t, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const uint32_t rgb = EGA_PALETTE[i];
        palette[i] =
            0xFF000000u | (rgb & 0x00FF00u) | ((rgb >> 16) & 0xFFu) | ((rgb & 0xFFu) << 16);
    }
    return palette;
}
constexpr std::array<uint32_t, 16> CANVAS_PALETTE = canvasPalette();

EM_JS(void, webPutPicture,
      (const uint32_t* pixels, int width, int height, int x, int y, int w, int h),
      { Module.web.putPicture(pixels, width, height, x, y, w, h); });

// Takes a rectangle of the frame into the canvas's pixels, and keeps it as shown.
void takeRect(const Frame& frame, const PixelRect& rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * SCREEN_WIDTH + rect.x;
        for (std::size_t i = row; i < row + rect.width; ++i)
            canvasPixels[i] = CANVAS_PALETTE[frame[i] & 0x0F];
        std::copy_n(frame.begin() + row, rect.width, shownFrame.begin() + row);
    }
}

// Hands a rectangle of the canvas's pixels to the canvas.
void showRect(const PixelRect& rect) {
    webPutPicture(canvasPixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT, rect.x, rect.y, rect.width,
                  rect.height);
}

int area(const PixelRect& rect) {
    return rect.width * rect.height;
}

// The changed bands go to the canvas in one rectangle where that is at most twice their pixels
// (the windows of a spin, a band under the one above): the browser takes one change then rather
// than one a band. Bands far apart (two blinking words) go one by one.
void putRects(const Frame& frame, const std::vector<PixelRect>& rects) {
    if (rects.empty()) return;
    int left = SCREEN_WIDTH, top = SCREEN_HEIGHT, right = 0, bottom = 0, pixels = 0;
    for (const PixelRect& rect : rects) {
        takeRect(frame, rect);
        left = std::min(left, rect.x);
        top = std::min(top, rect.y);
        right = std::max(right, rect.x + rect.width);
        bottom = std::max(bottom, rect.y + rect.height);
        pixels += area(rect);
    }
    const PixelRect all{left, top, right - left, bottom - top};
    if (area(all) <= 2 * pixels) {
        showRect(all);
        return;
    }
    for (const PixelRect& rect : rects) showRect(rect);
}

}  // namespace

bool videoStale(double now) {
    return shown != displayPhase(screen(), now);
}

double videoNextBlink(double now) {
    return nextPhaseChange(screen(), now);
}

void videoPresent(double now) {
    const ScreenModel& model = screen();
    const DisplayPhase want = displayPhase(model, now);
    const Frame* frame = &model.pixels;
    TextRows changedRows = TextRows().set();
    if (model.mode == ScreenMode::TEXT_80x25) {
        // A blink or the cursor's phase alone changes only their cells, and where the canvas
        // shows the text frame as it was, only their rows need comparing.
        if (textRevision == model.revision) {
            const TextRows drawn = renderTextPhases(model, want.blinkOn, want.cursorOn, textFrame);
            if (textFrameShown) changedRows = drawn;
        } else {
            renderTextMode(model, want.blinkOn, want.cursorOn, textFrame);
        }
        textRevision = model.revision;
        frame = &textFrame;
    }
    if (!shown)
        putRects(*frame, {{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}});
    else
        putRects(*frame, changedRects(shownFrame, *frame, changedRows));
    textFrameShown = frame == &textFrame;
    shown = want;
}
