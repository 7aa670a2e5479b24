// Whole programs, thousands of rounds in all, played by a player who reads the screen and answers
// at random: every speed, sound off, an emptied top ten, names of every length, every goal, wrong
// entries, second thoughts and every way out. After every round the money and the cards must add
// up; after every run the program must have ended normally and its files must read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/game_state.h"
#include "driver/main.h"
#include "driver/records.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/game_texts.h"
#include "support/test_support.h"

namespace {

// The rounds are played in separate streams, so that the test runner can spread them over cores.
constexpr int STREAMS = 4;
// The count is looked at between program runs, so a stream finishes the run it is in and may end a
// little above this number.
constexpr int ROUNDS_PER_STREAM = 5000;
// The richest a bank can be: just below the highest goal, then a royal flush on $20.
constexpr float RICHEST_BANK = 2495 + 1180;
// answerName uses this to foresee a refusal, and readTable holds the names in the file to it. A
// name of 14 characters is taken and one of 15 is refused.
constexpr std::size_t LONGEST_NAME = 14;

using texts::BETS_ONLY;
using texts::CONTINUE_LINE;
using texts::EXCEEDS_BANK;
using texts::HOLD_PROMPT;
using texts::PLAY_AGAIN;
using texts::QUIT_QUESTION;
using texts::SPEED_LETTERS;
// The prompt as far as it stays while the player types the bet.
constexpr std::string_view BET_PROMPT = texts::BET_PROMPT.substr(0, texts::BET_PROMPT.find('$'));
const std::string BROKE_THE_BANK = texts::brokeTheBankAsShown();

// Entries refused at the bet, with the complaint each must get.
struct WrongBet {
    const char* entry;
    std::string_view complaint;
};
// answerBet draws one of these and remembers its complaint for the next look at the screen. "QUIT
// " with its trailing space must be refused as a bet and not taken as the wish to quit, and "100"
// gets this complaint whatever the bank is.
constexpr WrongBet WRONG_BETS[] = {
    {"15", BETS_ONLY},  {"", BETS_ONLY},    {"5.0", BETS_ONLY}, {"QUIT ", BETS_ONLY},
    {"abc", BETS_ONLY}, {"100", BETS_ONLY}, {"0", BETS_ONLY},   {"2 5", BETS_ONLY},
};

// Goal amounts as typed, with the goal each sets (0: refused).
struct GoalAmount {
    const char* entry;
    float goal;
};
// The accepted range runs from 200 to 2500, with 199 and 2501 just outside it. The first entry
// must stay a low accepted goal, because answerAmount picks index 0 outright in 40 of 100 draws.
constexpr GoalAmount GOAL_AMOUNTS[] = {
    {"200", 200},    {"200", 200},  {"$200", 200},  {"2500", 2500}, {"$2,500", 2500},
    {"2 500", 2500}, {"750", 750},  {"1375", 1375}, {"199", 0},     {"2501", 0},
    {"", 0},         {"200.00", 0}, {"abc", 0},     {"0", 0},
};

// What currentScreen recognised; the switch in Player::answer picks the reply from it. A new
// screen needs a value here, a mark or message comparison in currentScreen, and a case in that
// switch.
enum class Screen {
    unknown,
    monitor,
    title,
    share,
    info,
    menu,
    handlePrompt,
    windowPrompt,
    name,
    goal,
    amount,
    topTen,
    closing,
    // the machine, by its message line
    bet,
    complaint,
    quitQuestion,
    holds,
    roundOver,
    brokeTheBank,
    playAgain,
};

// Reads just as many cells as the text has, so whatever stands to the right of it on the row is
// not compared. Spaces inside the text count and must match.
bool showsAt(int row, int column, std::string_view text) {
    return headless::textAt(row, column, static_cast<int>(text.size())) == text;
}

// Recognises the screen from its text alone: by fixed marks in text mode, otherwise by the message
// line of the machine. It changes nothing, so it can be asked at every wait for a key.
Screen currentScreen() {
    if (screen().mode == ScreenMode::TEXT_80x25) {
        struct Mark {
            int row, column;
            std::string_view text;
            Screen screen;
        };
        // Checked in this order: a prompt panel lies over the menu, the amount over the goals.
        static constexpr Mark marks[] = {
            {24, 22, "(S = START NOW)", Screen::title},
            {6, 32, "  V E L D R I M A  ", Screen::monitor},
            {6, 17, "T O P   O F   T H E", Screen::share},
            {5, 9, "      M A R L O V I N T A    Q U I C K", Screen::info},
            {22, 14, "TO SET THE SPEED OF THE HANDLE:", Screen::handlePrompt},
            {22, 14, "TO SET THE SPEED IN THE WINDOWS:", Screen::windowPrompt},
            {6, 30, "G A M E   O P T I O N S", Screen::menu},
            {12, 29, " ENTER YOUR FIRST NAME", Screen::name},
            {18, 33, "ENTER AMOUNT:", Screen::amount},
            {6, 30, "BREAK THE BANK OPTIONS", Screen::goal},
            {3, 6, "HIT ANY KEY", Screen::topTen},
            {7, 32, "   T H E   E N D   ", Screen::closing},
        };
        // The first match wins, so moving a covered screen ahead of the panel lying over it would
        // give the wrong answer: with the speed prompt open, the menu heading can still be on row
        // 6.
        for (const Mark& mark : marks)
            if (showsAt(mark.row, mark.column, mark.text)) return mark.screen;
        return Screen::unknown;
    }
    // The whole message field, columns 23 to 57. The fixed messages are compared over all 35
    // cells, padding included, while the bet prompt is matched only up to its '$', because typing
    // changes what follows.
    const std::string line = headless::textAt(27, 23, 35);
    if (line.starts_with(BET_PROMPT)) return Screen::bet;
    if (line == BETS_ONLY || line == EXCEEDS_BANK) return Screen::complaint;
    if (line == QUIT_QUESTION) return Screen::quitQuestion;
    if (line == HOLD_PROMPT) return Screen::holds;
    if (line == CONTINUE_LINE) return Screen::roundOver;
    if (line == BROKE_THE_BANK) return Screen::brokeTheBank;
    if (line == PLAY_AGAIN) return Screen::playAgain;
    // Player::answer turns this into a test failure, and typeNext adds a dump of the screen to it.
    return Screen::unknown;
}

// The screen as text, with every glyph outside printable ASCII shown as '?'.
std::string screenDump() {
    std::string text;
    for (int row = 1; row <= screen().rows; ++row) {
        for (char c : headless::rowText(row)) text += c >= ' ' && c <= '~' ? c : '?';
        text += '\n';
    }
    return text;
}

// The defaulted comparison orders entries by score and then by name and also supplies equality,
// which the multisets below need. The stream operator lets a failed comparison print entries
// readably.
struct TopTenEntry {
    float score;
    std::string name;
    auto operator<=>(const TopTenEntry&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const TopTenEntry& entry) {
        return out << entry.score << " \"" << entry.name << "\"";
    }
};
using Table = std::vector<TopTenEntry>;

// TOPSCORE.DAT as the game reads it, with the shape every table the game writes must have.
Table readTable() {
    Table table;
    // Ten ranks, each an unquoted score followed by a quoted name, make twenty fields: rank 3 is
    // in fields 4 and 5.
    const auto fields = readRecordFile("TOPSCORE.DAT");
    EXPECT_EQ(fields.size(), 20u);
    // With the wrong number of fields the pairs cannot be trusted to line up, so the empty table
    // goes back after the failure is noted; expectRecorded returns early on a table without ten
    // ranks.
    if (fields.size() != 20) return table;
    for (std::size_t k = 0; k < 20; k += 2) {
        EXPECT_FALSE(fields[k].quoted) << "score " << k / 2 + 1;
        EXPECT_TRUE(fields[k + 1].quoted) << "name " << k / 2 + 1;
        table.push_back({readRecordSingle(fields, k), readRecordText(fields, k + 1)});
    }
    for (std::size_t k = 0; k < table.size(); ++k) {
        const TopTenEntry& entry = table[k];
        EXPECT_LE(entry.name.size(), LONGEST_NAME) << "rank " << k + 1;
        EXPECT_EQ(entry.name.find('"'), std::string::npos) << "rank " << k + 1;
        EXPECT_GE(entry.score, 0) << "rank " << k + 1;
        // A score of zero marks an unused rank. Such ranks carry no name and may stand only below
        // the used ones, whose scores never rise from one rank to the next.
        if (entry.score == 0) {
            EXPECT_EQ(entry.name, "") << "an empty rank " << k + 1;
        }
        if (k > 0 && entry.score != 0) {
            EXPECT_NE(table[k - 1].score, 0) << "an empty rank above rank " << k + 1;
            EXPECT_GE(table[k - 1].score, entry.score) << "rank " << k + 1;
        }
    }
    return table;
}

// A multiset because the same player can hold two ranks with the same score, and a set would merge
// them. The order of ranks is lost here, but readTable has already checked it.
std::multiset<TopTenEntry> filled(const Table& table) {
    std::multiset<TopTenEntry> entries;
    for (const TopTenEntry& entry : table)
        if (entry.score != 0) entries.insert(entry);
    return entries;
}

// A bank recorded into a table goes in ahead of any equal score, so it stays out only when the
// table is full and it is below the tenth score (or equal to it alone); the tenth falls out.
void expectRecorded(const Table& before, const Table& after, const TopTenEntry& entry) {
    if (before.size() != 10 || after.size() != 10) return;
    const bool full = before[9].score != 0;
    // With the ninth and tenth both at 150, a bank of 150 goes in ahead of them and pushes the
    // tenth out. With 200 and 150 it would only tie the last rank and stays out. The ninth is
    // never below the tenth, so the equality can matter only when both tie with the entry.
    const bool enters = !full || entry.score > before[9].score || entry.score == before[8].score;
    std::multiset<TopTenEntry> expected = filled(before);
    if (enters) {
        // Erasing through the iterator takes out one copy; erasing by value would drop each equal
        // entry with it. The search succeeds because a full table has a nonzero tenth score, which
        // filled keeps.
        if (full) expected.erase(expected.find(before[9]));
        expected.insert(entry);
    }
    EXPECT_EQ(filled(after), expected) << "recording " << entry.score << " " << entry.name;
}

// The row of the speed table with this handle speed, or -1 when no letter sets it. Exact
// comparison of floats is wanted here: a speed that differs at all from the table did not come
// from a letter.
int speedLetter(float handleSpeed) {
    const auto* found = std::find_if(std::begin(SPEED_LETTERS), std::end(SPEED_LETTERS),
                                     [&](const auto& s) { return s.handleSpeed == handleSpeed; });
    return found == std::end(SPEED_LETTERS) ? -1 : static_cast<int>(found - SPEED_LETTERS);
}

int windowLetter(int16_t windowSpeed) {
    const auto* found = std::find_if(std::begin(SPEED_LETTERS), std::end(SPEED_LETTERS),
                                     [&](const auto& s) { return s.windowSpeed == windowSpeed; });
    return found == std::end(SPEED_LETTERS) ? -1 : static_cast<int>(found - SPEED_LETTERS);
}

using Card = std::pair<int16_t, int16_t>;  // rank, suit

// What one round has shown so far.
struct Round {
    // Set at the first bet prompt of a round and cleared when the round is over. A bet prompt that
    // returns after a complaint or a declined quit therefore continues the same round.
    bool open = false;
    float bankBefore = 0;
    float intendedBet = 0;
    // Set once the deal has been checked and copied, so coming back to the holds after a declined
    // quit neither repeats those checks nor counts the round twice.
    bool dealt = false;
    // Indexed from 1 like the game's own arrays, with slot 0 unused. Cards 1 to 5 lie in the
    // windows and 6 to 10 are the replacements, in the order they will be drawn.
    std::array<Card, 11> deal{};
    std::array<bool, 6> held{};
    // The settlement was already checked on the screen that ended the game. By the time the round
    // is over the bank has been set back to 100, so it can no longer be compared with the old one.
    bool gameOver = false;
    bool brokeTheBank = false;
};

// A bank about to be recorded, to be found in the table at the next look.
struct Recording {
    // Read before the key that makes the game record is typed; afterwards the file would already
    // hold the new entry.
    Table before;
    std::optional<TopTenEntry> entry;  // none: the table is only shown
};

// Counts over all runs of one stream, while RunState starts afresh with each run. The test ends by
// requiring many of them to be nonzero, which shows that the random play did reach those paths.
struct Tally {
    int rounds = 0, games = 0, busted = 0, brokenBanks = 0, runs = 0, ranOut = 0, closed = 0;
    int quitAtBet = 0, quitAtHold = 0, quitBusted = 0, quitBroken = 0, exitInMenu = 0;
    int namesTooLong = 0, quotedNames = 0, soundOff = 0, deletedTables = 0, speedsSet = 0;
};

// The player at the keyboard: whenever the game waits for a key and none is typed yet, it looks
// at the screen, checks what it can see against what it did, and types the next answer.
class Player {
public:
    // Seeded by the test. Every choice of the player and the starting time of each run come from
    // this one generator, so an added or removed draw changes all the play that follows it.
    std::mt19937 random;
    Tally tally;

