// A whole game played by ear: the player hears only the announcements and answers them, from
// the title to the top ten and the closing screen.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "driver/main.h"
#include "platform/headless/headless_host.h"
#include "support/test_support.h"

namespace {

constexpr const char* NAME = "<B>EAR</B>";
constexpr int MOST_ROUNDS = 200;

// The player: what was heard since the last answer, and the state of the game as heard.
struct Listener {
    std::size_t heardUpTo = 0;
    std::string heard;                     // every line heard, in order
    std::map<int, std::string> cardRanks;  // window -> its rank, as heard last
    int bank = 0;
    int rounds = 0;
    bool failed = false;
};
Listener listener;

// Answers what was just heard, as a player at the keys would, typing into the type-ahead
// buffer: nothing of the screen is looked at, only the announcements.
void answer() {
    const auto& log = headless::announcementLog();
    std::string news;
    for (; listener.heardUpTo < log.size(); ++listener.heardUpTo)
        news += log[listener.heardUpTo].text + "\n";
    listener.heard += news;
    static const std::regex WINDOW_LINE("window ([1-5]): (\\w+) of \\w+");
    static const std::regex BANK_LINE("bank \\$([0-9,]+)");
    for (std::sregex_iterator it(news.begin(), news.end(), WINDOW_LINE), end; it != end; ++it)
        listener.cardRanks[std::stoi((*it)[1])] = (*it)[2];
    std::smatch bank;
    std::string bankText = news;
    while (std::regex_search(bankText, bank, BANK_LINE)) {
        std::string digits = bank[1];
        std::erase(digits, ',');
        listener.bank = std::stoi(digits);
        bankText = bank.suffix();
    }
    const auto heard = [&](const char* text) { return news.find(text) != std::string::npos; };
    std::string keys;
    if (heard("(S = START NOW)")) {
        keys = "S";
    } else if (heard("G A M E  O P T I O N S")) {
        keys = "A";
    } else if (heard("ENTER YOUR FIRST NAME")) {
        keys = std::string(NAME) + "\r";
    } else if (heard("BREAK THE BANK OPTIONS")) {
        keys = "A";
    } else if (heard("TIME TO PLACE YOUR BET")) {
        // Leave with a bank worth a place in the top ten.
        keys = listener.bank > 100 ? "QUIT\r" : "5\r";
        if (++listener.rounds > MOST_ROUNDS) listener.failed = true;
    } else if (heard("ENTER: 1-5 TO HOLD DICE & ENTER")) {
        std::map<std::string, int> count;
        for (const auto& [window, rank] : listener.cardRanks) ++count[rank];
        for (const auto& [window, rank] : listener.cardRanks)
            if (count[rank] >= 2) keys += std::to_string(window);
        keys += "\r";
    } else if (heard("REALLY WANT TO QUIT") || heard("PLAY ANOTHER GAME")) {
        keys = "Y";
    } else if (heard("(SPACE BAR)") || heard("HIT SPACE BAR") || heard("HIT ANY KEY") ||
               heard("(ANY KEY)")) {
        keys = " ";
    } else {
        // Something heard that needs no answer (a hold said back); the next key is typed.
        return;
    }
    if (listener.failed) return;
    headless::typeWhenIdle(keys);
}

class AnnouncementsTest : public GameFolderTest {};

TEST_F(AnnouncementsTest, WholeGameIsPlayedByEarToTheTopTen) {
    listener = Listener{};
    copyShippedData();
    headless::setTimeOfDay(10 * 3600 + 22 * 60 + 25.5);
    headless::setIdlePollLimit(50);
    headless::whenScriptEmpty(answer);
    const int code = runProgram();
    headless::whenScriptEmpty(nullptr);
    ASSERT_FALSE(listener.failed) << "no bank over $100 in " << MOST_ROUNDS << " rounds";
    EXPECT_EQ(code, 0);
    EXPECT_GT(listener.rounds, 1);
    // The cards and the bank were heard, the result once a round, and the name in the top ten
    // as it was typed.
    EXPECT_NE(listener.heard.find("window 5: "), std::string::npos);
    EXPECT_NE(listener.heard.find("T H E  T O P  T E N"), std::string::npos);
    EXPECT_NE(listener.heard.find(NAME), std::string::npos) << listener.heard;
    EXPECT_NE(readFile("TOPSCORE.DAT").find(NAME), std::string::npos);
    EXPECT_NE(listener.heard.find("T H E  E N D"), std::string::npos);
    // Each round's result flashes twenty times and is said once.
    int results = 0;
    for (std::size_t at = 0; (at = listener.heard.find("\nWINNER - ", at)) != std::string::npos;
         ++at)
        ++results;
    for (std::size_t at = 0; (at = listener.heard.find("SORRY, LOST", at)) != std::string::npos;
         ++at)
        ++results;
    EXPECT_EQ(results, listener.rounds - 1);
}

}  // namespace
