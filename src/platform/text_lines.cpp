// The lines of a text file, and their first words.
#include "platform/text_lines.h"

// Cuts at each LF: "a\r\n\nb" gives "a", an empty line and "b" with `ended` false; an empty text
// gives no lines. The views last only as long as the storage behind `text`.
std::vector<TextLine> textLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const bool ended = end != std::string_view::npos;
        std::string_view content = text.substr(0, end);
        text.remove_prefix(ended ? end + 1 : text.size());
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        lines.push_back({++number, content, ended});
    }
    return lines;
}

bool isBlankOrComment(std::string_view content) {
    return content.empty() || content.front() == '#';
}

// Only one blank is consumed: "ab  c" gives "ab" and " c".
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {text, {}};
    return {text.substr(0, blank), text.substr(blank + 1)};
}