    // A fresh program run in the same game folder.
    void startRun() {
        run = RunState{};
        const auto handle = readRecordFile("HANDLE.DAT");
        const auto window = readRecordFile("WINDOW.DAT");
        // The speeds persist in their files from one run to the next, so the expected values start
        // from what the last run left. The sound setting starts at zero again, and the name is
        // unknown until one is typed.
        run.handleSpeed = readRecordSingle(handle, 0);
        run.windowSpeed = readRecordInteger(window, 0);
        run.aggressive = chance(50);
        ++tally.runs;
    }

    // Tells a script that ran dry by the player's choice from a game that waited for a key nobody
    // expected.
    bool stopped() const { return run.stopped; }
    bool sawClosingScreen() const { return run.closing; }

    // The files after a run: each reads back with its shape and holds what the player chose.
    void checkFiles() {
        const auto handle = readRecordFile("HANDLE.DAT");
        const auto window = readRecordFile("WINDOW.DAT");
        EXPECT_EQ(handle.size(), 1u);
        EXPECT_EQ(window.size(), 1u);
        EXPECT_EQ(readRecordSingle(handle, 0), run.handleSpeed);
        EXPECT_EQ(readRecordInteger(window, 0), run.windowSpeed);
        EXPECT_GE(speedLetter(run.handleSpeed), 0);
        EXPECT_GE(windowLetter(run.windowSpeed), 0);
        readTable();
        // Empty when this run accepted no name; NAME.DAT is then left unchecked, since it may hold
        // the shipped name or one from an earlier run.
        if (run.name) {
            const auto name = readRecordFile("NAME.DAT");
            ASSERT_EQ(name.size(), 1u);
            EXPECT_TRUE(name[0].quoted);
            EXPECT_EQ(name[0].text, *run.name);
        }
    }

