// The fatal error report, and the failures of the game's files that end in it.
#include "driver/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "driver/game_state.h"
#include "driver/main.h"
#include "file_trouble.h"
#include "platform/error.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "screens/design.h"
#include "support/test_support.h"

namespace {

using headless::textAt;
namespace fs = std::filesystem;

// Covers the whole grid with green x's, so that a cell the report writes can be told from one it
// leaves alone. Every row is placed with its own locate and printed with Ending::none, so the fill
// does not rely on where the cursor goes after column 80.
void fillScreen(ScreenMode mode, int rows) {
    setScreenMode(mode);
    setTextGrid(80, rows);
    for (int row = 1; row <= rows; ++row) {
        locate(row, 1);
        // Text mode gets background 1, so the test can see the report bring its own background 0;
        // the graphics screen is filled on background 0, and its background is not checked.
        setColor(2, mode == ScreenMode::TEXT_80x25 ? 1 : 0);
        printText(std::string(80, 'x'), Ending::none);
    }
}

using FatalErrorTest = HeadlessTest;

}  // namespace

// Reports over a full screen and reads back both the written cells and their neighbours, so a
// report that cleared a row or padded its text too far would fail as surely as one with a wrong
// number.
TEST_F(FatalErrorTest, TheNumberAndTheNoticeGoOverTheTopRowsInAnyMode) {
    struct Case {
        ScreenMode mode;
        int rows;
        int16_t code;
        // The closing x belongs to the fill. It shows that the text takes one blank after the
        // number and stops there, whether the number has one, two or three digits.
        const char* row1;  // up to the first cell left alone
    };
    const Case cases[] = {
        {ScreenMode::TEXT_80x25, 25, 53, " SAVE THIS NUMBER - 53 x"},
        {ScreenMode::TEXT_80x25, 25, 5, " SAVE THIS NUMBER - 5 x"},
        {ScreenMode::TEXT_80x25, 25, 100, " SAVE THIS NUMBER - 100 x"},
        {ScreenMode::GRAPHICS_EGA, 43, 61, " SAVE THIS NUMBER - 61 x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        resetToProgramLoad();
        fillScreen(c.mode, c.rows);
        reportFatalError(c.code);
        const int length = static_cast<int>(std::strlen(c.row1));
        EXPECT_EQ(textAt(1, 1, length), c.row1);
        EXPECT_EQ(textAt(2, 1, 24), " NOTIFY VELDRIMA <---- x");
        // Column length - 2 is the last digit: with 53 the text is 24 cells long with its x, so
        // column 22 holds the 3. Checking it and the S in column 2 covers both ends of the yellow
        // text.
        for (int column : {2, length - 2}) EXPECT_EQ(headless::colourAt(1, column), 14);
        EXPECT_EQ(headless::colourAt(2, 2), 14);
        // The second row changes colour partway: column 18 is the < of the arrow, in red, and
        // column 24 is the first x of the fill, still green.
        EXPECT_EQ(headless::colourAt(2, 18), 4);
        EXPECT_EQ(headless::colourAt(2, 24), 2);
        if (c.mode == ScreenMode::TEXT_80x25) {
            EXPECT_EQ(headless::backgroundAt(1, 2), 0);
            EXPECT_EQ(headless::backgroundAt(2, 18), 0);
        }
        EXPECT_EQ(headless::rowText(3), std::string(80, 'x'));
        EXPECT_EQ(screen().mode, c.mode);
        EXPECT_EQ(frequencies(), ALERT);
    }
}

// With the sound off only the alarm goes; the number must still be written. The log has to be
// empty, so a single stray note would fail too.
TEST_F(FatalErrorTest, TheAlarmKeepsQuietWithTheSoundOff) {
    fillScreen(ScreenMode::TEXT_80x25, 25);
    gameState.soundOff = -1;
    reportFatalError(53);
    EXPECT_EQ(textAt(1, 1, 23), " SAVE THIS NUMBER - 53 ");
    EXPECT_TRUE(headless::soundLog().empty());
}

namespace {

// A failure of the game's files, from the start of the program or from recording a bank.
struct FileFailure {
    const char* what;
    // Called by play(), not by the test itself, so for a full disk it runs in the child process
    // and lays the files down in the small file system mounted there.
    std::function<void()> prepare;  // makes the game folder
    std::vector<std::string> keys;  // empty: record a bank of 300 in the top ten
    int errorNumber;
    const char* screenUnder;  // what the report stands on: "cleared", "menu" or "machine"
    bool asOrdinaryUser = false;
    // The owner keeps read and execute. Execute matters for ".", since a folder without it could
    // not be searched, and the game would fail on opening its files rather than on writing them.
    std::vector<std::string> readOnly = {};  // files (or "." for the folder) made read-only
    bool fullDisk = false;
};

// Plays one failure from start to end and turns the result into a single string. The tests build
// the string they expect with the same describe(), and a string is also all that a child process
// can hand back.
class FileFailureTest : public GameFolderTest {
protected:
    // A snapshot of the folder by file name. Two of them compared with == show a file added,
    // removed or rewritten.
    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(fs::current_path())) {
            std::string name = entry.path().filename().string();
            // The filler is written after the first snapshot, so it would otherwise count as a
            // change made by the game.
            if (name == "FILLER") continue;
            // What is no small plain file is told by its kind and size, and never opened.
            if (entry.is_symlink() || !entry.is_regular_file() || entry.file_size() > 65536)
                contents[name] =
                    "kind " + std::to_string(static_cast<int>(entry.status().type())) +
                    (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : "");
            else
                contents[name] = readFile(name);
        }
        return contents;
    }

    // Plays the failure and describes what it left: the exit code, the report's rows, what is
    // under it, and whether any file changed.
    std::string play(const FileFailure& failure) {
        // The order matters: the files are prepared first, then remembered as the state to keep,
        // and only then is the disk filled, since a full disk would have no room for them.
        failure.prepare();
        const auto before = files();
        if (failure.fullDisk) file_trouble::fillTheDisk();
        int exitCode = 0;
        {
            // Lives to the end of this block, so the game runs without root's rights and they come
            // back before the screen and files are examined. It is made before the permissions are
            // changed, because it hands the files to the user who then changes them.
            std::optional<file_trouble::AsOrdinaryUser> ordinary;
            if (failure.asOrdinaryUser) {
                ordinary.emplace(fs::current_path());
                // No result of describe() can equal this word, as those begin with "exit", so the
                // caller can tell a case that could not be played from one that went wrong.
                if (!ordinary->permissionsBite()) return "skipped";
            }
            for (const std::string& name : failure.readOnly)
                fs::permissions(name, fs::perms::owner_read | fs::perms::owner_exec);
            headless::setIdlePollLimit(20);
            if (!failure.keys.empty()) {
                for (const std::string& key : failure.keys) headless::typeWhenIdle(key);
                exitCode = runProgram();
            } else {
                exitCode = recordABank();
            }
            // Write permission comes back while the same user still owns the files; without it a
            // folder left read-only could not be emptied for the next case by a user other than
            // root.
            for (const std::string& name : failure.readOnly)
                fs::permissions(name, fs::perms::owner_all);
        }
        const bool text = screen().mode == ScreenMode::TEXT_80x25;
        // Stays "other" when no known screen is recognised, which matches no expected description
        // and so fails the case. The checks look at rows 3, 25 and 27, clear of the two rows the
        // report writes.
        std::string under = "other";
        if (text && headless::charAt(25, 1) == ' ' && headless::rowText(3) == std::string(80, ' '))
            under = "cleared";
        // The cast is needed where char is signed: character 176 would read as a negative number
        // and never compare equal. The menu and the set-up screen share this character in the
        // corner, and colour 4 tells the menu.
        if (text && static_cast<unsigned char>(headless::charAt(25, 1)) == 176)
            under = headless::colourAt(25, 1) == 4 ? "menu" : "set-up";
        if (!text && textAt(27, 23, 11) == "THE MACHINE") under = "machine";
        return describe(exitCode, textAt(1, 1, 23), textAt(2, 1, 23), under,
                        files() == before ? "unchanged" : "changed");
    }

    static std::string describe(int exitCode, const std::string& row1, const std::string& row2,
                                const std::string& under, const std::string& fileState) {
        return "exit " + std::to_string(exitCode) + "\n[" + row1 + "]\n[" + row2 + "]\nover " +
               under + "\nfiles " + fileState + "\n";
    }

private:
    // As a quit from the machine screen would, with the report as the program gives it.
    static int recordABank() {
        // The words printed here are the mark that play() looks for in row 27, proof that the
        // report left the machine screen standing.
        setMachineScreenMode();
        locate(27, 23);
        setColor(14);
        printText("THE MACHINE", Ending::newline);
        gameState.bank = 300;
        std::string mode;
        try {
            updateTopTen(mode);
        } catch (const GameError& error) {
            // Reporting and returning 1 gives the same outcome as a failed runProgram(), so play()
            // can describe both routes alike.
            reportFatalError(error.errorCode);
            return 1;
        }
        return 0;
    }
};

}  // namespace

