// Replaying a recording on the headless host in virtual time, writing a checkpoint at every
// moment the game waits for a key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "checkpoint_stream.h"
#include "platform/error.h"
#include "platform/recording_file.h"

struct ReplayOptions {
    std::optional<int> until;  // stop after this checkpoint
    std::string pngFolder;     // when set, the picture of each checkpoint as checkpoint-NNNN.png
    // Called with the screen of each checkpoint, while the host's sound and announcement logs
    // hold that step's alone (they are cleared after it).
    void (*atCheckpoint)(int number) = nullptr;
    bool logOperations = false;  // keep each step's operations as readable lines
    // Where each block of the checkpoints goes as soon as it is made (then it is forgotten).
    // Without one they are kept whole in ReplayOutcome::checkpoints: only for short replays.
    CheckpointSink* checkpoints = nullptr;
    // The same for the operations of each step, with logOperations.
    CheckpointSink* operations = nullptr;
};

struct ReplayOutcome {
    std::string checkpoints;  // without ReplayOptions::checkpoints: every block, then "end: ..."
    int count = 0;            // checkpoints written
    std::string ending;       // how the replay ended, for the person running it
    // With logOperations and without ReplayOptions::operations: for each checkpoint its title,
    // then one numbered line for each operation drawn or sounded since the one before (see
    // OperationComparison).
    std::string operations;
};

// Plays the recording in a scratch game folder that holds its files (removed after).
ReplayOutcome replayRecording(const Recording& recording, const ReplayOptions& options = {});

// Checkpoints of whatever game runs now on the headless host (a replay, or a game being
// recorded): from startCheckpoints, at the first poll of every wait, until finishCheckpoints
// adds the closing line. A checkpoint past options.until throws CheckpointsUntilReached.
struct CheckpointsUntilReached : RunInterrupted {};
void startCheckpoints(const ReplayOptions& options);
// After the game ended by itself: a last block with the screen it left.
void checkpointGameEnd(int exitCode);
ReplayOutcome finishCheckpoints(const std::string& ending);
int checkpointCount();

// Writes these files into the current directory.
void writeGameFiles(const std::vector<RecordedFile>& files);
// The bytes of a file the game or the build keeps small (the scratch folder's, the shipped data);
// throws std::runtime_error when it cannot be read. Recordings and checkpoints, which come from
// anywhere, are read with their bounds (readRecordingText, FileLines).
std::string readWholeFile(const std::string& path);

// The expected checkpoints of a recording: the same path with ".checkpoints" for its extension.
std::string checkpointsFileOf(const std::string& recordingPath);

// A scratch game folder as the current directory while it lives.
class ScratchGameFolder {
public:
    ScratchGameFolder();
    ~ScratchGameFolder();
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

private:
    std::string folder_;
    std::string previous_;
};
