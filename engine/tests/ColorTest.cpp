/*
 * Checks colour parsing, hex output, conversion between float and byte channels, blending and HSV.
 * Colours are compared as bytes where rounding matters and as floats elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;

TEST(ColorTest, ParsesHtmlHexAndNames) {
    struct Case {
        std::string text;
        Color32 expected;
    };
    // Short forms double each digit, so the 8 in #f808 becomes 88 hex, or 136. Without an alpha
    // the colour is opaque. Names ignore case, and green is the darker 128 while lime is full 255.
    for (const Case& c : std::vector<Case>{{"#F00", {255, 0, 0, 255}},
                                           {"#f808", {255, 136, 0, 136}},
                                           {"#FF8000", {255, 128, 0, 255}},
                                           {"#0a0B0c80", {10, 11, 12, 128}},
                                           {"red", {255, 0, 0, 255}},
                                           {"Orange", {255, 165, 0, 255}},
                                           {"grey", {128, 128, 128, 255}},
                                           {"darkblue", {0, 0, 160, 255}},
                                           {"lightblue", {173, 216, 230, 255}},
                                           {"lime", {0, 255, 0, 255}},
                                           {"green", {0, 128, 0, 255}},
                                           {"aqua", {0, 255, 255, 255}},
                                           {"magenta", {255, 0, 255, 255}}}) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
}

TEST(ColorTest, RejectsMalformedHtmlAndKeepsTheColour) {
    // Three, four, six or eight digits are accepted after a required hash. Spaces are not trimmed,
    // and an empty text fails as well.
    for (std::string text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000", "rouge",
                             " red", "red ", "#FF 000"}) {
        // Starting from white shows that a failed parse does not write to its output.
        Color color = Color::white;
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << '"' << text << '"';
        EXPECT_EQ(color, Color::white) << text;
    }
}

TEST(ColorTest, WritesHtmlHexRoundedAndClamped) {
    // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0}), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({1, 0.5f, 0, 0.25f}), "FF800040");
    // Channels are clamped before they are written: 2 gives FF and -1 gives 00.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({2, -1, 0.999f}), "FF00FF");
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(
        "#" + ColorUtility::ToHtmlStringRGBA({0.2f, 0.4f, 0.6f, 0.8f}), parsed));
    // These channels are whole bytes (51, 102, 153, 204), so the round trip loses nothing.
    EXPECT_EQ(parsed, Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(ColorTest, ConversionsArithmeticAndHsv) {
    EXPECT_EQ(Color32(Color(1, 0, 0.5f, 1)), Color32(255, 0, 128, 255));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    // The blend factor is clamped to 1, so 2 does not overshoot white.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::red * 0.5f + Color::blue * 0.5f, Color(0.5f, 0, 0.5f, 1));
    // Yellow is not pure here: its green is 235 / 255 and its blue 4 / 255, which the product with
    // cyan shows.
    EXPECT_EQ(Color::cyan * Color::yellow, Color(0, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(Color32::Lerp({0, 100, 200, 255}, {100, 200, 0, 255}, 0.5f), Color32(50, 150, 100, 255));

    EXPECT_EQ(Color::HSVToRGB(0, 1, 1), Color::red);
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green);
    EXPECT_EQ(Color::HSVToRGB(2.0f / 3.0f, 1, 1), Color::blue);
    // Hue is a fraction of a full turn, so 0.5 is cyan. Half saturation raises the lowest channel
    // to 1 * (1 - 0.5) = 0.5.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 0.5f, 1), Color(0.5f, 1, 1, 1));
    EXPECT_EQ(Color::HSVToRGB(0.9f, 0, 0.5f), Color::grey);
    // With the last argument false, a value above 1 is clamped.
    EXPECT_EQ(Color::HSVToRGB(0, 1, 2, false), Color::red);
}
