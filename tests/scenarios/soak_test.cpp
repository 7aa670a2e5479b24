// Thousands of rounds played from a pseudo-random key stream, wrong entries, changed holds and
// second thoughts about quitting included; after every step the money and the cards must still
// add up and every key typed must have been taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cards/show_di.h"
#include "cards/shuffle.h"
#include "driver/deck.h"
#include "driver/game_state.h"
#include "driver/main.h"
#include "hands/ck_hands.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

constexpr int ROUNDS = 2000;
constexpr float GOALS[] = {200, 500, 1000, 2500};
// The richest a bank can be: just below the highest goal, then a royal flush on $20.
constexpr float RICHEST_BANK = 2495 + 1180;

class SoakTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        copyShippedData();
        writeFile("NAME.DAT", "\"SOAK\"\r\n");
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        setTextGrid(80, 43);
        headless::setIdlePollLimit(3);
    }

    std::mt19937 random{20240611u};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

    // Keys for the player to type, one entry per key.
    std::vector<std::string> keys;
    void type(const std::string& text) {
        for (char c : text) keys.emplace_back(1, c);
    }
    void typeKey(const std::string& key) { keys.push_back(key); }
    // Hands the keys to the script and runs the step; the step must take every one of them.
    template <typename Step>
    void play(Step step, const char* what) {
        headless::typeWhenIdle(keys);
        keys.clear();
        step();
        ASSERT_EQ(headless::scriptedKeysLeft(), 0u) << what << " left keys untaken";
    }

    // A key that no question of the game answers.
    std::string strayKey() {
        static const char* const strays[] = {"x", " ", "7", "q", "\t", "0"};
        return chance(20) ? headless::extendedKey(SCAN_F1) : std::string(pick(strays));
    }

    float scriptBet(float bank) {
        static const char* const wrong[] = {"15", "", "5.0", "QUIT ", "abc", "100", "25", "1"};
        while (chance(25)) {
            if (chance(30)) {
                type(chance(50) ? "quit\r" : "QuIt\r");
                while (chance(30)) typeKey(strayKey());
                type(chance(50) ? "n" : "N");
            } else {
                type(std::string(pick(wrong)) + "\r");
                typeKey(strayKey());
            }
        }
        std::vector<float> allowed;
        for (float bet : {5.0f, 10.0f, 20.0f})
            if (bet <= bank) allowed.push_back(bet);
        if (allowed.size() < 3 && chance(30)) {
            type("20\r");  // more than the bank
            typeKey(strayKey());
        }
        const float bet = allowed[below(static_cast<int>(allowed.size()))];
        type(acceptedBetEntry(static_cast<int>(bet), below(4)));
        return bet;
    }

    // Returns which windows end up held.
    std::array<bool, 6> scriptHolds() {
        std::array<bool, 6> held{};
        const int presses = below(8);
        for (int press = 0; press < presses; ++press) {
            if (chance(10)) {
                typeKey("\x1b");
                while (chance(30)) typeKey(strayKey());
                type(chance(50) ? "n" : "N");
            }
            if (chance(10)) typeKey(strayKey());
            const int window = 1 + below(5);
            type(std::to_string(window));
            held[window] = !held[window];
        }
        type("\r");
        return held;
    }

    // The answers after a busted or broken bank: always another game, sometimes after declining
    // to quit.
    void scriptEnding(bool brokeTheBank) {
        if (brokeTheBank) typeKey(strayKey());  // stops the tune
        while (chance(20)) typeKey(strayKey());
        if (chance(70)) {
            type(chance(50) ? "Y" : "y");
        } else {
            type("N");
            while (chance(20)) typeKey(strayKey());
            type("n");
        }
    }
};

TEST_F(SoakTest, ThousandsOfRoundsKeepTheMoneyAndTheCardsSound) {
    gameState.bank = 100;
    gameState.handleSpeed = 50;
    gameState.windowSpeed = 1000;
    gameState.breakBankTarget = 500;
    std::string work, pairs, three, straight, flush;
    int games = 1;
    int brokenBanks = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", game " << games);
        const float bankBefore = gameState.bank;

        resetMachineForRound();
        roundStartPause();
        showRankingChart();
        const float intended = scriptBet(bankBefore);
        ASSERT_NO_FATAL_FAILURE(play(takeBet, "the bet"));
        ASSERT_EQ(gameState.bet, intended);
        ASSERT_LE(gameState.bet, bankBefore);

        pullHandle();
        spinWindows();
        dealCards();
        std::set<std::pair<int, int>> dealt;
        std::array<std::pair<int16_t, int16_t>, 11> deal{};
        for (int k = 1; k <= 10; ++k) {
            deal[k] = {gameState.cardRank[k], gameState.cardSuit[k]};
            dealt.insert(deal[k]);
        }
        ASSERT_EQ(dealt.size(), 10u) << "a card dealt twice";

        const std::array<bool, 6> held = scriptHolds();
        ASSERT_NO_FATAL_FAILURE(play(holdAndDraw, "the holds"));
        int nextCard = 6;
        for (int w = 1; w <= 5; ++w) {
            const auto expected = held[w] ? deal[w] : deal[nextCard++];
            ASSERT_EQ(gameState.cardRank[w], expected.first) << "window " << w;
            ASSERT_EQ(gameState.cardSuit[w], expected.second) << "window " << w;
        }

        evaluateHand(work, pairs, three, straight, flush);
        ASSERT_EQ(work, "");
        const int16_t multiple = gameState.payMultiple;
        settleBet();
        const float change = multiple == 0 ? -gameState.bet : (multiple - 1) * gameState.bet;
        ASSERT_EQ(gameState.bank, bankBefore + change);
        ASSERT_GE(gameState.bank, 0);
        ASSERT_LE(gameState.bank, RICHEST_BANK);
        ASSERT_EQ(std::fmod(gameState.bank, 5.0f), 0);

        showContinueLine();
        clearLeftPanel();
        clearRightPanel();
        const bool busted = gameState.bank <= 0;
        const bool broken = !busted && gameState.bank >= gameState.breakBankTarget;
        if (busted || broken) scriptEnding(broken);
        typeKey(chance(50) ? " " : strayKey());  // the key that ends the round
        ASSERT_NO_FATAL_FAILURE(play(
            [] {
                showRoundResult();
                while (pollKey().empty()) {
                }
            },
            "the result"));
        clearLeftPanel();
        clearRightPanel();

        ASSERT_EQ(gameState.payMultiple, 0);
        if (busted || broken) {
            ASSERT_EQ(gameState.bank, 100);
            ++games;
            brokenBanks += broken ? 1 : 0;
            gameState.breakBankTarget = pick(GOALS);
            gameState.soundOff = chance(50) ? 0 : -1;
        }
    }
    // The stream is long enough to end games both ways.
    EXPECT_GT(games - 1 - brokenBanks, 0);
    EXPECT_GT(brokenBanks, 0);
}

}  // namespace