    // The hook for an empty key script. Typing something lets the game go on; returning without a
    // key leaves the script exhausted, which ends the run through ScriptExhausted.
    void typeNext() {
        if (run.stopped) return;
        // A failure noted earlier, perhaps in the previous answer, ends the play here, before
        // further looks can bury the first cause under errors that follow from it.
        if (testing::Test::HasFailure()) {
            run.stopped = true;
            return;
        }
        // Now and then the player walks away: the script runs out here.
        if (below(2000) == 0) {
            run.stopped = true;
            ++tally.ranOut;
            return;
        }
        answer(currentScreen());
        // Only a failure raised by this answer gets here, so the dump shows the screen on which
        // the check failed.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "on this screen:\n" << screenDump();
            run.stopped = true;
        }
    }

private:
    struct RunState {
        bool stopped = false;
        bool closing = false;
        float handleSpeed = 0;
        int16_t windowSpeed = 0;
        int16_t soundOff = 0;
        bool aggressive = false;  // bets $20 whenever it can
        bool deletedTable = false;
        // Already in upper case and with its double quotes replaced, so it can be compared
        // directly with the file and with the top ten.
        std::optional<std::string> name;  // as NAME.DAT holds it
        float goal = 0;
        std::string_view complaint;
        // The quit confirmation looks the same wherever it came from, but N leads back to the bet,
        // back to the holds, or on to a new game. Whoever asks for it must set this first.
        Screen asked = Screen::unknown;  // the question the quit confirmation came from
        Round round;
        std::optional<Recording> recording;
    };
    RunState run;

