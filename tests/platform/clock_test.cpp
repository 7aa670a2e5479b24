// The clock, read in hundredths and moving in whole ticks, and the 24-bit generator with its
// reseeding from the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/host.h"
#include "support/test_support.h"

using ClockTest = HeadlessTest;

// The reading is compared as a float, and 90.5 has an exact binary form, so the half second must
// come through unchanged.
TEST_F(ClockTest, TimerReadsSecondsSinceMidnightInHundredths) {
    headless::setTimeOfDay(90.5);
    EXPECT_FLOAT_EQ(timerSeconds(), 90.5f);
}

TEST_F(ClockTest, TimerMovesInWholeTicks) {
    headless::setTimeOfDay(1000.0);
    float first = timerSeconds();
    hostWaitUntil(0.5 / TICKS_PER_SECOND);
    EXPECT_EQ(timerSeconds(), first);  // within the same tick
    std::set<float> readings;
    for (int step = 1; step <= 20; ++step) {
        // The extra nanosecond puts each wait just past a tick boundary, so rounding cannot leave
        // the clock in the tick before.
        hostWaitUntil(step / TICKS_PER_SECOND + 1e-9);
        readings.insert(timerSeconds());
        EXPECT_NEAR(timerSeconds() - first, step / TICKS_PER_SECOND, 0.011);
    }
    // The set merges equal readings, so 20 entries prove that each tick moved the clock.
    EXPECT_EQ(readings.size(), 20u);
}

TEST_F(ClockTest, AStoppedClockReadsTheSameAtEveryTickUntilStartedAgain) {
    headless::stopTimeOfDay(36000.5);
    for (double at : {0.0, 0.02, 0.5 / TICKS_PER_SECOND, 7.0 / TICKS_PER_SECOND, 1234.567}) {
        hostWaitUntil(at);
        EXPECT_FLOAT_EQ(timerSeconds(), 36000.5f) << "at " << at;
    }
    headless::setTimeOfDay(100.0);
    // The host's time already stands at 1234.567 from the loop, so the wait is counted from now.
    hostWaitUntil(headless::now() + 10.0);
    EXPECT_NEAR(timerSeconds(), 110.0f, 0.06f);
}

TEST_F(ClockTest, RndStaysInUnitIntervalOnMultiplesOfTwoToMinus24) {
    setGeneratorState(0xFFFFFF);
    for (int i = 0; i < 100000; ++i) {
        float value = rnd();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        // Scaling by 2 to the 24th is exact in a float, so a fractional part could only come from
        // the generator.
        float scaled = value * 16777216.0f;
        ASSERT_EQ(scaled, std::floor(scaled));
        // The largest value, 1 - 2^-24, times 52 rounds to just below 52; adding 1 stays below 53,
        // so the floor is 52.
        ASSERT_LE(std::floor(value * 52 + 1), 52.0f);
    }
}

TEST_F(ClockTest, RecurrenceHasTheFullPeriod) {
    setGeneratorState(0);
    uint32_t period = 0;
    // The state starts at the value that ends the loop, so a draw must come before the first
    // check.
    do {
        rnd();
        ++period;
    } while (generatorState() != 0 && period <= (1u << 24));
    EXPECT_EQ(period, 1u << 24);
}

TEST_F(ClockTest, RandomizeSetsUpperBitsFromTheSeedAndKeepsTheLowByte) {
    setGeneratorState(0x1234AB);
    randomize(90.5);  // 0x4056A00000000000: words 0x4056 and 0xA000
    // The two words combine to 0xE056, which gives the state 0xE056AB.
    EXPECT_EQ(generatorState(), ((0x4056u ^ 0xA000u) << 8) | 0xABu);
    // Randomizing with the same value twice still depends on what was drawn between.
    rnd();
    uint32_t low = generatorState() & 0xFF;
    randomize(90.5);
    EXPECT_EQ(generatorState(), ((0x4056u ^ 0xA000u) << 8) | low);
}
