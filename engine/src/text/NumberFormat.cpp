// Number formatting: standard and custom format specifiers over a decimal digit string.
#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/StringUtil.h"
#include "text/Decimal.h"

namespace engine {

namespace detail {
// Zeros at the end carry no value, because `scale` places the decimal point counting from the
// front: the value is 0.DIGITS * 10^scale, so "1500" and "15" with scale 4 are both 1500. A string
// of zeros ends up empty, which is how the rest of the code recognises zero; the callers then
// reset scale and sign.
void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}
}  // namespace detail

namespace {

using detail::Decimal;
using detail::StripTrailingZeros;


constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

const char* const kBadFormat = "Format specifier was invalid.";


// Keeps `pos` significant digits (counted from the first digit), rounding half away from zero on
// the digits themselves. A number that rounds to nothing loses its sign, so -0.4 shows as "0".
void RoundDecimal(Decimal& n, int pos) {
    // `pos` may be negative or lie past the end. A negative one clamps to 0 and can't round up,
    // since the value is then below a tenth of the last place kept: 0.004 at one decimal gives pos
    // -1 and becomes zero.
    int size = static_cast<int>(n.digits.size());
    int i = pos < 0 ? 0 : (pos < size ? pos : size);
    // A run of nines before the cut turns into zeros through the carry, so it is dropped rather
    // than rewritten: "1996" to 3 digits steps back over both nines and becomes "2" with the scale
    // unchanged.
    if (i == pos && i < size && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // Only nines stood before the cut, or nothing at all, so the carry creates a new
            // leading digit: 9.99 to 2 digits goes from "999" with scale 1 to "1" with scale 2,
            // which is 10. With pos 0, 0.5 becomes 1 the same way.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') --i;
    }
    n.digits.resize(i);
    // Zero has one form: no digits, scale 0, no sign. The Append functions and the section choice
    // in FormatCustom depend on it.
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// The exact binary value of `value` rounded to `precision` significant digits. The exact decimal
// expansion is printed in full first, so the rounding never sees an already-rounded digit.
Decimal DoubleToDecimal(double value, int precision) {
    Decimal n;
    // Negative zero also compares equal to 0, so it leaves here without a sign. The value must be
    // finite; FormatFloating handles NaN and the infinities before calling.
    if (value == 0) return n;
    n.negative = std::signbit(value);
    double v = std::fabs(value);
    // v = odd * 2^k; its expansion has at most 17 + log10(2^k) digits for k >= 0 and
    // 17 + log10(5^-k) digits for k < 0.
    int exp2 = 0;
    double frac = std::frexp(v, &exp2);
    // frexp returns a fraction in [0.5, 1), so scaling by 2^53 gives the whole significand as an
    // exact integer. Removing its trailing zero bits keeps the digit bound below small: 0.75
    // becomes 3 * 2^-2.
    auto mantissa = static_cast<uint64_t>(std::ldexp(frac, 53));
    int k = exp2 - 53;
    while (mantissa != 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++k;
    }
    int exact = 18 + (k >= 0 ? (k * 30103) / 100000 : (-k * 69898) / 100000 + 1);
    int sig = exact > precision + 1 ? exact : precision + 1;
    char buf[800];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    n.digits.reserve(static_cast<size_t>(sig));
    n.digits.push_back(text[0]);
    if (e > 2) n.digits.append(text.substr(2, e - 2));
    int exp10 = 0;
    // from_chars rejects a leading '+', so a plus is stepped over while a minus is left for it to
    // read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp10);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one:
    // 1500 prints as 1.5e+03 and becomes "15" with scale 4.
    n.scale = exp10 + 1;
    StripTrailingZeros(n.digits);
    RoundDecimal(n, precision);
    n.negative = std::signbit(value) && !n.digits.empty();
    return n;
}

// Sign and magnitude come separately because the magnitude of the lowest 64-bit integer doesn't
// fit in a signed 64-bit type. 1200 becomes "12" with scale 4.
Decimal IntegerToDecimal(bool negative, uint64_t magnitude) {
    Decimal n;
    n.digits = std::to_string(magnitude);
    n.scale = static_cast<int>(n.digits.size());
    StripTrailingZeros(n.digits);
    if (n.digits.empty()) n.scale = 0;
    n.negative = negative && !n.digits.empty();
    return n;
}

// A standard spec is one ASCII letter followed by at most two digits; digits = -1 when none.
bool ParseStandardSpec(std::string_view spec, char& letter, int& digits) {
    // An empty spec means "G". A false result is no error: the callers then read the text as a
    // custom pattern, so "F12" is standard while "F123" and "0.00" are custom.
    if (spec.empty()) {
        letter = 'G';
        digits = -1;
        return true;
    }
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (spec.size() > 3) return false;
    int n = -1;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return false;
        // Starting from -1 keeps "D" (no count given) apart from "D0" (a count of zero).
        n = (n < 0 ? 0 : n * 10) + (spec[i] - '0');
    }
    letter = c;
    digits = n;
    return true;
}

// `exponent` is padded with zeros to `minDigits`, so 5 with a minimum of 3 gives "E+005".
// `plusSign` only controls the plus; a minus is always written.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool plusSign = true) {
    out += expChar;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    } else if (plusSign) {
        out += '+';
    }
    std::string e = std::to_string(exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - e.size(), '0');
    out += e;
}

void AppendGeneral(std::string& out, const Decimal& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // `n` must already be rounded to `maxDigits`. 0.0001 has scale -3 and stays in plain form,
    // while 0.00001 has scale -4 and becomes "1E-05"; 1234567 under G3 has scale 7 and becomes
    // "1.23E+06".
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t i = 0;
    if (digPos > 0) {
        do {
            // Stripped zeros are put back up to the point, so "12" with scale 4 prints 1200.
            out += i < n.digits.size() ? n.digits[i++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    // The point appears only when fraction digits follow it. A negative digPos is the number of
    // zeros between the point and the first digit.
    if (i < n.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, i);
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2);
}

void AppendFixed(std::string& out, const Decimal& n, int decimals, bool grouped) {
    int digPos = n.scale;
    size_t i = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out += i < n.digits.size() ? n.digits[i++] : '0';
            // digPos - 1 integer digits are still to come after this one, so a comma goes in
            // whenever that is a positive multiple of three: 1234567 gets its first after the 1,
            // with six left.
            if (grouped && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // Zeros between the point and the first stored digit use up decimals too: 0.05 is "5" with
        // scale -1, so one zero is written and then the 5.
        for (; digPos < 0 && decimals > 0; ++digPos, --decimals) out += '0';
        for (; decimals > 0; --decimals) out += i < n.digits.size() ? n.digits[i++] : '0';
    }
}

void AppendScientific(std::string& out, const Decimal& n, int decimals, char expChar) {
    size_t i = 0;
    out += n.digits.empty() ? '0' : n.digits[i++];
    if (decimals > 0) {
        out += '.';
        for (; decimals > 0; --decimals) out += i < n.digits.size() ? n.digits[i++] : '0';
    }
    // One digit stands before the point, so the exponent is scale - 1. 1234.5 under E2 is "123"
    // with scale 4 and prints 1.23E+003.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3);
}

// Standard specs shared by floats and integers; `n` is unrounded, `precision` its significant digits.
std::string FormatStandard(Decimal n, char letter, int digits, int precision) {
    // `n` is a private copy that each case rounds in its own way. Rounding comes before the sign
    // is written, because it may clear it: -0.001 under F2 prints "0.00".
    std::string out;
    switch (letter) {
        case 'G':
        case 'g': {
            // "G" and "G0" both mean the full precision passed in.
            int maxDigits = digits < 1 ? precision : digits;
            RoundDecimal(n, maxDigits);
            if (n.negative) out += '-';
            AppendGeneral(out, n, maxDigits, letter == 'G' ? 'E' : 'e');
            return out;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (digits < 0) digits = 2;
            // scale + digits counts the significant digits up to the last decimal shown. 1234.567
            // under F2 keeps 4 + 2 = 6 digits and gives 1234.57.
            RoundDecimal(n, n.scale + digits);
            if (n.negative) out += '-';
            AppendFixed(out, n, digits, letter == 'N' || letter == 'n');
            return out;
        }
        case 'E':
        case 'e': {
            if (digits < 0) digits = 6;
            RoundDecimal(n, digits + 1);
            if (n.negative) out += '-';
            AppendScientific(out, n, digits, letter);
            return out;
        }
        case 'P':
        case 'p': {
            if (digits < 0) digits = 2;
            // Multiplying by 100 only moves the scale, so 0.125 becomes 12.5 with no arithmetic on
            // the digits. It has to happen before rounding, so that the decimals are counted on
            // the percentage.
            if (!n.digits.empty()) n.scale += 2;
            RoundDecimal(n, n.scale + digits);
            if (n.negative) out += '-';
            AppendFixed(out, n, digits, true);
            out += " %";
            return out;
        }
        case 'C':
        case 'c': {
            if (digits < 0) digits = 2;
            RoundDecimal(n, n.scale + digits);
            // Negative amounts are wrapped in parentheses and carry no minus sign.
            out += n.negative ? "(\xC2\xA4" : "\xC2\xA4";
            AppendFixed(out, n, digits, true);
            if (n.negative) out += ')';
            return out;
        }
        default:
            // Letters without a case end up here, among them D and X for floating values and R for
            // integers.
            throw FormatException(kBadFormat);
    }
}

// ---- custom patterns ------------------------------------------------------------------------

// Length of the quoted literal or escape starting at `i` (1 for a plain character).
size_t LiteralLength(std::string_view f, size_t i) {
    // The result is at least 1, so the scanning loops always advance. An unclosed quote runs to
    // the end of the text. FindSection and both passes of FormatCustom step with this function, so
    // a quoted ';' or '0' has no special meaning in any of them.
    char c = f[i];
    if (c == '\\') return i + 1 < f.size() ? 2 : 1;
    if (c == '\'' || c == '"') {
        size_t j = i + 1;
        while (j < f.size() && f[j] != c) ++j;
        return j < f.size() ? j - i + 1 : f.size() - i;
    }
    return 1;
}

// Length of an exponent part ("E0", "E+00", "e-0", ...) at f[i], or 0 when there is none there.
size_t ExponentLength(std::string_view f, size_t i) {
    if (f[i] != 'E' && f[i] != 'e') return 0;
    size_t j = i + 1;
    if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
    // At least one '0' must follow, otherwise the E is an ordinary character: "E+00" has length 4,
    // while "E+" and "Ex" give 0.
    if (j >= f.size() || f[j] != '0') return 0;
    while (j < f.size() && f[j] == '0') ++j;
    return j - i;
}

// The section used for section index `want` (0 positive, 1 negative, 2 zero): the first section
// stands in for a missing or empty one.
std::string_view FindSection(std::string_view f, int want) {
    // The returned view points into `f` itself. FormatCustom relies on that when it compares
    // data() pointers to learn which section it got.
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < f.size();) {
        if (f[i] == ';') {
            sections.push_back(f.substr(start, i - start));
            start = ++i;
            continue;
        }
        i += LiteralLength(f, i);
    }
    sections.push_back(f.substr(start));
    if (want < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(want)].empty()) {
        return sections[static_cast<size_t>(want)];
    }
    return sections[0];
}