// Runs every row of the table through play() and compares exit code, report, screen beneath and
// files in one go. Cases that need rights this machine does not give are printed as skipped and do
// not fail the test.
TEST_F(FileFailureTest, EachFailureEndsInTheReportWithItsNumberAndChangesNoFile) {
    const std::vector<std::string> start = {" ", "S", " "};
    // Appends to a copy of the opening keys, so the cases that use start alone are not affected.
    auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> keys = start;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // The shipped files, then these files written over them, or this one removed.
    auto shippedAnd = [this](std::vector<std::pair<const char*, std::string>> written) {
        // The list is captured by value because the function is stored in the table and called
        // long after shippedAnd has returned.
        return std::function<void()>([this, written] {
            copyShippedData();
            for (const auto& [name, bytes] : written) writeFile(name, bytes);
        });
    };
    auto shippedWithout = [this](const char* name) {
        return std::function<void()>([this, name] {
            copyShippedData();
            fs::remove(name);
        });
    };
    const auto shipped = shippedAnd({});
    const auto withName = shippedAnd({{"NAME.DAT", "\"ANN\"\r\n"}});
    // Nine pairs of score and name and then a tenth score without its name: 2 * 9 + 1 = 19 fields.
    // The file runs out at the very last field, hence error 62.
    const std::string nineteenFields =
        "900,\"BOB\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0\r\n";
    // clang-format off
    const FileFailure failures[] = {
        // what                                              prepare                                   keys                 error  report on  as user  read-only          full disk
        {"no HANDLE.DAT",                                    shippedWithout("HANDLE.DAT"),               start,               53, "cleared"},
        {"an empty WINDOW.DAT",                              shippedAnd({{"WINDOW.DAT", ""}}),           start,               62, "cleared"},
        {"a WINDOW.DAT too big for its integer",             shippedAnd({{"WINDOW.DAT", "40000\r\n"}}), start,                6, "cleared"},
        {"a HANDLE.DAT that is no number",                   shippedAnd({{"HANDLE.DAT", "fast\r\n"}}),  start,               62, "cleared"},
        {"a read-only HANDLE.DAT when a speed is set",       shipped,                                    then({"B", "k\r"}),  75, "menu",    true,  {"HANDLE.DAT"}},
        {"a read-only folder when the name is written",      shipped,                                    then({"A", "ann\r"}), 70, "set-up",  true,  {"."}},
        {"a full disk when a speed is set",                  shipped,                                    then({"B", "k\r"}),  61, "menu",    false, {},                true},
        {"no NAME.DAT when a bank is recorded",              shipped,                                    {},                  53, "machine"},
        {"a TOPSCORE.DAT of nineteen fields",                shippedAnd({{"NAME.DAT", "\"ANN\"\r\n"}, {"TOPSCORE.DAT", nineteenFields}}), {}, 62, "machine"},
        {"a read-only TOPSCORE.DAT when a bank is recorded", withName,                                   {},                  75, "machine", true,  {"TOPSCORE.DAT"}},
        {"a read-only folder when a bank is recorded",       withName,                                   {},                  70, "machine", true,  {"."}},
    };
    // clang-format on
    for (const FileFailure& failure : failures) {
        SCOPED_TRACE(failure.what);
        resetToProgramLoad();
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        const std::string code = std::to_string(failure.errorNumber);
        // The report is read back 23 cells wide, which a two-digit number fills exactly. With one
        // digit, as in error 6, the text is 22 cells and the last one is the blank of the cleared
        // screen, so a space is added.
        const std::string expected =
            describe(1, " SAVE THIS NUMBER - " + code + " " + (code.size() == 1 ? " " : ""),
                     " NOTIFY VELDRIMA <---- ", failure.screenUnder, "unchanged");
        // Cases without a full disk are played in this process. The other kind goes through a
        // child, whose own failed expectations would not reach this process; only the returned
        // string counts.
        if (!failure.fullDisk) {
            const std::string outcome = play(failure);
            if (outcome == "skipped") {
                std::printf("skipped: %s (root cannot become an ordinary user here)\n",
                            failure.what);
                continue;
            }
            EXPECT_EQ(outcome, expected);
            continue;
        }
        // A file system of its own that the test can fill, in a child process.
        auto outcome = file_trouble::inTinyFileSystem(folder, [&] { return play(failure); });
        if (!outcome) {
            std::printf("skipped: %s (no process here may mount a small file system)\n",
                        failure.what);
            continue;
        }
        EXPECT_EQ(*outcome, expected);
    }
}

