// Every golden replay: the recording replays to exactly the checkpoints committed beside it, and
// its key script, played again, makes the same recording and shows the same checkpoints. After an
// intended change of the game, `replay --bless tests/replays/*.rec` rewrites the checkpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "checkpoint_diff.h"
#include "key_script.h"
#include "replay_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path REPLAYS = MARLOVINTA_REPLAYS_DIR;

std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(REPLAYS))
        if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenReplayTest : public testing::TestWithParam<std::string> {
protected:
    std::string path(const char* extension) const {
        return (REPLAYS / (GetParam() + extension)).string();
    }
};

}  // namespace

TEST_P(GoldenReplayTest, ReplaysToItsCheckpoints) {
    const std::string expected = readWholeFile(path(".checkpoints"));
    const ReplayOutcome outcome = replayRecording(parseRecording(readWholeFile(path(".rec"))));
    const std::string difference = firstDifference(expected, outcome.checkpoints);
    EXPECT_EQ(difference, "") << GetParam() << ".rec replays differently:\n"
                              << difference << "(after an intended change: replay --bless "
                              << path(".rec") << "; where the operations differ, "
                              << "tools/replay/first_operation_difference " << path(".rec")
                              << " names the first that does)";
}

TEST_P(GoldenReplayTest, ItsKeyScriptRecordsTheSameGame) {
    if (!fs::exists(path(".keys"))) GTEST_SKIP() << "recorded without a key script";
    const ScriptRun run = recordKeyScript(
        parseKeyScript(readWholeFile(path(".keys")), MARLOVINTA_REPLAYS_DIR "/../../data"));
    EXPECT_EQ(run.recording, readWholeFile(path(".rec")));
    // What the game showed while it was recorded is what its replay shows.
    EXPECT_EQ(firstDifference(readWholeFile(path(".checkpoints")), run.checkpoints), "");
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplayTest, testing::ValuesIn(goldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });
