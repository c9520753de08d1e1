// Number and boolean parsing under the number styles.
#include "engine/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/StringUtil.h"
#include "text/Decimal.h"

namespace engine {

using detail::Decimal;
using detail::StripTrailingZeros;

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed,
// whatever the locale.
bool IsParseWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view kCurrencySymbol = "\xC2\xA4";

// Reads a number the way the runtime's number parser does: the whole text must be consumed.
// Thousands separators count only after a digit and before the decimal point.
bool ParseDecimal(std::string_view s, NumberStyles styles, Decimal& n) {
    // Fills `n` as 0.DIGITS * 10^scale, without zeros at either end of the digits. On a false
    // result `n` may be half filled and must not be used.
    n = Decimal{};
    size_t p = 0;
    // Yields NUL past the end, so the exponent code can look ahead without bounds checks.
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };
    auto matches = [&](std::string_view what) { return s.substr(p, what.size()) == what; };
    bool sign = false, parens = false, currency = false;
    bool allowCurrency = HasStyle(styles, NumberStyles::AllowCurrencySymbol);
    // A sign, parenthesis or currency symbol before (leading) or after the digits.
    auto takeAffix = [&](bool leading) {
        // Needs p < s.size(), which both calling loops check. The flags are shared by the two
        // ends, so a number gets one sign and one currency symbol in total: "-5-" fails.
        char c = s[p];
        NumberStyles signStyle = leading ? NumberStyles::AllowLeadingSign : NumberStyles::AllowTrailingSign;
        if (HasStyle(styles, signStyle) && !sign && (c == '+' || c == '-')) {
            sign = true;
            n.negative = c == '-';
        } else if (leading && c == '(' && HasStyle(styles, NumberStyles::AllowParentheses) && !sign) {
            // A parenthesis counts as the sign, which rules out "(-5)". `parens` stays set until
            // the closing one arrives, and the final check rejects the text if it never does.
            sign = parens = true;
            n.negative = true;
        } else if (!leading && c == ')' && parens) {
            parens = false;
        } else if (allowCurrency && !currency && matches(kCurrencySymbol)) {
            currency = true;
            // Leaves the last byte of the symbol to the ++p shared by all the branches.
            p += kCurrencySymbol.size() - 1;
        } else {
            return false;
        }
        ++p;
        return true;
    };
    while (p < s.size()) {
        // White space may not follow a sign unless a currency symbol came between them.
        if (IsParseWhite(s[p]) && HasStyle(styles, NumberStyles::AllowLeadingWhite) && (!sign || currency)) {
            ++p;
        } else if (!takeAffix(true)) {
            break;
        }
    }
    bool anyDigit = false, nonZero = false, decimal = false;
    while (p < s.size()) {
        char c = s[p];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are not stored, but those after the point lower the scale: "0.05"
            // gives "5" with scale -1, and "12.5" gives "125" with scale 2. Separators are skipped
            // without checking group sizes, so "1,2" reads as 12.
            if (c != '0' || nonZero) {
                n.digits += c;
                if (!decimal) ++n.scale;
                nonZero = true;
            } else if (decimal) {
                --n.scale;
            }
        } else if (c == '.' && HasStyle(styles, NumberStyles::AllowDecimalPoint) && !decimal) {
            decimal = true;
        } else if (c == ',' && HasStyle(styles, NumberStyles::AllowThousands) && anyDigit && !decimal) {
        } else {
            break;
        }
        ++p;
    }
    if (!anyDigit) return false;
    if ((at(p) == 'E' || at(p) == 'e') && HasStyle(styles, NumberStyles::AllowExponent)) {
        // `p` moves only once an exponent digit is found. In "5E+" it stays on the E, which the
        // trailing loop can't take, so the whole text is rejected.
        size_t q = p + 1;
        bool negExp = false;
        if (at(q) == '+' || at(q) == '-') negExp = at(q++) == '-';
        if (at(q) >= '0' && at(q) <= '9') {
            int exp = 0;
            for (; at(q) >= '0' && at(q) <= '9'; ++q) {
                // Stops growing at six digits, so a long exponent can't overflow the int; later
                // digits are still consumed.
                if (exp < 100000) exp = exp * 10 + (at(q) - '0');
            }
            n.scale += negExp ? -exp : exp;
            p = q;
        }
    }
    while (p < s.size()) {
        if (IsParseWhite(s[p]) && HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
            ++p;
        } else if (!takeAffix(false)) {
            break;
        }
    }
    if (parens || p != s.size()) return false;
    // Removing these zeros lets "1.0" count as an integer later, because no digit is left after
    // the point. "-0" and "0e5" become plain zero.
    StripTrailingZeros(n.digits);
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
    return true;
}