namespace {

// A failure of the library thrown from inside the game, where it waits for a key.
std::function<void()> throwFromInside;

}  // namespace

// Puts five kinds of thing in the place of four files, twenty cases in all. A FIFO could block a
// reader and /dev/zero never ends, so the game has to refuse them with a number instead of reading
// on.
TEST_F(FileFailureTest, WhatIsNoFileOfTheGameEndsInTheReportAndIsLeftAlone) {
    struct Place {
        const char* name;
        std::vector<std::string> keys;  // empty: record a bank of 300 in the top ten
        const char* screenUnder;
    };
    const Place places[] = {
        {"HANDLE.DAT", {" ", "S", " "}, "cleared"},
        {"WINDOW.DAT", {" ", "S", " "}, "cleared"},
        {"TOPSCORE.DAT", {}, "machine"},
        {"NAME.DAT", {}, "machine"},
    };
    const std::pair<const char*, int> kinds[] = {
        {"a FIFO", 75},   {"a link to /dev/zero", 75}, {"a 100 MB file", 14}, {"a folder", 75},
        {"a socket", 75},
    };
    for (const Place& place : places) {
        for (const auto& [kindName, number] : kinds) {
            // Clang 14 cannot capture a structured binding in a lambda.
            const char* const kind = kindName;
            const int errorNumber = number;
            SCOPED_TRACE(std::string(kind) + " as " + place.name);
            resetToProgramLoad();
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
            const std::string name = place.name;
            FileFailure failure{kind,
                                [&] {
                                    copyShippedData();
                                    // Written in every case, since recording a bank without
                                    // NAME.DAT ends in error 53 and would hide the failure of
                                    // TOPSCORE.DAT. When NAME.DAT is itself the place, the next
                                    // step removes this file again.
                                    writeFile("NAME.DAT", "\"ANN\"\r\n");
                                    ASSERT_TRUE(file_trouble::putInPlace(kind, name));
                                },
                                place.keys, errorNumber, place.screenUnder};
            const std::string code = std::to_string(errorNumber);
            EXPECT_EQ(play(failure),
                      describe(1, " SAVE THIS NUMBER - " + code + " ", " NOTIFY VELDRIMA <---- ",
                               place.screenUnder, "unchanged"));
        }
    }
}

