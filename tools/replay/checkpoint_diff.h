// Holding a replay's checkpoints against the expected ones and telling the first difference in
// a form a person can read: which checkpoint, which rows, sounds, passes or files. Both sides are
// taken as they come, so that neither is ever held whole.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "checkpoint_stream.h"

// The replay's checkpoints, written to it as they are made, against those of `expected`, read a
// block at a time (each at most LARGEST_CHECKPOINT).
class CheckpointComparison : public CheckpointSink {
public:
    explicit CheckpointComparison(LineSource& expected);
    void write(std::string_view text) override;
    // "" when both are the same; otherwise the first checkpoint that differs, a summary of what
    // differs in it and its differing lines ("-" expected, "+" replayed). Throws
    // std::runtime_error, naming the file, when the expected one could not be read.
    std::string finish();

private:
    struct Block {
        std::string title;  // "" for the lines before the first checkpoint
        std::string text;   // every line, each with its line end
        int firstLine = 1;
    };
    void replayedLine(std::string_view line);
    void compareReplayedBlock();
    bool readExpectedBlock(Block& block);

    LineSource& expected_;
    bool expectedStarted_ = false;
    std::optional<std::string> expectedTitle_;  // read ahead: the title of the next block
    Block replayed_;
    std::string partial_;  // a replayed line without its end yet
    std::string difference_;
    std::string trouble_;
};

// The same for the operations of each step (ReplayOutcome::operations), line by line: the first
// operation that differs, named by its checkpoint and number, with the one expected, the one
// replayed and the operations just before it.
class OperationComparison : public CheckpointSink {
public:
    explicit OperationComparison(LineSource& expected);
    void write(std::string_view text) override;
    // "" when both are the same. Throws std::runtime_error as CheckpointComparison does.
    std::string finish();

private:
    void compare(const std::optional<std::string>& expected,
                 const std::optional<std::string>& replayed);
    std::optional<std::string> nextExpected();

    LineSource& expected_;
    std::optional<std::string> title_;  // of the step both have reached
    std::size_t index_ = 0;             // of the next line in that step (the title is 0)
    std::deque<std::string> before_;    // the last operations of the step in common
    std::string partial_;
    bool done_ = false;
    std::string difference_;
    std::string trouble_;
};

// Both sides in memory: the same answers.
std::string firstDifference(const std::string& expected, const std::string& replayed);
std::string firstOperationDifference(const std::string& expected, const std::string& replayed);
