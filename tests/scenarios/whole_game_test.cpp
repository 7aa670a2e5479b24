// Whole games from the title to the blue screen, typed key by key. The same keys give the same
// game, so each look at a screen on the way replays the game up to that point and stops where it
// waits for the next key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/game_state.h"
#include "driver/main.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

using headless::textAt;

// One stop on the way: the keys typed since the last one, and what the screen and files show
// when the game then waits.
struct Stop {
    const char* what;
    std::vector<std::string> keys;
    std::function<void()> check;
};

// The key that leaves the title, and the bank after the one round at this time of day: the
// game information takes time, so the round deals other cards. One round wins, one loses.
struct TitleWay {
    const char* key;
    float bankAfterTheRound;
};

class WholeGameTest : public GameFolderTest, public testing::WithParamInterface<TitleWay> {
protected:
    // Plays from the start with these keys; true when the game then waits for another key.
    bool playWith(const std::vector<std::string>& keys, int& exitCode) {
        resetToProgramLoad();
        headless::setTimeOfDay(10 * 3600 + 22 * 60 + 25.5);
        headless::setIdlePollLimit(20);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        copyShippedData();
        for (const std::string& key : keys) headless::typeWhenIdle(key);
        try {
            exitCode = runProgram();
        } catch (const headless::ScriptExhausted&) {
            return true;
        }
        return false;
    }

    void playStops(const std::vector<Stop>& stops) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const Stop& stop = stops[i];
            SCOPED_TRACE(stop.what);
            keys.insert(keys.end(), stop.keys.begin(), stop.keys.end());
            int exitCode = -1;
            const bool last = i + 1 == stops.size();
            ASSERT_EQ(playWith(keys, exitCode), !last);
            EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
            if (last) {
                EXPECT_EQ(exitCode, 0);
            }
            stop.check();
        }
    }
};

}  // namespace

