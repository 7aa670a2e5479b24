// Where a game may be recorded, and what a replay will read: the real game started by the
// launcher of the build tree (on SDL's dummy drivers) for each place a recording may be asked to
// go, and the replay tool with inputs that are no recording or too large for one. Every child
// has a deadline: one that hangs is killed and its case fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "checkpoint_stream.h"
#include "platform/recording_file.h"

namespace fs = std::filesystem;

namespace {

// Far longer than a start takes on a busy machine; only a hung child meets it.
constexpr auto DEADLINE = std::chrono::seconds(60);
constexpr int HUNG = -1000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The address space a replay of the largest recording runs in, many times what it needs. The
// sanitizer's shadow memory needs far more, so there the size cap alone is checked.
constexpr rlim_t REPLAY_ADDRESS_SPACE = rlim_t{256} << 20;
// A replay of a long recording needs a few tens of MiB whatever its length: it writes each
// checkpoint and forgets it. Twice that, and less than the checkpoints of MANY_WAITS (some 4 KiB
// each), which a replay that kept them could not hold.
constexpr rlim_t LONG_REPLAY_ADDRESS_SPACE = rlim_t{128} << 20;
constexpr int MANY_WAITS = 40'000;
// A replay of all those, on a busy machine: only a hung one meets it.
constexpr auto LONG_REPLAY_DEADLINE = std::chrono::seconds(400);

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "marlovinta-places.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Child {
    std::vector<std::string> arguments;   // the program first
    std::vector<std::string> variables;   // NAME=VALUE, set over the test's own environment
    std::optional<rlim_t> fileSizeLimit;  // with SIGXFSZ ignored, a write past it fails
    std::optional<rlim_t> addressSpaceLimit;
    bool stderrUnread = false;  // standard error a pipe whose reader has gone
    std::chrono::seconds deadline = DEADLINE;
    // Asked while the child runs; once it says yes the child is hung up on (SIGHUP), as a
    // terminal that went away does, which ends the game as a closed window does.
    std::function<bool()> readyToHangUp;
};

struct ChildEnd {
    int code = 0;  // the exit code, minus the signal that ended it, or HUNG
    std::string said;
};

