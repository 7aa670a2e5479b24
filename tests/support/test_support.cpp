// Test fixtures shared by all the test programs.
#include "support/test_support.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/clock_internal.h"
#include "platform/headless/screen_readback.h"
#include "platform/screen_model.h"
#include "support/game_texts.h"

#include <unistd.h>
#include <fstream>
#include <sstream>

// Resets the machine first, then notes the current directory before leaving it, since TearDown has
// to go back there.
void GameFolderTest::SetUp() {
    HeadlessTest::SetUp();
    previous = std::filesystem::current_path();
    // mkdtemp replaces the six X's in place, so it needs a string it can write to, and creates the
    // folder under that unique name.
    std::string pattern = (std::filesystem::temp_directory_path() / "marlovinta-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    folder = made;
    std::filesystem::current_path(folder);
}

void GameFolderTest::TearDown() {
    // Steps out of the folder before removing it, so that the process is not left in a deleted
    // directory.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    // A test may have taken away the folder's own permissions; without them its entries could not
    // be listed or deleted.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
}

void GameFolderTest::writeFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF and other bytes as given, and an existing file is replaced whole.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string GameFolderTest::readFile(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void GameFolderTest::copyShippedData() {
    const std::filesystem::path data = MARLOVINTA_DATA_DIR;
    for (const char* name : {"HANDLE.DAT", "WINDOW.DAT", "TOPSCORE.DAT"})
        std::filesystem::copy_file(data / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

std::string acceptedBetEntry(int bet, int way) {
    const std::string digits = std::to_string(bet);
    switch (way) {
        case 0:
            return digits + "\r";
        case 1:
            return "$" + digits + "\r";
        case 2:
            return digits + " dollars\r";
        default:
            // 10 becomes "1 0", a blank between its digits; 5 has no second digit to split off and
            // gets a leading zero instead.
            return bet == 5 ? "05\r" : std::string(1, digits[0]) + " " + digits[1] + "\r";
    }
}

const std::vector<int> ALERT = {1260, 1530, 1260, 1530, 1260, 1530, 1260};
const std::string EMPTY_TOP_TEN =
    "0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,\"\"\r\n";

std::vector<int> frequencies() {
    std::vector<int> result;
    for (const auto& sound : headless::soundLog()) result.push_back(sound.frequency);
    return result;
}

// Two bytes a cell, in the order of the model's cells; the string may hold zero bytes, so compare
// it as a whole string.
std::string cellsOf(const ScreenModel& model) {
    std::string bytes;
    for (const TextCell& cell : model.cells) {
        bytes += static_cast<char>(cell.code);
        bytes += static_cast<char>(cell.attribute);
    }
    return bytes;
}

void setNextDraw(uint32_t drawBits) {
    // The generator runs through all 2^24 states before it repeats, so the state before drawBits
    // is the one 2^24 - 1 draws after it.
    setGeneratorState(drawBits);
    // Runs 16,777,215 draws on each call, so use it sparingly in loops.
    for (uint32_t step = 1; step < (1u << 24); ++step) rnd();
}

std::string messageLine() {
    return headless::textAt(STATUS_ROW, MESSAGE_COLUMN, MESSAGE_WIDTH);
}

void expectQuitQuestion() {
    EXPECT_EQ(messageLine(), texts::QUIT_QUESTION);
    // The question in light magenta, "? (Y - N)" from column 49 in light blue but for the Y and
    // the N; a blank cell has no colour to read.
    for (int column = 23; column <= 57; ++column) {
        if (headless::charAt(27, column) == ' ') continue;
        // The text starts at column 23, which puts the question mark at 49, the Y at 52 and the N
        // at 56.
        const bool lightBlue = column >= 49 && column != 52 && column != 56;
        EXPECT_EQ(headless::colourAt(27, column), lightBlue ? 9 : 13) << "column " << column;
    }
}

void typeKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        // An extended key starts with a zero byte. Passed as a one-element list it stays one key;
        // as plain text it would be typed as two.
        if (!key.empty() && key[0] == '\0')
            headless::typeWhenIdle(std::vector<std::string>{key});
        else
            headless::typeWhenIdle(key);
    }
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}