// Malformed and Overflow are kept apart because ThrowParse turns them into different exceptions.
enum class ParseResult { Ok, Malformed, Overflow };

// The integer value of `n` within [-limit-1, limit] (limit = the type's maximum); fractional
// digits make it malformed.
ParseResult DecimalToInteger(const Decimal& n, uint64_t limit, int64_t& out) {
    if (n.digits.empty()) {
        out = 0;
        return ParseResult::Ok;
    }
    // More digits than integer places means a fraction remains: "1.5" has two digits and scale 1.
    // "1.5e1" has scale 2 and is accepted as 15.
    if (n.scale < static_cast<int>(n.digits.size())) return ParseResult::Malformed;
    // The largest uint64_t has 20 digits. The test also bounds the loop below when the exponent is
    // huge.
    if (n.scale > 20) return ParseResult::Overflow;
    uint64_t magnitude = 0;
    for (int i = 0; i < n.scale; ++i) {
        unsigned digit = i < static_cast<int>(n.digits.size())
                             ? static_cast<unsigned>(n.digits[static_cast<size_t>(i)] - '0')
                             : 0;
        // Checked before multiplying, since unsigned arithmetic would wrap without notice.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return ParseResult::Overflow;
        magnitude = magnitude * 10 + digit;
    }
    // The negative side reaches one further, so -2147483648 passes with the Int32 limit while
    // 2147483648 does not.
    if (magnitude > limit + (n.negative ? 1 : 0)) return ParseResult::Overflow;
    // Negating while still unsigned also works for 2^63, which has no positive int64_t
    // counterpart.
    out = n.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return ParseResult::Ok;
}

ParseResult ParseInteger(std::string_view text, NumberStyles styles, uint64_t limit, int64_t& out) {
    Decimal n;
    if (!ParseDecimal(text, styles, n)) return ParseResult::Malformed;
    return DecimalToInteger(n, limit, out);
}

ParseResult ParseFloating(std::string_view text, NumberStyles styles, double& out) {
    Decimal n;
    if (!ParseDecimal(text, styles, n)) {
        // The words are tried only after the numeric parse fails. They must match in exact case,
        // and the styles play no part.
        std::string t = StringUtil::Trim(text);
        if (t == "Infinity") {
            out = std::numeric_limits<double>::infinity();
        } else if (t == "-Infinity") {
            out = -std::numeric_limits<double>::infinity();
        } else if (t == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
        } else {
            return ParseResult::Malformed;
        }
        return ParseResult::Ok;
    }
    if (n.digits.empty()) {
        out = 0.0;
        return ParseResult::Ok;
    }
    double value = 0;
    // The first digit is nonzero, so a scale above 400 is far beyond the largest double. Below
    // -400 the value is under the smallest one, and it stays 0.
    if (n.scale > 400) return ParseResult::Overflow;
    if (n.scale >= -400) {
        // One from_chars call on the rebuilt text rounds once: "12.5" is passed as "0.125e2".
        std::string normal = "0." + n.digits + "e" + std::to_string(n.scale);
        auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
        if (res.ec == std::errc::result_out_of_range) {
            // from_chars reports too large and too small with the same code and leaves `value`
            // alone, so the sign of the scale tells them apart.
            if (n.scale > 0) return ParseResult::Overflow;
            value = 0;
        }
    }
    if (std::isinf(value)) return ParseResult::Overflow;
    out = n.negative ? -value : value;
    return ParseResult::Ok;
}

// Must not be called with Ok, which would come out as a format error. `typeName` brings its own
// article, as in "an Int32".
[[noreturn]] void ThrowParse(ParseResult r, const char* typeName) {
    if (r == ParseResult::Overflow) {
        throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
    }
    throw FormatException("Input string was not in a correct format.");
}

