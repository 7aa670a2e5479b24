// The real hosts' sleeps while the game polls an empty keyboard: a frame at first, then until a
// key, unless the game watches the clock between its polls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/idle_wait.h"
#include "support/test_support.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A game polling an empty keyboard, and a host whose every sleep lasts a frame: how long the
// host is asked to sleep at each poll.
struct Waiter {
    IdleWait wait;
    uint64_t clockReads = 0;
    double now = 0;

    double poll(bool readClockFirst = false) {
        if (readClockFirst) ++clockReads;
        const double sleep = idleSleepSeconds(wait, now, FRAME, clockReads);
        now += FRAME;
        idleSleepEnded(wait, now, clockReads);
        return sleep;
    }
    // Polls back to back until `until`; the sleeps asked for meanwhile.
    std::vector<double> pollUntil(double until, bool readClockFirst = false) {
        std::vector<double> sleeps;
        while (now < until) sleeps.push_back(poll(readClockFirst));
        return sleeps;
    }
};

TEST(IdleWaitTest, AWaitSleepsAFrameAtATimeThenUntilTheKey) {
    Waiter game;
    for (double sleep : game.pollUntil(SETTLED_WAIT_SECONDS - FRAME / 2)) EXPECT_EQ(sleep, FRAME);
    game.now = SETTLED_WAIT_SECONDS;
    EXPECT_EQ(game.poll(), UNTIL_WOKEN);
}

TEST(IdleWaitTest, AGameThatReadsTheClockBetweenPollsLooksAtItEverySoOften) {
    Waiter game;
    game.pollUntil(SETTLED_WAIT_SECONDS, true);
    EXPECT_EQ(game.poll(true), CLOCK_LOOK_SECONDS);
    EXPECT_EQ(game.poll(), UNTIL_WOKEN);
    EXPECT_EQ(game.poll(true), CLOCK_LOOK_SECONDS);
}

TEST(IdleWaitTest, APauseBetweenPollsStartsANewWait) {
    Waiter game;
    game.pollUntil(SETTLED_WAIT_SECONDS + FRAME);
    ASSERT_EQ(game.poll(), UNTIL_WOKEN);
    game.now += BACK_TO_BACK_SECONDS * 2;
    EXPECT_EQ(game.poll(), FRAME);
}

using ClockReadingTest = HeadlessTest;

TEST_F(ClockReadingTest, EveryReadingOfTheClockCounts) {
    const uint64_t before = clockReadings();
    timerSeconds();
    timerSeconds();
    EXPECT_EQ(clockReadings(), before + 2);
}

}  // namespace
