// Expected texts are what the managed runtime the game was written for prints under the invariant
// culture; each row is one case of that behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/time/DateTime.h"
#include "engine/text/TextFormat.h"

using namespace engine;

namespace {

constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Plain notation holds while the decimal exponent is from -4 to 6: 1234567 and 0.0001 print as
// they are, while 1E+07 and 1E-05 switch to the exponent form. The exponent takes a sign and at
// least two digits, and negative zero loses its sign.
TEST(TextFormatTest, FloatGeneralFormHasSevenSignificantDigits) {
    const float third = 1.0f / 3.0f;
    // Volatile keeps the compiler from folding the sum, perhaps in a wider type. The float result
    // lies just above 0.3, and rounding to seven digits hides the difference.
    volatile float a = 0.1f, b = 0.2f;  // summed at run time, in single precision
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {100.0f, "100"},
        {1e-05f, "1E-05"},
        {123456789.0f, "1.234568E+08"},
        {0.1f, "0.1"},
        {third, "0.3333333"},
        {a + b, "0.3"},
        {-0.0f, "0"},
        {16777216.0f, "1.677722E+07"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00001234f, "1.234E-05"},
        {-1.5f, "-1.5"},
        {3.14159265f, "3.141593"},
        {1.05f, "1.05"},
        {123.456f, "123.456"},
        {1.0000006f, "1.000001"},
        {1.0000155f, "1.000015"},  // exactly 1.00001549720...: rounded once, from the exact value
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::nanf(""), "NaN"},
        {kInfF, "Infinity"},
        {-kInfF, "-Infinity"},
    };
    // The member is a float, so the float overload is chosen. Widened to double, one third would
    // print fifteen digits, 0.333333343267441.
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.text;
}

