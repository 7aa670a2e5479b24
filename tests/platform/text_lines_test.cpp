// The one line reader of the recordings, key scripts and window memory: where lines end, what a
// line end leaves behind, and the first word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_lines.h"

namespace {

// Each line as "number:content", with "|cut" after a last line that has no line end.
std::vector<std::string> shown(std::string_view text) {
    std::vector<std::string> result;
    for (const TextLine& line : textLines(text))
        result.push_back(std::to_string(line.number) + ":" + std::string(line.content) +
                         (line.ended ? "" : "|cut"));
    return result;
}

}  // namespace

TEST(TextLinesTest, SplitsAtLineFeedsAndDropsOneCarriageReturn) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\n", {"1:a"}},
        {"a", {"1:a|cut"}},
        {"a\r\nb\n", {"1:a", "2:b"}},
        {"\n\n", {"1:", "2:"}},
        {"a\r\r\n b \n", {"1:a\r", "2: b "}},
        {"x\ny", {"1:x", "2:y|cut"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.lines) << c.text;
}

TEST(TextLinesTest, BlankLinesAndCommentsSayNothing) {
    EXPECT_TRUE(isBlankOrComment(""));
    EXPECT_TRUE(isBlankOrComment("# a comment"));
    EXPECT_FALSE(isBlankOrComment(" # indented"));
    EXPECT_FALSE(isBlankOrComment("key 3 Enter"));
}

TEST(TextLinesTest, FirstWordEndsAtTheFirstBlank) {
    using Words = std::pair<std::string_view, std::string_view>;
    EXPECT_EQ(firstWord("key 12 Enter"), (Words{"key", "12 Enter"}));
    EXPECT_EQ(firstWord("end"), (Words{"end", ""}));
    EXPECT_EQ(firstWord(" lead"), (Words{"", "lead"}));
    EXPECT_EQ(firstWord("two  blanks"), (Words{"two", " blanks"}));
}