std::string FormatCustom(Decimal n, std::string_view format) {
    std::string_view section = FindSection(format, n.digits.empty() ? 2 : (n.negative ? 1 : 0));
    // A minus is written only when a negative number falls back to the first section. A section of
    // its own supplies its own marking: -5 under "0;(0)" prints "(5)", under "0" it prints "-5".
    bool firstSection = section.data() == format.data();
    int digitCount = 0, decimalPos = -1, firstDigit = std::numeric_limits<int>::max(), lastDigit = 0;
    bool grouped = false, scientific = false;
    // Scans the section, then scales and rounds the number. If that leaves zero, the scan starts
    // again with the zero section, so 0.01 under "0.0;-0.0;none" prints "none". A second pass is
    // the last one, as the digits are empty by then and the scale is not adjusted again.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = std::numeric_limits<int>::max();
        lastDigit = 0;
        grouped = scientific = false;
        int scaleAdjust = 0, commaPos = -1, commaCount = 0;
        for (size_t i = 0; i < section.size();) {
            char c = section[i];
            if (size_t exponent = ExponentLength(section, i)) {
                scientific = true;
                i += exponent;
                continue;
            }
            switch (c) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the index of the first '0' placeholder and lastDigit the index
                    // just past the last one, both counted over '#' and '0' together.
                    if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
                    lastDigit = ++digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // commaPos remembers how many placeholders preceded the latest run of commas.
                    // A run at a new position proves that the earlier one stood between digits and
                    // means grouping. "#,##0,," has runs at 1 and 4, so it groups and divides by
                    // 10^6: 1234567890 prints 1,235.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (commaPos >= 0) {
                            if (commaPos == digitCount) {
                                ++commaCount;
                                break;
                            }
                            grouped = true;
                        }
                        commaPos = digitCount;
                        commaCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                default:
                    break;
            }
            i += LiteralLength(section, i);
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (commaPos >= 0) {
            if (commaPos == decimalPos) {
                scaleAdjust -= commaCount * 3;  // trailing commas divide by 1000 each
            } else {
                grouped = true;
            }
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // In scientific form each placeholder is a significant digit. Otherwise digitCount -
            // decimalPos is the number of decimals in the pattern, added to the scale as in the F
            // format.
            RoundDecimal(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            if (n.digits.empty()) {
                std::string_view zeroSection = FindSection(format, 2);
                // Equal pointers mean the zero section is the one already in use, so there is
                // nothing to restart.
                if (zeroSection.data() != section.data()) {
                    section = zeroSection;
                    firstSection = section.data() == format.data();
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }
    // "#00.0#" has decimalPos 3, firstDigit 1 and lastDigit 4, giving forcedInt 2 and forcedDec
    // -1: at least two integer digits and one decimal, so 1.5 prints 01.5.
    int forcedInt = firstDigit < decimalPos ? decimalPos - firstDigit : 0;  // '0's left of the point
    int forcedDec = lastDigit > decimalPos ? decimalPos - lastDigit : 0;    // minus '0's right of it
    // digPos counts the integer places still to write (negative in the fraction); adjust is how
    // many more (> 0) or fewer (< 0) integer digits the number has than the pattern places.
    int digPos = scientific ? decimalPos : (n.scale > decimalPos ? n.scale : decimalPos);
    // 1234 under "0.0" has scale 4 against one integer placeholder, so adjust is 3 and "123" is
    // written ahead of the first placeholder, which then takes the 4.
    int adjust = scientific ? 0 : n.scale - decimalPos;
    size_t d = 0;
    bool decimalWritten = false;
    std::string out;
    if (n.negative && firstSection) out += '-';
    // Reads digPos as the place of the digit being written, so digPos must be decremented after
    // the call, not before.
    auto emitDigit = [&](char c) {
        out += c;
        if (grouped && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
    };
    for (size_t i = 0; i < section.size();) {
        char c = section[i];
        size_t len = LiteralLength(section, i);
        if (size_t exponent = ExponentLength(section, i)) {
            if (scientific) {
                // "E0"/"E-0" show a sign only when negative, "E+0" always; the zeros are the minimum digits.
                size_t zeros = exponent - (section[i + 1] == '0' ? 1 : 2);
                // decimalPos digits stand before the point, so the exponent is what remains of the
                // scale: 12345 under "0.00E+00" rounds to "123" with scale 5 and prints 1.23E+04.
                AppendExponent(out, n.digits.empty() ? 0 : n.scale - decimalPos, c,
                               static_cast<int>(zeros > 10 ? 10 : zeros), section[i + 1] == '+');
                // Only the first exponent part is filled in; later ones are copied as literal
                // text.
                scientific = false;
            } else {
                out.append(section.substr(i, exponent));
            }
            i += exponent;
            continue;
        }
        // The point also triggers the surplus, so a pattern with no integer placeholder keeps the
        // whole part: 12.3 under ".00" prints 12.30.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // More integer digits than placeholders: the surplus goes before the first one.
            for (; adjust > 0; --adjust, --digPos) emitDigit(d < n.digits.size() ? n.digits[d++] : '0');
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                // The number doesn't reach this place, so a zero is written only from the first
                // forced place onward; a digit of 0 means nothing is written. The same branch
                // supplies zeros just after the point: 0.05 under "#.##" prints ".05".
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= forcedInt ? '0' : 0;
                } else {
                    digit = d < n.digits.size() ? n.digits[d++] : (digPos > forcedDec ? '0' : 0);
                }
                if (digit != 0) emitDigit(digit);
                --digPos;
                break;
            }
            case '.':
                // The point needs a forced decimal or a remaining digit behind it, so 3 under
                // "0.##" prints "3" without a point.
                if (digPos == 0 && !decimalWritten &&
                    (forcedDec < 0 || (decimalPos < digitCount && d < n.digits.size()))) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\\':
                if (len == 2) out += section[i + 1];
                break;
            case '\'':
            case '"':
                // Drops the closing quote only if there is one. The length test matters for a lone
                // quote at the end, where len - 2 would wrap around.
                out.append(section.substr(i + 1, len >= 2 && section[i + len - 1] == c ? len - 2 : len - 1));
                break;
            default:
                out += c;
                break;
        }
        i += len;
    }
    return out;
}

