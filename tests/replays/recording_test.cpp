// The recording format and the replay tool with bad input: every fault is named by its line and
// answered with exit code 2; a recording cut off between lines replays up to where it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "checkpoint_diff.h"
#include "checkpoint_stream.h"
#include "platform/recording_file.h"
#include "replay_run.h"
#include "support/test_support.h"

namespace {

const std::string HEADER = recordingHeaderLine();

// The line counts from 1 with the header included, and says is only a fragment to be found in the
// message, so the wording around it may change.
struct BadRecording {
    const char* what;
    std::string text;
    int line;
    const char* says;
};

// The exit code and the first line of what the replay tool says about a recording.
std::pair<int, std::string> runTool(const std::string& text) {
    // The test's own temporary folder ($TMPDIR), never a name in /tmp that others share.
    const std::string path = (std::filesystem::temp_directory_path() / "bad.rec").string();
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the tool opens it.
    std::ofstream(path, std::ios::binary) << text;
    // popen hands over standard output alone; joining standard error to it catches complaints too.
    const std::string command = std::string(MARLOVINTA_REPLAY_TOOL) + " " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    // If popen failed, -1 stands in for the status; WIFEXITED does not take it for an exit, so the
    // code returned is -1 as well.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said.substr(0, said.find('\n'))};
}

}  // namespace

TEST(RecordingFileTest, WhatIsWrittenReadsBackTheSame) {
    Recording recording;
    // The text has 11 bytes; the length 12 takes in the literal's closing NUL, so a zero byte
    // makes the round trip beside the quotes, backslash, line end and \xFF.
    recording.files = {{"TOPSCORE.DAT", std::string("5,\"A\\B\"\r\n\x01\xFF", 12), 2}};
    // The key of two bytes needs its length given, or the string would end at its leading NUL. Its
    // second byte, the semicolon, is 0x3B, hence "@3B" below.
    recording.keys = {
        {3, "\r", 3},    {3, "q", 4},     {9, " ", 6},   {12, std::string("\0;", 2), 7},
        {12, "\x1B", 8}, {40, "\x7F", 9}, {41, "\b", 10}};
    // Times are hundredths of a second since midnight: 4523017 is written as 45230.17, and 8639999
    // is the last one before 24 * 60 * 60 * 100 = 8640000.
    recording.times = {{4523017, 5}, {0, 11}, {8639999, 12}};
    recording.ended = true;
    recording.exitCode = 1;
    const std::string text = writeRecording(recording);
    EXPECT_NE(text.find("key 12 @3B\n"), std::string::npos) << text;
    EXPECT_NE(text.find("time 45230.17\n"), std::string::npos) << text;
    EXPECT_EQ(writeRecording(parseRecording(text)), text);
    // Equal texts would not show a value that was written wrong and read back just as wrong, so
    // some fields are held against the originals.
    const Recording back = parseRecording(text);
    EXPECT_EQ(back.files[0].bytes, recording.files[0].bytes);
    EXPECT_EQ(back.keys[3].key, recording.keys[3].key);
    EXPECT_EQ(back.keys[5].key, "\x7F");
    EXPECT_EQ(back.times[2].hundredths, 8639999);
    EXPECT_EQ(back.exitCode, 1);
}

TEST(RecordingFileTest, EveryFaultIsNamedByItsLine) {
    // Keep the order of the first seven rows: the tool is run below on cases[6], the look going
    // back, and its message is spelled out there.
    const BadRecording cases[] = {
        {"empty", "", 1, "empty"},
        {"not a recording", "hello\n", 1, "not a MARLOVINTA recording"},
        {"another version", "MARLOVINTA recording 2\n", 1, "version 2"},
        {"cut off", HEADER + "key 3 A\nkey 4", 3, "truncated"},
        {"unknown line", HEADER + "jump 3\n", 2, "unknown line"},
        {"look zero", HEADER + "key 0 A\n", 2, "look number"},
        {"look going back", HEADER + "key 5 A\nkey 4 B\n", 3, "comes after look 5"},
        {"no such key", HEADER + "key 5 Shift\n", 2, "no key is called \"Shift\""},
        {"printable byte in hex", HEADER + "key 5 ^41\n", 2, "no key is called"},
        {"time past midnight", HEADER + "time 86400.00\n", 2, "time of day"},
        {"time without hundredths", HEADER + "time 300\n", 2, "time of day"},
        {"path as file name", HEADER + "file ../x \"\"\n", 2, "no game file name"},
        {"hidden file name", HEADER + "file .marlovinta.lock \"\"\n", 2, "no game file name"},
        {"bad bytes", HEADER + "file A.DAT \"\\q\"\n", 2, "unknown escape"},
        {"file after keys", HEADER + "key 1 A\nfile A.DAT \"\"\n", 3, "before the first key"},
        {"after the end", HEADER + "end 0\nkey 3 A\n", 3, "nothing may follow"},
    };
    for (const BadRecording& bad : cases) {
        SCOPED_TRACE(bad.what);
        try {
            parseRecording(bad.text);
            // Reached only when the parser accepts the text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "read without complaint";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.line, bad.line);
            EXPECT_NE(std::string(error.what()).find(bad.says), std::string::npos) << error.what();
        }
    }
    // The tool says the same, with the line, and exit code 2.
    const auto [code, said] = runTool(cases[6].text);
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("line 3: look 4 comes after look 5"), std::string::npos) << said;
}