// Everything the child needs is made before the fork: after it, only system calls.
ChildEnd run(const Child& child) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& set : child.variables)
            replaced = replaced || set.substr(0, set.find('=')) == name;
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), child.variables.begin(), child.variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = child.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    int unread[2] = {-1, -1};
    if (child.stderrUnread && pipe2(unread, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(child.stderrUnread ? unread[1] : said[1], 2);
        if (child.fileSizeLimit) {
            const rlimit limit{*child.fileSizeLimit, *child.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);
        }
        if (child.addressSpaceLimit) {
            const rlimit limit{*child.addressSpaceLimit, *child.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(nothing);
    close(said[1]);
    if (child.stderrUnread) {
        close(unread[0]);
        close(unread[1]);
    }
    if (pid < 0) throw std::runtime_error("no fork");

    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + child.deadline;
    bool hungUp = false;
    int status = 0;
    for (;;) {
        pollfd waiting{said[0], POLLIN, 0};
        if (poll(&waiting, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = read(said[0], buffer, sizeof buffer);
            if (got > 0) end.said.append(buffer, static_cast<std::size_t>(got));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (!hungUp && child.readyToHangUp && child.readyToHangUp()) {
            kill(pid, SIGHUP);
            hungUp = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(said[0]);
            end.code = HUNG;
            return end;
        }
    }
    char buffer[4096];
    fcntl(said[0], F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = read(said[0], buffer, sizeof buffer)) > 0;)
        end.said.append(buffer, static_cast<std::size_t>(got));
    close(said[0]);
    end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return end;
}

// --- Recording places ---

const char* const SHIPPED[] = {"HANDLE.DAT", "WINDOW.DAT", "TOPSCORE.DAT"};

// What the game records before its window opens, in a folder holding the shipped files.
std::string recordingStart() {
    std::string start = recordingHeaderLine();
    for (const char* name : SHIPPED)
        start += recordedFileLine(name, readFile(fs::path(MARLOVINTA_DATA_DIR) / name));
    return start;
}

enum class Place {
    newFile,                // a file that is not there yet
    oldFile,                // a longer file there: emptied first
    fifoNoReader,           // opening it for writing would wait for a reader for ever
    fifoWithReader,         // the reader could go away at any moment, and the game with it
    fullDevice,             // /dev/full: takes no byte
    procFile,               // /proc/version: a plain file that refuses writes
    readOnlyPlace,          // a file in /proc, where nobody makes files
    folder,                 // a folder
    link,                   // a symbolic link to a new file
    gameFile,               // the game folder's own HANDLE.DAT
    fullAtStart,            // a disk with room for less than the start
    fullLater,              // a disk with room for the start only: the end line fails
    fullLaterStderrUnread,  // the same, and nobody reads the complaint
};

struct RecordingPlace {
    const char* what;
    Place place;
    int code;
    const char* says;  // in what the launcher or the game says on stderr; "" for nothing
};

// A home of its own with the game folder set up (the shipped files copied), and the place.
class RecordingPlaceRun {
public:
    ScratchFolder scratch;
    fs::path gameFolder = scratch.path() / "data" / "marlovinta";

    RecordingPlaceRun() {
        fs::create_directories(gameFolder);
        fs::create_directories(scratch.path() / "home");
        for (const char* name : SHIPPED)
            fs::copy_file(fs::path(MARLOVINTA_DATA_DIR) / name, gameFolder / name);
    }
    ~RecordingPlaceRun() {
        if (reader >= 0) close(reader);
    }
    RecordingPlaceRun(const RecordingPlaceRun&) = delete;
    RecordingPlaceRun& operator=(const RecordingPlaceRun&) = delete;

    fs::path prepare(Place place) {
        const fs::path here = scratch.path() / "game.rec";
        switch (place) {
            case Place::oldFile:
                writeFile(here, std::string(5000, 'x') + "\n");
                return here;
            case Place::fifoNoReader:
            case Place::fifoWithReader:
                if (mkfifo(here.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
                if (place == Place::fifoWithReader)
                    reader = open(here.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                return here;
            case Place::fullDevice:
                return "/dev/full";
            case Place::procFile:
                return "/proc/version";
            case Place::readOnlyPlace:
                return "/proc/marlovinta.rec";
            case Place::folder:
                fs::create_directory(here);
                return here;
            case Place::link:
                fs::create_symlink(scratch.path() / "elsewhere.rec", here);
                return here;
            case Place::gameFile:
                return gameFolder / "HANDLE.DAT";
            default:
                return here;
        }
    }

    // The launcher with --record target; hung up on once the start is recorded.
    ChildEnd play(Place place, const fs::path& target) {
        Child child;
        child.arguments = {MARLOVINTA_LAUNCHER, "--record", target.string()};
        const std::string root = scratch.path().string();
        child.variables = {"HOME=" + root + "/home",
                           "XDG_DATA_HOME=" + root + "/data",
                           "XDG_CONFIG_HOME=" + root + "/config",
                           "XDG_CACHE_HOME=" + root + "/cache",
                           "SDL_VIDEODRIVER=dummy",
                           "SDL_AUDIODRIVER=dummy"};
        const std::size_t startSize = recordingStart().size();
        if (place == Place::fullAtStart) child.fileSizeLimit = 10;
        if (place == Place::fullLater || place == Place::fullLaterStderrUnread)
            child.fileSizeLimit = startSize;
        child.stderrUnread = place == Place::fullLaterStderrUnread;
        // The game has written its start (so its hang-up handler is in place), not merely a
        // file of that size that was there before.
        child.readyToHangUp = [target, start = recordingStart()] {
            struct stat status {};
            return lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                   readFile(target).starts_with(start);
        };
        return run(child);
    }

private:
    int reader = -1;
};

TEST(RecordingPlacesTest, OnlyAPlainFileIsRecordedTo) {
    const RecordingPlace places[] = {
        {"a new file", Place::newFile, 0, ""},
        {"a longer file there", Place::oldFile, 0, ""},
        {"a FIFO without a reader", Place::fifoNoReader, 2, "not a plain file"},
        {"a FIFO with a reader", Place::fifoWithReader, 2, "not a plain file"},
        {"/dev/full", Place::fullDevice, 2, "not a plain file"},
        {"/proc/version", Place::procFile, 2, "cannot record"},
        {"a read-only place", Place::readOnlyPlace, 2, "cannot record"},
        {"a folder", Place::folder, 2, "it is a folder"},
        {"a symbolic link", Place::link, 2, "symbolic link"},
        {"a file of the game folder", Place::gameFile, 2, "one of the game's own files"},
        {"no room for the start", Place::fullAtStart, 2, "File too large"},
        {"no room for the end", Place::fullLater, 3, "the recording stops here: File too large"},
        {"no room for the end, nobody reading stderr", Place::fullLaterStderrUnread, 3, ""},
    };
    const std::string start = recordingStart();
    const std::string shippedHandle = readFile(fs::path(MARLOVINTA_DATA_DIR) / "HANDLE.DAT");
    for (const RecordingPlace& row : places) {
        SCOPED_TRACE(row.what);
        RecordingPlaceRun places;
        const fs::path target = places.prepare(row.place);
        const ChildEnd end = places.play(row.place, target);
        EXPECT_EQ(end.code, row.code) << end.said;
        if (*row.says != '\0') {
            EXPECT_NE(end.said.find(row.says), std::string::npos) << end.said;
        }
        // One line, whatever the case.
        EXPECT_LE(std::count(end.said.begin(), end.said.end(), '\n'), 1) << end.said;
        const std::string recorded = fs::is_regular_file(target) ? readFile(target) : "";
        if (row.code == 0) {
            EXPECT_TRUE(recorded.starts_with(start)) << recorded;
            EXPECT_TRUE(recorded.ends_with("end 0\n")) << recorded;
        }
        if (row.code == 3) {
            EXPECT_EQ(recorded, start);
        }
        if (row.place == Place::link) {
            EXPECT_FALSE(fs::exists(places.scratch.path() / "elsewhere.rec"));
        }
        EXPECT_EQ(readFile(places.gameFolder / "HANDLE.DAT"), shippedHandle);
    }
}

// --- What a replay reads ---

class ReplayInputTest : public ::testing::Test {
protected:
    ScratchFolder scratch;

    // The first line the replay tool says, and its exit code.
    std::pair<int, std::string> replay(std::vector<std::string> arguments,
                                       std::optional<rlim_t> addressSpace = std::nullopt,
                                       std::chrono::seconds deadline = DEADLINE) {
        Child child;
        child.deadline = deadline;
        child.arguments = {MARLOVINTA_REPLAY_TOOL};
        child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
        if (!ADDRESS_SANITIZER) child.addressSpaceLimit = addressSpace;
        const ChildEnd end = run(child);
        return {end.code, end.said.substr(0, end.said.find('\n'))};
    }
    std::string recordingFile(const std::string& text) {
        const fs::path path = scratch.path() / "input.rec";
        writeFile(path, text);
        return path.string();
    }
};

TEST_F(ReplayInputTest, WhatCannotBeReadIsNamedOnceAndShownEscaped) {
    const std::string header = recordingHeaderLine();
    struct Input {
        const char* what;
        std::string text;
        std::string says;  // after "replay: FILE"
    };
    const Input inputs[] = {
        {"look going back", header + "key 5 A\nkey 4 B\n", ": line 3: look 4 comes after look 5"},
        {"a NUL in a key's name", header + std::string("key 5 A\0B\n", 10),
         ": line 2: no key is called \"A\\x00B\""},
        {"a NUL in a file's name", header + std::string("file A\0.DAT \"\"\n", 15),
         ": line 2: \"A\\x00.DAT\" is no game file name"},
        {"a terminal's escape", header + "\x1B[2J\n", ": line 2: unknown line \"\\x1B[2J\""},
        {"a version of letters", "MARLOVINTA recording \x07x\n",
         ": line 1: a recording of version \"\\x07x\"; this game reads version 1"},
        {"empty", "", ": line 1: the recording is empty"},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        const std::string path = recordingFile(input.text);
        const auto [code, said] = replay({path});
        EXPECT_EQ(code, 2);
        EXPECT_EQ(said, "replay: " + path + input.says);
    }
    const std::string folder = scratch.path().string();
    EXPECT_EQ(replay({folder}),
              std::pair(2, "replay: " + folder + " is a folder, not a recording"));
    const std::string missing = folder + "/missing.rec";
    EXPECT_EQ(replay({missing}),
              std::pair(2, "replay: cannot read " + missing + ": No such file or directory"));
}

TEST_F(ReplayInputTest, AKeyScriptNamesOnlyFilesOfTheScratchFolder) {
    const fs::path script = scratch.path() / "game.keys";
    const fs::path out = scratch.path() / "game.rec";
    writeFile(script, "# a script\nfile ../escaped.DAT \"x\"\nkeys Space\n");
    EXPECT_EQ(replay({"--script", script.string(), "--out", out.string()}),
              std::pair(2, "replay: " + script.string() +
                               ": line 2: \"../escaped.DAT\" is no game file name"));
    writeFile(script, "# a script\ntime 86400.00\n");
    const auto [code, said] = replay({"--script", script.string(), "--out", out.string()});
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find(script.string() + ": line 2: a time of day"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ReplayInputTest, ARecordingIsReadUpToTheCapAndNoFurther) {
    const std::string largest = std::to_string(LARGEST_RECORDING_MIB) + " MiB";
    // Just within the cap: keys enough for days of play, replayed to its first checkpoint in a
    // small address space.
    std::string text = recordingHeaderLine();
    for (uint64_t look = 2;; look += 2) {
        const std::string line = recordedKeyLine(look, "A");
        if (text.size() + line.size() > LARGEST_RECORDING) break;
        text += line;
    }
    const std::string within = recordingFile(text);
    const auto [code, said] = replay({within, "--until", "1"}, REPLAY_ADDRESS_SPACE);
    EXPECT_EQ(code, 0) << said;
    EXPECT_EQ(said, "replay: 1 checkpoints; stopped after checkpoint 1 as asked");
    // One comment line more.
    text += "#\n";
    const std::string over = recordingFile(text);
    EXPECT_EQ(replay({over}, REPLAY_ADDRESS_SPACE),
              std::pair(2, "replay: " + over + ": the recording is larger than " + largest));
    // Endless input: read no further than the cap, in the same address space.
    EXPECT_EQ(replay({"/dev/zero"}, REPLAY_ADDRESS_SPACE),
              std::pair(2, "replay: /dev/zero: the recording is larger than " + largest));
}

TEST_F(ReplayInputTest, ALongRecordingReplaysToItsEndInABoundedSpace) {
    if (ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's shadow memory needs no bound, and time";
    // A key at every other look of the title: each is taken and makes a checkpoint. Then
    // readings of the time of day up to the cap, which the title never reads.
    std::string text = recordingHeaderLine();
    for (int key = 1; key <= MANY_WAITS; ++key)
        text += recordedKeyLine(static_cast<uint64_t>(2 * key), "A");
    for (int32_t reading = 0;; reading = (reading + 1) % 8'640'000) {
        const std::string line = recordedTimeLine(reading);
        if (text.size() + line.size() > LARGEST_RECORDING) break;
        text += line;
    }
    const std::string recording = recordingFile(text);
    const std::string checkpoints = (scratch.path() / "input.checkpoints").string();
    const std::string replayed =
        "replay: " + std::to_string(MANY_WAITS + 1) + " checkpoints; stopped at checkpoint " +
        std::to_string(MANY_WAITS + 1) + ": the recording has no more keys";
    EXPECT_EQ(
        replay({recording, "--out", checkpoints}, LONG_REPLAY_ADDRESS_SPACE, LONG_REPLAY_DEADLINE),
        std::pair(0, replayed));
    ASSERT_GT(fs::file_size(checkpoints), LONG_REPLAY_ADDRESS_SPACE);
    // And held against them, read back a checkpoint at a time in the same space.
    EXPECT_EQ(replay({recording, "--check", checkpoints}, LONG_REPLAY_ADDRESS_SPACE,
                     LONG_REPLAY_DEADLINE),
              std::pair(0, replayed));
}

TEST_F(ReplayInputTest, AnExpectedFileIsReadUpToItsCapAndNoFurther) {
    const std::string recording = (fs::path(MARLOVINTA_REPLAYS_DIR) / "royal_flush.rec").string();
    const std::string largest = std::to_string(LARGEST_CHECKPOINT_MIB) + " MiB";
    // A checkpoint of many short lines is as large as one of a few long ones.
    const fs::path lines = scratch.path() / "lines.checkpoints";
    writeFile(lines,
              "checkpoint 1: look 2, 0 keys taken\n" + std::string(LARGEST_CHECKPOINT, '\n'));
    struct Expected {
        const char* option;
        std::string path;
        std::string says;
    };
    const Expected cases[] = {
        {"--check", "/dev/zero", ": line 1 is longer than " + largest},
        {"--ops-check", "/dev/zero", ": line 1 is longer than " + largest},
        {"--check", lines.string(), ": the checkpoint from line 1 on is larger than " + largest},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.option + (" " + expected.path));
        Child child;
        child.arguments = {MARLOVINTA_REPLAY_TOOL, recording, expected.option, expected.path};
        if (!ADDRESS_SANITIZER) child.addressSpaceLimit = REPLAY_ADDRESS_SPACE;
        const ChildEnd end = run(child);
        EXPECT_EQ(end.code, 2) << end.said;
        // After the line that tells how the replay went.
        EXPECT_NE(end.said.find("\nreplay: " + expected.path + expected.says + "\n"),
                  std::string::npos)
            << end.said;
    }
    // Nothing but a plain file is written over.
    EXPECT_EQ(replay({recording, "--out", "/dev/null"}),
              std::pair(2, std::string("replay: /dev/null is not a plain file: a replay writes to "
                                       "a plain file or a new one")));
}

TEST(RecordingParseTest, ManyFilesParseInAFewBytesEach) {
    // Files enough to take minutes when each line was held against every line before it. Parsed
    // in a child with a bound on its processor time (generous: the parse takes a small share of
    // it) and, but under the sanitizer, on its address space.
    std::string text = recordingHeaderLine();
    constexpr int FILES = 200'000;
    for (int i = 0; i < FILES; ++i) text += recordedFileLine("F" + std::to_string(i) + ".DAT", "");
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit seconds{20, 20};
        setrlimit(RLIMIT_CPU, &seconds);
        if (!ADDRESS_SANITIZER) {
            // What the test process has now, and room for the parse.
            std::ifstream status("/proc/self/status");
            std::string line;
            rlim_t size = 0;
            while (std::getline(status, line))
                if (line.starts_with("VmSize:")) size = std::stoull(line.substr(7)) * 1024;
            const rlimit space{size + (rlim_t{256} << 20), size + (rlim_t{256} << 20)};
            setrlimit(RLIMIT_AS, &space);
        }
        try {
            _exit(parseRecording(text).files.size() == FILES ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