    // A whole number from 0 to n - 1, so n must be at least 1. A call such as chance(4) succeeds
    // for the draws 0 to 3 out of 100.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }

    static void type(std::string_view keys) { headless::typeWhenIdle(keys); }
    // A key that answers none of the game's questions.
    void typeStray() {
        static const char* const strays[] = {"z", " ", "7", "q", "\t", "0", "?"};
        if (chance(20)) {
            // An extended key is more than a plain character, so it is handed over as one list
            // entry, which counts as one key.
            headless::typeWhenIdle(
                std::vector<std::string>{headless::extendedKey(chance(50) ? SCAN_F1 : SCAN_UP)});
        } else {
            type(strays[below(static_cast<int>(std::size(strays)))]);
        }
    }
    void typeAnyKey() {
        if (chance(50))
            type(" ");
        else
            typeStray();
    }
    // The letter in either case.
    void typeLetter(char upper) {
        type(std::string(1, chance(50) ? upper : static_cast<char>(upper - 'A' + 'a')));
    }

    // Expectations such as the chosen speed, goal or complaint are stored while answering and
    // checked at a later look, after the game has worked through the keys.
    void answer(Screen now) {
        switch (now) {
            case Screen::monitor:
            case Screen::share:
            case Screen::info:
                typeAnyKey();
                return;
            case Screen::title:
                if (chance(15)) return typeStray();  // only the alert
                return typeLetter(chance(70) ? 'S' : 'G');
            case Screen::menu:
                return answerMenu();
            case Screen::handlePrompt:
            case Screen::windowPrompt:
                return answerSpeed(now == Screen::handlePrompt);
            case Screen::name:
                return answerName();
            case Screen::goal:
                return answerGoal();
            case Screen::amount:
                return answerAmount();
            case Screen::topTen:
                return answerTopTen();
            case Screen::closing:
                // Remembered because a run that returns normally must have passed this screen.
                run.closing = true;
                return typeAnyKey();
            case Screen::bet:
                return answerBet();
            case Screen::complaint:
                EXPECT_EQ(headless::textAt(27, 23, 35), run.complaint);
                // Cleared once seen, so a second complaint without a new wrong entry would fail
                // the comparison above.
                run.complaint = {};
                return typeAnyKey();
            case Screen::quitQuestion:
                return answerQuit();
            case Screen::holds:
                return answerHolds();
            case Screen::roundOver:
                return answerRoundOver();
            case Screen::brokeTheBank:
                return answerBrokeTheBank();
            case Screen::playAgain:
                return answerPlayAgain();
            case Screen::unknown:
                ADD_FAILURE() << "the game waits for a key on a screen the player does not know";
                return;
        }
    }

    // The settings files and the switch as the menu has left them.
    void checkSettings() {
        // Both the running game and the files are compared, so a speed that was set but not saved,
        // or saved but not put to use, is caught.
        EXPECT_EQ(gameState.handleSpeed, run.handleSpeed);
        EXPECT_EQ(gameState.windowSpeed, run.windowSpeed);
        EXPECT_EQ(gameState.soundOff, run.soundOff);
        EXPECT_EQ(readRecordSingle(readRecordFile("HANDLE.DAT"), 0), run.handleSpeed);
        EXPECT_EQ(readRecordInteger(readRecordFile("WINDOW.DAT"), 0), run.windowSpeed);
        if (run.deletedTable) {
            EXPECT_TRUE(filled(readTable()).empty()) << "the top ten after deleting it";
            run.deletedTable = false;
        }
    }

