// The window's memory file: where it lives, what it takes, and that a damaged one is set aside.
#include "platform/window_memory.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/player_folders.h"
#include "support/test_support.h"

namespace {

struct PathCase {
    const char* configHome;
    const char* home;
    const char* path;
};

TEST(WindowMemoryPath, FollowsTheXdgRules) {
    const PathCase cases[] = {
        {"/cfg", "/home/ann", "/cfg/marlovinta/window.conf"},
        {nullptr, "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {"", "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/marlovinta/window.conf"},
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(windowMemoryPath(c.configHome, c.home), c.path)
            << (c.configHome ? c.configHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

struct ComposeCase {
    const char* chosen;
    const char* cacheHome;
    const char* home;
    bool homeCacheExists;
    const char* folder;
};

// The compose table's cache goes to the game's cache folder, unless the player keeps one already.
TEST(ComposeCacheFolder, IsTheGamesUnlessThePlayerKeepsOne) {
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
    std::string path() { return (folder / "cfg" / "marlovinta" / "window.conf").string(); }
};

TEST_F(WindowMemoryFile, WhatIsWrittenIsReadBackAndMissingFoldersAreMade) {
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
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cfg" / "marlovinta"),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST_F(WindowMemoryFile, AMissingFileIsNothingRememberedWithoutComplaint) {
    std::string complaint = "stale";
    EXPECT_FALSE(readWindowMemory(path(), complaint));
    EXPECT_EQ(complaint, "");
}

TEST_F(WindowMemoryFile, HandEditingWithinTheRulesIsAccepted) {
    writeFile("window.conf", "# mine\r\n\n  fullscreen = 1 \r\nheight=300\nwidth=400");
    std::string complaint;
    auto read = readWindowMemory((folder / "window.conf").string(), complaint);
    ASSERT_TRUE(read) << complaint;
    EXPECT_EQ(read->width, 400);
    EXPECT_EQ(read->height, 300);
    EXPECT_TRUE(read->fullscreen);
}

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
        EXPECT_EQ(complaint.rfind(c.complaint, 0), 0u) << c.what << ": " << complaint;
    }
}

TEST_F(WindowMemoryFile, SomethingElseInItsPlaceIsIgnoredAtOnce) {
    const std::string place = (folder / "window.conf").string();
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator{}),
              1);
}

TEST_F(WindowMemoryFile, AFolderThatCannotBeMadeIsReported) {
    writeFile("cfg", "a file where the folder would go");
    std::string reason = writeWindowMemory(path(), {800, 600, false});
    EXPECT_NE(reason.find("cannot make"), std::string::npos) << reason;
}

}  // namespace
