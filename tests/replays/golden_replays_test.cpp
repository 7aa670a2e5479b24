// Every golden replay: the recording replays to exactly the checkpoints committed beside it, and
// its key script, played again, makes the same recording and shows the same checkpoints. After an
// intended change of the game, `replay --bless tests/replays/*.rec` rewrites the checkpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "checkpoint_diff.h"
#include "checkpoint_stream.h"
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

// The difference of a replay's checkpoints from those of an expected file, read as they come.
std::string differenceFromFile(const fs::path& expected, const std::string& replayed) {
    FileLines lines(expected.string());
    CheckpointComparison comparison(lines);
    comparison.write(replayed);
    return comparison.finish();
}

class GoldenReplayTest : public testing::TestWithParam<std::string> {
protected:
    std::string path(const char* extension) const {
        return (REPLAYS / (GetParam() + extension)).string();
    }
};

}  // namespace

TEST_P(GoldenReplayTest, ReplaysToItsCheckpoints) {
    // Each checkpoint held against the file as it is made, as `replay --check` does.
    FileLines expected(path(".checkpoints"));
    CheckpointComparison comparison(expected);
    ReplayOptions options;
    options.checkpoints = &comparison;
    replayRecording(parseRecording(readRecordingText(path(".rec"))), options);
    const std::string difference = comparison.finish();
    EXPECT_EQ(difference, "") << GetParam() << ".rec replays differently:\n"
                              << difference << "(after an intended change: replay --bless "
                              << path(".rec") << "; where the operations differ, "
                              << "tools/replay/first_operation_difference " << path(".rec")
                              << " names the first that does)";
}

TEST_P(GoldenReplayTest, ItsKeyScriptRecordsTheSameGame) {
    if (!fs::exists(path(".keys"))) GTEST_SKIP() << "recorded without a key script";
    const ScriptRun run = recordKeyScript(
        parseKeyScript(readRecordingText(path(".keys")), MARLOVINTA_REPLAYS_DIR "/../../data"));
    EXPECT_EQ(run.recording, readRecordingText(path(".rec")));
    // What the game showed while it was recorded is what its replay shows.
    EXPECT_EQ(differenceFromFile(path(".checkpoints"), run.checkpoints), "");
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplayTest, testing::ValuesIn(goldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The operations' log, which names what a differing digest hides: one numbered line for each
// operation a checkpoint counts, and the first line that differs named with its checkpoint.
TEST(OperationLogTest, ListsEveryOperationCountedAndNamesTheFirstThatDiffers) {
    ReplayOptions options;
    options.logOperations = true;
    const ReplayOutcome outcome = replayRecording(
        parseRecording(readRecordingText((REPLAYS / "menu_and_speeds.rec").string())), options);
    EXPECT_EQ(differenceFromFile(REPLAYS / "menu_and_speeds.checkpoints", outcome.checkpoints), "");

    std::istringstream checkpoints(outcome.checkpoints);
    std::vector<std::string> counted;
    for (std::string line; std::getline(checkpoints, line);)
        if (line.starts_with("operations "))
            counted.push_back(line.substr(11, line.find(',') - 11));
    // Each title line starts a step; each operation line starts with its number in the step.
    std::istringstream operations(outcome.operations);
    std::vector<std::string> logged;
    for (std::string line; std::getline(operations, line);) {
        if (!std::isdigit(static_cast<unsigned char>(line[0])))
            logged.push_back("0");
        else
            logged.back() = line.substr(0, line.find(' '));
    }
    EXPECT_EQ(logged, counted);

    EXPECT_EQ(firstOperationDifference(outcome.operations, outcome.operations), "");
    const std::size_t third = outcome.operations.find("checkpoint 3:");
    const std::size_t fifth = outcome.operations.find("\n5 ", third);
    ASSERT_NE(fifth, std::string::npos);
    std::string changed = outcome.operations;
    changed.insert(fifth + 3, "setColor foreground=4 background=-\n6 ");
    const std::string difference = firstOperationDifference(outcome.operations, changed);
    EXPECT_TRUE(difference.starts_with("checkpoint 3: look ")) << difference;
    EXPECT_NE(difference.find(": operation 5 differs\n"), std::string::npos) << difference;
    EXPECT_NE(difference.find("\n+ 5 setColor foreground=4 background=-\n"), std::string::npos)
        << difference;
}