    void answerMenu() {
        checkSettings();
        // Half the draws go on to a game. Of the rest, 12 each set a speed, 6 turn the sound off,
        // 5 empty the top ten, 6 leave, and 9 type a key the menu does not know.
        const int choice = below(100);
        if (choice < 50) return typeLetter('A');
        if (choice < 62) return typeLetter('B');
        if (choice < 74) return typeLetter('C');
        if (choice < 80) {
            run.soundOff = -1;
            ++tally.soundOff;
            return typeLetter('D');
        }
        if (choice < 85) {
            run.deletedTable = true;
            ++tally.deletedTables;
            return typeLetter('E');
        }
        if (choice < 91) {
            ++tally.exitInMenu;
            return typeLetter('X');
        }
        typeStray();
    }

    void answerSpeed(bool handle) {
        // None of these may change a speed. The expected value is left alone, so the next
        // checkSettings fails if the game took one of them.
        static const char* const wrong[] = {"", "K ", "AB", "U", "1", " K", "ZZ"};
        if (chance(25)) {
            type(std::string(wrong[below(static_cast<int>(std::size(wrong)))]) + "\r");
            return;
        }
        // Used as an index, so the speed table must have at least twenty rows.
        const int letter = below(20);
        if (handle)
            run.handleSpeed = SPEED_LETTERS[letter].handleSpeed;
        else
            run.windowSpeed = SPEED_LETTERS[letter].windowSpeed;
        ++tally.speedsSet;
        typeLetter(SPEED_LETTERS[letter].letter);
        type("\r");
    }

    void answerName() {
        checkSettings();
        static constexpr std::string_view characters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.,'\"";
        // From 0 to 20 characters, so the empty name and names up to six too long both occur.
        const int length = below(21);
        std::string name;
        for (int k = 0; k < length; ++k)
            name += characters[below(static_cast<int>(characters.size()))];
        type(name + (chance(10) ? "x\b\r" : "\r"));  // now and then a slip, rubbed out
        // A refused name leaves the expected one as it was; the game has to ask again before the
        // run can go on.
        if (name.size() > LONGEST_NAME) {
            ++tally.namesTooLong;
            return;
        }
        // Follows what the game does to a name: jo"b is expected as JO'B. The quotes are counted
        // before they are replaced, since afterwards they look like typed apostrophes. A double
        // quote delimits fields in the file and cannot be kept inside one.
        std::string stored = upperCase(name);
        if (stored.find('"') != std::string::npos) ++tally.quotedNames;
        std::replace(stored.begin(), stored.end(), '"', '\'');
        run.name = stored;
    }

    void answerGoal() {
        const int choice = below(100);
        if (choice < 10) return typeStray();
        if (choice < 25) {
            run.goal = 500;
            return typeLetter('A');
        }
        if (choice < 35) {
            run.goal = 1000;
            return typeLetter('B');
        }
        // The goal is not known yet; answerAmount sets it once an accepted amount is typed.
        typeLetter('C');
    }

    void answerAmount() {
        // The lowest goal most often, so that banks break often.
        const GoalAmount& amount =
            chance(40) ? GOAL_AMOUNTS[0]
                       : GOAL_AMOUNTS[below(static_cast<int>(std::size(GOAL_AMOUNTS)))];
        // A refused amount leaves the expected goal alone, and answerBet later compares it with
        // the goal the game uses.
        if (amount.goal != 0) run.goal = amount.goal;
        type(std::string(amount.entry) + "\r");
    }

    void answerTopTen() {
        // Only quitNow leads here, and it always stores a recording, even when no entry is due.
        if (!run.recording) {
            ADD_FAILURE() << "the top ten shown without a quit";
            return;
        }
        const Table after = readTable();
        if (run.recording->entry)
            expectRecorded(run.recording->before, after, *run.recording->entry);
        else
            EXPECT_EQ(filled(after), filled(run.recording->before)) << "a table only shown";
        // The screen shows the scores of the file.
        for (std::size_t k = 0; k < after.size(); ++k) {
            if (after[k].score == 0) continue;
            // Ranks run in pairs across the screen, four rows apart: rank 1 is at row 7, column
            // 12, rank 2 beside it at column 53, and rank 10 at row 23, column 53.
            const int row = 7 + 4 * static_cast<int>(k / 2);
            const int column = k % 2 == 0 ? 12 : 53;
            EXPECT_TRUE(showsAt(row, column, formatUsing("###,###", after[k].score)))
                << "rank " << k + 1;
        }
        // Used up here, so a later showing needs a quit of its own.
        run.recording.reset();
        typeAnyKey();
    }

    // The bank the game can hold between rounds, and the status line showing it (a busted bank
    // has " BUSTED " over it).
    void checkBank() {
        const float bank = gameState.bank;
        EXPECT_GE(bank, 0);
        EXPECT_LE(bank, RICHEST_BANK);
        // Holds because a game starts at 100, the bets are 5, 10 or 20, and a win pays a whole
        // multiple of the bet.
        EXPECT_EQ(std::fmod(bank, 5.0f), 0) << bank;
        if (bank == 0) {
            EXPECT_TRUE(showsAt(27, 60, texts::BUSTED));
        } else {
            EXPECT_TRUE(showsAt(27, 63, formatUsing("#,###", bank))) << "the bank " << bank;
        }
    }

