// The replay: the recording's files in a scratch folder, its keys and readings fed to the game,
// and a checkpoint at the first poll of every wait.
#include "replay_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "checkpoint.h"
#include "driver/main.h"
#include "driver/program_load.h"
#include "platform/draw_digest.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/png_capture.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/recording.h"
#include "platform/screen_model.h"

namespace fs = std::filesystem;

namespace {

// No player waits this many looks in a row for a key (days at the window's pace): a recording
// that asks for more is not one of a real game, and must not keep the replay busy.
constexpr uint64_t LONGEST_WAIT_LOOKS = 5'000'000;
// The most operations of one step kept as lines: far more than the longest step draws, few
// enough that a step drawing without end cannot fill the memory.
constexpr std::size_t OPERATIONS_KEPT = 200'000;

// What has happened so far, to tell a new wait from the same one polled again.
struct Signature {
    uint64_t keysTaken = 0;
    uint64_t revision = 0;
    std::size_t sounds = 0;
    PaceCounts passes;
    bool operator==(const Signature& other) const {
        return keysTaken == other.keysTaken && revision == other.revision &&
               sounds == other.sounds && passes.singlePasses == other.passes.singlePasses &&
               passes.integerPasses == other.passes.integerPasses;
    }
};

struct Run {
    ReplayOptions options;
    ReplayOutcome outcome;
    KeptText keptCheckpoints;  // where the options give no sink
    KeptText keptOperations;
    CheckpointBasis basis;
    std::optional<Signature> last;
    uint64_t lookAtLastKey = 0;
    uint64_t keysAtLastLook = 0;
    std::size_t soundsForgotten = 0;  // cleared from the host's log once in a checkpoint
};
Run takerState;
Run* run = &takerState;

Signature signatureNow() {
    return {keysTaken(), screen().revision, run->soundsForgotten + headless::soundLog().size(),
            paceCounts()};
}

CheckpointSink& checkpointsOut() {
    return run->options.checkpoints ? *run->options.checkpoints : run->keptCheckpoints;
}

CheckpointSink& operationsOut() {
    return run->options.operations ? *run->options.operations : run->keptOperations;
}

std::string checkpointTitle(int number) {
    return "checkpoint " + std::to_string(number) + ": look " +
           std::to_string(keyboardLooks() + 1) + ", " + std::to_string(keysTaken()) + " keys taken";
}

void savePicture(int number) {
    if (run->options.pngFolder.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "checkpoint-%04d.png", number);
    headless::savePng((fs::path(run->options.pngFolder) / name).string());
}

// The step's operations go out with its checkpoint, and the log starts again with the digest.
void logOperations(const std::string& title) {
    if (!run->options.logOperations) return;
    std::string text = title + "\n";
    const std::vector<std::string>& lines = operationLog();
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += std::to_string(i + 1) + " " + lines[i] + "\n";
    const uint64_t count = operationDigest().count;
    if (count > lines.size())
        text += "... " + std::to_string(count - lines.size()) + " more operations not kept\n";
    operationsOut().write(text);
}

// Every block of the checkpoints is made and written here, once.
void writeCheckpoint(const std::string& title) {
    logOperations(title);
    checkpointsOut().write(describeCheckpoint(title, run->basis));
}

// Once a checkpoint is written and shown to the caller, the sounds and announcements it told of
// are forgotten: what a replay holds does not grow with its length.
void forgetStep() {
    run->soundsForgotten += headless::soundLog().size();
    headless::clearSoundLog();
    run->basis.sounds = 0;
    headless::clearAnnouncementLog();
    run->basis.announcements = 0;
}

void atWait() {
    if (keysTaken() != run->keysAtLastLook) {
        run->keysAtLastLook = keysTaken();
        run->lookAtLastKey = keyboardLooks();
    }
    if (keyboardLooks() - run->lookAtLastKey > LONGEST_WAIT_LOOKS)
        throw ReplayEnded("the recording waits longer for its next key than any player does");
    const Signature now = signatureNow();
    if (run->last && *run->last == now) return;
    run->last = now;
    const int number = ++run->outcome.count;
    writeCheckpoint(checkpointTitle(number));
    savePicture(number);
    if (run->options.atCheckpoint != nullptr) run->options.atCheckpoint(number);
    forgetStep();
    if (run->options.until && number >= *run->options.until) throw CheckpointsUntilReached{};
}

}  // namespace

void writeGameFiles(const std::vector<RecordedFile>& files) {
    for (const RecordedFile& file : files) {
        std::ofstream out(file.name, std::ios::binary | std::ios::trunc);
        out << file.bytes;
        if (!out) throw std::runtime_error("cannot write " + file.name + " in the scratch folder");
    }
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string checkpointsFileOf(const std::string& recordingPath) {
    return fs::path(recordingPath).replace_extension(".checkpoints").string();
}

ScratchGameFolder::ScratchGameFolder() {
    std::string pattern = (fs::temp_directory_path() / "marlovinta-replay.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch game folder");
    folder_ = pattern;
    previous_ = fs::current_path().string();
    fs::current_path(folder_);
}

ScratchGameFolder::~ScratchGameFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
}

void startCheckpoints(const ReplayOptions& options) {
    takerState = Run{};
    takerState.options = options;
    takerState.basis.files = gameFolderFiles();
    takerState.basis.revision = screen().revision;
    takerState.basis.announcements = headless::announcementLog().size();
    restartOperationDigest();
    keepOperationLog(options.logOperations ? OPERATIONS_KEPT : 0);
    headless::whenWaiting(atWait);
}

void checkpointGameEnd(int exitCode) {
    writeCheckpoint("the game ended, exit code " + std::to_string(exitCode));
}

int checkpointCount() {
    return run->outcome.count;
}

ReplayOutcome finishCheckpoints(const std::string& ending) {
    checkpointsOut().write("end: " + ending + "\n");
    headless::whenWaiting(nullptr);
    keepOperationLog(0);
    ReplayOutcome outcome = std::move(run->outcome);
    outcome.checkpoints = run->keptCheckpoints.take();
    outcome.operations = run->keptOperations.take();
    outcome.ending = ending;
    takerState = Run{};
    return outcome;
}

ReplayOutcome replayRecording(const Recording& recording, const ReplayOptions& options) {
    ScratchGameFolder scratch;
    writeGameFiles(recording.files);
    resetToProgramLoad();
    startCheckpoints(options);
    startReplay(recording);
    std::string ending;
    try {
        const int code = runProgram();
        ending = "the game ended with exit code " + std::to_string(code);
        checkpointGameEnd(code);
    } catch (const ReplayEnded& why) {
        ending = "stopped at checkpoint " + std::to_string(run->outcome.count) + ": " + why.what();
        if (recording.ended)
            ending += " (the recording ends the game there: its window was closed)";
    } catch (const CheckpointsUntilReached&) {
        ending = "stopped after checkpoint " + std::to_string(run->outcome.count) + " as asked";
    } catch (...) {
        // No closing line: the checkpoints written so far are all there is.
        headless::whenWaiting(nullptr);
        keepOperationLog(0);
        takerState = Run{};
        resetToProgramLoad();
        throw;
    }
    resetToProgramLoad();
    return finishCheckpoints(ending);
}
