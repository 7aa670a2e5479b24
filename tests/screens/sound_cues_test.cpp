// The alert warble and the deal jingle: their exact sounds, and silence when the sound is off.
#include <gtest/gtest.h>

#include <vector>

#include "driver/game_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "screens/design.h"
#include "support/test_support.h"

namespace {

using SoundCuesTest = HeadlessTest;
using headless::soundLog;

constexpr double DEAL_NOTE = 240.0 / (200 * 64);

}  // namespace

TEST_F(SoundCuesTest, SilentAndInstantWithTheSoundOff) {
    gameState.soundOff = -1;
    playAlertCue();
    playDealJingle();
    EXPECT_TRUE(soundLog().empty());
    EXPECT_EQ(headless::now(), 0);
    // The jingle did not switch the speaker to background playing either.
    tone(850, 1);
    tone(850, 1);
    EXPECT_NEAR(headless::now(), TICK, 1e-12);
}

TEST_F(SoundCuesTest, AlertIsSevenOneTickTonesLowHighLow) {
    headless::typeAt(0, "Y");
    playAlertCue();
    const std::vector<int> expected = {1260, 1530, 1260, 1530, 1260, 1530, 1260};
    ASSERT_EQ(soundLog().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(soundLog()[k].frequency, expected[k]) << k;
        EXPECT_NEAR(soundLog()[k].start, k * TICK, 1e-12) << k;
        EXPECT_NEAR(soundLog()[k].end, (k + 1) * TICK, 1e-12) << k;
    }
    EXPECT_NEAR(headless::now(), 6 * TICK, 1e-12);
    EXPECT_EQ(pollKey(), "Y");  // a key pressed meanwhile is still there
}

TEST_F(SoundCuesTest, DealJingleIsTheDealTuneSixTimesInTheBackground) {
    playDealJingle();
    const std::vector<int> once = {262, 277, 294, 311, 392, 415, 494};
    ASSERT_EQ(soundLog().size(), 42u);
    for (std::size_t k = 0; k < 42; ++k) {
        EXPECT_EQ(soundLog()[k].frequency, once[k % 7]) << k;
        EXPECT_NEAR(soundLog()[k].start, k * DEAL_NOTE, 1e-9) << k;
    }
    // Held only until the queue of 32 had room for the last ten notes.
    EXPECT_NEAR(headless::now(), 10 * DEAL_NOTE, 1e-9);
    // The speaker stays in background mode: an alert after the deal waits only for room in the
    // queue (notes 11 to 17 to finish), not for the jingle to end.
    playAlertCue();
    EXPECT_NEAR(headless::now(), 17 * DEAL_NOTE, 1e-9);
    EXPECT_NEAR(soundLog()[42].start, 42 * DEAL_NOTE, 1e-9);
    EXPECT_NEAR(soundLog()[48].end, 42 * DEAL_NOTE + 7 * TICK, 1e-9);
}
