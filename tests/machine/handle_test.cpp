// The handle pull: its frames, its pauses in handle speed passes, and its clicks.
#include <array>
#include <cmath>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "machine/draw_it/cabinet_tables.h"
#include "platform/clock.h"
#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

class HandleTest : public MachineScreenTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the cabinet is drawn on the screen it prepares. The
        // drawn cabinet is the rest picture that the pulls start from.
        MachineScreenTest::SetUp();
        drawCabinet();
    }
};

// The whole screen right of the cabinet, where the handle lives.
std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> handleRegion() {
    // The array is as large as the screen, but everything outside the copied box stays 0, so
    // comparing two of them compares the handle's box alone.
    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> region{};
    for (int y = 90; y <= 310; ++y)
        for (int x = 558; x <= 639; ++x) region[y * SCREEN_WIDTH + x] = screen().pixel(x, y);
    return region;
}

int clicks() {
    int count = 0;
    for (const headless::SoundRecord& sound : headless::soundLog()) {
        // Other tones are skipped and not counted as failures. Each click found must last one
        // clock tick.
        if (sound.frequency != 13000) continue;
        ++count;
        EXPECT_NEAR(sound.end - sound.start, 1 / TICKS_PER_SECOND, 1e-6);
    }
    return count;
}

struct PullCase {
    float handleSpeed;
    int16_t soundOff;
    // The halved speed loses its fraction: a speed of 75 gives 11 x 75 + 150 + 11 x 37 = 1382
    // passes.
    double passes;  // 11 x speed down, 2 x speed at rest, 11 x (speed / 2) back up
    int clicks;
};

TEST_F(HandleTest, PullEndsInTheRestPictureWithItsPausesAndClicks) {
    const PullCase cases[] = {
        {50, 0, 11 * 50 + 100 + 11 * 25, 22},
        {1000, 0, 11 * 1000 + 2000 + 11 * 500, 22},
        {1000, -1, 11 * 1000 + 2000 + 11 * 500, 0},
        {75, 0, 11 * 75 + 150 + 11 * 37, 22},
    };
    // Taken once, before the first pull. The cases run on without redrawing, so each pull also has
    // to start well from the picture the previous one left.
    const auto rest = handleRegion();
    for (const PullCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handleSpeed << " sound off " << c.soundOff);
        gameState.handleSpeed = c.handleSpeed;
        gameState.soundOff = c.soundOff;
        // The counts and the sound log are emptied for each case, so that the numbers belong to
        // this pull alone.
        resetPace();
        headless::clearSoundLog();
        pullHandle();
        EXPECT_TRUE(handleRegion() == rest);
        EXPECT_EQ(paceCounts().singlePasses, c.passes);
        EXPECT_EQ(paceCounts().integerPasses, 0);
        EXPECT_EQ(clicks(), c.clicks);
    }
}

TEST_F(HandleTest, TheRestPictureHasItsKnobHubAndCollar) {
    struct Probe {
        const char* where;
        int x, y, colour;
    };
    const Probe probes[] = {
        {"knob top edge", 620, 90, 15},     {"knob", 620, 95, 3},
        {"knob bottom edge", 620, 100, 15}, {"shaft", 607, 200, 3},
        {"rod, top", 610, 100, 6},          {"rod, bottom", 610, 274, 6},
        {"hub highlight", 600, 280, 7},     {"under the highlight", 600, 281, 0},
        {"collar", 607, 277, 15},           {"hub", 600, 290, 6},
        {"block inlay", 565, 290, 6},       {"block", 560, 290, 3},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(static_cast<int>(screen().pixel(p.x, p.y)), p.colour) << p.where;
}

TEST_F(HandleTest, AtTheLowestFrameTheKnobIsDownAndTheShaftAboveItGone) {
    // The frames are drawn over each other without clearing, so each must wipe what the one before
    // left. The last call gets 150 and 110, which is 100 and 10 more than the first: the knob's
    // top edge is at 190 instead of 90, the hub highlight at 290 instead of 280.
    for (int frame = 0; frame < 11; ++frame)
        drawHandleFrame(HandleFrame::pull, 50 + 10 * frame, 100 + frame);
    struct Probe {
        const char* where;
        int x, y, colour;
    };
    const Probe probes[] = {
        {"knob top edge", 620, 190, 15},    {"knob", 620, 195, 3},
        {"knob bottom edge", 630, 200, 15}, {"above the knob", 620, 185, 0},
        {"old knob place", 620, 95, 0},     {"shaft above the knob", 607, 150, 0},
        {"hub highlight", 600, 290, 7},     {"under the highlight", 600, 291, 0},
        {"collar grown", 607, 287, 15},     {"collar inside", 610, 286, 6},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(static_cast<int>(screen().pixel(p.x, p.y)), p.colour) << p.where;
}

}  // namespace