    void answerBet() {
        Round& round = run.round;
        // The first look at this round's prompt. The old round has been settled by now, so the
        // bank and the cleared multiple can be checked before anything is typed.
        if (!round.open) {
            checkBank();
            EXPECT_GE(gameState.bank, 5);
            EXPECT_LT(gameState.bank, run.goal);
            EXPECT_EQ(gameState.payMultiple, 0);
            EXPECT_EQ(gameState.breakBankTarget, run.goal);
            round = Round{};
            round.open = true;
            round.bankBefore = gameState.bank;
            // From here on the log holds the sounds of this round alone, which the check for
            // silence at its end relies on.
            headless::clearSoundLog();
        }
        const float bank = round.bankBefore;
        if (chance(4)) {
            static const char* const quits[] = {"QUIT", "quit", "QuIt"};
            run.asked = Screen::bet;
            type(std::string(quits[below(3)]) + "\r");
            return;
        }
        if (chance(12)) {
            // An allowed bet that the bank cannot cover gets a different complaint from a wrong
            // amount. With a bank of 5 either 10 or 20 will do; with 10 or 15 only 20 is too much.
            if (bank < 20 && chance(50)) {
                type(bank < 10 && chance(50) ? "10\r" : "$20\r");
                run.complaint = EXCEEDS_BANK;
                return;
            }
            const WrongBet& wrong = WRONG_BETS[below(static_cast<int>(std::size(WRONG_BETS)))];
            type(std::string(wrong.entry) + "\r");
            run.complaint = wrong.complaint;
            return;
        }
        // Never empty while the bank is at least 5, as checked when the round opened. The amounts
        // are in rising order, so the last one is the highest the bank can cover.
        std::vector<int> allowed;
        for (int bet : {5, 10, 20})
            if (bet <= bank) allowed.push_back(bet);
        const int bet =
            run.aggressive ? allowed.back() : allowed[below(static_cast<int>(allowed.size()))];
        round.intendedBet = static_cast<float>(bet);
        type(acceptedBetEntry(bet, below(4)));
    }

    void quitNow(bool recordsIfRich) {
        // The table is read before Y is typed. Without a name accepted in this run, or with a bank
        // that does not qualify, no entry is expected and the table must come back unchanged.
        Recording recording{readTable(), std::nullopt};
        if (recordsIfRich && run.name) recording.entry = TopTenEntry{gameState.bank, *run.name};
        run.recording = recording;
        type(chance(50) ? "Y" : "y");
    }

    void answerQuit() {
        if (chance(10)) return typeStray();  // ignored, the question stays
        // The two mid-round cases return to the same round when declined, so its state is kept.
        // Declining after the end of a game starts another one.
        switch (run.asked) {
            case Screen::bet:
            case Screen::holds:
                if (chance(15)) {
                    ++(run.asked == Screen::bet ? tally.quitAtBet : tally.quitAtHold);
                    // A new game starts with 100, so only a bank that has grown is recorded. As
                    // banks move in steps of 5, the first that qualifies is 105.
                    return quitNow(gameState.bank >= 101);
                }
                return typeLetter('N');
            case Screen::playAgain:
                if (chance(60)) {
                    ++(run.round.brokeTheBank ? tally.quitBroken : tally.quitBusted);
                    // A broken bank is above the starting sum and is recorded; a busted one is
                    // zero and is not.
                    return quitNow(run.round.brokeTheBank);
                }
                ++tally.games;
                return typeLetter('N');
            default:
                ADD_FAILURE() << "a quit question the player did not ask for";
        }
    }

    // The windows worth holding: every card whose rank shows more than once.
    std::array<bool, 6> wantedHolds() {
        std::array<bool, 6> wanted{};
        if (chance(30)) {
            for (int w = 1; w <= 5; ++w) wanted[w] = chance(40);
            return wanted;
        }
        // Ranks 9, 4, 9, 2, 4 give holds on windows 1, 2, 3 and 5. Playing pairs this way wins
        // often enough to reach the goals, while the random holds above cover the other
        // combinations.
        for (int w = 1; w <= 5; ++w)
            for (int v = 1; v <= 5; ++v)
                if (v != w && gameState.cardRank[v] == gameState.cardRank[w]) wanted[w] = true;
        return wanted;
    }

