// The order in which a replaced file reaches the disk: the new content written and flushed
// under a temporary name, renamed over the old file, and the folder flushed last.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files_internal.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

class FileCallsTest : public GameFolderTest {
protected:
    void TearDown() override {
        recordFileCalls(nullptr);
        GameFolderTest::TearDown();
    }
};

}  // namespace

// A power cut at any moment leaves the old file or the new one: that holds only if the new
// content is on the disk before the rename makes it the file, and the rename itself is on the
// disk (the folder flushed) before the game goes on.
TEST_F(FileCallsTest, TheNewContentIsFlushedBeforeTheRenameAndTheFolderAfter) {
    struct Case {
        const char* name;      // what the game writes
        const char* bytes;     // and with which content
        const char* existing;  // what the file held before, or null when it is new
        const char* linkedTo;  // where the name is a link to, or null
        std::string folder;    // the folder of the file really replaced
        std::string replaced;  // the path it is replaced under
    };
    fs::create_directory("scores");
    fs::create_directory("kept");
    const std::string kept = fs::canonical("kept").string();
    const Case cases[] = {
        {"HANDLE.DAT", "550\r\n", nullptr, nullptr, ".", "HANDLE.DAT"},
        {"WINDOW.DAT", "32000\r\n", "14500\r\n", nullptr, ".", "WINDOW.DAT"},
        {"scores/TOPSCORE.DAT", "0,\"\"\r\n", "9,\"A\"\r\n", nullptr, "scores",
         "scores/TOPSCORE.DAT"},
        {"NAME.DAT", "\"BOB\"\r\n", "\"ANN\"\r\n", "kept/NAME.DAT", kept, kept + "/NAME.DAT"},
        {"EMPTY.DAT", "", "1\r\n", nullptr, ".", "EMPTY.DAT"},  // nothing to write, still flushed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.linkedTo != nullptr ? c.linkedTo : c.name;
        if (c.existing != nullptr) writeFile(stored, c.existing);
        if (c.linkedTo != nullptr) fs::create_symlink(fs::absolute(c.linkedTo), c.name);

        std::vector<std::string> calls;
        recordFileCalls(&calls);
        replaceFile(c.name, c.bytes);
        recordFileCalls(nullptr);

        // The temporary file is named after the file, beside it, and after this process.
        const std::string prefix = (c.folder == "." ? std::string() : c.folder + "/") + "." +
                                   fs::path(c.replaced).filename().string() + ".new-" +
                                   std::to_string(getpid()) + "-";
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(calls[0].rfind("create " + prefix, 0), 0u) << calls[0];
        const std::string temporary = calls[0].substr(7);
        std::vector<std::string> expected = {"create " + temporary};
        const std::string bytes = c.bytes;
        if (!bytes.empty())
            expected.push_back("write " + temporary + " " + std::to_string(bytes.size()));
        expected.push_back("fsync " + temporary);
        expected.push_back("rename " + temporary + " " + c.replaced);
        expected.push_back("fsync " + c.folder);
        EXPECT_EQ(calls, expected);

        EXPECT_EQ(readFile(stored), c.bytes);
        EXPECT_EQ(fs::is_symlink(c.name), c.linkedTo != nullptr);
        EXPECT_FALSE(fs::exists(temporary));
    }
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"EMPTY.DAT", "HANDLE.DAT", "NAME.DAT",
                                                            "WINDOW.DAT", "kept", "scores"}));
}

// A write that cannot start records nothing that changes a file: the refusal comes before the
// temporary file.
TEST_F(FileCallsTest, ARefusedTargetMakesNoCalls) {
    fs::create_directory("FOLDER.DAT");
    std::vector<std::string> calls;
    recordFileCalls(&calls);
    EXPECT_EQ(errorOf([] { replaceFile("FOLDER.DAT", "1\r\n"); }), PATH_FILE_ACCESS_ERROR);
    EXPECT_EQ(errorOf([] { replaceFile("missing/HANDLE.DAT", "1\r\n"); }), PATH_NOT_FOUND);
    recordFileCalls(nullptr);
    EXPECT_TRUE(calls.empty());
}