// The switch to the exponent form follows the fifteen digits: 123456789012345 stays plain and 1e15
// does not. 0.1 + 0.2 is really 0.30000000000000004, which differs from 0.3 only in the
// seventeenth digit.
TEST(TextFormatTest, DoubleGeneralFormHasFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E+15"},  // rounding carries into a new digit
        {1e-05, "1E-05"},
        {0.0001, "0.0001"},
        {1.5e300, "1.5E+300"},
        {-1234.5678, "-1234.5678"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.text;
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    EXPECT_EQ(ToString(-42), "-42");
    // The magnitude of this value is one more than int64_t can hold, so code that negates first
    // and prints afterwards would overflow here.
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // A trip through a signed 64-bit type would turn this value into -1.
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

// The case of the letter changes the exponent mark and nothing else here: n0 equals N0, while e3
// and g print a small e. Without a precision, N, P and C take two decimals and E takes six.
// Exponents have at least three digits under E and two under G.
TEST(TextFormatTest, StandardSpecsOnFloatingValues) {
    // The currency rows split their literals after \xA4 because a hex escape runs on through any
    // hex digits, so the 1 that follows would become part of it.
    struct Case {
        double value;
        const char* spec;
        const char* text;
    } cases[] = {
        {1234567.5, "n0", "1,234,568"},
        {1234567.5, "N0", "1,234,568"},
        {1234.5, "N", "1,234.50"},
        {-1234.567, "N2", "-1,234.57"},
        {0.5, "N0", "1"},
        {999.9996, "N3", "1,000.000"},
        {0.5, "F0", "1"},
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {-0.4, "F0", "0"},
        {0.995, "F2", "1.00"},  // fifteen digits first: 0.995000000000000, then half away from zero
        {1.005, "F2", "1.01"},
        {5.0, "F2", "5.00"},
        {0.00001, "F7", "0.0000100"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e3", "1.235e+003"},
        {0.001234, "E2", "1.23E-003"},
        {0.0, "E2", "0.00E+000"},
        {0.1234, "P", "12.34 %"},
        {0.5, "P0", "50 %"},
        {-0.1234, "P1", "-12.3 %"},
        {1234.567, "C",
         "\xC2\xA4"
         "1,234.57"},
        {-1234.567, "C0",
         "(\xC2\xA4"
         "1,235)"},
        {1234.5, "G3", "1.23E+03"},
        {1234.5, "G10", "1234.5"},
        {0.00001, "g", "1e-05"},
        {0.1 + 0.2, "G17", "0.30000000000000004"},
        {0.1, "R", "0.1"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.0 / 3.0, "R", "0.33333333333333331"},
    };
    // The spec is part of the failure label because the text alone is not unique: n0 and N0 expect
    // the same string.
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.spec), c.text) << c.spec << " " << c.text;
    // Floats keep their own seven digits under every spec.
    EXPECT_EQ(Format(123.456f, "F1"), "123.5");
    // Seven digits are taken first, so 1234567.5 is already 1234568 when the separators go in.
    EXPECT_EQ(Format(1234567.5f, "N0"), "1,234,568");
    // Seven digits would give 16777220, which is a different float, so R falls back to more
    // digits. For 0.1f seven digits already read back to the same value and the short text stays.
    EXPECT_EQ(Format(16777216.0f, "R"), "16777216");
    EXPECT_EQ(Format(0.1f, "R"), "0.1");
    // An explicit precision overrides the seven digits and shows the stored value, which is
    // slightly above 0.1.
    EXPECT_EQ(Format(0.1f, "G9"), "0.100000001");
    // Infinity has no digits to group or round, so the spec has no effect on it.
    EXPECT_EQ(Format(kInf, "N2"), "Infinity");
    EXPECT_EQ(FormatNumber(1234567.5, 0), "1,234,568");
    EXPECT_EQ(FormatNumber(12345, 0), "12,345");
    EXPECT_EQ(FormatNumber(2.5f, 1), "2.5");
}

// D pads the digits with zeros and does not count the sign, so -5 under D2 is -05. The other
// letters treat an integer as a number without a fraction: N still adds two decimals, and E1 keeps
// two digits of 12345.
TEST(TextFormatTest, StandardSpecsOnIntegers) {
    EXPECT_EQ(Format(5, "D2"), "05");
    EXPECT_EQ(Format(-5, "D2"), "-05");
    EXPECT_EQ(Format(123, "D"), "123");
    EXPECT_EQ(Format(4, "D1"), "4");
    EXPECT_EQ(Format(0, "D3"), "000");
    EXPECT_EQ(Format(255, "X"), "FF");
    EXPECT_EQ(Format(255, "x4"), "00ff");
    EXPECT_EQ(Format(-1, "X"), "FFFFFFFF");  // two's complement in the type's width
    EXPECT_EQ(Format(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    // The width must come from the argument's own type. Promoted to int first, this value would
    // print as ffffffff.
    EXPECT_EQ(Format(int8_t{-1}, "x"), "ff");
    EXPECT_EQ(Format(1234567, "N0"), "1,234,567");
    EXPECT_EQ(Format(1234, "N"), "1,234.00");
    // Nineteen digits have to survive, so an integer cannot take the fifteen-digit route of the
    // double rows, which would lose the last four.
    EXPECT_EQ(Format(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format(5, "F2"), "5.00");
    // The decimal exponent of 12345 is 4, which is not below the precision of 2, so G moves to the
    // exponent form.
    EXPECT_EQ(Format(12345, "G2"), "1.2E+04");
    EXPECT_EQ(Format(12345, "E1"), "1.2E+004");
    EXPECT_EQ(Format(42, ""), "42");
}

// A 0 in the pattern forces a digit and a # drops a zero that adds nothing, so 0.0 under # is
// empty. Percent scales before rounding: 0.256 becomes 25.6 and then 26%. After the E, a plus
// shows the sign of positive exponents, a minus hides it, and the zeros set the least number of
// exponent digits.
TEST(TextFormatTest, CustomPatterns) {
    struct Case {
        double value;
        const char* spec;
        const char* text;
    } cases[] = {
        {1234.5, "0", "1235"},
        {1234.5, "#,##0", "1,235"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "0.0", "0.5"},
        {1.25, "0.0", "1.3"},
        {1.0, "0.#", "1"},
        {1.26, "0.#", "1.3"},
        {0.05, "0.#", "0.1"},
        {0.05, "0.00", "0.05"},
        {0.0, "#", ""},
        {0.0, "0.##", "0"},
        {12.5, ".00", "12.50"},
        {-1.5, "00", "-02"},
        {-0.4, "0", "0"},
        {-5.0, "0;(0)", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {-0.4, "0;(0)", "0"},  // rounds to zero, so the positive section is used
        {0.256, "0%", "26%"},
        {1234567.0, "#,##0,", "1,235"},  // a trailing comma divides by a thousand
        {42.0, "'#'0", "#42"},
        {42.0, "\\#0 pts", "#42 pts"},
        {7.0, "[0]", "[7]"},
        {12.345, "0.00E+00", "1.23E+01"},
        {0.00012345, "0.0e0", "1.2e-4"},
        {123456789.0, "0.###E+0", "1.235E+8"},
        {123456789.0, "0.###E+000", "1.235E+008"},
        {123456789.0, "0.###E-000", "1.235E008"},
        {0.0, "0.0E+0", "0.0E+0"},
        {5.0, "0 Euro", "5 Euro"},  // an E without a zero is a literal
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.spec), c.text) << c.spec << " " << c.text;
    EXPECT_EQ(Format(5, "00"), "05");
    // The sign stands outside the padding, as it does with D2.
    EXPECT_EQ(Format(-5, "00"), "-05");
    EXPECT_EQ(Format(1234567, "#,##0"), "1,234,567");
    EXPECT_EQ(Format(3, "0.00"), "3.00");
    EXPECT_EQ(Format(12345678.9f, "0"), "12345680");  // a float has seven digits to show
    EXPECT_EQ(Format(1234.5f, "0.00"), "1234.50");
}

// D and X need an integer, and R needs a floating value. A lone letter is read as a standard spec,
// so Q is an error and not literal text.
TEST(TextFormatTest, SpecsThatDoNotApplyThrow) {
    EXPECT_THROW(Format(1.5, "D2"), FormatException);
    EXPECT_THROW(Format(1.5f, "X"), FormatException);
    EXPECT_THROW(Format(5, "R"), FormatException);
    EXPECT_THROW(Format(5, "Q"), FormatException);
}

// The default style takes outer whitespace, one leading sign and digits. Separators, points,
// exponents, a trailing sign and hex prefixes make it fail, as does a value outside the type's
// range.
TEST(TextFormatTest, IntegerParsing) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {" -12 ", true, -12},
        {"+7", true, 7},
        {"\t42\n", true, 42},
        {"-0", true, 0},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"1,000", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
        {"- 5", false, 0},
        {"++1", false, 0},
        {"5-", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No row parses to 99, so finding it afterwards proves that a failed parse left the output
        // alone.
        int32_t out = 99;
        EXPECT_EQ(TryParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
    int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(TryParseInt64(" -9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
    EXPECT_EQ(ParseInt(" 15 "), 15);
    EXPECT_THROW(ParseInt("abc"), FormatException);
    // The throwing forms tell malformed text from a number that is too large, where the Try forms
    // return false for both.
    EXPECT_THROW(ParseInt("99999999999"), OverflowException);
    EXPECT_THROW(ParseInt64("99999999999999999999"), OverflowException);
    // Wider styles, as for texts of any number style.
    EXPECT_EQ(ParseInt("(1,000.0)", NumberStyles::Any), -1000);
    // Any accepts a decimal point, but the fraction of an integer has to be zero: 1,000.0 in
    // parentheses passes as -1000 and 1.5 does not.
    EXPECT_THROW(ParseInt("1.5", NumberStyles::Any), FormatException);
}

// Commas are skipped between digits without checking group sizes, so 1,,0 is 10, but one may not
// come first. Digits may be missing on one side of the point, not on both. An exponent needs
// digits, and the word Infinity must match in case. A value too small becomes zero, while one too
// large fails.
TEST(TextFormatTest, FloatingParsing) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,000.5", true, 1000.5},
        {"1e3", true, 1000.0},
        {" -12 ", true, -12.0},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1E+2", true, 100.0},
        {"1e-2", true, 0.01},
        {"1,,0", true, 10.0},
        {"0.1", true, 0.1},
        {"1e-400", true, 0.0},
        {"Infinity", true, kInf},
        {"  -Infinity ", true, -kInf},
        {"1e309", false, 0},  // too large: an overflow, not infinity
        {"", false, 0},
        {"+", false, 0},
        {".", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {",5", false, 0},
        {"1.2.3", false, 0},
        {"1 000", false, 0},
        {"--1", false, 0},
        {"infinity", false, 0},
        {"0x1A", false, 0},
    };
    for (const Case& c : cases) {
        double out = 99;
        EXPECT_EQ(TryParseDouble(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
    // NaN stays out of the table because it is unequal to itself, so the equality check there
    // would fail on a correct result.
    double nan = 0;
    EXPECT_TRUE(TryParseDouble(" NaN ", nan));
    EXPECT_TRUE(std::isnan(nan));
    float f = 0;
    // This text lies slightly above the largest float but rounds to it, so the range check has to
    // come after rounding.
    EXPECT_TRUE(TryParseFloat("3.4028235E+38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    EXPECT_FALSE(TryParseFloat("1e39", f));
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    EXPECT_THROW(ParseFloat("1e39"), OverflowException);
    EXPECT_THROW(ParseDouble("x"), FormatException);
    EXPECT_THROW(ParseDouble("1e400"), OverflowException);
    // Every float survives its round-trip text.
    for (float v : {0.1f, 1.0f / 3.0f, 16777216.0f, 1e-30f, 3.4028235e38f}) {
        // R may need nine digits here: 0.3333333 would read back as a neighbour of 1.0f / 3.0f.
        EXPECT_EQ(ParseFloat(Format(v, "R")), v);
    }
}

TEST(TextFormatTest, BooleanParsing) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {
        {"True", true, true},  {"false", true, false}, {"tRuE ", true, true}, {"  FALSE\t", true, false},
        {"yes", false, false}, {"1", false, false},    {"", false, false},    {"Tru e", false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value exposes a parse that reports success
        // without writing its result.
        bool out = !c.value;
        EXPECT_EQ(TryParseBool(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.value) << '"' << c.text << '"';
        }
    }
    // The length is given because the text starts with a NUL, where a view built from the bare
    // literal would end at once. Outer NULs are trimmed like whitespace.
    EXPECT_TRUE(ParseBool(std::string_view("\0True\0", 6)));
    EXPECT_THROW(ParseBool("on"), FormatException);
}

// A placeholder is an argument index, then an optional width after a comma and an optional spec
// after a colon. The spec goes to the formatter of the argument's type, so numbers, time spans and
// dates share one syntax.
TEST(TextFormatTest, CompositeFormatting) {
    EXPECT_EQ(StringFormat("{0:D1}:{1:D2}", 4, 5), "4:05");
    EXPECT_EQ(StringFormat("{0:00}:{1:00}", 3, 7), "03:07");
    EXPECT_EQ(StringFormat("Starts in: {0:D2}d {1:D2}h {2:D2}m", 1, 2, 30), "Starts in: 01d 02h 30m");
    EXPECT_EQ(StringFormat("{0:N0}", 1234567), "1,234,567");
    // The arguments keep their own types: the float shows seven digits and the double fifteen.
    EXPECT_EQ(StringFormat("{0} {1}", 1.0f / 3.0f, 1.0 / 3.0), "0.3333333 0.333333333333333");
    // A positive width aligns right and a negative one left: ab gets three spaces before it, and 7
    // gets three after it.
    EXPECT_EQ(StringFormat("{0,5}|{1,-4}|", "ab", 7), "   ab|7   |");
    // Doubled braces are literal, so this reads as an opening brace, the placeholder and a closing
    // brace.
    EXPECT_EQ(StringFormat("{{{0}}}", 1), "{1}");
    EXPECT_EQ(StringFormat("{0} {1} {0}", true, std::string("x")), "True x True");
    EXPECT_EQ(StringFormat("{0:hh\\:mm\\:ss}", TimeSpan(1, 2, 3, 4)), "02:03:04");
    EXPECT_EQ(StringFormat("{0:yyyy-MM-dd}", DateTime(2024, 5, 1)), "2024-05-01");
    EXPECT_EQ(StringFormat("{0}", uint64_t{18446744073709551615u}), "18446744073709551615");
    // Malformed formats throw instead of printing something: an index past the arguments, an
    // unclosed placeholder, a lone closing brace and an index that is not a number.
    EXPECT_THROW(StringFormat("{1}", 1), FormatException);
    EXPECT_THROW(StringFormat("{0", 1), FormatException);
    EXPECT_THROW(StringFormat("}", 1), FormatException);
    EXPECT_THROW(StringFormat("{a}", 1), FormatException);
}

}  // namespace
