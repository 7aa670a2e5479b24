// The first differing checkpoint, as a line diff of its block; the first differing operation.
#include "checkpoint_diff.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Cuts the replayed text into lines as it arrives and holds it against lines pulled from a
// LineSource, so both sides advance in step. CheckpointComparison gathers lines into blocks that
// open at a title and compares whole blocks; OperationComparison pulls one expected line for each
// replayed one. Both stop comparing at the first difference or the first read error and keep it as
// text. finish() has to come after the last write(): it compares what is still held, looks for
// expected text left over, then returns the difference or throws the error. For a differing block,
// at most this many lines are listed.
constexpr std::size_t LINES_SHOWN = 60;
constexpr std::size_t OPERATIONS_BEFORE_SHOWN = 3;
// The largest table of the line diff (two bytes a cell): blocks a hundred times the size of a
// screen's. Larger ones are held line against line instead.
constexpr std::size_t LINE_DIFF_CELLS = std::size_t{1} << 20;
// More subjects than the rows, sounds and files of any screen: a block of another kind is not
// summed up further.
constexpr std::size_t SUBJECTS_NAMED = 200;

// A checkpoint block starts with its title line; the lines before the first one form a block too.
bool isTitle(std::string_view line) {
    // The space after "checkpoint" is part of the match, so a line starting with "checkpoints"
    // opens no block. The closing lines count as titles too, and so form blocks of their own.
    return line.starts_with("checkpoint ") || line.starts_with("the game ended") ||
           line.starts_with("end:");
}

// What a line is about: "row 05", "colours 05", "sound", "passes", "file NAME", "screen".
std::string subject(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return std::string(line);
    const std::string_view word = line.substr(0, first);
    if (word == "row" || word == "colours" || word == "file") {
        // For "row 05 abc" the second space is at 6, which gives "row 05". Without a second space
        // find() returns npos and substr() takes the whole line.
        const std::size_t second = line.find(' ', first + 1);
        return std::string(line.substr(0, second));
    }
    return std::string(word);
}

// The views point into text, which must outlive them. Each line must have its line end, the last
// one too: the search counts on finding '\n' while start is inside the text. Both block builders
// append one after every line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// What the diff of two blocks found: its first lines, how many there were, their subjects.
struct Diff {
    std::vector<std::string> shown;
    std::size_t count = 0;
    std::set<std::string> subjects;
    std::vector<std::string> order;
    void add(const char* sign, std::string_view line) {
        // Counted even when the line is not kept, so that the report can tell how many were left
        // out: 75 differing lines give 60 shown and "15 more".
        ++count;
        if (shown.size() < LINES_SHOWN) shown.push_back(sign + std::string(line));
        if (subjects.size() == SUBJECTS_NAMED) return;
        std::string what = subject(line);
        // The set only tells whether a subject is new; order keeps the subjects as they first
        // appeared, which is how the report lists them. insert() copies the string, so it can
        // still be moved afterwards.
        if (subjects.insert(what).second) order.push_back(std::move(what));
    }
};

// The lines of a and b with the longest common subsequence left out, in order.
void lineDiff(std::string_view aText, std::string_view bText, Diff& diff) {
    const std::vector<std::string_view> a = linesOf(aText);
    const std::vector<std::string_view> b = linesOf(bText);
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // common[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column stay 0, for a side that has run out. Sixteen bits are enough: the
    // caller keeps (n + 1) * (m + 1) within 2^20, so the shorter side has at most 1023 lines.
    std::vector<std::vector<uint16_t>> common(n + 1, std::vector<uint16_t>(m + 1, 0));
    // Filled from the end backwards, because each cell needs the ones below it and to its right.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? static_cast<uint16_t>(common[i + 1][j + 1] + 1)
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks forward, dropping the line whose loss keeps the longer common rest. On a tie the
    // expected line goes first: {x, y} against {x, z} skips x, then gives "- y" and "+ z", so a
    // changed row shows its old form above its new one.
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            diff.add("- ", a[i++]);
        } else {
            diff.add("+ ", b[j++]);
        }
    }
}

// Line against line, for blocks too large for the table: walks both texts without splitting.
void positionalDiff(std::string_view a, std::string_view b, Diff& diff) {
    // Cuts one line off the front of text, and returns false once nothing is left. Both min()
    // calls handle a last line without '\n': the line then runs to the end and the text becomes
    // empty.
    const auto take = [](std::string_view& text, std::string_view& line) {
        if (text.empty()) return false;
        const std::size_t end = std::min(text.find('\n'), text.size());
        line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        return true;
    };
    std::string_view lineA;
    std::string_view lineB;
    for (;;) {
        const bool gotA = take(a, lineA);
        const bool gotB = take(b, lineB);
        if (!gotA && !gotB) return;
        // Nothing is realigned after an inserted line: {x, y} against {n, x, y} gives - x, + n, -
        // y, + x, + y. The cost is time in proportion to the text, with no table.
        if (gotA && gotB && lineA == lineB) continue;
        if (gotA) diff.add("- ", lineA);
        if (gotB) diff.add("+ ", lineB);
    }
}

