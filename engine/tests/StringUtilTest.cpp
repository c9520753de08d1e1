/*
 * Checks the string helpers on literal UTF-8 text: trimming, splitting, joining, replacing,
 * changing case and padding. The tests share no state, and most of them pin down edge cases such
 * as empty pieces, overlapping matches and widths that are too small.
 */
#include <gtest/gtest.h>

#include "engine/text/StringUtil.h"

using namespace engine;
using StringUtil::SplitOptions;

namespace {

TEST(StringUtilTest, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(StringUtil::Trim(" \t a b \r\n"), "a b");
    // Each of these spaces takes several bytes in UTF-8 and has to be removed whole.
    EXPECT_EQ(StringUtil::Trim("\xC2\xA0x\xE3\x80\x80"), "x");      // no-break and ideographic space
    EXPECT_EQ(StringUtil::Trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not white space
    EXPECT_EQ(StringUtil::TrimStart("  x  "), "x  ");
    EXPECT_EQ(StringUtil::TrimEnd("  x  "), "  x");
    // A second argument replaces white space as what is trimmed; the inner dash stays.
    EXPECT_EQ(StringUtil::Trim("--x-y--", "-"), "x-y");
    EXPECT_EQ(StringUtil::Trim("---", "-"), "");
    EXPECT_TRUE(StringUtil::IsNullOrEmpty(""));
    EXPECT_FALSE(StringUtil::IsNullOrEmpty(" "));
    EXPECT_TRUE(StringUtil::IsNullOrWhiteSpace(" \t\xC2\xA0"));
    EXPECT_FALSE(StringUtil::IsNullOrWhiteSpace(" a "));
}

TEST(StringUtilTest, SplitJoinReplace) {
    using V = std::vector<std::string>;
    // Three separators give four pieces, the last one empty.
    EXPECT_EQ(StringUtil::Split("a,,b,", ','), (V{"a", "", "b", ""}));
    EXPECT_EQ(StringUtil::Split("a,,b,", ',', SplitOptions::RemoveEmptyEntries), (V{"a", "b"}));
    EXPECT_EQ(StringUtil::Split("", ','), (V{""}));
    EXPECT_EQ(StringUtil::Split("a::b::", "::"), (V{"a", "b", ""}));
    // An empty separator leaves the text in one piece.
    EXPECT_EQ(StringUtil::Split("ab", ""), (V{"ab"}));
    EXPECT_EQ(StringUtil::Join(", ", {"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(StringUtil::Join(", ", {}), "");
    EXPECT_EQ(StringUtil::Replace("UL;DL;UL", "UL", "TL"), "TL;DL;TL");
    EXPECT_EQ(StringUtil::Replace("aaa", "aa", "b"), "ba");  // left to right, no overlap
    EXPECT_EQ(StringUtil::Replace("abc", "", "x"), "abc");
}

TEST(StringUtilTest, CaseAndPadding) {
    // The two bytes of the accented letter pass through unchanged.
    EXPECT_EQ(StringUtil::ToUpperInvariant("ul;dr-\xC3\xA9"), "UL;DR-\xC3\xA9");
    EXPECT_EQ(StringUtil::ToLowerInvariant("MiXeD"), "mixed");
    EXPECT_TRUE(StringUtil::EqualsIgnoreCase("TrUe", "true"));
    EXPECT_FALSE(StringUtil::EqualsIgnoreCase("true", "trues"));
    EXPECT_TRUE(StringUtil::Contains("hello", "ell"));
    EXPECT_TRUE(StringUtil::StartsWith("hello", "he"));
    EXPECT_TRUE(StringUtil::EndsWith("hello", "lo"));
    EXPECT_FALSE(StringUtil::EndsWith("lo", "hello"));
    // The width is the length of the whole result, so one digit gets two zeros.
    EXPECT_EQ(StringUtil::PadLeft("7", 3, '0'), "007");
    EXPECT_EQ(StringUtil::PadRight("ab", 4), "ab  ");
    // Text longer than the width is not cut.
    EXPECT_EQ(StringUtil::PadLeft("long", 2), "long");
}

}  // namespace
