// What the monitor shows of the screen model at a moment. In text mode the blinking characters
// and the cursor change by themselves, in step with the EGA's 60 Hz frames; a host presents
// only when this changes.
#pragma once

#include <cstdint>

#include "platform/screen_model.h"

struct DisplayPhase {
    uint64_t revision = 0;
    ScreenMode mode = ScreenMode::TEXT_80x25;
    bool blinkOn = true;   // blinking characters are shown
    bool cursorOn = true;  // the cursor is shown
    bool operator==(const DisplayPhase&) const = default;
};

// The picture at `now` (seconds). Phases that cannot be seen (no blinking cell, no cursor on
// the screen, graphics mode) are held on, so that they never cause a present. The model's
// revision must advance with every change of its cells, as the screen's does: whether any cell
// blinks is looked at again only then.
DisplayPhase displayPhase(const ScreenModel& model, double now);

// When the picture next changes by itself, or infinity.
double nextPhaseChange(const ScreenModel& model, double now);