std::size_t lineCount(std::string_view text) {
    // Equals the number of lines linesOf() would give for a block, without building them, so the
    // table's size is known before anything is allocated.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Called only when the two sides disagree about the last line end, so knowing that the expected
// text has it means that the replay's lacks it.
std::string lineEndsDiffer(bool expectedHasIt) {
    return std::string("every checkpoint the same, but the ") +
           (expectedHasIt ? "replay's" : "expected") + " last line has no line end\n";
}

}  // namespace

// Only a reference is kept: the source must outlive the comparison, and is read from where it
// stands.
CheckpointComparison::CheckpointComparison(LineSource& expected) : expected_(expected) {}

void CheckpointComparison::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A piece may stop in the middle of a line. The start waits here until a later write()
            // brings the '\n', or until finish() takes it as the last line.
            partial_ += text;
            return;
        }
        // A line that lies whole in this piece is passed on as a view, without a copy.
        if (partial_.empty()) {
            replayedLine(text.substr(0, end));
        } else {
            partial_ += text.substr(0, end);
            replayedLine(partial_);
            partial_.clear();
        }
        text.remove_prefix(end + 1);
    }
}

void CheckpointComparison::replayedLine(std::string_view line) {
    if (isTitle(line)) {
        // A title closes the block before it, so that block is compared before its title and text
        // are overwritten. At the very first title this is the untitled block, empty if the replay
        // began with a title; it meets the expected side's untitled block.
        compareReplayedBlock();
        replayed_.title = line;
        replayed_.text.clear();
    }
    // Once the answer is known no more text is gathered, however long the replay goes on.
    if (!difference_.empty() || !trouble_.empty()) return;
    replayed_.text += line;
    replayed_.text += '\n';
}

// Gives the next expected block, whose end shows only when the following title has been read; that
// title is kept for the next call. The first call returns true even for an empty source, with an
// empty untitled block to match the replay's.
bool CheckpointComparison::readExpectedBlock(Block& block) {
    block.text.clear();
    if (!expectedStarted_) {
        expectedStarted_ = true;
        block.title.clear();
    } else {
        // The call before reached the end of the source without meeting another title, so there
        // are no more blocks.
        if (!expectedTitle_) return false;
        block.title = std::move(*expectedTitle_);
        expectedTitle_.reset();
        block.text = block.title + "\n";
    }
    // With a title, the last line read is that title, so its number is the block's first. The
    // untitled block starts before anything is read, at 0, hence the 1 added.
    block.firstLine = expected_.lineNumber() + (block.title.empty() ? 1 : 0);
    std::string line;
    while (expected_.next(line, LARGEST_CHECKPOINT)) {
        if (isTitle(line)) {
            expectedTitle_ = std::move(line);
            return true;
        }
        // Tested before the line is appended, with 1 for its line end, so the block never grows
        // past the bound even when each single line is within it.
        if (block.text.size() + line.size() + 1 > LARGEST_CHECKPOINT)
            throw std::runtime_error(expected_.name() + ": the checkpoint from line " +
                                     std::to_string(block.firstLine) + " on is larger than " +
                                     std::to_string(LARGEST_CHECKPOINT_MIB) + " MiB");
        block.text += line;
        block.text += '\n';
    }
    // The end of the source closes the last block. No title is kept, so the next call returns
    // false.
    return true;
}

void CheckpointComparison::compareReplayedBlock() {
    if (!difference_.empty() || !trouble_.empty()) return;
    Block want;
    try {
        if (!readExpectedBlock(want)) {
            difference_ = "the replay goes on: after the last checkpoint in common it adds \"" +
                          replayed_.title + "\"\n";
            return;
        }
    } catch (const std::exception& error) {
        // Kept instead of thrown, since this runs inside write(), while the game is still playing.
        // finish() throws it.
        trouble_ = error.what();
        return;
    }
    // The text begins with the title line, so this compares the titles as well.
    if (want.text == replayed_.text) return;
    const Block& got = replayed_;
    Diff diff;
    const std::size_t n = lineCount(want.text);
    const std::size_t m = lineCount(got.text);
    // 1023 lines on both sides make 1024 * 1024 cells, just within the limit; 1024 lines on both
    // sides exceed it and are compared by position.
    if ((n + 1) * (m + 1) <= LINE_DIFF_CELLS)
        lineDiff(want.text, got.text, diff);
    else
        positionalDiff(want.text, got.text, diff);
    std::string text =
        "first difference at \"" + (want.title.empty() ? got.title : want.title) + "\"";
    if (want.title != got.title) text += " (replayed: \"" + got.title + "\")";
    text += "\ndiffers in:";
    for (const std::string& what : diff.order) text += " " + what + ";";
    text += "\n";
    for (const std::string& line : diff.shown) text += line + "\n";
    if (diff.count > LINES_SHOWN)
        text += "... and " + std::to_string(diff.count - LINES_SHOWN) + " more lines\n";
    difference_ = std::move(text);
}

