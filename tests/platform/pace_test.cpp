// The counting loops that pace the game: whole passes counted, each of its fixed virtual time.
#include <gtest/gtest.h>

#include <limits>

#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "support/test_support.h"

using PaceTest = HeadlessTest;

TEST_F(PaceTest, SingleLoopsCountWholePassesFromOne) {
    struct Case {
        float bound;
        double passes;
    };
    const Case cases[] = {{150, 150},
                          {3000, 3000},
                          {0.5f, 0},
                          {0, 0},
                          {-20, 0},
                          {175.5f, 175},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(singleLoopPasses(c.bound), c.passes) << c.bound;
}

TEST_F(PaceTest, PassesTakeTheirFixedTime) {
    countSingle(350);
    EXPECT_NEAR(headless::now(), 350 * SINGLE_PASS_SECONDS, 1e-9);
    countInteger(14500);
    EXPECT_NEAR(headless::now(), 350 * SINGLE_PASS_SECONDS + 14500 * INTEGER_PASS_SECONDS, 1e-9);
    EXPECT_EQ(paceCounts().singlePasses, 350);
    EXPECT_EQ(paceCounts().integerPasses, 14500);
}

TEST_F(PaceTest, EveryPauseEnds) {
    countSingle(std::numeric_limits<float>::max());
    countSingle(std::numeric_limits<float>::infinity());
    countInteger(32767);
    EXPECT_LE(headless::now(), 2 * LONGEST_PAUSE_SECONDS + 32767 * INTEGER_PASS_SECONDS + 1e-9);
}

// The game's own work between two pauses (drawing a step of the spin) is part of the loop's time
// on the old machine: the next pause makes up for a short stretch of it, so that the steps and
// their sounds keep their places; after a longer stretch (a wait for a key) it starts afresh.
TEST_F(PaceTest, APauseMakesUpForShortWorkBeforeIt) {
    struct Case {
        double work;
        double pauseEnd;  // after the first pause's 10 ms
    };
    const Case cases[] = {{0.0, 0.020}, {0.003, 0.020}, {0.009, 0.020}, {0.030, 0.050}};
    for (const Case& c : cases) {
        resetPace();
        const double begin = headless::now();
        countSingle(100);
        headless::spendTime(c.work);
        countSingle(100);
        EXPECT_NEAR(headless::now() - begin, c.pauseEnd, 1e-9) << "work " << c.work;
    }
}