    void answerHolds() {
        Round& round = run.round;
        if (!round.dealt) {
            // The bet taken and the deal, before any card is drawn.
            EXPECT_TRUE(round.open);
            EXPECT_EQ(gameState.bet, round.intendedBet);
            EXPECT_TRUE(gameState.bet == 5 || gameState.bet == 10 || gameState.bet == 20);
            EXPECT_LE(gameState.bet, round.bankBefore);
            // The bet is not taken from the bank until the round is settled, so quitting at the
            // holds still records the full bank.
            EXPECT_EQ(gameState.bank, round.bankBefore);
            EXPECT_EQ(gameState.payMultiple, 0);
            EXPECT_TRUE(showsAt(27, 19, formatUsing("##", gameState.bet)));
            std::set<Card> different;
            for (int k = 1; k <= 10; ++k) {
                const Card card{gameState.cardRank[k], gameState.cardSuit[k]};
                EXPECT_TRUE(card.first >= 1 && card.first <= 13) << "card " << k;
                EXPECT_TRUE(card.second >= 3 && card.second <= 6) << "card " << k;
                round.deal[k] = card;
                different.insert(card);
            }
            // All ten cards are compared, the replacements included, so a repeat is found even
            // when that card would never be drawn.
            EXPECT_EQ(different.size(), 10u) << "a card dealt twice";
            round.dealt = true;
            ++tally.rounds;
        }
        const std::array<bool, 6> wanted = wantedHolds();
        // Changes of mind first, and now and then a key that holds nothing.
        std::string keys;
        while (chance(30)) {
            if (chance(20)) {
                keys += "7";
            } else {
                const int w = 1 + below(5);
                keys += static_cast<char>('0' + w);
                // A window key switches its hold on or off, so the expected state is flipped with
                // each press.
                round.held[w] = !round.held[w];
            }
        }
        for (int w = 1; w <= 5; ++w) {
            // Since a key toggles, only windows in the wrong state are pressed: with 1 held and 1
            // and 3 wanted, just 3 is typed. This also works from holds left over after a declined
            // quit.
            if (round.held[w] != wanted[w]) {
                keys += static_cast<char>('0' + w);
                round.held[w] = wanted[w];
            }
        }
        if (chance(4)) {
            run.asked = Screen::holds;
            // Asks to quit in place of drawing. The holds made so far are kept in the round,
            // because N brings the same hand back.
            keys += '\x1b';
        } else {
            keys += '\r';
        }
        type(keys);
    }

    // The game has already cleared its multiple when it waits here, so it is recovered from the
    // result message. All 21 cells must match one of the known texts.
    static int16_t multipleShown() {
        const std::string text = headless::textAt(41, 44, 21);
        for (const texts::ResultText& result : texts::RESULT_TEXTS)
            if (result.text == text) return result.payMultiple;
        ADD_FAILURE() << "no result message at row 41: \"" << text << "\"";
        return 0;
    }

    // The bank after settling: the bet lost, or the bet times the hand's multiple paid back.
    void checkSettled(const Round& round) {
        // The multiple includes the stake. From a bank of 100 with a bet of 10, a multiple of 3
        // gives 120, a multiple of 1 leaves 100, and a loss gives 90.
        const int16_t multiple = multipleShown();
        const float change =
            multiple == 0 ? -gameState.bet : static_cast<float>(multiple - 1) * gameState.bet;
        EXPECT_EQ(gameState.bank, round.bankBefore + change) << "paid " << multiple;
        EXPECT_EQ(gameState.payMultiple, 0);
        checkBank();
    }

    void checkFinalHand(const Round& round) {
        // Moves on only for a window that was not held: with 1 and 3 held, windows 2, 4 and 5
        // receive cards 6, 7 and 8.
        int next = 6;
        for (int w = 1; w <= 5; ++w) {
            const Card expected = round.held[w] ? round.deal[w] : round.deal[next++];
            EXPECT_EQ(Card(gameState.cardRank[w], gameState.cardSuit[w]), expected)
                << "window " << w;
        }
    }

    void answerRoundOver() {
        Round& round = run.round;
        EXPECT_TRUE(round.dealt) << "a round over before a deal";
        checkFinalHand(round);
        EXPECT_EQ(gameState.payMultiple, 0);
        if (round.gameOver) {
            EXPECT_EQ(gameState.bank, 100) << "a new game";
            checkBank();
            // Set only when a broken bank with a known name went on to another game, so the entry
            // is always present here. The game has recorded it by now, and the table can be
            // compared.
            if (run.recording) {
                expectRecorded(run.recording->before, readTable(), *run.recording->entry);
                run.recording.reset();
            }
        } else {
            checkSettled(round);
            EXPECT_GT(gameState.bank, 0);
            EXPECT_LT(gameState.bank, run.goal);
            // With the sound off only the two tunes of a game's end may sound.
            if (run.soundOff != 0) {
                EXPECT_TRUE(headless::soundLog().empty());
            }
        }
        // The rest of the round stays readable until the next bet prompt replaces it with a fresh
        // one.
        round.open = false;
        typeAnyKey();
    }

    void answerBrokeTheBank() {
        Round& round = run.round;
        // Runs once for each broken bank. Setting gameOver also tells answerPlayAgain, which comes
        // next, that this ending was not a bust.
        if (!round.gameOver) {
            checkSettled(round);
            EXPECT_GE(gameState.bank, run.goal);
            round.gameOver = true;
            round.brokeTheBank = true;
            ++tally.brokenBanks;
        }
        typeAnyKey();  // stops the tune and is used up
    }