TEST(ReplayTest, ARecordingThatEndsBetweenLinesStopsAtItsLastWait) {
    // The title: one key, then the recording ends while the game waits at the next screen.
    const ReplayOutcome outcome = replayRecording(parseRecording(HEADER + "key 2 Space\n"));
    // The key taken makes one checkpoint and the wait that finds no key left makes the second.
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(outcome.ending, "stopped at checkpoint 2: the recording has no more keys");
    EXPECT_NE(outcome.checkpoints.find("M A R L O V I N T A"), std::string::npos);
}

TEST(ReplayTest, AWaitLongerThanAnyPlayersEndsTheReplay) {
    const ReplayOutcome outcome =
        replayRecording(parseRecording(HEADER + "key 900000000000 Space\n"));
    // The parser takes so large a look number; it is the replay that gives up, with an ending and
    // the first checkpoint kept instead of an exception.
    EXPECT_EQ(outcome.count, 1);
    EXPECT_NE(outcome.ending.find("waits longer for its next key than any player"),
              std::string::npos)
        << outcome.ending;
}

TEST(ReplayTest, UntilStopsAfterThatCheckpoint) {
    ReplayOptions options;
    options.until = 1;
    const ReplayOutcome outcome =
        replayRecording(parseRecording(HEADER + "key 2 Space\nkey 4 S\n"), options);
    EXPECT_EQ(outcome.count, 1);
    // The ending tells this stop from one for want of keys, as the key at look 4 is still left.
    EXPECT_EQ(outcome.ending, "stopped after checkpoint 1 as asked");
}

TEST(CheckpointDiffTest, TheFirstDifferenceNamesItsCheckpointAndWhatDiffers) {
    const std::string expected =
        "checkpoint 1: look 2, 0 keys taken\nrow 01 |A\ncolours 01 07*80\npasses 0 single, 0 "
        "integer\ncheckpoint 2: look 4, 1 keys taken\nrow 01 |B\ncolours 01 07*80\nsound 850 Hz "
        "at +0.000 ms for 54.925 ms\npasses 10 single, 0 integer\nend: done\n";
    std::string replayed = expected;
    replayed.replace(replayed.find("row 01 |B"), 9, "row 01 |C");
    replayed.replace(replayed.find("passes 10"), 9, "passes 11");
    const std::size_t sound = replayed.find("sound 850 Hz");
    // The + 1 takes the line end as well, so the sound line vanishes whole and leaves no empty
    // line behind.
    replayed.erase(sound, replayed.find('\n', sound) + 1 - sound);
    const std::string diff = firstDifference(expected, replayed);
    EXPECT_NE(diff.find("first difference at \"checkpoint 2: look 4, 1 keys taken\""),
              std::string::npos)
        << diff;
    // A row is named with its number, the others by their first word, and the missing sound line
    // counts as a difference. The unchanged colours line would break this run of names if it were
    // listed.
    EXPECT_NE(diff.find("differs in: row 01; sound; passes;"), std::string::npos) << diff;
    EXPECT_NE(diff.find("- row 01 |B\n+ row 01 |C\n"), std::string::npos) << diff;
    EXPECT_EQ(firstDifference(expected, expected), "");
    // The shortened replay matches as far as it goes, so only its early end can be reported.
    EXPECT_NE(firstDifference(expected, expected.substr(0, expected.find("checkpoint 2")))
                  .find("the replay stops early"),
              std::string::npos);
}

TEST(CheckpointDiffTest, TheReplayMayComeInAnyPiecesAndEveryByteCounts) {
    const std::string expected =
        "checkpoint 1: look 2, 0 keys taken\nrow 01 |A\ncheckpoint 2: look 4, 1 keys taken\n"
        "row 01 |B\nsound 850 Hz at +0.000 ms for 54.925 ms\nend: done\n";
    std::string replayed = expected;
    replayed.replace(replayed.find("|B"), 2, "|C");
    // Fed a few bytes at a time, cut inside lines, as whole.
    TextLines lines(expected);
    CheckpointComparison comparison(lines);
    // Seven bytes split even the first line, into "checkpo", "int 1: " and so on; substr shortens
    // the last piece to what remains.
    for (std::size_t at = 0; at < replayed.size(); at += 7)
        comparison.write(std::string_view(replayed).substr(at, 7));
    const std::string whole = firstDifference(expected, replayed);
    EXPECT_EQ(comparison.finish(), whole);
    EXPECT_NE(whole.find("- row 01 |B\n+ row 01 |C\n"), std::string::npos) << whole;
    // A last line without its end is a difference too, on either side.
    const std::string cut = expected.substr(0, expected.size() - 1);
    // The two texts differ only in the final line end, and swapping the arguments must change
    // which side the message names.
    EXPECT_NE(firstDifference(cut, expected).find("the expected last line has no line end"),
              std::string::npos);
    EXPECT_NE(firstDifference(expected, cut).find("the replay's last line has no line end"),
              std::string::npos);
    // The comparison of operations must see the missing line end too; its wording is left open
    // here.
    EXPECT_NE(firstOperationDifference(cut, expected), "");
}
