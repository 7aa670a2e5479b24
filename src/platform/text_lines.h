// The line-by-line text files of the hosts and tools (recordings, key scripts, the window's
// memory): their lines, their comments and their first words, read one way.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

struct TextLine {
    int number;                // from 1
    std::string_view content;  // without its line end, LF or CR LF
    bool ended;                // false for a last line that stops without a line end
};

// The lines of `text`, views into it; the line end of the last line makes no empty line after it.
std::vector<TextLine> textLines(std::string_view text);

// A line that says nothing: empty, or a comment from a "#" in its first column.
bool isBlankOrComment(std::string_view content);

// The text up to the first blank, and what follows that blank (empty when there is none).
std::pair<std::string_view, std::string_view> firstWord(std::string_view text);
