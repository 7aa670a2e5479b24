// One game folder, one running game: the real game as first, second and third copy; every kind
// of entry that can stand at the lock's name, through the claim and through the real game; and
// the claim where the file system takes no locks.
#include "platform/game_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "support/test_support.h"

namespace {

// A file system without locks, for the tests that ask for one: while this is not 0, every flock
// of this program fails with it. The claim links against this definition instead of the C
// library's.
int flockFailure = 0;

}  // namespace

extern "C" int flock(int fd, int operation) noexcept {
    if (flockFailure != 0) {
        errno = flockFailure;
        return -1;
    }
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

namespace {

namespace fs = std::filesystem;
using GameFolderLockTest = GameFolderTest;

// How long a process of these tests may take before it counts as hung: far beyond a start on a
// busy machine, and short of the test's time-out.
constexpr auto DEADLINE = std::chrono::seconds(30);
constexpr int HUNG = -1;

// Every entry of the current folder: its kind, and what a plain file holds (read only when it
// is one, so that a pipe there is never opened).
std::map<std::string, std::string> folderContents() {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(".")) {
        struct stat info {};
        const std::string name = entry.path().filename().string();
        if (lstat(name.c_str(), &info) != 0) continue;
        std::string& seen = contents[name];
        seen = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + ":";
        if (!S_ISREG(info.st_mode)) continue;
        std::ifstream file(name, std::ios::binary);
        seen += std::string(std::istreambuf_iterator<char>(file), {});
    }
    return contents;
}

// The exit code of `child` (128 + the signal when one ended it), or HUNG after killing it when
// it has not ended by the deadline.
int exitCodeOf(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) return HUNG;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "process " << child << " did not end in time, killed";
            return HUNG;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Who starts the game: this process's user, or another one (a player who is not root).
struct Player {
    bool other = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Makes the forked child `player`; ends it with 126 where it cannot.
void become(const Player& player) {
    if (!player.other) return;
    if (setgroups(0, nullptr) != 0 || setgid(player.gid) != 0 || setuid(player.uid) != 0)
        _exit(126);
}

// The player that is not root, for a test running as root: "nobody".
std::optional<Player> nobody() {
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return Player{true, entry->pw_uid, entry->pw_gid};
}

#ifdef MARLOVINTA_GAME_BINARY
// The child's exit code when `player` cannot reach the game binary (a folder above the build
// tree closed to others).
constexpr int GAME_OUT_OF_REACH = 125;

// Starts the real game in the current folder, with no display or sound device needed; its
// standard error goes to `errorFile`.
pid_t startGame(const std::string& errorFile, const Player& player = {}) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        become(player);
        if (access(MARLOVINTA_GAME_BINARY, X_OK) != 0) _exit(GAME_OUT_OF_REACH);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(MARLOVINTA_GAME_BINARY, MARLOVINTA_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether some process holds the folder's lock now.
bool lockHeld() {
    int fd = open(LOCK_FILE_NAME, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Waits until the game `child` holds the folder; false when it ended first or hangs before.
bool waitForClaim(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    while (std::chrono::steady_clock::now() < deadline) {
        if (lockHeld()) return true;
        if (waitpid(child, nullptr, WNOHANG) != 0) return false;
        usleep(2000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ADD_FAILURE() << "the game did not claim its folder in time, killed";
    return false;
}

// Waits, as long as the game `child` runs, until `name` is gone.
bool waitForRemoval(pid_t child, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    while (fs::exists(name) && waitpid(child, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(2000);
    }
    return !fs::exists(name);
}
#endif

// What a claim in a child process gave, and what it would tell the player.
struct ClaimSeen {
    int claim = HUNG;
    std::string text;
};

// Claims the current folder in a forked child as `player` (a claim holds for the rest of the
// process, so none is made in the test's own).
ClaimSeen claimInChild(const Player& player = {}, int flockError = 0) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        become(player);
        flockFailure = flockError;
        const FolderClaim claim = claimGameFolder();
        const std::string said = std::to_string(static_cast<int>(claim)) + " " + lockBlockedText();
        ssize_t ignored = write(channel[1], said.data(), said.size());
        (void)ignored;
        _exit(0);
    }
    close(channel[1]);
    ClaimSeen seen;
    // The text is far shorter than a pipe holds: the child never waits on its write.
    const int code = exitCodeOf(child);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    if (code != 0 || said.empty()) return seen;
    const size_t space = said.find(' ');
    seen.claim = std::stoi(said.substr(0, space));
    seen.text = said.substr(space + 1);
    return seen;
}

// One kind of entry at the lock's name, and what the refusal says of it after its full name.
struct LockEntry {
    const char* name;
    void (*make)();
    // Only a player who is not root meets this entry as it is (root may open any file).
    bool needsPlayerNotRoot;
    // The entry is root's, in the player's folder: only a test running as root can make it.
    bool rootsOwn;
    const char* says;
};

void PrintTo(const LockEntry& entry, std::ostream* out) {
    *out << entry.name;
}

void makeFileWithMode(mode_t mode) {
    std::ofstream(LOCK_FILE_NAME).put('\0');
    chmod(LOCK_FILE_NAME, mode);
}

void makeSocket() {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, LOCK_FILE_NAME);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

constexpr const char* NOT_A_LINK = "is a symbolic link, not a plain file";
constexpr const char* NOT_OPENED = "cannot be opened (Permission denied)";

const LockEntry LOCK_ENTRIES[] = {
    {"dangling_link", [] { fs::create_symlink("gone", LOCK_FILE_NAME); }, false, false, NOT_A_LINK},
    {"link_to_a_file",
     [] {
         std::ofstream("elsewhere") << "kept";
         fs::create_symlink("elsewhere", LOCK_FILE_NAME);
     },
     false, false, NOT_A_LINK},
    {"named_pipe", [] { mkfifo(LOCK_FILE_NAME, 0644); }, false, false,
     "is a named pipe, not a plain file"},
    {"folder", [] { fs::create_directory(LOCK_FILE_NAME); }, false, false,
     "is a folder, not a plain file"},
    {"socket", makeSocket, false, false, "is a socket, not a plain file"},
    {"mode_000", [] { makeFileWithMode(0); }, true, false, NOT_OPENED},
    {"roots_0600_file", [] { makeFileWithMode(0600); }, true, true, NOT_OPENED},
};

class LockEntryTest : public GameFolderTest, public testing::WithParamInterface<LockEntry> {
protected:
    // Puts the row's entry at the lock's name with the shipped files beside it; the player who
    // meets it, or nothing (and a reason to skip) where this test cannot make the row.
    std::optional<Player> prepare(std::string& whyNot) {
        copyShippedData();
        const LockEntry& row = GetParam();
        row.make();
        if (!row.needsPlayerNotRoot || geteuid() != 0) {
            if (row.rootsOwn) whyNot = "only a test running as root can make root's file";
            return row.rootsOwn ? std::nullopt : std::optional<Player>(Player{});
        }
        std::optional<Player> player = nobody();
        if (!player) {
            whyNot = "there is no user \"nobody\" to be the player who is not root";
            return std::nullopt;
        }
        // The player's folder, with the row's entry the player's own unless it is root's.
        for (const auto& entry : fs::directory_iterator(".")) {
            if (entry.path().filename() == LOCK_FILE_NAME && row.rootsOwn) continue;
            EXPECT_EQ(lchown(entry.path().c_str(), player->uid, player->gid), 0);
        }
        EXPECT_EQ(chown(".", player->uid, player->gid), 0);
        return player;
    }

    std::string expectedText() const {
        return "MARLOVINTA cannot lock its folder: " +
               (fs::canonical(folder) / LOCK_FILE_NAME).string() + " " + GetParam().says +
               "; remove it and start again";
    }
};

}  // namespace

TEST_P(LockEntryTest, TheClaimRefusesAndTouchesNothing) {
    std::string whyNot;
    const std::optional<Player> player = prepare(whyNot);
    if (!player) {
        GTEST_SKIP() << whyNot;
    }
    const auto before = folderContents();
    const ClaimSeen seen = claimInChild(*player);
    EXPECT_EQ(seen.claim, static_cast<int>(FolderClaim::blocked));
    EXPECT_EQ(seen.text, expectedText());
    EXPECT_EQ(folderContents(), before);
}

TEST_P(LockEntryTest, TheGameRefusesToStartWithOneLine) {
#ifndef MARLOVINTA_GAME_BINARY
    GTEST_SKIP() << "the game itself is not built";
#else
    std::string whyNot;
    const std::optional<Player> player = prepare(whyNot);
    if (!player) {
        GTEST_SKIP() << whyNot;
    }
    const auto before = folderContents();
    const std::string errors = folder.string() + ".err";
    const int code = exitCodeOf(startGame(errors, *player));
    if (code == GAME_OUT_OF_REACH) {
        GTEST_SKIP() << "the player \"nobody\" cannot reach " << MARLOVINTA_GAME_BINARY;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(contentsOf(errors), expectedText() + "\n");
    EXPECT_EQ(folderContents(), before);
    fs::remove(errors);
#endif
}

INSTANTIATE_TEST_SUITE_P(Entries, LockEntryTest, testing::ValuesIn(LOCK_ENTRIES),
                         [](const testing::TestParamInfo<LockEntry>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameFolderLockTest, AMissingOrPlainLockFileIsClaimed) {
    EXPECT_EQ(claimInChild().claim, static_cast<int>(FolderClaim::claimed));
    struct stat made {};
    ASSERT_EQ(lstat(LOCK_FILE_NAME, &made), 0);
    EXPECT_TRUE(S_ISREG(made.st_mode));
    EXPECT_EQ(claimInChild().claim, static_cast<int>(FolderClaim::claimed));
    // A lock file the player may only read is locked through a descriptor for reading.
    chmod(LOCK_FILE_NAME, 0444);
    std::optional<Player> player = geteuid() == 0 ? nobody() : std::optional<Player>(Player{});
    if (!player) {
        GTEST_SKIP() << "there is no user \"nobody\" to be the player who is not root";
    }
    chmod(".", 0755);
    EXPECT_EQ(claimInChild(*player).claim, static_cast<int>(FolderClaim::claimed));
}

TEST_F(GameFolderLockTest, OnlyAFileSystemWithoutLocksPlaysUnguarded) {
    const struct {
        int error;
        FolderClaim claim;
    } rows[] = {{ENOLCK, FolderClaim::unguarded},
                {EOPNOTSUPP, FolderClaim::unguarded},
                {EIO, FolderClaim::blocked}};
    for (const auto& row : rows) {
        const ClaimSeen seen = claimInChild({}, row.error);
        EXPECT_EQ(seen.claim, static_cast<int>(row.claim)) << std::strerror(row.error);
    }
    EXPECT_EQ(
        claimInChild({}, EIO).text,
        "MARLOVINTA cannot lock its folder: " + (fs::canonical(folder) / LOCK_FILE_NAME).string() +
            " cannot be locked (Input/output error); remove it and start again");
}

// Where this run cannot make the lock, it cannot write the game's files either (each write is a
// new file renamed into place), so it spoils nobody's: it plays, and its first write is refused.
TEST_F(GameFolderLockTest, AFolderThisRunCannotWriteToPlaysUnguarded) {
    std::optional<Player> player = geteuid() == 0 ? nobody() : std::optional<Player>(Player{});
    if (!player) {
        GTEST_SKIP() << "there is no user \"nobody\" to be the player who is not root";
    }
    chmod(".", 0555);
    EXPECT_EQ(claimInChild(*player).claim, static_cast<int>(FolderClaim::unguarded));
    struct stat entry {};
    EXPECT_NE(lstat(LOCK_FILE_NAME, &entry), 0);
}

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
    EXPECT_EQ(contentsOf(errors), std::string(ALREADY_RUNNING_TEXT) + "\n");
    EXPECT_EQ(folderContents(), before);

    // A crash frees the folder at once; what a killed write left behind goes at the next start.
    kill(first, SIGKILL);
    EXPECT_EQ(exitCodeOf(first), 128 + SIGKILL);
    const std::string litter = ".TOPSCORE.DAT.new-" + std::to_string(first) + "-1";
    writeFile(litter, "1");
    const pid_t third = startGame(errors);
    ASSERT_TRUE(waitForClaim(third));
    EXPECT_TRUE(waitForRemoval(third, litter));
    // A hang-up ends the game as a close of its window does.
    kill(third, SIGHUP);
    EXPECT_EQ(exitCodeOf(third), 0);
    EXPECT_EQ(folderContents(), before);
    fs::remove(errors);
#endif
}
