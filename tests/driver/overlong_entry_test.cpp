// Entries longer than their fields: at every prompt of the game they are kept but drawn only up
// to the field's end, so that the screens show what a field-filling entry shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/main.h"
#include "platform/screen_model.h"
#include "support/test_support.h"

namespace {

// The steps typed one after the other, each when the game waits with nothing left to type, and
// the whole screen (cells and pixels) seen at each of those waits.
std::vector<std::string> steps;
std::size_t nextStep = 0;
std::vector<std::string> screensSeen;

void typeNextStep() {
    const ScreenModel& model = screen();
    screensSeen.push_back(cellsOf(model) + std::string(model.pixels.begin(), model.pixels.end()));
    if (nextStep < steps.size()) headless::typeWhenIdle(steps[nextStep++]);
}

class OverlongEntryTest : public GameFolderTest {
protected:
    std::vector<std::string> playThrough(std::vector<std::string> keys) {
        resetToProgramLoad();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        copyShippedData();
        headless::setIdlePollLimit(20);
        steps = std::move(keys);
        nextStep = 0;
        screensSeen.clear();
        headless::whenScriptEmpty(typeNextStep);
        EXPECT_THROW(runProgram(), headless::ScriptExhausted);
        EXPECT_EQ(nextStep, steps.size());
        return screensSeen;
    }
};

}  // namespace

TEST_F(OverlongEntryTest, EveryPromptShowsOnlyWhatFitsItsField) {
    struct Prompt {
        const char* what;
        std::vector<std::string> before;   // the keys that lead to the prompt
        std::string filling;               // an entry that just fills the field, refused
        std::string overlong;              // one far longer, refused the same way
        std::vector<std::string> dismiss;  // what the refusal waits for
        std::string accepted;              // then an entry that is taken, and what follows it
        std::vector<std::string> after;
    };
    const std::vector<std::string> toMenu = {" ", "S", " "};
    const Prompt prompts[] = {
        {"speed", {"B"}, "KKKK", std::string(30, 'K'), {}, "k\r", {"A"}},
        {"name", {"A"}, std::string(21, 'N'), std::string(40, 'N'), {}, "ann\r", {"C"}},
        {"amount",
         {"A", "ann\r", "C"},
         std::string(10, '9'),
         std::string(40, '9'),
         {},
         "500\r",
         {}},
        {"bet", {"A", "ann\r", "A"}, "555555", std::string(60, '5'), {" "}, "10\r", {}},
    };
    for (const Prompt& prompt : prompts) {
        SCOPED_TRACE(prompt.what);
        auto play = [&](const std::string& entry) {
            std::vector<std::string> keys = toMenu;
            keys.insert(keys.end(), prompt.before.begin(), prompt.before.end());
            keys.push_back(entry + "\r");
            keys.insert(keys.end(), prompt.dismiss.begin(), prompt.dismiss.end());
            // Backspace edits the whole entry, also the characters that were never shown.
            keys.push_back(entry + std::string(entry.size(), '\b') + prompt.accepted);
            keys.insert(keys.end(), prompt.after.begin(), prompt.after.end());
            return playThrough(keys);
        };
        const std::vector<std::string> filling = play(prompt.filling);
        const std::vector<std::string> overlong = play(prompt.overlong);
        ASSERT_EQ(filling.size(), overlong.size());
        for (std::size_t i = 0; i < filling.size(); ++i)
            EXPECT_TRUE(filling[i] == overlong[i]) << "the screen at wait " << i << " differs";
    }
}