// Returns null for finite values. The words win over the spec, even over one that would otherwise
// throw.
const char* NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

// `precision` is the type's own digit count (7 or 15); `extended` the count used when more digits
// are asked for (9 or 17).
std::string FormatFloating(double value, std::string_view spec, int precision, int extended, bool isSingle) {
    if (const char* text = NonFinite(value)) return text;
    char letter = 0;
    int digits = -1;
    if (!ParseStandardSpec(spec, letter, digits))
        return FormatCustom(DoubleToDecimal(value, precision), spec);
    if (letter == 'R' || letter == 'r') {
        // The type's own digits when they read back as the same value, else the extended count.
        std::string shortText = FormatStandard(DoubleToDecimal(value, precision), 'G', -1, precision);
        double back = 0;
        // The text is read as a double and, for a single, narrowed before comparing, because the
        // float was widened on entry.
        std::from_chars(shortText.data(), shortText.data() + shortText.size(), back);
        bool same = isSingle ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        if (same) return shortText;
        return FormatStandard(DoubleToDecimal(value, extended), 'G', extended, extended);
    }
    int source = precision;
    // 0.1 under G17 is taken at 17 digits and prints 0.10000000000000001. E has one digit before
    // the point, so its limit is one lower. Other letters keep the type's own precision, and
    // places beyond it are filled with zeros.
    if ((letter == 'G' || letter == 'g') && digits > precision) source = extended;
    if ((letter == 'E' || letter == 'e') && digits > precision - 1) source = extended;
    return FormatStandard(DoubleToDecimal(value, source), letter, digits, source);
}

}  // namespace

