// One game folder, one running game: the real game as first, second and third copy, and the
// claim where no lock can be had.
#include "platform/game_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using GameFolderLockTest = GameFolderTest;

// Every file of the current folder and what it holds.
std::map<std::string, std::string> folderContents() {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(".")) {
        std::ifstream file(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(file), {});
    }
    return contents;
}

#ifdef MARLOVINTA_GAME_BINARY
// Starts the real game in the current folder, with no display or sound device needed; its
// standard error goes to `errorFile`.
pid_t startGame(const std::string& errorFile) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(MARLOVINTA_GAME_BINARY, MARLOVINTA_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether some process holds the folder's lock now.
bool lockHeld() {
    int fd = open(LOCK_FILE_NAME, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Waits until the game `child` holds the folder, or has ended.
bool waitForClaim(pid_t child) {
    for (;;) {
        if (lockHeld()) return true;
        if (waitpid(child, nullptr, WNOHANG) != 0) return false;
        usleep(2000);
    }
}
#endif

}  // namespace

TEST_F(GameFolderLockTest, ASecondCopyRefusesAndAKilledFirstFreesTheFolder) {
#ifndef MARLOVINTA_GAME_BINARY
    GTEST_SKIP() << "the game itself is not built";
#else
    copyShippedData();
    const std::string errors = folder.string() + ".err";
    const pid_t first = startGame(errors);
    ASSERT_TRUE(waitForClaim(first));
    const auto before = folderContents();

    const pid_t second = startGame(errors);
    EXPECT_EQ(exitCodeOf(second), 1);
    std::ifstream said(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}),
              std::string(ALREADY_RUNNING_TEXT) + "\n");
    EXPECT_EQ(folderContents(), before);

    // A crash frees the folder at once; what a killed write left behind goes at the next start.
    kill(first, SIGKILL);
    EXPECT_EQ(exitCodeOf(first), 128 + SIGKILL);
    const std::string litter = ".TOPSCORE.DAT.new-" + std::to_string(first) + "-1";
    writeFile(litter, "1");
    const pid_t third = startGame(errors);
    ASSERT_TRUE(waitForClaim(third));
    while (fs::exists(litter) && waitpid(third, nullptr, WNOHANG) == 0) usleep(2000);
    EXPECT_FALSE(fs::exists(litter));
    // A hang-up ends the game as a close of its window does.
    kill(third, SIGHUP);
    EXPECT_EQ(exitCodeOf(third), 0);
    EXPECT_EQ(folderContents(), before);
    fs::remove(errors);
#endif
}

TEST_F(GameFolderLockTest, WhereNoLockCanBeHadTheGamePlaysUnguarded) {
    fs::create_directory(LOCK_FILE_NAME);
    pid_t child = fork();
    if (child == 0) _exit(claimGameFolder() == FolderClaim::unguarded ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