// Several of these types are related: length_error is a logic_error, yet needs 14 where a plain
// logic_error gives 5. The cases therefore fail if the general type is handled before the special
// one. ENOSPC gives 61, the number of the full disk above.
TEST_F(FatalErrorTest, AFailureOfTheLibraryEndsInTheReportWithTheNearestNumber) {
    const std::pair<std::function<void()>, const char*> failures[] = {
        {[] { throw std::bad_alloc(); }, " SAVE THIS NUMBER - 7 "},
        {[] { throw std::length_error("string"); }, " SAVE THIS NUMBER - 14 "},
        {[] { throw std::overflow_error("number"); }, " SAVE THIS NUMBER - 6 "},
        {[] { throw std::system_error(ENOSPC, std::generic_category()); },
         " SAVE THIS NUMBER - 61 "},
        {[] { throw std::logic_error("other"); }, " SAVE THIS NUMBER - 5 "},
    };
    for (const auto& [failure, row1] : failures) {
        SCOPED_TRACE(row1);
        resetToProgramLoad();
        throwFromInside = failure;
        // No keys are typed, so the throw comes from within the running program and has to travel
        // out through it. The hook reads the failure from a variable of the file and needs no
        // capture.
        headless::whenScriptEmpty([] { throwFromInside(); });
        EXPECT_EQ(runProgram(), 1);
        // The blank at the end of the expected text is compared too, so 7 would not pass for 75.
        EXPECT_EQ(textAt(1, 1, static_cast<int>(std::strlen(row1))), row1);
        EXPECT_EQ(textAt(2, 1, 23), " NOTIFY VELDRIMA <---- ");
    }
}

