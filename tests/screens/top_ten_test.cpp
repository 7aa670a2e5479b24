// The top ten: where a bank enters the table, what TOPSCORE.DAT holds after, the three modes and
// the table as shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/game_state.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "screens/design.h"
#include "support/test_support.h"

namespace {

using headless::textAt;

// A table is ten of these in rank order, with score 0 and no name for a free place.
struct Entry {
    int score;
    std::string name;
    bool operator==(const Entry&) const = default;
};
using Table = std::vector<Entry>;

// Joins the entries into one line ended by CR LF, the score bare and the name in quotes: {900,
// "OLD1"} and {0, ""} give 900,"OLD1",0,"". The tests compare this text with the game's file byte
// for byte, so spacing and line end matter. Names are not escaped and must hold no quote.
std::string fileOf(const Table& table) {
    std::string line;
    for (const Entry& entry : table)
        line += (line.empty() ? "" : ",") + std::to_string(entry.score) + ",\"" + entry.name + "\"";
    return line + "\r\n";
}

// A table with these scores first and empty entries after; the names say where each came from.
Table tableOf(const std::vector<int>& scores) {
    Table table;
    // Ten entries whatever the input: {900, 500} gives OLD1, OLD2 and eight empty ones, and scores
    // past the tenth would be dropped.
    for (std::size_t i = 0; i < 10; ++i) {
        if (i < scores.size()) {
            table.push_back({scores[i], "OLD" + std::to_string(i + 1)});
        } else {
            table.push_back({0, ""});
        }
    }
    return table;
}

class TopTenTest : public GameFolderTest {
protected:
    // For tests that look at the table while it is up: no key is scripted, so the wait for one
    // ends in ScriptExhausted, and the drawn screen stays behind to be read.
    void runUntilWaiting(std::string& mode) {
        headless::setIdlePollLimit(20);
        EXPECT_THROW(updateTopTen(mode), headless::ScriptExhausted);
    }
};

}  // namespace

TEST_F(TopTenTest, ABankEntersAtItsRank) {
    const std::vector<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150};
    struct Case {
        const char* what;
        std::vector<int> scores;
        int bank;
        int rank;  // 0: stays out
    };
    // The bank goes ahead of an equal score, except when that score is the last before the empty
    // entries: 500 takes rank 3 in {900, 500} but rank 2 in {900, 500, 200}. In a full table it
    // must beat the tenth, so 150 against 150 stays out and 151 gets in.
    const Case cases[] = {
        {"empty table", {}, 300, 1},
        {"after an equal score when the next is empty", {900, 500}, 500, 3},
        {"ahead of an equal score", {900, 500, 200}, 500, 2},
        {"equal to a full table's tenth", full, 150, 0},
        {"just above the tenth", full, 151, 10},
        {"ahead of an equal first", {900, 800, 700, 600, 500, 400, 300, 200, 150, 100}, 900, 1},
        {"below every score of a short table", {900, 500}, 105, 3},
        {"between two scores", full, 650, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Table before = tableOf(c.scores);
        // The cases share one folder, so each writes its own table over the result of the one
        // before.
        writeFile("TOPSCORE.DAT", fileOf(before));
        writeFile("NAME.DAT", "\"NEW\"\r\n");
        gameState.bank = static_cast<float>(c.bank);
        std::string mode = "PLAY";
        updateTopTen(mode);
        Table expected = before;
        // Rank 0 expects the file to hold the same table as before. Otherwise the new entry goes
        // in at index rank - 1 and the last one drops out, which keeps ten: 650 at rank 5 lands
        // ahead of OLD5 (600) and pushes out OLD10 (150).
        if (c.rank > 0) {
            expected.insert(expected.begin() + (c.rank - 1), Entry{c.bank, "NEW"});
            expected.pop_back();
        }
        EXPECT_EQ(readFile("TOPSCORE.DAT"), fileOf(expected));
    }
}

