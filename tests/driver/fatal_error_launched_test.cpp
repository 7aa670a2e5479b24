// The advice after a missing file of the game depends on how the game was started: by hand it
// points to the launcher, from the launcher it says what the next start does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/fatal_error.h"
#include "platform/error.h"

namespace {

// MARLOVINTA_LAUNCHED as the launcher sets it, for one test.
class StartedByLauncher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("MARLOVINTA_LAUNCHED", "1", 1), 0); }
    void TearDown() override { unsetenv("MARLOVINTA_LAUNCHED"); }
};

TEST_F(StartedByLauncher, AMissingFileIsNotSentToTheLauncher) {
    const std::string here = std::filesystem::current_path().string();
    const std::string went = " (it went from the game folder while the game ran; ";
    struct Case {
        GameError error;
        std::string line;
    };
    const Case cases[] = {
        {{53, "HANDLE.DAT"},
         "MARLOVINTA: error 53 (file not found): " + here + "/HANDLE.DAT" + went +
             "the next start of marlovinta puts the shipped one back)"},
        {{53, "TOPSCORE.DAT"},
         "MARLOVINTA: error 53 (file not found): " + here + "/TOPSCORE.DAT" + went +
             "the next start of marlovinta puts the shipped one back)"},
        {{53, "NAME.DAT"},
         "MARLOVINTA: error 53 (file not found): " + here + "/NAME.DAT" + went +
             "the next game writes it anew)"},
        {{53, "/elsewhere/OTHER.DAT"},
         "MARLOVINTA: error 53 (file not found): /elsewhere/OTHER.DAT"},
    };
    for (const Case& c : cases) EXPECT_EQ(fatalErrorLine(c.error), c.line);
}

// Only the launcher's own mark counts.
TEST(StartedByHand, AnotherValueOfTheMarkIsNoLauncher) {
    ASSERT_EQ(setenv("MARLOVINTA_LAUNCHED", "0", 1), 0);
    const std::string line = fatalErrorLine({53, "HANDLE.DAT"});
    unsetenv("MARLOVINTA_LAUNCHED");
    EXPECT_NE(line.find("(the marlovinta launcher starts the game in its game folder)"),
              std::string::npos)
        << line;
}

}  // namespace
