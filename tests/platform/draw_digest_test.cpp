// The operations' digest: the same calls in the same order give the same digest, any change of
// order or argument gives another, and the services that only format or split their work fold
// what they draw or sound, not how the caller asked for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/draw_digest.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

using DrawDigestTest = HeadlessTest;

// The digest of what `draw` does on a fresh machine.
OperationDigest digestOf(const std::function<void()>& draw) {
    // The machine is reset before the digest restarts, so each sequence begins from the same state
    // and nothing the reset does can remain in the result.
    headless::resetMachine();
    restartOperationDigest();
    draw();
    return operationDigest();
}

// Five operations: two placed texts with one colour change between them. Swapping `first` and
// `last` changes only the columns of the two locate calls, while the texts and the colour stay as
// they were.
void dealLike(int first, int last) {
    locate(5, first);
    setColor(14, 1);
    printText("A", Ending::none);
    locate(5, last);
    printText("B", Ending::none);
}

// `draw` holds a whole sequence, not just the changed step, because digestOf starts each one
// afresh; `what` names it when an expectation fails.
struct Variant {
    const char* what;
    std::function<void()> draw;
};

}  // namespace

TEST_F(DrawDigestTest, EveryChangeOfOrderOrArgumentChangesTheDigest) {
    const auto base = [] {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        dealLike(10, 20);
        drawLine(1, 2, 30, 40, 4, Shape::filledBox);
        tone(440, 2);
        floodFill(5, 5, 3, 4);
    };
    const OperationDigest expected = digestOf(base);
    // One mode change, five operations from dealLike, a box, a tone and a fill make 9.
    EXPECT_EQ(expected.count, 9u);
    EXPECT_EQ(digestOf(base).value, expected.value);

    // Each variant repeats the base sequence with a single departure, so a digest equal to the
    // base points to the very argument or order that was not folded in.
    const std::vector<Variant> variants = {
        {"windows in another order",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(20, 10);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             tone(440, 2);
             floodFill(5, 5, 3, 4);
         }},
        {"a sound moved before the drawing",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             // The same nine operations with the same arguments: only their order can tell this
             // digest from the base.
             tone(440, 2);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             floodFill(5, 5, 3, 4);
         }},
        {"a colour set and set back",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             // The foreground ends at 14 again, so the digest must follow the calls made and not
             // merely the state they leave.
             setColor(4);
             setColor(14);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             tone(440, 2);
             floodFill(5, 5, 3, 4);
         }},
        {"another pitch",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             tone(441, 2);
             floodFill(5, 5, 3, 4);
         }},
        {"another length",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             tone(440, 3);
             floodFill(5, 5, 3, 4);
         }},
        {"a box outline for a filled box",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             drawLine(1, 2, 30, 40, 4, Shape::box);
             tone(440, 2);
             floodFill(5, 5, 3, 4);
         }},
        {"another border colour",
         [] {
             setScreenMode(ScreenMode::GRAPHICS_EGA);
             dealLike(10, 20);
             drawLine(1, 2, 30, 40, 4, Shape::filledBox);
             tone(440, 2);
             floodFill(5, 5, 3, 5);
         }},
    };
    for (const Variant& variant : variants)
        EXPECT_NE(digestOf(variant.draw).value, expected.value) << variant.what;
}

TEST_F(DrawDigestTest, WhatIsDrawnCountsNotHowItWasFormatted) {
    // The number is drawn with a space after it, so its plain text equivalent is "-5 " and not
    // "-5".
    const uint64_t number = digestOf([] { printText(int16_t{-5}, Ending::none); }).value;
    EXPECT_EQ(number, digestOf([] { printText("-5 ", Ending::none); }).value);
    const uint64_t picture = digestOf([] { printUsing("#,###", 1234, Ending::newline); }).value;
    EXPECT_EQ(picture, digestOf([] { printText("1,234", Ending::newline); }).value);
    // A tune split in two schedules the same notes.
    const uint64_t tune = digestOf([] { playTune("MB L8 CDE"); }).value;
    // The second call names no length of its own: D and E match the unsplit tune only if L8
    // carries over from the first call.
    EXPECT_EQ(tune, digestOf([] {
                        playTune("MB L8 C");
                        playTune("DE");
                    }).value);
    // Text is drawn by the call: one text written in two calls is two operations.
    const uint64_t once = digestOf([] { printText("AB", Ending::none); }).value;
    EXPECT_NE(once, digestOf([] {
                        printText("A", Ending::none);
                        printText("B", Ending::none);
                    }).value);
}

TEST_F(DrawDigestTest, TheLogNamesEachOperationWithItsArgumentsWithinItsBound) {
    keepOperationLog(2);
    restartOperationDigest();
    // An omitted column or cursor argument is logged as "-", which keeps it apart from any number
    // given.
    locate(3, std::nullopt);
    setColor(14, 1);
    printText("\xDB\"", Ending::newline);
    // The bound of 2 limits the log alone: the third operation is still counted, though it has no
    // entry.
    EXPECT_EQ(operationDigest().count, 3u);
    EXPECT_EQ(operationLog(), (std::vector<std::string>{"locate row=3 column=- cursor=-",
                                                        "setColor foreground=14 background=1"}));
    keepOperationLog(5);
    restartOperationDigest();
    printText("\xDB\"", Ending::newline);
    // The machine was not reset, so the colours are still 14 on 1 and the newline of the earlier
    // print has moved the cursor from row 3 to row 4. Byte 0xDB is logged as the UTF-8 full block,
    // and the quote is escaped with a backslash.
    EXPECT_EQ(operationLog(), (std::vector<std::string>{"printText row=4 column=1 foreground=14 "
                                                        "background=1 text=\"█\\\"\" newline=1"}));
    keepOperationLog(0);
}