TEST_F(TopTenTest, PlayRecordsAndLeavesTheScreenAlone) {
    // Puts a known text on the graphics screen first, so that a change of mode or a cleared screen
    // would show in the checks below.
    setMachineScreenMode();
    locate(27, 23);
    setColor(14);
    printText("THE MACHINE", Ending::newline);
    writeFile("TOPSCORE.DAT", fileOf(tableOf({})));
    writeFile("NAME.DAT", "\"ANN\"\r\n");
    gameState.bank = 1500;
    std::string mode = "PLAY";
    updateTopTen(mode);
    EXPECT_EQ(mode, "");
    // Twelve characters reach just past the new entry to the next score, the 0 of an empty place.
    EXPECT_EQ(readFile("TOPSCORE.DAT").substr(0, 12), "1500,\"ANN\",0");
    EXPECT_EQ(screen().mode, ScreenMode::GRAPHICS_EGA);
    EXPECT_EQ(textAt(27, 23, 11), "THE MACHINE");
    EXPECT_EQ(gameState.bank, 1500);
}

TEST_F(TopTenTest, NoShowsWithoutReadingTheNameOrWritingTheTable) {
    // An odd but valid file: a write would have tidied it, or given it a new inode.
    writeFile("TOPSCORE.DAT",
              " 700 ,\"BOB\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\"\r\n");
    struct stat before {};
    ASSERT_EQ(stat("TOPSCORE.DAT", &before), 0);
    // This key ends the wait for the player; the check that no keys are left proves that the table
    // was shown and waited.
    headless::typeWhenIdle("x");
    std::string mode = "NO";
    updateTopTen(mode);
    EXPECT_EQ(mode, "");
    EXPECT_EQ(headless::scriptedKeysLeft(), 0u);
    // The score field is seven columns wide and flush right, so 700 comes after four blanks; the
    // blanks around it in the file do not count.
    EXPECT_EQ(textAt(7, 12, 7), "    700");
    struct stat after {};
    ASSERT_EQ(stat("TOPSCORE.DAT", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile("TOPSCORE.DAT").substr(0, 6), " 700 ,");
}

TEST_F(TopTenTest, RecordingThenShowingPutsTheNewEntryOnTheScreen) {
    writeFile("TOPSCORE.DAT", fileOf(tableOf({900})));
    writeFile("NAME.DAT", "\"ZOE\"\r\n");
    gameState.bank = 2500;
    headless::typeWhenIdle(" ");
    // An empty mode does both jobs in one call: it records the bank, then shows the table read
    // with the new entry in it.
    std::string mode;
    updateTopTen(mode);
    EXPECT_EQ(mode, "");
    EXPECT_EQ(textAt(7, 12, 7), "  2,500");
    // A right box stands 41 columns after its left neighbour, so the score field at column 12 is
    // at column 53 there. The old 900 has moved to second place.
    EXPECT_EQ(textAt(7, 53, 7), "    900");
    // Names are centred in the 14 columns from 21, an odd blank going to the left: ZOE leaves 11
    // blanks, six before it and five after, and so starts at column 27.
    EXPECT_EQ(textAt(7, 27, 3), "ZOE");
}

TEST_F(TopTenTest, TheTableShowsEachEntryInItsBox) {
    writeFile("TOPSCORE.DAT", fileOf({{3675, "ABCDEFGHIJKLMN"},
                                      {2500, "Z"},
                                      {1000, "AL"},
                                      {995, "JO"},
                                      {500, "Q"},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""}}));
    std::string mode = "NO";
    runUntilWaiting(mode);
    EXPECT_EQ(screen().mode, ScreenMode::TEXT_80x25);
    EXPECT_EQ(textAt(3, 6, 11), "HIT ANY KEY");
    EXPECT_EQ(headless::colourAt(3, 6), 4);
    EXPECT_EQ(textAt(3, 21, 41), "*  T H E   T O P   T E N   S C O R E S  *");
    EXPECT_EQ(headless::colourAt(3, 21), 14);
    // Column 24 is the T of THE: the title's letters are black on brown (0 on 6), while the star
    // at column 21 is yellow (14).
    EXPECT_EQ(headless::colourAt(3, 24), 0);
    EXPECT_EQ(headless::backgroundAt(3, 24), 6);
    // 218 and 217 are the top left and bottom right corners of a single-line frame in code page
    // 437, one cell outside the title, which fills columns 21 to 61.
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(2, 20)), 218);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(4, 62)), 217);

    // row: the boxes' text row; then the left and the right box of that row.
    EXPECT_EQ(textAt(7, 4, 34), "\xB3* 1ST    3,675  ABCDEFGHIJKLMN *\xB3");
    EXPECT_EQ(textAt(7, 45, 34), "\xB3* 2ND    2,500         Z       *\xB3");
    EXPECT_EQ(textAt(11, 5, 32), "* 3RD    1,000        AL       *");
    EXPECT_EQ(textAt(11, 46, 32), "* 4TH      995        JO       *");
    // Two entries share a row and the rows are four apart, so the fifth is on the left at row 15
    // and the ninth on the left at row 23.
    EXPECT_EQ(textAt(15, 12, 7), "    500");
    EXPECT_EQ(headless::charAt(15, 28), 'Q');
    // Empty entries show their rank only; the tenth's label starts a column early on the right.
    EXPECT_EQ(textAt(15, 46, 32), "* 6TH                          *");
    EXPECT_EQ(textAt(23, 5, 32), "* 9TH                          *");
    EXPECT_EQ(textAt(23, 46, 32), "*10TH                          *");
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(22, 4)), 218);
    EXPECT_EQ(static_cast<unsigned char>(headless::charAt(24, 78)), 217);
    EXPECT_EQ(headless::colourAt(7, 5), 14);
    EXPECT_EQ(headless::colourAt(7, 7), 0);
    EXPECT_EQ(headless::colourAt(7, 21), 0);
    EXPECT_EQ(headless::backgroundAt(7, 21), 6);
}