TEST_P(WholeGameTest, FromTheTitleToTheBlueScreen) {
    const std::string titleKey = GetParam().key;
    const float bank = GetParam().bankAfterTheRound;
    const bool information = titleKey == "G";
    std::vector<int> soundsBeforeTheSwitch = {850};
    soundsBeforeTheSwitch.insert(soundsBeforeTheSwitch.end(), ALERT.begin(), ALERT.end());
    soundsBeforeTheSwitch.push_back(850);
    if (information) soundsBeforeTheSwitch.push_back(850);

    std::vector<Stop> stops = {
        {"the maker", {}, [] { EXPECT_EQ(textAt(6, 32, 19), "  V E L D R I M A  "); }},
        {"the title",
         {" "},
         [] {
             EXPECT_EQ(textAt(6, 31, 21), " M A R L O V I N T A ");
             EXPECT_EQ(frequencies(), std::vector<int>{850});
         }},
        {"a wrong key",
         {"x"},
         [] {
             EXPECT_EQ(textAt(24, 22, 15), "(S = START NOW)");
             EXPECT_EQ(frequencies().size(), 8u);
         }},
        {"the share message",
         {titleKey},
         [] { EXPECT_EQ(textAt(6, 17, 49), "T O P   O F   T H E   L I N E   S H A R E W A R E"); }},
    };
    if (information) {
        stops.push_back({"the game information", {" "}, [] {
                             EXPECT_EQ(textAt(5, 15, 19), "M A R L O V I N T A");
                             EXPECT_EQ(textAt(7, 9, 12), " MARLOVINTA ");
                         }});
    }
    const std::vector<Stop> rest = {
        {"the options menu",
         {" "},
         [] {
             EXPECT_EQ(textAt(6, 30, 23), "G A M E   O P T I O N S");
             EXPECT_EQ(gameState.handleSpeed, 350);
             EXPECT_EQ(gameState.windowSpeed, 14500);
             EXPECT_EQ(gameState.bank, 100);
         }},
        {"the top ten deleted",
         {"E"},
         [this] {
             EXPECT_EQ(readFile("TOPSCORE.DAT"), EMPTY_TOP_TEN);
             EXPECT_EQ(textAt(13, 47, 22), "TOP TEN SCORES DELETED");
         }},
        {"the handle speed set",
         {"B", "k\r"},
         [this] {
             EXPECT_EQ(readFile("HANDLE.DAT"), "550\r\n");
             EXPECT_EQ(gameState.handleSpeed, 550);
             EXPECT_EQ(textAt(13, 20, 16), "HANDLE SPEED SET");
         }},
        {"the sound off",
         {"D"},
         [&] {
             EXPECT_EQ(gameState.soundOff, -1);
             EXPECT_EQ(textAt(10, 47, 19), "SOUND IS TURNED OFF");
             std::vector<int> expected = soundsBeforeTheSwitch;
             expected.push_back(850);
             expected.push_back(850);
             EXPECT_EQ(frequencies(), expected);
         }},
        {"a name too long",
         {"A", "abcdefghijklmno\r"},
         [] { EXPECT_EQ(textAt(17, 26, 29), " [NAME MUST STAY IN BRACKETS]"); }},
        {"the goal screen",
         {"bob\r"},
         [this] {
             EXPECT_EQ(readFile("NAME.DAT"), "\"BOB\"\r\n");
             EXPECT_EQ(textAt(6, 30, 22), "BREAK THE BANK OPTIONS");
         }},
        {"the machine",
         {"C", "$2,500\r"},
         [] {
             EXPECT_EQ(gameState.breakBankTarget, 2500);
             EXPECT_EQ(screen().mode, ScreenMode::GRAPHICS_EGA);
             EXPECT_EQ(textAt(27, 23, 35), texts::BET_PROMPT);
             EXPECT_EQ(textAt(27, 63, 5), "  100");
         }},
        {"a round",
         {"5\r", "\r"},
         [] {
             EXPECT_EQ(gameState.bet, 5);
             EXPECT_EQ(textAt(27, 19, 2), " 5");
         }},
        {"the next bet",
         {" "},
         [bank] {
             EXPECT_EQ(textAt(27, 23, 35), texts::BET_PROMPT);
             EXPECT_EQ(gameState.bank, bank);
         }},
        {"the top ten",
         {"QUIT\r", "Y"},
         [this, bank] {
             EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
             EXPECT_EQ(textAt(3, 24, 35), "T H E   T O P   T E N   S C O R E S");
             EXPECT_EQ(gameState.bank, bank);
             // A bank that grew is recorded under the player's name; one that did not, not.
             if (bank >= 101) {
                 EXPECT_EQ(readFile("TOPSCORE.DAT"), std::to_string(static_cast<int>(bank)) +
                                                         ",\"BOB\"," + EMPTY_TOP_TEN.substr(5));
                 EXPECT_EQ(textAt(7, 27, 3), "BOB");
             } else {
                 EXPECT_EQ(readFile("TOPSCORE.DAT"), EMPTY_TOP_TEN);
                 EXPECT_EQ(textAt(7, 5, 32), "* 1ST                          *");
             }
         }},
        {"the closing screen", {" "}, [] { EXPECT_EQ(textAt(7, 32, 19), "   T H E   E N D   "); }},
        {"the blue screen",
         {" "},
         [&] {
             EXPECT_EQ(headless::rowText(1), std::string(80, ' '));
             EXPECT_EQ(headless::backgroundAt(1, 1), 1);
             EXPECT_EQ(headless::backgroundAt(25, 80), 1);
             EXPECT_EQ(headless::colourAt(12, 40), 7);
             // Nothing was heard after the sound was turned off.
             std::vector<int> expected = soundsBeforeTheSwitch;
             expected.push_back(850);
             expected.push_back(850);
             EXPECT_EQ(frequencies(), expected);
         }},
    };
    stops.insert(stops.end(), rest.begin(), rest.end());
    playStops(stops);
}

INSTANTIATE_TEST_SUITE_P(StartNowOrGameInfo, WholeGameTest,
                         testing::Values(TitleWay{"S", 120}, TitleWay{"G", 95}));
