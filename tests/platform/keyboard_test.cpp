// The keyboard: the type-ahead in the order pressed, readLine with its echo and editing, and
// scripted keys that fail a test rather than hang it.
#include <gtest/gtest.h>

#include "platform/headless/screen_readback.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

using KeyboardTest = HeadlessTest;

TEST_F(KeyboardTest, EmptyTypeAheadGivesEmptyKey) {
    EXPECT_EQ(pollKey(), "");
}

TEST_F(KeyboardTest, KeysComeOutInTheOrderPressed) {
    typeAheadPush("a");
    typeAheadPush(headless::extendedKey(SCAN_UP));
    typeAheadPush("\r");
    EXPECT_EQ(pollKey(), "a");
    std::string up = pollKey();
    // Checked with ASSERT because the next lines index both characters. An extended key comes out
    // of one poll as a NUL followed by its scan code.
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], '\0');
    EXPECT_EQ(static_cast<uint8_t>(up[1]), SCAN_UP);
    EXPECT_EQ(pollKey(), "\r");
}

TEST_F(KeyboardTest, ReadLineKeepsBlanksAndCaseAndEchoes) {
    locate(5, 10);
    headless::typeWhenIdle(" a b\r");
    EXPECT_EQ(readLine("$ "), " a b");
    // The prompt fills columns 10 and 11, the entry 12 to 15, and the seventh cell, column 16, is
    // still blank.
    EXPECT_EQ(headless::textAt(5, 10, 7), "$  a b ");
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_EQ(screen().cursorColumn, 1);
}

TEST_F(KeyboardTest, ReadLineBackspaceRemovesAndBlanks) {
    locate(1, 1);
    headless::typeWhenIdle("abc\b\bx\r");
    EXPECT_EQ(readLine(""), "ax");
    // The two backspaces take away c and b, x lands in column 2, and column 3 must be blank again
    // where c stood.
    EXPECT_EQ(headless::textAt(1, 1, 3), "ax ");
}

TEST_F(KeyboardTest, ReadLineIgnoresExtendedKeysAndImmediateEnterIsEmpty) {
    headless::typeWhenIdle(std::vector<std::string>{headless::extendedKey(SCAN_LEFT), "\t", "\r"});
    EXPECT_EQ(readLine(""), "");
}

TEST_F(KeyboardTest, ReadLineTakesLongEntriesWithoutWrapping) {
    locate(3, 70);
    std::string entry(300, 'k');
    headless::typeWhenIdle(entry + "\r");
    EXPECT_EQ(readLine(""), std::string(READ_LINE_LIMIT, 'k'));
    // Columns 70 to 80 hold 11 characters. The rest of the entry is kept in the result but must
    // not spill onto row 4.
    EXPECT_EQ(headless::textAt(3, 70, 11), std::string(11, 'k'));
    EXPECT_EQ(headless::textAt(4, 1, 5), "     ");
}

TEST_F(KeyboardTest, UpperCaseFoldsOnlyLetters) {
    EXPECT_EQ(upperCase("quit 5$ a-z\x82"), "QUIT 5$ A-Z\x82");
}

TEST_F(KeyboardTest, WaitingOnAnExhaustedScriptFailsInsteadOfHanging) {
    // Without a limit on idle polls the loop below would spin forever, since no key is scripted.
    headless::setIdlePollLimit(100);
    EXPECT_THROW(
        {
            while (pollKey().empty()) {
            }
        },
        headless::ScriptExhausted);
}

TEST_F(KeyboardTest, TimedKeysArriveDuringWaits) {
    headless::typeAt(0.5, "Y");
    EXPECT_EQ(pollKey(), "");
    hostWaitUntil(1.0);
    EXPECT_EQ(pollKey(), "Y");
}

namespace {
// Filled in by the captureless lambda below while readLine is still running, and checked after it
// returns.
std::string fieldSeen;
int cursorSeen = 0;
}  // namespace

TEST_F(KeyboardTest, ReadLineEchoesOnlyUpToTheFieldsEnd) {
    locate(2, 10);
    headless::typeWhenIdle("abcdefghijkl");
    // Looked at while the entry is still being typed, then edited back into the field.
    headless::whenScriptEmpty([] {
        fieldSeen = headless::textAt(2, 10, 8);
        cursorSeen = screen().cursorColumn;
        // Unhooked first, so that running out of the keys typed next does not call this again.
        headless::whenScriptEmpty(nullptr);
        // Twelve letters less nine backspaces leave abc, so the letters past the field's end were
        // held in the entry though never shown.
        headless::typeWhenIdle(std::string(9, '\b') + "Z\r");
    });
    EXPECT_EQ(readLine("", 14), "abcZ");
    // With 14 as the last column, the field from column 10 has five cells, and the cursor rests
    // just past them at 15.
    EXPECT_EQ(fieldSeen, "abcde   ");
    EXPECT_EQ(cursorSeen, 15);
    EXPECT_EQ(headless::textAt(2, 10, 8), "abcZ    ");
}