    void answerPlayAgain() {
        Round& round = run.round;
        // Reached without passing the broken-bank screen, so the bank must have been lost; the
        // settlement is checked here because the bank will be reset before the round is over.
        if (!round.gameOver) {
            checkSettled(round);
            EXPECT_EQ(gameState.bank, 0) << "busted";
            round.gameOver = true;
            ++tally.busted;
        }
        if (chance(10)) return typeStray();
        if (chance(round.brokeTheBank ? 55 : 70)) {
            // Both the table and the bank are taken before Y is typed, since the game then records
            // the entry and starts again from 100. The comparison waits for answerRoundOver.
            if (round.brokeTheBank && run.name)
                run.recording = Recording{readTable(), TopTenEntry{gameState.bank, *run.name}};
            ++tally.games;
            return typeLetter('Y');
        }
        run.asked = Screen::playAgain;
        typeLetter('N');
    }
};

// The hook is a plain function and carries no object, so it reaches the test's player through this
// pointer. It must point to a living player whenever the game runs.
Player* player = nullptr;
void typeNext() {
    player->typeNext();
}

class WholeGamesSoakTest : public GameFolderTest, public testing::WithParamInterface<int> {};

TEST_P(WholeGamesSoakTest, RandomPlayEndsWellAndLeavesFilesThatReadBack) {
    // Copied once and not per run, so speeds, names and top ten scores pile up across the stream
    // and full tables come to be tested.
    copyShippedData();
    Player bot;
    // Adding the stream number gives each stream its own play, while a failing stream can be
    // repeated exactly by running it again.
    bot.random = std::mt19937(20241220u + static_cast<unsigned>(GetParam()));
    player = &bot;
    while (bot.tally.rounds < ROUNDS_PER_STREAM && !HasFailure()) {
        resetToProgramLoad();
        // Any second of the day. The cards depend on the clock, so this varies the deals from run
        // to run.
        headless::setTimeOfDay(std::uniform_real_distribution<double>(0, 86400)(bot.random));
        headless::setIdlePollLimit(2);
        headless::whenScriptEmpty(typeNext);
        // Must come before the program starts, because the player reads the speed files as the run
        // will find them.
        bot.startRun();
        SCOPED_TRACE(testing::Message()
                     << "run " << bot.tally.runs << ", round " << bot.tally.rounds);
        // Still -1 after the call when the script ran out, which keeps the checks for a normal
        // ending to runs that did end.
        int exitCode = -1;
        try {
            exitCode = runProgram();
        } catch (const headless::ScriptExhausted&) {
            // Running out is a fair end only when the player chose to stop typing; otherwise the
            // game asked for a key at an unexpected moment.
            EXPECT_TRUE(bot.stopped()) << "the game waited where the player had typed";
        }
        if (exitCode != -1) {
            EXPECT_EQ(exitCode, 0) << "a run ended in the error report\n" << screenDump();
            EXPECT_TRUE(bot.sawClosingScreen());
            ++bot.tally.closed;
        }
        EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
        try {
            // Done after every run, cut short or not, since the files must be whole wherever the
            // player walked away. A read error becomes a test failure here and does not escape the
            // loop.
            bot.checkFiles();
        } catch (const GameError& error) {
            ADD_FAILURE() << "a file of the game does not read back: error " << error.errorCode;
        }
    }
    player = nullptr;
    const Tally& tally = bot.tally;
    std::printf(
        "%d runs (%d closed, %d ran out), %d rounds, %d new games, %d busted, %d broken banks; "
        "quits: %d at the bet, %d at the hold, %d busted, %d broken, %d in the menu\n",
        tally.runs, tally.closed, tally.ranOut, tally.rounds, tally.games, tally.busted,
        tally.brokenBanks, tally.quitAtBet, tally.quitAtHold, tally.quitBusted, tally.quitBroken,
        tally.exitInMenu);
    // A stream cut short by a failure may not have reached the rarer paths, and the counts below
    // would only add misleading failures.
    if (HasFailure()) return;
    // The stream reached every way through and out of the game.
    EXPECT_GT(tally.busted, 0);
    EXPECT_GT(tally.brokenBanks, 0);
    EXPECT_GT(tally.quitAtBet, 0);
    EXPECT_GT(tally.quitAtHold, 0);
    EXPECT_GT(tally.quitBusted, 0);
    EXPECT_GT(tally.quitBroken, 0);
    EXPECT_GT(tally.exitInMenu, 0);
    EXPECT_GT(tally.ranOut, 0);
    EXPECT_GT(tally.namesTooLong, 0);
    EXPECT_GT(tally.quotedNames, 0);
    EXPECT_GT(tally.deletedTables, 0);
    EXPECT_GT(tally.soundOff, 0);
    EXPECT_GT(tally.speedsSet, 0);
}

// Gives the parameters 0 to 3, one test for each stream, each with its own seed.
INSTANTIATE_TEST_SUITE_P(Streams, WholeGamesSoakTest, testing::Range(0, STREAMS));

}  // namespace
