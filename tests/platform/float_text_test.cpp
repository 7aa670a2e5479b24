// The printf-built shortest text of a float against the C++ library's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/float_text.h"

// Checks two ways of writing a float as the shortest decimal text without an exponent, along with
// the digits of whole numbers. A table of known texts pins both ways separately, since agreement
// alone would not reveal an error they share. A sweep over bit patterns and one over hundredths
// then compare them with each other.
TEST(FloatTextTest, KnownValuesReadAsWritten) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {100.0f, "100"},
        {-5.0f, "-5"},
        {2500.0f, "2500"},
        {1e10f, "10000000000"},
        {34178752.0f, "34178752"},
        {0.000125f, "0.000125"},
        {123.456f, "123.456"},
        {16777216.0f, "16777216"},
        {-0.5f, "-0.5"},
        {3.4028235e38f, "340282346638528859811704183484516925440"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortestFixedBySearch(c.value), c.text);
        EXPECT_EQ(shortestFixed(c.value), c.text);
    }
}

TEST(FloatTextTest, TheSearchAgreesWithTheLibraryOverManyFloats) {
    // Every float bit pattern in steps, over the whole finite range of both signs.
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 49999) {
        // Setting the top bit gives the negative twin of each pattern; the range stops before
        // 0x7F800000, the pattern of infinity.
        for (uint32_t sign : {0u, 0x80000000u}) {
            float value;
            const uint32_t pattern = bits | sign;
            std::memcpy(&value, &pattern, sizeof value);
            ASSERT_EQ(shortestFixedBySearch(value), shortestFixed(value)) << "bits " << pattern;
        }
    }
    for (int cents = -250000; cents <= 250000; cents += 7) {
        const float value = static_cast<float>(cents) / 100.0f;
        if (value == 0) continue;
        ASSERT_EQ(shortestFixedBySearch(value), shortestFixed(value)) << value;
    }
}

TEST(FloatTextTest, WholeNumbersKeepEveryDigit) {
    EXPECT_EQ(wholeNumberDigits(0.0), "0");
    EXPECT_EQ(wholeNumberDigits(-12.0), "-12");
    // This is 2 to the 24th plus 1, which a float cannot hold, so the value must stay a double
    // throughout.
    EXPECT_EQ(wholeNumberDigits(16777217.0), "16777217");
    EXPECT_EQ(wholeNumberDigits(3.4028234663852886e38), "340282346638528859811704183484516925440");
}
