// The record files: what reading makes of their text, the exact bytes written, the error numbers
// of the failures, and that a write is all or nothing.
#include "driver/records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "file_trouble.h"
#include "platform/error.h"
#include "platform/files_internal.h"
#include "support/test_support.h"

namespace {

using RecordsTest = GameFolderTest;
namespace fs = std::filesystem;

// Puts raw bytes into record files and checks what the readers make of them, then checks the bytes
// the writer leaves and the error numbers of failures. errorOf turns a thrown error into its
// number, or 0 if nothing was thrown, so good and bad cases share one table. The later tests put
// the writer in trouble: links, devices, missing permissions, a full disk and a kill in mid-write.
// After each the old or the new content must be whole, and no temporary file may stay once the
// stale ones are cleared. The helper below reduces fields to their text for comparing.
std::vector<std::string> texts(const std::vector<RecordField>& fields) {
    std::vector<std::string> result;
    for (const RecordField& field : fields) result.push_back(field.text);
    return result;
}

}  // namespace

TEST_F(RecordsTest, ReadingSplitsFieldsAtCommasAndLineEnds) {
    struct Case {
        const char* bytes;
        std::vector<std::string> fields;
    };
    // A line without characters adds no field, but a comma always promises one after it, so
    // "1,,3," gives four. In the fifth case the blank before the comma and the junk after the
    // closing quote are both dropped.
    const Case cases[] = {
        {"350\r\n", {"350"}},
        {"  550  \r\n", {"550"}},
        {"0,\"\",0,\"\"\r\n", {"0", "", "0", ""}},
        {"1500,\"BOB, JR\",7,\"ANN\"\r\n", {"1500", "BOB, JR", "7", "ANN"}},  // a comma in quotes
        {"12,plain text ,\"X\" junk,5", {"12", "plain text", "X", "5"}},      // no CR LF at the end
        {"1\r2\n3\r\n\r\n4", {"1", "2", "3", "4"}},  // CR alone, LF alone, an empty line
        {"\"open quote\r\n9", {"open quote", "9"}},  // a quote left open ends with its line
        {"1,,3,\r\n", {"1", "", "3", ""}},           // commas promise fields, even empty ones
        {"350\r\n\x1A garbage", {"350"}},            // an old editor's end-of-file mark
        {"", {}},
        {"\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeFile("TEST.DAT", c.bytes);
        EXPECT_EQ(texts(readRecordFile("TEST.DAT")), c.fields);
    }
}

TEST_F(RecordsTest, NumbersAreReadAsTheirVariablesHoldThem) {
    struct Case {
        const char* bytes;
        float single;     // as readRecordSingle gives it
        int singleError;  // or its error
        int integer;
        int integerError;
    };
    // The integer is rounded before its range is checked: 32767.4 becomes 32767 and fits 16 bits,
    // while 32767.5 would become 32768 and gives error 6, though it is fine as a single. 1e39 is
    // too large even for a float. Error 62 stands both for text that is no number and for a
    // missing field.
    const Case cases[] = {
        {"350", 350, 0, 350, 0},
        {" 14500 ", 14500, 0, 14500, 0},
        {"12.5", 12.5f, 0, 13, 0},  // halves round away from zero
        {"-12.5", -12.5f, 0, -13, 0},
        {"+7", 7, 0, 7, 0},
        {"1e3", 1000, 0, 1000, 0},
        {".5", 0.5f, 0, 1, 0},
        {",", 0, 0, 0, 0},  // an empty field is 0
        {"32767.4", 32767.4f, 0, 32767, 0},
        {"32767.5", 32767.5f, 0, 0, 6},
        {"40000", 40000, 0, 0, 6},
        {"-32768", -32768, 0, -32768, 0},
        {"-32769", -32769, 0, 0, 6},
        {"1e39", 0, 6, 0, 6},
        {"1e400", 0, 6, 0, 6},
        {"fast", 0, 62, 0, 62},
        {"350abc", 0, 62, 0, 62},
        {"350 400", 0, 62, 0, 62},
        {"inf", 0, 62, 0, 62},
        {"nan", 0, 62, 0, 62},
        {"0x10", 0, 62, 0, 62},
        {"1e", 0, 62, 0, 62},
        {"\"350\"", 0, 62, 0, 62},  // a text is no number
        {"", 0, 62, 0, 62},         // no field at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeFile("TEST.DAT", c.bytes);
        const std::vector<RecordField> fields = readRecordFile("TEST.DAT");
        float single = 0;
        // Both readers get the same fields, as a value may suit one and not the other. The value
        // is compared only without an error, because a throw skips the assignment.
        EXPECT_EQ(errorOf([&] { single = readRecordSingle(fields, 0); }), c.singleError);
        if (c.singleError == 0) {
            EXPECT_EQ(single, c.single);
        }
        int16_t integer = 0;
        EXPECT_EQ(errorOf([&] { integer = readRecordInteger(fields, 0); }), c.integerError);
        if (c.integerError == 0) {
            EXPECT_EQ(integer, c.integer);
        }
    }
}

TEST_F(RecordsTest, ReadingPastTheLastFieldIsInputPastEnd) {
    writeFile("TEST.DAT", "5,\"A\"\r\n");
    const std::vector<RecordField> fields = readRecordFile("TEST.DAT");
    EXPECT_EQ(readRecordText(fields, 1), "A");
    // Fields count from 0, so two fields end at index 1 and index 2 is the first one past them.
    EXPECT_EQ(errorOf([&] { readRecordText(fields, 2); }), INPUT_PAST_END);
    EXPECT_EQ(errorOf([&] { readRecordSingle(fields, 2); }), INPUT_PAST_END);
}

TEST_F(RecordsTest, FieldsAreWrittenAsPlainDigitsAndQuotedTexts) {
    struct Case {
        float number;
        const char* text;
    };
    // Minus zero loses its sign, and large values are written out in digits, without an exponent.
    const Case numbers[] = {{550, "550"},    {14500, "14500"}, {0, "0"},           {-0.0f, "0"},
                            {12.5f, "12.5"}, {-5, "-5"},       {1e7f, "10000000"}, {3675, "3675"}};
    for (const Case& c : numbers) EXPECT_EQ(numberField(c.number), c.text);
    EXPECT_EQ(textField("BOB"), "\"BOB\"");
    EXPECT_EQ(textField(""), "\"\"");
    // An inner double quote would end the field early when read back, so it is written as a single
    // quote and does not come back as it was.
    EXPECT_EQ(textField("SAY \"HI\""), "\"SAY 'HI'\"");

    // The fields arrive already formatted by numberField and textField; the writer joins them with
    // commas and ends the line with CR LF.
    writeRecordFile("TEST.DAT",
                    {numberField(1500), textField("ANN"), numberField(0), textField("")});
    EXPECT_EQ(readFile("TEST.DAT"), "1500,\"ANN\",0,\"\"\r\n");
    // What is written reads back as it was.
    const std::vector<RecordField> fields = readRecordFile("TEST.DAT");
    EXPECT_EQ(readRecordSingle(fields, 0), 1500);
    EXPECT_EQ(readRecordText(fields, 1), "ANN");
}

TEST_F(RecordsTest, AWriteReplacesTheFileAndLeavesNothingElse) {
    // The old content is longer than the new, so any remainder of it would show after the "7\r\n".
    writeFile("TEST.DAT", "an old and much longer content\r\nwith two lines\r\n");
    fs::permissions("TEST.DAT",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeRecordFile("TEST.DAT", {numberField(7)});
    EXPECT_EQ(readFile("TEST.DAT"), "7\r\n");
    // The listing would also show a temporary file that was not renamed or removed.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"TEST.DAT"});
    // The replacement keeps the old file's permissions.
    EXPECT_EQ(fs::status("TEST.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A new file is simply made.
    writeRecordFile("NEW.DAT", {textField("X")});
    EXPECT_EQ(readFile("NEW.DAT"), "\"X\"\r\n");
}

TEST_F(RecordsTest, AWriteThroughALinkReplacesWhatItPointsTo) {
    fs::create_directory("real");
    writeFile("real/TEST.DAT", "1\r\n");
    fs::create_symlink("real/TEST.DAT", "TEST.DAT");
    writeRecordFile("TEST.DAT", {numberField(2)});
    // Renaming a new file onto the link's own name would turn it into a plain file and leave the
    // target at 1, so both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink("TEST.DAT"));
    EXPECT_EQ(readFile("real/TEST.DAT"), "2\r\n");
}

TEST_F(RecordsTest, FailuresCarryTheirFixedNumbers) {
    // Missing files and folders, and a folder where the file should be.
    EXPECT_EQ(errorOf([] { readRecordFile("NAME.DAT"); }), FILE_NOT_FOUND);
    // A missing folder has its own number, apart from that of a missing file in a folder that
    // exists.
    EXPECT_EQ(errorOf([] { readRecordFile("NO-FOLDER/NAME.DAT"); }), PATH_NOT_FOUND);
    EXPECT_EQ(errorOf([] { writeRecordFile("NO-FOLDER/NAME.DAT", {"1"}); }), PATH_NOT_FOUND);
    fs::create_directory("TOPSCORE.DAT");
    EXPECT_EQ(errorOf([] { writeRecordFile("TOPSCORE.DAT", {"1"}); }), PATH_FILE_ACCESS_ERROR);
    // The refused write must leave the folder itself in place.
    EXPECT_TRUE(fs::is_directory("TOPSCORE.DAT"));
    EXPECT_EQ(errorOf([] { readRecordFile("TOPSCORE.DAT"); }), PATH_FILE_ACCESS_ERROR);
    // A device cannot be replaced by a file.
    EXPECT_EQ(errorOf([] { writeRecordFile("/dev/null", {"1"}); }), PATH_FILE_ACCESS_ERROR);
}

TEST_F(RecordsTest, AWriteNeverOpensWhatIsNoPlainFile) {
    for (const char* kind : {"a FIFO", "a link to /dev/zero", "a folder", "a socket"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(file_trouble::putInPlace(kind, "NAME.DAT"));
        // symlink_status looks at the link itself and not at its target, so the comparison at the
        // end notices a link that was replaced.
        const auto before = fs::symlink_status("NAME.DAT").type();
        // A FIFO with a reader at its other end would let an opening for writing succeed.
        const int reader = before == fs::file_type::fifo
                               ? open("NAME.DAT", O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                               : -1;
        // Not even opened to be looked at (the device a link leads to is shared, so not watched).
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch is added only after the FIFO's reader has been opened; the other way round,
        // that opening would itself be reported as an IN_OPEN event.
        if (before != fs::file_type::symlink) {
            ASSERT_GE(inotify_add_watch(watch, "NAME.DAT", IN_OPEN), 0);
        }
        EXPECT_EQ(errorOf([] { writeRecordFile("NAME.DAT", {textField("ANN")}); }),
                  PATH_FILE_ACCESS_ERROR);
        char events[4096];
        // With IN_NONBLOCK a read without waiting events returns -1 at once, so a positive count
        // would mean that the writer opened the file.
        EXPECT_LE(read(watch, events, sizeof events), 0);
        close(watch);
        if (reader >= 0) close(reader);
        EXPECT_EQ(fs::symlink_status("NAME.DAT").type(), before);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"NAME.DAT"});
        // The next kind is put in place under the same name.
        fs::remove("NAME.DAT");
    }
}

TEST_F(RecordsTest, ALineLongerThanAStringCanHoldIsOutOfStringSpace) {
    // The quotes count towards the length but the line end does not: 32765 letters and 2 quotes
    // make 32767, which still fits, and one letter more does not. Blanks count as well, as the
    // third case shows.
    const std::pair<std::string, int> cases[] = {
        {"\"" + std::string(32765, 'A') + "\"\r\n", 0},
        {"\"" + std::string(32766, 'A') + "\"\r\n", OUT_OF_STRING_SPACE},
        {"1\r\n" + std::string(40000, ' ') + "\r\n", OUT_OF_STRING_SPACE},
        // Only the first 64 KiB are read: a line that runs past them is cut there, not loaded.
        {std::string(READ_FILE_LIMIT - 2, '\n') + "7," + std::string(1 << 20, '8'), 0},
    };
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(bytes.size());
        writeFile("TEST.DAT", bytes);
        EXPECT_EQ(errorOf([] { readRecordFile("TEST.DAT"); }), error);
    }
    // Reads the file of the last case again. The line feeds and "7," fill the limit exactly, so
    // none of the 8s is read, and the comma leaves an empty second field.
    EXPECT_EQ(texts(readRecordFile("TEST.DAT")), (std::vector<std::string>{"7", ""}));
}

TEST_F(RecordsTest, OnlyTheLitterOfKilledWritesIsRemoved) {
    // A child that has ended and been waited for gives a process number that no longer belongs to
    // a running process.
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit skips the exit handlers and buffered output that the child has copied from the test
    // program.
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The flag tells whether the file must stay. Only a name with the leading dot, ".new-", a dead
    // process number, a dash and nothing but digits after it may go; each later entry breaks just
    // one part of that, or is the real file.
    const std::pair<std::string, bool> names[] = {
        {".TOPSCORE.DAT.new-" + dead + "-3", false},
        {".NAME.DAT.new-" + dead + "-12", false},
        {".TOPSCORE.DAT.new-1-3", true},  // a process that still runs
        {".TOPSCORE.DAT.new-" + std::to_string(getpid()) + "-3", true},
        {".TOPSCORE.DAT.new-" + dead + "-3x", true},
        {"TOPSCORE.DAT.new-" + dead + "-3", true},
        {".TOPSCORE.DAT.old-" + dead + "-3", true},
        {"TOPSCORE.DAT", true},
    };
    for (const auto& [name, kept] : names) writeFile(name, "1\r\n");
    removeStaleTemporaryFiles(".");
    for (const auto& [name, kept] : names) EXPECT_EQ(fs::exists(name), kept) << name;
}

TEST_F(RecordsTest, ReadOnlyFilesAndFoldersAreRefused) {
    writeFile("HANDLE.DAT", "350\r\n");
    // Root is not held back by permission bits, so the checks mean something only as an ordinary
    // user.
    file_trouble::AsOrdinaryUser ordinary(folder);
    if (!ordinary.permissionsBite()) GTEST_SKIP() << "root cannot become an ordinary user here";
    // Replacing a file by a rename needs write permission only on its folder, so the refusal has
    // to come from the file's own mode.
    fs::permissions("HANDLE.DAT", fs::perms::owner_read);
    EXPECT_EQ(errorOf([] { writeRecordFile("HANDLE.DAT", {"550"}); }), PATH_FILE_ACCESS_ERROR);
    fs::permissions("HANDLE.DAT", fs::perms::none);
    EXPECT_EQ(errorOf([] { readRecordFile("HANDLE.DAT"); }), PATH_FILE_ACCESS_ERROR);
    fs::permissions("HANDLE.DAT", fs::perms::owner_read | fs::perms::owner_write);
    // The file is writable again by now, so what fails here is the folder, which has its own error
    // number.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(errorOf([] { writeRecordFile("HANDLE.DAT", {"550"}); }), PERMISSION_DENIED);
    EXPECT_EQ(errorOf([] { writeRecordFile("NEW.DAT", {"550"}); }), PERMISSION_DENIED);
    // Without write permission on the folder its entries could not be deleted afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readFile("HANDLE.DAT"), "350\r\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"HANDLE.DAT"});
}

TEST_F(RecordsTest, AFullDiskIsDiskFullAndKeepsTheOldFile) {
    // The callback packs the error number, the file's content and the number of entries into one
    // string, which is compared outside. An empty result means that the small file system could
    // not be set up.
    auto result = file_trouble::inTinyFileSystem(folder, [&] {
        writeFile("HANDLE.DAT", "350\r\n");
        file_trouble::fillTheDisk();
        // The disk is full only after the old file has been written, so the failure hits the
        // replacement and not the first version.
        int error = errorOf([] { writeRecordFile("HANDLE.DAT", {"550"}); });
        return std::to_string(error) + " " + readFile("HANDLE.DAT") + " " +
               std::to_string(folderEntries(".").size());
    });
    if (!result) GTEST_SKIP() << "no process here may mount a small file system";
    EXPECT_EQ(*result, "61 350\r\n 2");  // HANDLE.DAT and the filler, no temporary file
}

TEST_F(RecordsTest, ErrnoValuesMapToTheGameNumbers) {
    struct Case {
        int errnoValue;
        int asFile;
        int asFolder;
    };
    // The role matters for three values only: ENOENT is 53 for a file but 76 for a folder, and
    // EACCES and EPERM are 75 for a file but 70 for a folder.
    const Case cases[] = {
        {ENOENT, 53, 76}, {ENOTDIR, 76, 76}, {ENOSPC, 61, 61}, {EDQUOT, 61, 61},
        {EROFS, 70, 70},  {EACCES, 75, 70},  {EPERM, 75, 70},  {EISDIR, 75, 75},
        {EIO, 57, 57},    {EMFILE, 67, 67},  {ENFILE, 67, 67}, {ENAMETOOLONG, 52, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(fileErrorNumber(c.errnoValue, FileRole::file), c.asFile);
        EXPECT_EQ(fileErrorNumber(c.errnoValue, FileRole::folder), c.asFolder);
    }
}

// A child rewrites the table over and over and is killed at a random moment; whatever moment it
// was, the file is a whole old or a whole new table.
TEST_F(RecordsTest, AKilledWriteNeverLeavesABrokenFile) {
    // Builds 20 fields, ten pairs of score and name, with the score falling by 1 each time: 900,
    // 899 and so on down to 891.
    auto table = [](const char* name, float score) {
        std::vector<std::string> fields;
        for (int i = 0; i < 10; ++i) {
            fields.push_back(numberField(score - static_cast<float>(i)));
            fields.push_back(textField(name));
        }
        return fields;
    };
    // The tables differ in length, 81 bytes against 221, so a cut or mixed file matches neither.
    const std::vector<std::string> tables[] = {table("A", 900), table("BRIGITTE-MARIE", 3675)};
    // Written before the first child starts, so a child killed before it has written anything
    // still leaves a whole table.
    writeRecordFile("TOPSCORE.DAT", tables[0]);
    // Builds the exact bytes expected for a table; the comma is left out only before the first
    // field.
    auto parses = [&](const std::vector<std::string>& fields) {
        std::string line;
        for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
        return line + "\r\n";
    };

    // The fixed seed repeats the same pauses, from 0 to 3000 microseconds, though the point a
    // child has reached when killed still varies.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int run = 0; run < 40; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never runs on into the rest of the test; only the
            // kill stops it.
            for (int i = 0;; ++i) writeRecordFile("TOPSCORE.DAT", tables[i % 2]);
        }
        usleep(static_cast<useconds_t>(pause(random)));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up its temporary file.
        kill(child, SIGKILL);
        int status = 0;
        // After the wait the child can write no more, and its process number is free; until then
        // it would still count as an existing process when the stale files are cleared.
        waitpid(child, &status, 0);
        const std::string bytes = readFile("TOPSCORE.DAT");
        EXPECT_TRUE(bytes == parses(tables[0]) || bytes == parses(tables[1])) << bytes;
        // Besides matching byte for byte, the table must read back: even fields as scores, odd
        // ones as names, with no error among the 20.
        EXPECT_EQ(errorOf([] {
                      const std::vector<RecordField> fields = readRecordFile("TOPSCORE.DAT");
                      for (std::size_t i = 0; i < 20; i += 2) {
                          readRecordSingle(fields, i);
                          readRecordText(fields, i + 1);
                      }
                  }),
                  0);
    }
    // What the killed writers left behind goes at the next start.
    removeStaleTemporaryFiles(".");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"TOPSCORE.DAT"});
}