// A bare name is completed with the current folder, and a name with a path is kept as it is. The
// launcher's advice is added for a missing HANDLE.DAT, but not for a file elsewhere or another
// error. These lines hold while MARLOVINTA_LAUNCHED is not "1", which changes the advice.
TEST(FatalErrorLine, SaysTheNumberWhatItMeansAndTheFile) {
    const std::string here = fs::current_path().string();
    const std::string launcher = " (the marlovinta launcher starts the game in its game folder)";
    struct Case {
        GameError error;
        std::string line;
    };
    const Case cases[] = {
        {{5}, "MARLOVINTA: error 5 (illegal function call)"},
        {{999}, "MARLOVINTA: error 999 (run-time error)"},
        {{70, "/games/NAME.DAT"}, "MARLOVINTA: error 70 (permission denied): /games/NAME.DAT"},
        {{53, "HANDLE.DAT"},
         "MARLOVINTA: error 53 (file not found): " + here + "/HANDLE.DAT" + launcher},
        {{53, "/elsewhere/OTHER.DAT"},
         "MARLOVINTA: error 53 (file not found): /elsewhere/OTHER.DAT"},
    };
    for (const Case& c : cases) EXPECT_EQ(fatalErrorLine(c.error), c.line);
}

// Compares everything the program writes to standard error, so an extra line or a missing line end
// fails. The same number must also stand on the screen.
TEST_F(FileFailureTest, TheReportsLineOnStandardErrorNamesTheFile) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string line;  // after "MARLOVINTA: error "
    };
    const std::string here = fs::current_path().string();
    const Case cases[] = {
        {"no HANDLE.DAT",
         [this] {
             copyShippedData();
             fs::remove("HANDLE.DAT");
         },
         "53 (file not found): " + here +
             "/HANDLE.DAT (the marlovinta launcher starts the game "
             "in its game folder)\n"},
        {"an empty WINDOW.DAT",
         [this] {
             copyShippedData();
             writeFile("WINDOW.DAT", "");
         },
         "62 (input past end of file): " + here + "/WINDOW.DAT\n"},
        {"a HANDLE.DAT too big for a number",
         [this] {
             copyShippedData();
             // A well-formed number beyond the range gives overflow, error 6, unlike the word
             // "fast" in the table above, which gives 62.
             writeFile("HANDLE.DAT", "1e99\r\n");
         },
         "6 (overflow): " + here + "/HANDLE.DAT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetToProgramLoad();
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        c.prepare();
        for (const char* key : {" ", "S", " "}) headless::typeWhenIdle(key);
        // Starts after the files are prepared, so only the program's own output is caught. The
        // exit code is then checked with EXPECT, which lets the test go on and end the capture
        // even when the code is wrong.
        testing::internal::CaptureStderr();
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "MARLOVINTA: error " + c.line);
        // The digits before the first space: "6 (overflow)..." gives "6", which needs two blanks
        // to fill the 23 cells, and "53 (file not found)..." gives "53", which needs one.
        const std::string number = c.line.substr(0, c.line.find(' '));
        EXPECT_EQ(textAt(1, 1, 23),
                  " SAVE THIS NUMBER - " + number + (number.size() == 1 ? "  " : " "));
    }
}