std::string CheckpointComparison::finish() {
    // Taken before partial_ is emptied below: text still held here means that the replay's last
    // line had no line end.
    const bool replayedLineEnd = partial_.empty();
    if (!partial_.empty()) {
        std::string last = std::move(partial_);
        partial_.clear();
        replayedLine(last);
    }
    // No title follows the last block, so nothing has compared it yet.
    compareReplayedBlock();
    if (difference_.empty() && trouble_.empty()) {
        try {
            Block more;
            // Every replayed block has matched by now, so one more expected block means that the
            // replay is short. When there is none, the source is at its end, which
            // endedWithLineEnd() needs before its answer counts.
            if (readExpectedBlock(more))
                difference_ =
                    "the replay stops early: after the last checkpoint in common it lacks \"" +
                    more.title + "\"\n";
            else if (expected_.endedWithLineEnd() != replayedLineEnd)
                difference_ = lineEndsDiffer(expected_.endedWithLineEnd());
        } catch (const std::exception& error) {
            trouble_ = error.what();
        }
    }
    if (!trouble_.empty()) throw std::runtime_error(trouble_);
    return difference_;
}

OperationComparison::OperationComparison(LineSource& expected) : expected_(expected) {}

std::optional<std::string> OperationComparison::nextExpected() {
    std::string line;
    if (!expected_.next(line, LARGEST_CHECKPOINT)) return std::nullopt;
    return line;
}

void OperationComparison::write(std::string_view text) {
    // After a difference or a read error the rest of the replay is dropped unread.
    while (!text.empty() && !done_) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            partial_ += text;
            return;
        }
        partial_ += text.substr(0, end);
        text.remove_prefix(end + 1);
        try {
            compare(nextExpected(), partial_);
        } catch (const std::exception& error) {
            trouble_ = error.what();
            done_ = true;
        }
        partial_.clear();
    }
}

void OperationComparison::compare(const std::optional<std::string>& expected,
                                  const std::optional<std::string>& replayed) {
    if (expected && replayed && *expected == *replayed) {
        if (isTitle(*expected)) {
            title_ = *expected;
            index_ = 1;
            before_.clear();
        } else {
            before_.push_back(*expected);
            // When operations 1 to 4 agree and the fifth differs, before_ holds 2, 3 and 4 and
            // index_ is 5.
            if (before_.size() > OPERATIONS_BEFORE_SHOWN) before_.pop_front();
            ++index_;
        }
        return;
    }
    // Every path from here on reports a difference, and only the first is wanted.
    done_ = true;
    const bool expectedTitle = expected && isTitle(*expected);
    const bool replayedTitle = replayed && isTitle(*replayed);
    // One has a step more where the other has ended.
    if (!expected && replayedTitle) {
        difference_ =
            "the replay's operations go on after the last checkpoint in common: it adds "
            "\"" +
            *replayed + "\"\n";
        return;
    }
    if (!replayed && expectedTitle) {
        difference_ =
            "the replay's operations stop after the last checkpoint in common: it lacks "
            "\"" +
            *expected + "\"\n";
        return;
    }
    // Another step on both sides, or lines before the first step.
    if ((expectedTitle && replayedTitle) || !title_) {
        // Without a title in common there is no step to name or number the operation by, so the
        // two lines are quoted as they are.
        difference_ = "the checkpoints differ: \"" + expected.value_or("(nothing)") +
                      "\" against \"" + replayed.value_or("(nothing)") + "\"\n";
        return;
    }
    // A title, or no line at all, means that this side's step has ended. If the expected side is
    // already at the next checkpoint while the replay has another operation, the report reads "-
    // (no more operations)" above the replayed one.
    const auto operation = [](const std::optional<std::string>& line, bool title) {
        return line && !title ? *line : std::string("(no more operations)");
    };
    std::string text = *title_ + ": operation " + std::to_string(index_) + " differs\n";
    for (const std::string& line : before_) text += "  " + line + "\n";
    text += "- " + operation(expected, expectedTitle) + "\n";
    text += "+ " + operation(replayed, replayedTitle) + "\n";
    difference_ = std::move(text);
}

std::string OperationComparison::finish() {
    const bool replayedLineEnd = partial_.empty();
    try {
        if (!done_ && !partial_.empty()) {
            compare(nextExpected(), partial_);
            partial_.clear();
        }
        // Expected lines left over have no partner. compare() with nothing replayed always sets
        // done_, so the loop body runs at most once to its end.
        while (!done_) {
            const std::optional<std::string> expected = nextExpected();
            if (!expected) break;
            compare(expected, std::nullopt);
        }
        if (!done_ && expected_.endedWithLineEnd() != replayedLineEnd)
            difference_ = lineEndsDiffer(expected_.endedWithLineEnd());
    } catch (const std::exception& error) {
        trouble_ = error.what();
    }
    done_ = true;
    if (!trouble_.empty()) throw std::runtime_error(trouble_);
    return difference_;
}

std::string firstDifference(const std::string& expected, const std::string& replayed) {
    TextLines lines(expected);
    CheckpointComparison comparison(lines);
    comparison.write(replayed);
    return comparison.finish();
}

std::string firstOperationDifference(const std::string& expected, const std::string& replayed) {
    TextLines lines(expected);
    OperationComparison comparison(lines);
    comparison.write(replayed);
    return comparison.finish();
}
