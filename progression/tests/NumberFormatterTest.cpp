/*
 * Pins down how numbers become short texts: values from 1000 up are divided by a power of 1000,
 * rounded half to even and given a suffix, while smaller and negative ones stay whole. The lookups
 * between suffix and multiplier and the bare rounding are covered on their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "progression/economy/NumberFormatter.h"

namespace {

TEST(NumberFormatterTest, FormatsTheTableOfValuesAndDecimals) {
    // The suffix is chosen before rounding. For 12345 the value becomes 12.345, and with two
    // decimals 1234.5 is a tie that goes to the even 1234, giving 12.34k.
    struct Case {
        double value;
        double decimals;
        const char* prefix;
        const char* text;
    } cases[] = {
        {999, 2, "", "999"},
        {1000, 2, "", "1k"},
        {1500, 2, "", "1.5k"},
        {1234567, 0, "", "1M"},
        {123456, 2, "$", "$123.46k"},
        {999999, 2, "", "1000k"},  // the rounding carries the mantissa, not the suffix
        {1250, 1, "", "1.2k"},     // ties go to the even neighbour
        {1350, 1, "", "1.4k"},
        {2.5, 0, "", "2"},
        {3.5, 0, "", "4"},
        {0.125, 2, "", "0.12"},
        {-5000, 2, "", "-5000"},  // negatives are never abbreviated
        {0, 2, "$", "$0"},
        {12345, 2, "$", "$12.34k"},
        {2.5e9, 1, "", "2.5B"},
        {1e60, 2, "", "1Nod"},
        {1e63, 0, "", "1000Nod"},  // past the table the last suffix stays
        {-2.5, 0, "", "-2"},
        {-3.5, 0, "", "-4"},
        {1.005, 2, "", "1"},  // 100.49999... below the tie: rounded down
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormatter::Format(c.value, c.decimals, c.prefix), c.text)
            << c.value << " with " << c.decimals << " decimals";
}

TEST(NumberFormatterTest, SmallSuffixFollowsOnlyUnabbreviatedNumbers) {
    EXPECT_EQ(NumberFormatter::FormatWithSmallSuffix(999, 0, "", " pts"), "999 pts");
    EXPECT_EQ(NumberFormatter::FormatWithSmallSuffix(1000, 0, "", " pts"), "1k");
    // The prefix comes before the minus sign, and the small suffix follows because negatives are
    // not abbreviated.
    EXPECT_EQ(NumberFormatter::FormatWithSmallSuffix(-1200, 0, "$", " pts"), "$-1200 pts");
    EXPECT_EQ(NumberFormatter::FormatWithSmallSuffix(0, 0, "", ""), "0");
}

TEST(NumberFormatterTest, SuffixAndMultiplierLookups) {
    EXPECT_EQ(NumberFormatter::SuffixFor(999), "");
    EXPECT_EQ(NumberFormatter::SuffixFor(1000), "k");
    // 5e15 belongs to the step that starts at 1e15; the next starts at 1e18.
    EXPECT_EQ(NumberFormatter::SuffixFor(5e15), "Qd");
    EXPECT_EQ(NumberFormatter::SuffixFor(-5e15), "");
    EXPECT_EQ(NumberFormatter::MultiplierFor("M"), 1e6);
    EXPECT_EQ(NumberFormatter::MultiplierFor("m"), 1) << "case-sensitive";
    EXPECT_EQ(NumberFormatter::MultiplierFor("Qud"), std::pow(10.0, 45));
    // An empty or unknown suffix multiplies by 1, which leaves the value unchanged.
    EXPECT_EQ(NumberFormatter::MultiplierFor(""), 1);
    // Twenty steps of three powers of ten end at 1e60, so 1e63 has no suffix of its own.
    ASSERT_EQ(NumberFormatter::suffixes().size(), 20u);
    EXPECT_EQ(NumberFormatter::suffixes().back(), "Nod");
}

TEST(NumberFormatterTest, RoundsHalfToEvenAndKeepsNonFiniteValues) {
    EXPECT_EQ(NumberFormatter::RoundHalfToEven(0.5), 0);
    EXPECT_EQ(NumberFormatter::RoundHalfToEven(1.5), 2);
    EXPECT_EQ(NumberFormatter::RoundHalfToEven(-1.5), -2);
    // A result of negative zero would pass here as well, since it compares equal to 0.
    EXPECT_EQ(NumberFormatter::RoundHalfToEven(-0.5), 0);
    EXPECT_EQ(NumberFormatter::RoundHalfToEven(2.6), 3);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(NumberFormatter::RoundHalfToEven(std::nan(""))));
    EXPECT_EQ(NumberFormatter::Format(std::nan(""), 2, ""), "NaN");
}

}  // namespace