// `value` may be a mere placeholder when `r` is a failure; it is ignored then.
template <typename T>
bool Store(ParseResult r, const T& value, T& out) {
    if (r != ParseResult::Ok) return false;
    out = value;
    return true;
}

ParseResult ParseSingle(std::string_view text, NumberStyles styles, float& out) {
    double d = 0;
    ParseResult r = ParseFloating(text, styles, d);
    if (r != ParseResult::Ok) return r;
    auto f = static_cast<float>(d);
    // A finite double that turns infinite as a float is out of range, as with "1e39". The word
    // "Infinity" is infinite already and passes.
    if (std::isinf(f) && !std::isinf(d)) return ParseResult::Overflow;
    out = f;
    return ParseResult::Ok;
}

ParseResult ParseBoolean(std::string_view text, bool& out) {
    // White space and NUL characters around the word are ignored.
    std::string t = StringUtil::Trim(text);
    // White space and NULs can alternate, so trimming repeats until neither end is a NUL. The
    // explicit length of 1 is needed because "\0" as a plain C string would be empty.
    while (!t.empty() && (t.back() == '\0' || t.front() == '\0')) {
        t = StringUtil::Trim(StringUtil::Trim(t, std::string_view("\0", 1)));
    }
    if (StringUtil::EqualsIgnoreCase(t, "True")) {
        out = true;
    } else if (StringUtil::EqualsIgnoreCase(t, "False")) {
        out = false;
    } else {
        return ParseResult::Malformed;
    }
    return ParseResult::Ok;
}

// Positive maxima; DecimalToInteger allows one more for negative numbers.
constexpr uint64_t kInt32Max = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
constexpr uint64_t kInt64Max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

}  // namespace

// The results only reach `out` on success.
bool TryParseInt(std::string_view text, int32_t& out, NumberStyles styles) {
    // The limit passed here guarantees that the cast to 32 bits loses nothing. On failure `v` is
    // still 0.
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt32Max, v);
    return Store(r, static_cast<int32_t>(v), out);
}

bool TryParseInt64(std::string_view text, int64_t& out, NumberStyles styles) {
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt64Max, v);
    return Store(r, v, out);
}

bool TryParseFloat(std::string_view text, float& out, NumberStyles styles) {
    float v = 0;
    ParseResult r = ParseSingle(text, styles, v);
    return Store(r, v, out);
}

bool TryParseDouble(std::string_view text, double& out, NumberStyles styles) {
    double v = 0;
    ParseResult r = ParseFloating(text, styles, v);
    return Store(r, v, out);
}

bool TryParseBool(std::string_view text, bool& out) {
    bool v = false;
    ParseResult r = ParseBoolean(text, v);
    return Store(r, v, out);
}

// Takes the same path as TryParseInt, but reports the reason for a failure by throwing.
int32_t ParseInt(std::string_view text, NumberStyles styles) {
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt32Max, v);
    if (r != ParseResult::Ok) ThrowParse(r, "an Int32");
    return static_cast<int32_t>(v);
}

int64_t ParseInt64(std::string_view text, NumberStyles styles) {
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt64Max, v);
    if (r != ParseResult::Ok) ThrowParse(r, "an Int64");
    return v;
}

float ParseFloat(std::string_view text, NumberStyles styles) {
    float v = 0;
    ParseResult r = ParseSingle(text, styles, v);
    if (r != ParseResult::Ok) ThrowParse(r, "a Single");
    return v;
}

// Accepts "Infinity", "-Infinity" and "NaN" as well as numbers.
double ParseDouble(std::string_view text, NumberStyles styles) {
    double v = 0;
    ParseResult r = ParseFloating(text, styles, v);
    if (r != ParseResult::Ok) ThrowParse(r, "a Double");
    return v;
}

bool ParseBool(std::string_view text) {
    bool v = false;
    // A Boolean has no overflow case, so a single message covers every failure.
    if (ParseBoolean(text, v) != ParseResult::Ok)
        throw FormatException("String was not recognized as a valid Boolean.");
    return v;
}

}  // namespace engine
