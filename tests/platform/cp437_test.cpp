// Text typed by the player as the keys of code page 437 that the game reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

TEST(Cp437Test, TypedTextBecomesCodePage437Keys) {
    struct Case {
        const char* typed;
        std::string keys;
    };
    const Case cases[] = {
        {"Ann 42!", "Ann 42!"},
        {"Zo\xC3\xAB", "Zo\x89"},                      // e with diaeresis
        {"\xC3\x87\xC3\xA9\xC2\xA3", "\x80\x82\x9C"},  // C cedilla, e acute, pound
        {"\xC3\x9F\xCE\xB2", "\xE1\xE1"},              // sharp s, and beta drawn the same
        {"\xE2\x82\xAC", ""},                          // the euro sign is not in the set
        {"\xE2\x99\xAA\xE2\x98\xBA", ""},              // glyphs 13 and 1 would act as keys
        {"\xF0\x9F\x82\xA1", ""},                      // a playing card from beyond the set
        {"a\xFF"
         "b\xC3",
         "ab"},                                    // stray and cut-off bytes
        {"\xC0\xAF", ""},                          // an overlong "/"
        {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // double-line corner and line
    };
    for (const Case& c : cases) EXPECT_EQ(cp437FromUtf8(c.typed), c.keys) << c.typed;
}
