// Hold and draw: the hold keys and their labels, the message after the holds, the replacement
// cards in deck order, the pauses and the sweep, and Esc with the quit question.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cards/show_di.h"
#include "driver/deck.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/pace.h"
#include "platform/pace_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

constexpr float HANDLE_SPEED = 50;

// Ten different cards: the hand and the five replacements.
constexpr int16_t DEALT_RANKS[11] = {0, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};
constexpr int16_t DEALT_SUITS[11] = {0, 3, 4, 5, 6, 3, 4, 5, 6, 3, 4};

class HoldAndDrawTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        copyShippedData();
        writeFile("NAME.DAT", "\"ANN\"\r\n");
        startRound();
    }
    static void startRound() {
        setMachineScreenMode();
        gameState.bank = 100;
        gameState.handleSpeed = HANDLE_SPEED;
        gameState.soundOff = -1;
        for (int k = 1; k <= 10; ++k) {
            gameState.cardRank[k] = DEALT_RANKS[k];
            gameState.cardSuit[k] = DEALT_SUITS[k];
        }
        headless::setIdlePollLimit(3);
    }
};

struct HoldCase {
    const char* keys;
    std::array<int, 5> cards;  // the dealt card each window ends with
    const char* message;
    int yellowColumns[2];  // the digits of the message, rewritten in yellow
};

const HoldCase HOLD_CASES[] = {
    // keys                 cards of windows 1-5  message, yellow columns
    {"24\r", {6, 2, 7, 4, 8}, "    HOLDING: 2  -  NEED: 3 MORE    ", {36, 48}},
    {"\r", {6, 7, 8, 9, 10}, "  ENTER: 1-5 TO HOLD DICE & ENTER  ", {32, 34}},
    {"12345\r", {1, 2, 3, 4, 5}, "    I WANT TO PLAY THESE 5 DICE    ", {48, 48}},
    {"33\r", {6, 7, 8, 9, 10}, "  ENTER: 1-5 TO HOLD DICE & ENTER  ", {32, 34}},
    {"5\r", {6, 7, 8, 9, 5}, "    HOLDING: 1  -  NEED: 4 MORE    ", {36, 48}},
    {"1a60 \t3\r", {1, 6, 3, 7, 8}, "    HOLDING: 2  -  NEED: 3 MORE    ", {36, 48}},
    {"2341\r", {1, 2, 3, 4, 6}, "    HOLDING: 4  -  NEED: 1 MORE    ", {36, 48}},
    {"254525\r", {6, 7, 8, 4, 5}, "    HOLDING: 2  -  NEED: 3 MORE    ", {36, 48}},
};

TEST_F(HoldAndDrawTest, WindowsNotHeldGetTheReplacementsInDeckOrder) {
    for (const HoldCase& c : HOLD_CASES) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(c.keys));
        resetToProgramLoad();
        startRound();
        headless::typeWhenIdle(c.keys);
        holdAndDraw();
        int drawn = 0;
        for (int w = 1; w <= 5; ++w) {
            const int card = c.cards[w - 1];
            EXPECT_EQ(gameState.cardRank[w], DEALT_RANKS[card]) << "window " << w;
            EXPECT_EQ(gameState.cardSuit[w], DEALT_SUITS[card]) << "window " << w;
            const bool held = card == w;
            drawn += held ? 0 : 1;
            if (!held) continue;
            EXPECT_EQ(headless::textAt(21, windowFaceColumn(w), 7), "H O L D") << "window " << w;
            EXPECT_EQ(headless::colourAt(21, windowFaceColumn(w)), 14) << "window " << w;
        }
        EXPECT_EQ(messageLine(), c.message);
        EXPECT_EQ(headless::colourAt(27, 27), 10);
        for (int column : c.yellowColumns) EXPECT_EQ(headless::colourAt(27, column), 14);
        // The long pause after the message, a short one after each card.
        EXPECT_EQ(paceCounts().singlePasses, (8 + 3 * drawn) * HANDLE_SPEED);
    }
}

