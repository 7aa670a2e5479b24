// The round loop: its pause, and one whole round from the bet to the key that ends it.
#include <gtest/gtest.h>

#include <cstdint>

#include "driver/game_state.h"
#include "driver/main_internal.h"
#include "platform/clock_internal.h"
#include "platform/headless/screen_readback.h"
#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

using RoundLoopTest = HeadlessTest;

TEST_F(RoundLoopTest, RoundStartPauseCountsThreeTimesTheHandleSpeed) {
    struct Case {
        float handleSpeed;
        double passes;
    };
    const Case cases[] = {{50, 150}, {1000, 3000}, {333.4f, 1000}, {0.3f, 0}, {-50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handleSpeed);
        resetPace();
        gameState.handleSpeed = c.handleSpeed;
        roundStartPause();
        EXPECT_EQ(paceCounts().singlePasses, c.passes);
    }
}

// The whole round is typed ahead at once: the bet, Enter for the holds and the key that ends
// the round, which must survive everything the round shows before it is asked for. The clock and
// the generator are set to where this round draws three of a kind, so that a wrong payout, a
// wrong hand or a round that settles nothing each shows.
TEST_F(RoundLoopTest, ARoundSettlesTheHandAndEndsOnAKeyTypedAhead) {
    setGeneratorState(0x5A5A5A);
    headless::setTimeOfDay(9 * 3600 + 30 * 60 + 153.3);
    setMachineScreenMode();
    gameState.bank = 100;
    gameState.breakBankTarget = 2500;
    gameState.handleSpeed = 50;
    gameState.windowSpeed = 1000;
    headless::setIdlePollLimit(5);
    headless::typeAt(0, "10\r\r ");

    playRound();

    EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
    EXPECT_EQ(gameState.bet, 10);
    EXPECT_EQ(gameState.payMultiple, 0);
    // No window was held, so all five show the replacements: three twos, 3 x $10 paid back.
    const int16_t ranks[] = {12, 2, 2, 2, 7};
    const int16_t suits[] = {5, 3, 4, 5, 6};
    for (int window = 1; window <= 5; ++window) {
        SCOPED_TRACE(window);
        EXPECT_EQ(gameState.cardRank[window], ranks[window - 1]);
        EXPECT_EQ(gameState.cardSuit[window], suits[window - 1]);
        EXPECT_EQ(gameState.cardRank[window + 5], ranks[window - 1]);
        EXPECT_EQ(gameState.cardSuit[window + 5], suits[window - 1]);
    }
    EXPECT_EQ(gameState.bank, 120);
    EXPECT_EQ(headless::textAt(27, 19, 2), "10");
    EXPECT_EQ(headless::textAt(27, 63, 5), "  120");
    EXPECT_EQ(headless::textAt(27, 23, 35), texts::CONTINUE_LINE);
    EXPECT_EQ(headless::colourAt(27, 24), 9);
    EXPECT_EQ(headless::colourAt(27, 28), 13);
}

}  // namespace
