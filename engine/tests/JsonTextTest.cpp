// JSON from outside: the nesting depth counted past strings, and parses refused past the size
// and depth limits with a reason, without a deep tree ever being built.
#include "engine/text/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Builds all opening brackets and then all closing ones, so Nested(2) is "[[]]" and the depth
// equals the argument. The objects made with braces lack keys and are not valid JSON, which does
// not matter where the depth is refused first.
std::string Nested(int levels, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(levels), open) + std::string(static_cast<size_t>(levels), close);
}

TEST(JsonText, NestingDepthCountsArraysAndObjectsButNotBracketsInStrings) {
    struct Case {
        const char* text;
        int depth;
    } cases[] = {
        {"1", 0},
        {"[]", 1},
        {R"({"a":[{"b":[]}]})", 4},
        {R"(["[[[[", "\"[[[", {"k":"}}}"}])", 2},
        {R"([[]][[]])", 2},
        {"]]]][[", 2},  // not JSON: still counted, never below zero
    };
    // The bound of 100 is above each expected depth, so these counts are complete. In the third
    // case an object, an array, an object and an array are open at once, which makes 4.
    for (const Case& c : cases) EXPECT_EQ(JsonNestingDepth(c.text, 100), c.depth) << c.text;
    EXPECT_EQ(JsonNestingDepth(Nested(1000), 10), 11) << "the count stops just past the bound";
}

TEST(JsonText, TextPastTheLimitsIsRefusedWithItsReasonAndTextWithinThemParses) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // empty: parses
    } cases[] = {
        {"a platform answer 30,000 deep", "{\"data\":" + Nested(30000) + "}", "deeper than 256 levels"},
        {"300,000 objects deep", Nested(300000, '{', '}'), "deeper than 256 levels"},
        {"exactly the limit", Nested(JsonLimits::kMaxDepth), ""},
        {"one past the limit", Nested(JsonLimits::kMaxDepth + 1), "deeper than 256 levels"},
        {"longer than the size limit", "\"" + std::string(JsonLimits::kMaxTextBytes, 'x') + "\"", "bytes"},
        {"not JSON", "{\"a\":", "not JSON"},
    };
    // A case passes both ways of parsing or neither. An empty reason is found in any string, so
    // the error check holds for the case that parses too.
    for (const Case& c : cases) {
        std::string error;
        const Json parsed = ParseLimitedJson(c.text, &error);
        EXPECT_EQ(parsed.is_discarded(), *c.reason != '\0') << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        if (*c.reason) {
            EXPECT_THROW(ParseLimitedJsonOrThrow(c.text), Json::exception) << c.name;
        } else {
            EXPECT_EQ(ParseLimitedJsonOrThrow(c.text), parsed) << c.name;
        }
    }
}

TEST(JsonText, TheLimitsCanBeNarrowedForOneRead) {
    // The limits are 2 levels and 16 bytes. "[[1]]" has 2 levels and 5 bytes and passes; "[[[1]]]"
    // is short enough but has 3 levels. The last text has 16 characters plus two quotes, so 18
    // bytes.
    const JsonLimits tight{2, 16};
    EXPECT_FALSE(ParseLimitedJson("[[1]]", nullptr, tight).is_discarded());
    EXPECT_TRUE(ParseLimitedJson("[[[1]]]", nullptr, tight).is_discarded());
    EXPECT_TRUE(ParseLimitedJson("\"0123456789abcdef\"", nullptr, tight).is_discarded());
}

}  // namespace
}  // namespace engine
