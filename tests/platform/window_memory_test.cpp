// The window's memory file: where it lives, what it takes, and that a damaged one is set aside.
#include "platform/window_memory.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/player_folders.h"
#include "support/test_support.h"

namespace {

// The two folders stand for environment values: null is unset, "" is set but empty. An empty path
// means there is no place for the file.
struct PathCase {
    const char* configHome;
    const char* home;
    const char* path;
};

// An empty or relative folder counts as unset, so "relative/cfg" falls back to .config under the
// home folder. When the home folder is no absolute path either, the result is empty.
TEST(WindowMemoryPath, FollowsTheXdgRules) {
    const PathCase cases[] = {
        {"/cfg", "/home/ann", "/cfg/marlovinta/window.conf"},
        {nullptr, "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {"", "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    // A null pointer must not be streamed as text, so the message names it "(unset)".
    for (const PathCase& c : cases)
        EXPECT_EQ(windowMemoryPath(c.configHome, c.home), c.path)
            << (c.configHome ? c.configHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// An empty folder as the result means that the player's own arrangement stands, or that no
// absolute folder was found to build on.
struct ComposeCase {
    const char* chosen;
    const char* cacheHome;
    const char* home;
    bool homeCacheExists;
    const char* folder;
};

// The compose table's cache goes to the game's cache folder, unless the player keeps one already.
TEST(ComposeCacheFolder, IsTheGamesUnlessThePlayerKeepsOne) {
    // A chosen folder wins over everything, and so does a cache already in the home folder: both
    // give "". An empty choice counts as none, and a relative cache folder falls back to .cache
    // under the home folder, as in the third case.
    const ComposeCase cases[] = {
        {nullptr, "/cache", "/home/ann", false, "/cache/marlovinta/compose"},
        {nullptr, nullptr, "/home/ann", false, "/home/ann/.cache/marlovinta/compose"},
        {"", "relative", "/home/ann", false, "/home/ann/.cache/marlovinta/compose"},
        {"/home/ann/xc", "/cache", "/home/ann", false, ""},
        {nullptr, "/cache", "/home/ann", true, ""},
        {nullptr, nullptr, nullptr, false, ""},
    };
    for (const ComposeCase& c : cases)
        EXPECT_EQ(composeCacheFolder(c.chosen, c.cacheHome, c.home, c.homeCacheExists), c.folder)
            << (c.chosen ? c.chosen : "(unset)") << " " << (c.cacheHome ? c.cacheHome : "(unset)")
            << " " << (c.home ? c.home : "(unset)") << " " << c.homeCacheExists;
}

class WindowMemoryFile : public GameFolderTest {
protected:
    // Neither "cfg" nor "marlovinta" exists when a test starts, so a write to this path has two
    // folders to make.
    std::string path() { return (folder / "cfg" / "marlovinta" / "window.conf").string(); }
};

TEST_F(WindowMemoryFile, WhatIsWrittenIsReadBackAndMissingFoldersAreMade) {
    // The second round writes over the file of the first, with the smallest size a file may hold
    // and the other fullscreen value.
    for (WindowMemory memory : {WindowMemory{1280, 960, false}, WindowMemory{320, 240, true}}) {
        ASSERT_EQ(writeWindowMemory(path(), memory), "");
        std::string complaint;
        auto read = readWindowMemory(path(), complaint);
        ASSERT_TRUE(read) << complaint;
        EXPECT_EQ(read->width, memory.width);
        EXPECT_EQ(read->height, memory.height);
        EXPECT_EQ(read->fullscreen, memory.fullscreen);
    }
    // The folders are the player's own, and no passing file stays beside the result.
    struct stat info {};
    ASSERT_EQ(stat((folder / "cfg" / "marlovinta").c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cfg" / "marlovinta"),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST_F(WindowMemoryFile, AMissingFileIsNothingRememberedWithoutComplaint) {
    // The text set beforehand proves that the call empties the complaint itself, so a caller may
    // reuse the string.
    std::string complaint = "stale";
    EXPECT_FALSE(readWindowMemory(path(), complaint));
    EXPECT_EQ(complaint, "");
}

TEST_F(WindowMemoryFile, HandEditingWithinTheRulesIsAccepted) {
    // One text tries each liberty: a comment, a blank line, blanks around name and value, mixed
    // line ends, another order of settings and a last line that is cut off.
    writeFile("window.conf", "# mine\r\n\n  fullscreen = 1 \r\nheight=300\nwidth=400");
    std::string complaint;
    auto read = readWindowMemory((folder / "window.conf").string(), complaint);
    ASSERT_TRUE(read) << complaint;
    EXPECT_EQ(read->width, 400);
    EXPECT_EQ(read->height, 300);
    EXPECT_TRUE(read->fullscreen);
}

// The bytes are a std::string because one case holds a zero byte, and the complaint is only the
// beginning of the expected text.
struct DamagedCase {
    const char* what;
    std::string bytes;
    const char* complaint;
};

TEST_F(WindowMemoryFile, ADamagedFileIsIgnoredWithItsReason) {
    const std::string good = "width=800\nheight=600\n";
    const DamagedCase cases[] = {
        {"empty", "", "width is missing"},
        {"no fullscreen line", good, "fullscreen is missing"},
        {"not name=value", good + "fullscreen\n", "line 3: no name=value"},
        {"unknown setting", good + "fullscreen=0\nscale=2\n", "line 4: unknown setting 'scale'"},
        {"twice", good + "width=900\n", "line 3: width is given twice"},
        {"a word", "width=wide\n", "line 1: width must be a whole number from 320 to 16384"},
        {"trailing text", "width=800px\n", "line 1: width must be"},
        {"negative", "width=-800\n", "line 1: width must be"},
        {"too small", "height=100\n", "line 1: height must be a whole number from 240"},
        {"too large", "width=99999999999999\n", "line 1: width must be"},
        {"fullscreen 2", good + "fullscreen=2\n",
         "line 3: fullscreen must be a whole number from 0 to 1"},
        {"binary", std::string("\0\xff\x01", 3), "line 1: no name=value"},
        {"endless", std::string(5000, '#'), "longer than 4096 bytes"},
    };
    for (const DamagedCase& c : cases) {
        writeFile("window.conf", c.bytes);
        std::string complaint;
        EXPECT_FALSE(readWindowMemory((folder / "window.conf").string(), complaint)) << c.what;
        // rfind with start 0 can match only at the very beginning, so this is a prefix test.
        EXPECT_EQ(complaint.rfind(c.complaint, 0), 0u) << c.what << ": " << complaint;
    }
}

TEST_F(WindowMemoryFile, SomethingElseInItsPlaceIsIgnoredAtOnce) {
    const std::string place = (folder / "window.conf").string();
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
    std::string complaint;
    EXPECT_FALSE(readWindowMemory(place, complaint));
    EXPECT_EQ(complaint, "cannot be read (error 75, not a plain file)");
    std::filesystem::remove(place);
    std::filesystem::create_directory(place);
    EXPECT_FALSE(readWindowMemory(place, complaint));
    EXPECT_EQ(complaint, "cannot be read (error 75, not a plain file)");
    // Nor can it be written over: the reason comes back and the folder stays as it was.
    EXPECT_NE(writeWindowMemory(place, {800, 600, false}), "");
    EXPECT_TRUE(std::filesystem::is_directory(place));
    // The one entry is the folder itself: the failed write left no passing file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator{}),
              1);
}

// What readWindowMemory complains of at `place`, read as a player: root may read every file, so
// as root a child that is nobody reads it.
std::string complaintAsPlayer(const std::string& place) {
    std::string complaint;
    if (geteuid() != 0) {
        readWindowMemory(place, complaint);
        return complaint;
    }
    // The child fills its own copy of the string, so the text has to come back through a pipe.
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        readWindowMemory(place, complaint);
        bool written = write(ends[1], complaint.data(), complaint.size()) ==
                       static_cast<ssize_t>(complaint.size());
        // _exit ends the child without running the exit handlers and destructors it shares with
        // the test program.
        _exit(written ? 0 : 3);
    }
    // While the parent holds a writing end open, read would never report the end and the loop
    // below would wait forever.
    close(ends[1]);
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        complaint.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A failed child gets a text of its own, so that its silence is not taken for an empty
    // complaint.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the reading child failed";
    return complaint;
}

TEST_F(WindowMemoryFile, AFileThatMayNotBeReadIsReportedAsSuch) {
    writeFile("window.conf", "width=800\nheight=600\nfullscreen=0\n");
    const std::string place = (folder / "window.conf").string();
    ASSERT_EQ(chmod(place.c_str(), 0), 0);
    // The folder itself lets anybody through, so that only the file is refused.
    ASSERT_EQ(chmod(folder.c_str(), 0711), 0);
    EXPECT_EQ(complaintAsPlayer(place),
              "cannot be read (" + std::string(std::strerror(EACCES)) + ")");
}

// A kill during a write leaves the passing file (".window.conf.new-<pid>-<count>"); the next
// start removes those of processes that are gone, and nothing else.
TEST_F(WindowMemoryFile, PassingFilesOfAKilledWriteAreRemovedAtTheStart) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still occupies its process number; afterwards the
    // number belongs to nobody.
    waitpid(gone, nullptr, 0);
    const std::string stale = ".window.conf.new-" + std::to_string(gone) + "-1";
    // This process is alive, so a passing file under its number may belong to a write still going
    // on.
    const std::string ours = ".window.conf.new-" + std::to_string(getpid()) + "-1";
    // It shares the beginning of the name but lacks the ".new-" part, so it counts as the player's
    // file.
    const std::string players = ".window.conf.mine";
    for (const std::string& name : {stale, ours, players}) writeFile(name, "width=800\n");
    ASSERT_EQ(writeWindowMemory((folder / "window.conf").string(), {800, 600, false}), "");

    std::string complaint;
    EXPECT_TRUE(readWindowMemory((folder / "window.conf").string(), complaint)) << complaint;
    EXPECT_FALSE(std::filesystem::exists(folder / stale));
    EXPECT_TRUE(std::filesystem::exists(folder / ours));
    EXPECT_TRUE(std::filesystem::exists(folder / players));
}

TEST_F(WindowMemoryFile, AFolderThatCannotBeMadeIsReported) {
    // A plain file takes the name of the first folder on the path, so making the folders fails
    // even for root.
    writeFile("cfg", "a file where the folder would go");
    std::string reason = writeWindowMemory(path(), {800, 600, false});
    EXPECT_NE(reason.find("cannot make"), std::string::npos) << reason;
}

}  // namespace
