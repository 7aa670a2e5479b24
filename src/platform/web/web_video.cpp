// The picture of the web host: the 640 x 350 frame put on the page's canvas, which the page
// scales to 4:3 with sharp pixels. It is drawn again only when the picture changes.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/display_phase.h"
#include "platform/screen_model.h"
#include "web_parts.h"

namespace {

std::optional<DisplayPhase> shown;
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

EM_JS(void, webPutPicture, (const uint32_t* pixels, int width, int height),
      { Module.web.putPicture(pixels, width, height); });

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