// Widening to double is exact, so the digits are those of the float itself.
std::string Format(float value, std::string_view spec) {
    return FormatFloating(static_cast<double>(value), spec, kFloatPrecision, 9, true);
}

std::string Format(double value, std::string_view spec) {
    return FormatFloating(value, spec, kDoublePrecision, 17, false);
}

namespace detail {

std::string FormatInteger(bool negative, uint64_t magnitude, int bits, std::string_view spec) {
    char letter = 0;
    int digits = -1;
    if (!ParseStandardSpec(spec, letter, digits)) {
        return FormatCustom(IntegerToDecimal(negative, magnitude), spec);
    }
    switch (letter) {
        case 'G':
        case 'g':
            // A digit count with G may call for rounding, so it goes through Decimal: 123456 under
            // G3 prints 1.23E+05.
            if (digits > 0) break;
            [[fallthrough]];
        case 'D':
        case 'd': {
            std::string body = std::to_string(magnitude);
            // Padding counts digits only and the sign goes in front: -7 under D3 prints -007.
            if (static_cast<int>(body.size()) < digits)
                body.insert(0, static_cast<size_t>(digits) - body.size(), '0');
            return negative ? "-" + body : body;
        }
        case 'X':
        case 'x': {
            // Negative values show their two's complement in the type's width.
            uint64_t bitsValue = negative ? 0 - magnitude : magnitude;
            // Shifting a 64-bit value by 64 is undefined, so the full width skips the mask. With
            // 32 bits, -1 prints FFFFFFFF.
            if (bits < 64) bitsValue &= (uint64_t{1} << bits) - 1;
            const char* hex = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string body;
            // The body runs at least once so that zero prints "0".
            do {
                body.insert(body.begin(), hex[bitsValue & 0xF]);
                bitsValue >>= 4;
            } while (bitsValue != 0);
            if (static_cast<int>(body.size()) < digits)
                body.insert(0, static_cast<size_t>(digits) - body.size(), '0');
            return body;
        }
        default:
            break;
    }
    Decimal n = IntegerToDecimal(negative, magnitude);
    return FormatStandard(n, letter, digits, 20);
}

}  // namespace detail

}  // namespace engine