// A label pressed twice reads as at the start again, in light cyan.
TEST_F(HoldAndDrawTest, ASecondPressTakesTheHoldBack) {
    headless::typeWhenIdle("33");
    EXPECT_THROW(holdAndDraw(), headless::ScriptExhausted);
    EXPECT_EQ(headless::textAt(21, 37, 7), " NO: 3 ");
    EXPECT_EQ(headless::colourAt(21, 38), 11);
    EXPECT_EQ(messageLine(), texts::HOLD_PROMPT);
    for (int column : {32, 34, 49}) EXPECT_EQ(headless::colourAt(27, column), 14);
}

TEST_F(HoldAndDrawTest, EachDrawnCardComesWithARisingSweep) {
    gameState.soundOff = 0;
    headless::typeWhenIdle("24\r");
    holdAndDraw();
    const auto& sounds = headless::soundLog();
    ASSERT_EQ(sounds.size(), 3u * 25u);
    for (int card = 0; card < 3; ++card) {
        for (int k = 0; k < 25; ++k) {
            const headless::SoundRecord& sound = sounds[card * 25 + k];
            const int frequency = 550 + 60 * k;
            EXPECT_EQ(sound.frequency, frequency);
            EXPECT_NEAR(sound.end - sound.start, 150.0 / frequency * TICK, 1e-6);
        }
    }
}

TEST_F(HoldAndDrawTest, EscAsksWhetherToQuit) {
    headless::typeWhenIdle("2\x1b");
    EXPECT_THROW(holdAndDraw(), headless::ScriptExhausted);
    expectQuitQuestion();
}

// Other keys at the question are ignored; N brings the prompt back with the holds kept. An
// extended key whose scan code reads as a digit is no hold key.
TEST_F(HoldAndDrawTest, EscThenNKeepsTheHolds) {
    headless::typeWhenIdle(std::vector<std::string>{"2", "\x1b", "3", "x", "n",
                                                    headless::extendedKey('3'), "4", "\r"});
    holdAndDraw();
    const std::array<int, 5> cards = {6, 2, 7, 4, 8};
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(gameState.cardRank[w], DEALT_RANKS[cards[w - 1]]);
    EXPECT_EQ(messageLine(), "    HOLDING: 2  -  NEED: 3 MORE    ");
}

// A bank below 101 is only shown with the table; from 101 it is recorded first.
TEST_F(HoldAndDrawTest, EscThenYShowsTheTopTen) {
    for (float bank : {100.0f, 205.0f}) {
        SCOPED_TRACE(bank);
        copyShippedData();
        resetToProgramLoad();
        startRound();
        gameState.bank = bank;
        headless::typeWhenIdle("\x1by");
        EXPECT_THROW(holdAndDraw(), headless::ScriptExhausted);
        EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
        EXPECT_EQ(headless::textAt(3, 6, 11), "HIT ANY KEY");
        const bool recorded = readFile("TOPSCORE.DAT").rfind("205,\"ANN\",0,\"\"", 0) == 0;
        EXPECT_EQ(recorded, bank > 100);
    }
}

TEST_F(HoldAndDrawTest, EscThenYEndsTheProgram) {
    headless::typeWhenIdle("\x1bY    ");
    EXPECT_THROW(holdAndDraw(), ProgramEnd);
}

// Keys typed while the cards were being dealt are the first the hold step takes.
TEST_F(HoldAndDrawTest, KeysTypedDuringTheDealAreHolds) {
    for (const char* key : {"1", "3", "\r"}) typeAheadPush(key);
    dealCards();
    int16_t dealtRanks[11], dealtSuits[11];
    for (int k = 1; k <= 10; ++k) {
        dealtRanks[k] = gameState.cardRank[k];
        dealtSuits[k] = gameState.cardSuit[k];
    }
    holdAndDraw();
    const std::array<int, 5> cards = {1, 6, 3, 7, 8};
    for (int w = 1; w <= 5; ++w) {
        EXPECT_EQ(gameState.cardRank[w], dealtRanks[cards[w - 1]]) << "window " << w;
        EXPECT_EQ(gameState.cardSuit[w], dealtSuits[cards[w - 1]]) << "window " << w;
    }
}

}  // namespace
