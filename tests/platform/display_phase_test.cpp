// The phases of the text mode that change by themselves: the cursor every 8 frames of 60 Hz,
// blinking characters every 16; what cannot be seen never changes.
#include "platform/display_phase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

using DisplayPhaseTest = HeadlessTest;

namespace {
constexpr double FRAME = 1.0 / 60.0;
}

// Every change of a model's cells advances its revision, as the screen's changes do.
TEST_F(DisplayPhaseTest, TheCursorAndBlinkingCellsFollowTheFrames) {
    ScreenModel model;
    model.cell(1, 1).attribute = 0x87;
    model.revision = 11;
    struct Case {
        double frame;
        bool blinkOn;
        bool cursorOn;
    };
    const Case cases[] = {{0.5, true, true},   {7.5, true, true},   {8.5, true, false},
                          {15.5, true, false}, {16.5, false, true}, {24.5, false, false},
                          {32.5, true, true}};
    for (const Case& c : cases) {
        const DisplayPhase phase = displayPhase(model, c.frame * FRAME);
        EXPECT_EQ(phase.blinkOn, c.blinkOn) << "frame " << c.frame;
        EXPECT_EQ(phase.cursorOn, c.cursorOn) << "frame " << c.frame;
    }
    EXPECT_NEAR(nextPhaseChange(model, 3.5 * FRAME), 8 * FRAME, 1e-12);
    model.cursorVisible = false;
    EXPECT_NEAR(nextPhaseChange(model, 3.5 * FRAME), 16 * FRAME, 1e-12);
}

TEST_F(DisplayPhaseTest, WhatCannotBeSeenIsHeldOn) {
    ScreenModel model;
    model.cursorVisible = false;
    model.revision = 21;
    EXPECT_EQ(displayPhase(model, 0.0), displayPhase(model, 10 * FRAME));
    EXPECT_TRUE(std::isinf(nextPhaseChange(model, 0.0)));
    model.cursorVisible = true;
    model.cell(1, 1).attribute = 0x87;
    model.mode = ScreenMode::GRAPHICS_EGA;
    model.revision = 22;
    EXPECT_EQ(displayPhase(model, 0.0), displayPhase(model, 10 * FRAME));
    EXPECT_TRUE(std::isinf(nextPhaseChange(model, 0.0)));
    EXPECT_EQ(displayPhase(model, 0.0).revision, 22u);
    // Back in text mode the same cell blinks.
    model.mode = ScreenMode::TEXT_80x25;
    model.revision = 23;
    EXPECT_NE(displayPhase(model, 0.0), displayPhase(model, 16 * FRAME));
}
