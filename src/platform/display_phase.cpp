// The blink and cursor phases of the EGA text mode: the cursor blinks every 16 frames, blinking
// characters every 32, each on for the first half of its period.
#include "platform/display_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double EGA_FRAME_SECONDS = 1.0 / 60.0;
constexpr int CURSOR_FRAMES = 16;
constexpr int BLINK_FRAMES = 32;

int egaFrame(double now) {
    return static_cast<int>(std::floor(now / EGA_FRAME_SECONDS));
}

// Asked at every wait; the cells are looked at again only when the screen changed.
bool anyBlinkingCell(const ScreenModel& model) {
    static const ScreenModel* lookedAt = nullptr;
    static uint64_t revision = 0;
    static bool blinking = false;
    if (lookedAt != &model || revision != model.revision) {
        lookedAt = &model;
        revision = model.revision;
        blinking = std::any_of(model.cells.begin(), model.cells.end(),
                               [](const TextCell& cell) { return cell.attribute & 0x80; });
    }
    return blinking;
}

bool cursorShown(const ScreenModel& model) {
    return model.cursorVisible && model.cursorRow >= 1 && model.cursorRow <= TEXT_ROWS &&
           model.cursorColumn >= 1 && model.cursorColumn <= TEXT_COLUMNS;
}

}  // namespace

DisplayPhase displayPhase(const ScreenModel& model, double now) {
    DisplayPhase phase{model.revision, model.mode, true, true};
    if (model.mode == ScreenMode::TEXT_80x25) {
        const int frame = egaFrame(now);
        if (anyBlinkingCell(model)) phase.blinkOn = frame % BLINK_FRAMES < BLINK_FRAMES / 2;
        if (cursorShown(model)) phase.cursorOn = frame % CURSOR_FRAMES < CURSOR_FRAMES / 2;
    }
    return phase;
}

double nextPhaseChange(const ScreenModel& model, double now) {
    if (model.mode != ScreenMode::TEXT_80x25) return std::numeric_limits<double>::infinity();
    int period = 0;
    if (cursorShown(model))
        period = CURSOR_FRAMES / 2;
    else if (anyBlinkingCell(model))
        period = BLINK_FRAMES / 2;
    if (period == 0) return std::numeric_limits<double>::infinity();
    const int next = (egaFrame(now) / period + 1) * period;
    return next * EGA_FRAME_SECONDS;
}
