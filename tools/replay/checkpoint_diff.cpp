// The first differing checkpoint, as a line diff of its block.
#include "checkpoint_diff.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr std::size_t LINES_SHOWN = 60;
constexpr std::size_t OPERATIONS_BEFORE_SHOWN = 3;

struct Block {
    std::string title;
    std::vector<std::string> lines;
};

// A checkpoint block starts with its title line; the lines before the first one form a block too.
std::vector<Block> blocks(const std::string& text) {
    std::vector<Block> result(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const bool title = line.starts_with("checkpoint ") || line.starts_with("the game ended") ||
                           line.starts_with("end:");
        if (title) result.push_back({line, {}});
        result.back().lines.push_back(std::move(line));
    }
    return result;
}

// What a line is about: "row 05", "colours 05", "sound", "passes", "file NAME", "screen".
std::string subject(const std::string& line) {
    const std::size_t first = line.find(' ');
    if (first == std::string::npos) return line;
    const std::string word = line.substr(0, first);
    if (word == "row" || word == "colours" || word == "file") {
        const std::size_t second = line.find(' ', first + 1);
        return line.substr(0, second);
    }
    return word;
}

// The lines of a and b with the longest common subsequence left out, in order.
std::vector<std::string> lineDiff(const std::vector<std::string>& a,
                                  const std::vector<std::string>& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<uint16_t>> common(n + 1, std::vector<uint16_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? static_cast<uint16_t>(common[i + 1][j + 1] + 1)
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<std::string> diff;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            diff.push_back("- " + a[i++]);
        } else {
            diff.push_back("+ " + b[j++]);
        }
    }
    return diff;
}

}  // namespace

std::string firstDifference(const std::string& expected, const std::string& replayed) {
    if (expected == replayed) return {};
    const std::vector<Block> want = blocks(expected);
    const std::vector<Block> got = blocks(replayed);
    std::size_t k = 0;
    while (k < want.size() && k < got.size() && want[k].lines == got[k].lines) ++k;
    if (k == want.size() || k == got.size()) {
        const bool shorter = k == got.size();
        const Block& extra = shorter ? want[k] : got[k];
        return std::string(shorter ? "the replay stops early: " : "the replay goes on: ") +
               "after the last checkpoint in common it " + (shorter ? "lacks" : "adds") + " \"" +
               extra.title + "\"\n";
    }
    const Block& a = want[k];
    const Block& b = got[k];
    const std::vector<std::string> diff = lineDiff(a.lines, b.lines);
    std::set<std::string> subjects;
    std::vector<std::string> order;
    for (const std::string& line : diff) {
        const std::string what = subject(line.substr(2));
        if (subjects.insert(what).second) order.push_back(what);
    }
    std::string text = "first difference at \"" + (a.title.empty() ? b.title : a.title) + "\"";
    if (a.title != b.title) text += " (replayed: \"" + b.title + "\")";
    text += "\ndiffers in:";
    for (const std::string& what : order) text += " " + what + ";";
    text += "\n";
    for (std::size_t i = 0; i < diff.size() && i < LINES_SHOWN; ++i) text += diff[i] + "\n";
    if (diff.size() > LINES_SHOWN)
        text += "... and " + std::to_string(diff.size() - LINES_SHOWN) + " more lines\n";
    return text;
}

std::string firstOperationDifference(const std::string& expected, const std::string& replayed) {
    if (expected == replayed) return {};
    const std::vector<Block> want = blocks(expected);
    const std::vector<Block> got = blocks(replayed);
    std::size_t k = 0;
    while (k < want.size() && k < got.size() && want[k].lines == got[k].lines) ++k;
    if (k == want.size() || k == got.size()) {
        const bool shorter = k == got.size();
        return std::string("the replay's operations ") + (shorter ? "stop" : "go on") +
               " after the last checkpoint in common: it " + (shorter ? "lacks" : "adds") + " \"" +
               (shorter ? want[k] : got[k]).title + "\"\n";
    }
    const std::vector<std::string>& a = want[k].lines;
    const std::vector<std::string>& b = got[k].lines;
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::string where = a.empty() ? b.front() : a.front();
    if (i == 0) return "the checkpoints differ: \"" + where + "\" against \"" + b.front() + "\"\n";
    // Line i is operation i of the step (line 0 is the title).
    std::string text = where + ": operation " + std::to_string(i) + " differs\n";
    for (std::size_t j = i > OPERATIONS_BEFORE_SHOWN ? i - OPERATIONS_BEFORE_SHOWN : 1; j < i; ++j)
        text += "  " + a[j] + "\n";
    text += "- " + (i < a.size() ? a[i] : std::string("(no more operations)")) + "\n";
    text += "+ " + (i < b.size() ? b[i] : std::string("(no more operations)")) + "\n";
    return text;
}
