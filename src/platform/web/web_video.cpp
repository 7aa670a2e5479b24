// The picture of the web host: the 640 x 350 frame put on the page's canvas, which the page
// scales to 4:3 with sharp pixels. It is drawn again only when the picture changes.
#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/screen_model.h"
#include "web_parts.h"

namespace {

// The EGA text mode refreshes at 60 Hz: the cursor blinks every 16 frames, blinking characters
// every 32, each on for half of its period.
constexpr double EGA_FRAME_SECONDS = 1.0 / 60.0;
constexpr int CURSOR_FRAMES = 16;
constexpr int BLINK_FRAMES = 32;

struct Shown {
    uint64_t revision = 0;
    ScreenMode mode = ScreenMode::TEXT_80x25;
    bool blinkOn = true;
    bool cursorOn = true;
    bool valid = false;
};

Shown shown;
std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> textFrame{};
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

int egaFrame(double now) {
    return static_cast<int>(std::floor(now / EGA_FRAME_SECONDS));
}

bool anyBlinkingCell(const ScreenModel& model) {
    for (const TextCell& cell : model.cells)
        if (cell.attribute & 0x80) return true;
    return false;
}

bool cursorShown(const ScreenModel& model) {
    return model.cursorVisible && model.cursorRow >= 1 && model.cursorRow <= TEXT_ROWS &&
           model.cursorColumn >= 1 && model.cursorColumn <= TEXT_COLUMNS;
}

// What the picture should be at `now`; phases that cannot be seen are held.
Shown wanted(double now) {
    const ScreenModel& model = screen();
    Shown want{model.revision, model.mode, true, true, true};
    if (model.mode == ScreenMode::TEXT_80x25) {
        const int frame = egaFrame(now);
        if (anyBlinkingCell(model)) want.blinkOn = frame % BLINK_FRAMES < BLINK_FRAMES / 2;
        if (cursorShown(model)) want.cursorOn = frame % CURSOR_FRAMES < CURSOR_FRAMES / 2;
    }
    return want;
}

EM_JS(void, webPutPicture, (const uint32_t* pixels, int width, int height),
      { Module.web.putPicture(pixels, width, height); });

}  // namespace

bool videoStale(double now) {
    const Shown want = wanted(now);
    return !(shown.valid && shown.revision == want.revision && shown.mode == want.mode &&
             shown.blinkOn == want.blinkOn && shown.cursorOn == want.cursorOn);
}

double videoNextBlink(double now) {
    const ScreenModel& model = screen();
    if (model.mode != ScreenMode::TEXT_80x25) return std::numeric_limits<double>::infinity();
    int period = 0;
    if (cursorShown(model))
        period = CURSOR_FRAMES / 2;
    else if (anyBlinkingCell(model))
        period = BLINK_FRAMES / 2;
    if (period == 0) return std::numeric_limits<double>::infinity();
    return (egaFrame(now) / period + 1) * period * EGA_FRAME_SECONDS;
}

void videoPresent(double now) {
    const Shown want = wanted(now);
    const ScreenModel& model = screen();
    const auto* frame = &model.pixels;
    if (model.mode == ScreenMode::TEXT_80x25) {
        renderTextMode(model, want.blinkOn, want.cursorOn, textFrame);
        frame = &textFrame;
    }
    for (std::size_t i = 0; i < frame->size(); ++i)
        canvasPixels[i] = CANVAS_PALETTE[(*frame)[i] & 0x0F];
    webPutPicture(canvasPixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
    shown = want;
}