TEST_F(TopTenTest, EditedFilesCannotBreakTheTable) {
    // A score too wide for its picture is shown whole and the name moves aside; a name longer
    // than the set-up allows is cut to fit its box.
    writeFile("TOPSCORE.DAT", fileOf({{12345678, "ABCDEFGHIJKLMN"},
                                      {5, "A NAME MUCH TOO LONG FOR THE TABLE"},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""},
                                      {0, ""}}));
    std::string mode = "NO";
    runUntilWaiting(mode);
    // The score still starts at column 12 but now needs ten columns, to 21. The name moves from
    // column 21 to 23 and loses its N, because the closing star keeps column 36.
    EXPECT_EQ(textAt(7, 5, 32), "* 1ST  12,345,678 ABCDEFGHIJKLM*");
    EXPECT_EQ(textAt(7, 46, 32), "* 2ND        5  A NAME MUCH TO *");
}

TEST_F(TopTenTest, HugeScoresShowTheirFirstDigitsInTheirBoxes) {
    // Past every integer type, and the lowest a single holds.
    std::string line = "1e30,\"HUGE\",1e19,\"BIG\",-3.4e38,\"LOW\"";
    // Seven empty entries bring the three above to ten.
    for (int i = 0; i < 7; ++i) line += ",0,\"\"";
    writeFile("TOPSCORE.DAT", line + "\r\n");
    std::string mode = "NO";
    runUntilWaiting(mode);
    // The digits are those of the nearest single, which is why 1e30 does not show as a one and
    // zeros. Score and name share the 24 columns between the rank and the closing star; the digits
    // fill them all, so they are cut there and no name appears.
    EXPECT_EQ(textAt(7, 5, 32), "* 1ST  1,000,000,015,047,466,21*");
    EXPECT_EQ(textAt(7, 46, 32), "* 2ND  9,999,999,980,506,447,87*");
    EXPECT_EQ(textAt(11, 5, 32), "* 3RD  -339,999,995,214,436,424*");
}
