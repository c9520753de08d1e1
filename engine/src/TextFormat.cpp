/*
 * Formats numbers by standard specs such as "F2" or custom patterns such as "#,##0.0", fills
 * templates such as "{0,8:F2}", and parses numbers and booleans from text. Both directions pass
 * through Decimal, a digit string with a scale: formatting builds one from the value, rounds it to
 * what the spec shows and lays out its digits, while parsing fills one from the text and converts
 * it to an integer or a double. A spec that is not one letter with at most two digits is taken as
 * a custom pattern. The parsers share one set of internal functions returning a ParseResult, which
 * the TryParse functions turn into a bool and the Parse functions into an exception.
 */
#include "engine/TextFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/StringUtil.h"

namespace engine {
namespace {

// A decimal number as the formatters see it: value = 0.digits x 10^scale. `digits` has no leading
// or trailing zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Where the decimal point stands relative to the first digit: 123.45 is digits 12345 with
    // scale 3, 0.00123 is digits 123 with scale -2, and 1000 is digits 1 with scale 4.
    int scale = 0;
};

// Significant digits used unless a spec asks for more. Format passes 9 and 17 as the wider counts,
// which are enough to tell any two floats or doubles apart.
constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

const char* const kBadFormat = "Format specifier was invalid.";

// A string of zeros ends up empty, which is the form the rest of the code recognises as zero.
void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Keeps `pos` significant digits (counted from the first digit), rounding half away from zero on
// the digits themselves. A number that rounds to nothing loses its sign, so -0.4 shows as "0".
void RoundDecimal(Decimal& n, int pos) {
    int size = static_cast<int>(n.digits.size());
    // When pos is negative or past the stored digits, i differs from pos and nothing is rounded
    // up. Negative means that even the first digit lies below the place being rounded: 0.004 to
    // one decimal has pos -1 and becomes zero.
    int i = pos < 0 ? 0 : (pos < size ? pos : size);
    // A 9 that takes the carry turns into 0, and trailing zeros are not stored, so 9s are dropped
    // and not rewritten: 1.299 at three digits backs up to 12 and becomes 13.
    if (i == pos && i < size && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // The carry ran past the first digit, or no digit was kept, so it becomes a new
            // leading 1. 9.96 to one decimal backs over both 9s and ends as digits 1 with scale 2,
            // which is 10; 0.05 to one decimal becomes 0.1 the same way.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') --i;
    }
    n.digits.resize(i);
    // The layout code reads scale even for zero, so an old scale must not survive; AppendGeneral
    // would otherwise choose exponent form for a tiny number rounded to nothing.
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// The exact binary value of `value` rounded to `precision` significant digits. The exact decimal
// expansion is printed in full first, so the rounding never sees an already-rounded digit.
Decimal DoubleToDecimal(double value, int precision) {
    // The value must be finite; FormatFloating deals with NaN and the infinities before it calls
    // this.
    Decimal n;
    // Both 0.0 and -0.0 leave here, before the sign is read, so negative zero shows no minus.
    if (value == 0) return n;
    n.negative = std::signbit(value);
    double v = std::fabs(value);
    // v = odd * 2^k; its expansion has at most 17 + log10(2^k) digits for k >= 0 and
    // 17 + log10(5^-k) digits for k < 0.
    int exp2 = 0;
    // frexp returns a fraction in [0.5, 1), so multiplying by 2^53 gives an exact integer with
    // every mantissa bit. Shifting out its trailing zero bits leaves the odd factor: 0.5 ends as 1
    // * 2^-1. The smaller |k| is, the fewer digits have to be printed below.
    double frac = std::frexp(v, &exp2);
    auto mantissa = static_cast<uint64_t>(std::ldexp(frac, 53));
    int k = exp2 - 53;
    while (mantissa != 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++k;
    }
    int exact = 18 + (k >= 0 ? (k * 30103) / 100000 : (-k * 69898) / 100000 + 1);
    int sig = exact > precision + 1 ? exact : precision + 1;
    // The longest case is k = -1074, where sig is 18 + 750 + 1 = 769. The point and an exponent
    // such as e-324 add 6 characters, so the text fits and to_chars cannot run out of room.
    char buf[800];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    n.digits.reserve(static_cast<size_t>(sig));
    n.digits.push_back(text[0]);
    if (e > 2) n.digits.append(text.substr(2, e - 2));
    int exp10 = 0;
    // from_chars accepts a minus sign but not a plus, so a '+' has to be stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp10);
    // Scientific text has the point after the first digit and Decimal has it before, hence the 1:
    // 1.5e+02 is 0.15 x 10^3.
    n.scale = exp10 + 1;
    StripTrailingZeros(n.digits);
    RoundDecimal(n, precision);
    n.negative = std::signbit(value) && !n.digits.empty();
    return n;
}

Decimal IntegerToDecimal(bool negative, uint64_t magnitude) {
    Decimal n;
    n.digits = std::to_string(magnitude);
    // The scale is taken before the zeros are stripped, or the size of the number would be lost:
    // 1200 becomes digits 12 with scale 4.
    n.scale = static_cast<int>(n.digits.size());
    StripTrailingZeros(n.digits);
    if (n.digits.empty()) n.scale = 0;
    n.negative = negative && !n.digits.empty();
    return n;
}

// A standard spec is one ASCII letter followed by at most two digits; digits = -1 when none.
bool ParseStandardSpec(std::string_view spec, char& letter, int& digits) {
    if (spec.empty()) {
        letter = 'G';
        digits = -1;
        return true;
    }
    char c = spec[0];
    // A false result does not mean a bad spec: both callers then read the text as a custom
    // pattern. "F2" is standard, "F100" and "0.0" are patterns, and "Q" passes here but is
    // rejected by FormatStandard.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (spec.size() > 3) return false;
    int n = -1;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return false;
        // Starting from -1 keeps "F" (no count, so the letter's default applies) apart from "F0"
        // (no decimals).
        n = (n < 0 ? 0 : n * 10) + (spec[i] - '0');
    }
    letter = c;
    digits = n;
    return true;
}

// minDigits pads and never cuts: exponent 5 with three digits gives E+005, or E005 when plusSign
// is false.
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

// Expects n already rounded to maxDigits.
void AppendGeneral(std::string& out, const Decimal& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // Plain notation covers scales from -3 to maxDigits. 0.0001 has scale -3 and is written out;
    // 0.00001 has scale -4 and becomes 1E-05. Setting digPos to 1 then puts a single digit before
    // the point.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t i = 0;
    if (digPos > 0) {
        do {
            // Past the stored digits, zeros are written to restore those that were stripped:
            // digits 12 with scale 4 gives 1200.
            out += i < n.digits.size() ? n.digits[i++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    // digPos is now 0, or minus the number of zeros between the point and the first digit: 0.00123
    // has -2 and gets "00" before 123.
    if (i < n.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, i);
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2);
}

// Expects n already rounded to `decimals` places; surplus digits are simply not written, without
// rounding.
void AppendFixed(std::string& out, const Decimal& n, int decimals, bool grouped) {
    int digPos = n.scale;
    size_t i = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out += i < n.digits.size() ? n.digits[i++] : '0';
            // digPos - 1 integer digits are still to come, and a comma goes wherever that is a
            // multiple of 3. For 1234567 the first comma follows the 1, with 6 digits left.
            if (grouped && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // These zeros stand between the point and the first stored digit and use up decimals: 0.05
        // with three decimals writes one 0 here, then the 5, then a padding 0, giving 0.050.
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
    // The first digit is already before the point, so the exponent is scale - 1: 1234.5 as E2 is
    // 1.23E+003. Zero has no first digit and gets exponent 0.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3);
}

// Standard specs shared by floats and integers; `n` is unrounded, `precision` its significant digits.
std::string FormatStandard(Decimal n, char letter, int digits, int precision) {
    std::string out;
    switch (letter) {
        case 'G':
        case 'g': {
            // G0 means the same as G: all the digits the precision offers.
            int maxDigits = digits < 1 ? precision : digits;
            // Rounding comes first because it may clear the sign or raise the scale, and the lines
            // after it read both. The other cases keep the same order.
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
            // Digits to keep are the integer digits plus the decimals: 1234.5678 as F2 has scale
            // 4, keeps 6 digits and gives 1234.57. For a small value the sum can be negative,
            // which RoundDecimal turns into zero.
            RoundDecimal(n, n.scale + digits);
            if (n.negative) out += '-';
            AppendFixed(out, n, digits, letter == 'N' || letter == 'n');
            return out;
        }
        case 'E':
        case 'e': {
            if (digits < 0) digits = 6;
            // One digit before the point plus the decimals after it.
            RoundDecimal(n, digits + 1);
            if (n.negative) out += '-';
            AppendScientific(out, n, digits, letter);
            return out;
        }
        case 'P':
        case 'p': {
            if (digits < 0) digits = 2;
            // Moving the point two places multiplies by 100 without touching the digits: 0.1234
            // goes from scale 0 to 2 and prints as 12.34 %.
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
            // The symbol is the generic currency sign U+00A4 in UTF-8. A negative amount is put in
            // parentheses in place of a minus.
            out += n.negative ? "(\xC2\xA4" : "\xC2\xA4";
            AppendFixed(out, n, digits, true);
            if (n.negative) out += ')';
            return out;
        }
        // D and X end here for a float or double; FormatInteger handles them itself and does not
        // pass them on. R ends here for integers.
        default:
            throw FormatException(kBadFormat);
    }
}

// ---- custom patterns ------------------------------------------------------------------------

// Length of the quoted literal or escape starting at `i` (1 for a plain character).
size_t LiteralLength(std::string_view f, size_t i) {
    char c = f[i];
    // A backslash that is the last character has nothing to escape and counts as one.
    if (c == '\\') return i + 1 < f.size() ? 2 : 1;
    if (c == '\'' || c == '"') {
        size_t j = i + 1;
        while (j < f.size() && f[j] != c) ++j;
        // The closing quote is part of the length. An unclosed quote runs to the end of the
        // pattern, so a caller advancing by this length never passes the end.
        return j < f.size() ? j - i + 1 : f.size() - i;
    }
    return 1;
}

// Length of an exponent part ("E0", "E+00", "e-0", ...) at f[i], or 0 when there is none there.
size_t ExponentLength(std::string_view f, size_t i) {
    if (f[i] != 'E' && f[i] != 'e') return 0;
    size_t j = i + 1;
    if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
    // Without at least one '0' after it the E is ordinary text, so a word in a pattern is not
    // taken for an exponent.
    if (j >= f.size() || f[j] != '0') return 0;
    while (j < f.size() && f[j] == '0') ++j;
    return j - i;
}

// The section used for section index `want` (0 positive, 1 negative, 2 zero): the first section
// stands in for a missing or empty one.
std::string_view FindSection(std::string_view f, int want) {
    // Only a ';' outside quotes and escapes separates sections, since LiteralLength steps over
    // those whole: "0';'0" is one section. The results are views into f itself, and FormatCustom
    // compares their data() pointers to tell sections apart.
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

// Works in two passes over the section: the first counts placeholders and rounds n to the places
// they offer, the second copies literals and puts the digits in place.
std::string FormatCustom(Decimal n, std::string_view format) {
    std::string_view section = FindSection(format, n.digits.empty() ? 2 : (n.negative ? 1 : 0));
    // The minus sign is written only with the first section; a separate negative section has to
    // mark the sign itself. -5 is -5 with "0" and (5) with "0;(0)".
    bool firstSection = section.data() == format.data();
    // All four count placeholders: decimalPos is how many stand left of the point, firstDigit the
    // index of the first '0', and lastDigit one past the last '0'. "#,##0.0#" gives digitCount 6,
    // decimalPos 4, firstDigit 3 and lastDigit 5.
    int digitCount = 0, decimalPos = -1, firstDigit = std::numeric_limits<int>::max(), lastDigit = 0;
    bool grouped = false, scientific = false;
    // Runs a second time only when rounding leaves zero and the pattern has its own zero section,
    // so every counter is reset here. On that second run n has no digits and the loop ends.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = std::numeric_limits<int>::max();
        lastDigit = 0;
        grouped = scientific = false;
        int scaleAdjust = 0, commaPos = -1, commaCount = 0;
        for (size_t i = 0; i < section.size();) {
            char c = section[i];
            // Tested before the switch, so the zeros of "E+00" are not counted as digit
            // placeholders.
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
                    if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
                    lastDigit = ++digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma has meaning only after a placeholder and before the point. Commas
                    // side by side add up in commaCount; one that comes after further placeholders
                    // proves the earlier comma stood between digits, which means grouping.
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
                    // Each percent sign multiplies by 100 here; the character itself is written by
                    // the second pass.
                    scaleAdjust += 2;
                    break;
                default:
                    break;
            }
            i += LiteralLength(section, i);
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (commaPos >= 0) {
            // Commas right before the point scale the number, and commas elsewhere group it. With
            // "0,," the number 12000000 has scale 8, loses 6 and prints as 12.
            if (commaPos == decimalPos) {
                scaleAdjust -= commaCount * 3;  // trailing commas divide by 1000 each
            } else {
                grouped = true;
            }
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // With an exponent, the placeholders count significant digits. Otherwise the integer
            // digits and the fraction placeholders are kept: 12.345 with "0.00" keeps 2 + 3 - 1 =
            // 4 digits and gives 12.35.
            RoundDecimal(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            // The value was rounded away, so it is shown as a zero: 0.001 with "0.0;-0.0;none"
            // switches to the third section and prints none.
            if (n.digits.empty()) {
                std::string_view zeroSection = FindSection(format, 2);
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
    int forcedInt = firstDigit < decimalPos ? decimalPos - firstDigit : 0;  // '0's left of the point
    int forcedDec = lastDigit > decimalPos ? decimalPos - lastDigit : 0;    // minus '0's right of it
    // digPos counts the integer places still to write (negative in the fraction); adjust is how
    // many more (> 0) or fewer (< 0) integer digits the number has than the pattern places.
    int digPos = scientific ? decimalPos : (n.scale > decimalPos ? n.scale : decimalPos);
    // 12345 with "0.0" has scale 5 against one integer placeholder, so adjust is 4 and four digits
    // go out before that placeholder. 5 with "000" has adjust -2, so the first two placeholders
    // have no digit of their own.
    int adjust = scientific ? 0 : n.scale - decimalPos;
    size_t d = 0;
    bool decimalWritten = false;
    std::string out;
    if (n.negative && firstSection) out += '-';
    // Adds the group comma after a digit when the integer places still to come are a multiple of
    // 3. It reads digPos by reference, so digPos must be lowered only after the digit is written.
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
                // scale: 1234 with "0.00E+00" gives 4 - 1 = 3 and prints 1.23E+03.
                AppendExponent(out, n.digits.empty() ? 0 : n.scale - decimalPos, c,
                               static_cast<int>(zeros > 10 ? 10 : zeros), section[i + 1] == '+');
                // The first exponent part shows the exponent; clearing the flag makes any later
                // one plain text.
                scientific = false;
            } else {
                out.append(section.substr(i, exponent));
            }
            i += exponent;
            continue;
        }
        // The point counts as well, so a pattern with no placeholder before it still shows the
        // integer digits: 12.5 with ".0" is 12.5.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // More integer digits than placeholders: the surplus goes before the first one.
            for (; adjust > 0; --adjust, --digPos) emitDigit(d < n.digits.size() ? n.digits[d++] : '0');
        }
        switch (c) {
            case '#':
            case '0': {
                // A value of 0 means that this placeholder writes nothing.
                char digit = 0;
                if (adjust < 0) {
                    ++adjust;
                    // Padding goes by place and not by character: from the first '0' on, every
                    // unfilled integer place gets a zero. 5 with "#000" gives 005, and with "0#"
                    // it gives 05.
                    digit = digPos <= forcedInt ? '0' : 0;
                } else {
                    // Once the digits run out, zeros continue only as far as the pattern's last
                    // '0': 1.5 with "0.00#" gives 1.50.
                    digit = d < n.digits.size() ? n.digits[d++] : (digPos > forcedDec ? '0' : 0);
                }
                if (digit != 0) emitDigit(digit);
                --digPos;
                break;
            }
            case '.':
                // The point appears once, after the integer places, and only if a fraction follows
                // it, either a '0' in the pattern or digits left over. "0.#" shows 3 as 3 and 3.5
                // as 3.5.
                if (digPos == 0 && !decimalWritten &&
                    (forcedDec < 0 || (decimalPos < digitCount && d < n.digits.size()))) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            // The first pass has already read the commas; emitDigit writes the separators.
            case ',':
                break;
            case '\\':
                if (len == 2) out += section[i + 1];
                break;
            case '\'':
            case '"':
                // The quotes themselves are dropped. The len >= 2 test keeps a lone quote at the
                // end of the section from being taken for its own closing quote.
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

// Null means the value is finite. These are the same words that ParseFloating accepts.
const char* NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

// `precision` is the type's own digit count (7 or 15); `extended` the count used when more digits
// are asked for (9 or 17).
std::string FormatFloating(double value, std::string_view spec, int precision, int extended, bool isSingle) {
    // Comes before the spec is looked at, so these values print the same with any spec, and
    // DoubleToDecimal gets finite values only.
    if (const char* text = NonFinite(value)) return text;
    char letter = 0;
    int digits = -1;
    if (!ParseStandardSpec(spec, letter, digits))
        return FormatCustom(DoubleToDecimal(value, precision), spec);
    if (letter == 'R' || letter == 'r') {
        // The type's own digits when they read back as the same value, else the extended count.
        std::string shortText = FormatStandard(DoubleToDecimal(value, precision), 'G', -1, precision);
        double back = 0;
        std::from_chars(shortText.data(), shortText.data() + shortText.size(), back);
        // A float arrives here widened to double, so both sides are narrowed before comparing: the
        // text 0.1 read as a double is not equal to the widened 0.1f, though it is the same float.
        bool same = isSingle ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        if (same) return shortText;
        return FormatStandard(DoubleToDecimal(value, extended), 'G', extended, extended);
    }
    int source = precision;
    // Only G and E can bring in the extra digits; 0.1 as G17 is 0.10000000000000001, while F20
    // prints 0.1 and then zeros. The count for E leaves out the digit before the point, hence
    // precision - 1 on the next line.
    if ((letter == 'G' || letter == 'g') && digits > precision) source = extended;
    if ((letter == 'E' || letter == 'e') && digits > precision - 1) source = extended;
    // The number is rounded twice, first to `source` digits and then to what the spec shows. The
    // double nearest 2.675 lies slightly below it, but at 15 digits it is 2.675 again, so F2 gives
    // 2.68.
    return FormatStandard(DoubleToDecimal(value, source), letter, digits, source);
}

}  // namespace

std::string Format(float value, std::string_view spec) {
    // Widening a float to double is exact, so both types can share one routine.
    return FormatFloating(static_cast<double>(value), spec, kFloatPrecision, 9, true);
}

std::string Format(double value, std::string_view spec) {
    return FormatFloating(value, spec, kDoublePrecision, 17, false);
}

namespace detail {

// The sign travels apart from the magnitude so that the smallest int64_t, whose absolute value
// does not fit its own type, can be passed. `bits` matters only for X.
std::string FormatInteger(bool negative, uint64_t magnitude, int bits, std::string_view spec) {
    char letter = 0;
    int digits = -1;
    if (!ParseStandardSpec(spec, letter, digits)) {
        return FormatCustom(IntegerToDecimal(negative, magnitude), spec);
    }
    switch (letter) {
        case 'G':
        case 'g':
            // A G with a count has to round and may need an exponent, so it takes the shared
            // route: 1234 as G2 is 1.2E+03. Without a count it prints like D.
            if (digits > 0) break;
            [[fallthrough]];
        case 'D':
        case 'd': {
            std::string body = std::to_string(magnitude);
            if (static_cast<int>(body.size()) < digits)
                body.insert(0, static_cast<size_t>(digits) - body.size(), '0');
            // The zeros are added before the sign and the count covers digits only: -5 as D3 is
            // -005.
            return negative ? "-" + body : body;
        }
        case 'X':
        case 'x': {
            // Negative values show their two's complement in the type's width.
            uint64_t bitsValue = negative ? 0 - magnitude : magnitude;
            // Shifting a 64-bit value by 64 is undefined, so full-width values skip the mask. For
            // an 8-bit -1 the mask leaves 0xFF, printed as FF.
            if (bits < 64) bitsValue &= (uint64_t{1} << bits) - 1;
            const char* hex = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string body;
            // The body runs before the test, so zero still gets one digit.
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
    // A uint64_t has at most 20 decimal digits, so this precision cuts none of them.
    return FormatStandard(n, letter, digits, 20);
}

}  // namespace detail

// ---- parsing -------------------------------------------------------------------------------

namespace {

bool IsParseWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view kCurrencySymbol = "\xC2\xA4";

// Reads a number the way the runtime's number parser does: the whole text must be consumed.
// Thousands separators count only after a digit and before the decimal point.
bool ParseDecimal(std::string_view s, NumberStyles styles, Decimal& n) {
    // On a false return n may be partly filled, and callers must not use it.
    n = Decimal{};
    size_t p = 0;
    // Reads past the end give NUL, which fits none of the tests, so the exponent code needs no
    // bounds checks of its own.
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };
    auto matches = [&](std::string_view what) { return s.substr(p, what.size()) == what; };
    bool sign = false, parens = false, currency = false;
    bool allowCurrency = HasStyle(styles, NumberStyles::AllowCurrencySymbol);
    // A sign, parenthesis or currency symbol before (leading) or after the digits.
    auto takeAffix = [&](bool leading) {
        // Reads s[p] unchecked, so the callers test p against the size first.
        char c = s[p];
        NumberStyles signStyle = leading ? NumberStyles::AllowLeadingSign : NumberStyles::AllowTrailingSign;
        // One sign is allowed in all, before or after the digits, and an opening parenthesis
        // counts as one: "-5-" and "-(5)" are both malformed.
        if (HasStyle(styles, signStyle) && !sign && (c == '+' || c == '-')) {
            sign = true;
            n.negative = c == '-';
        } else if (leading && c == '(' && HasStyle(styles, NumberStyles::AllowParentheses) && !sign) {
            sign = parens = true;
            n.negative = true;
        } else if (!leading && c == ')' && parens) {
            // Clearing the flag records that the parenthesis was closed; if it is still set at the
            // end, the text is rejected.
            parens = false;
        } else if (allowCurrency && !currency && matches(kCurrencySymbol)) {
            currency = true;
            // Steps over all but the last byte of the symbol; the shared ++p below takes that one.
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
            // Leading zeros are not stored, but those after the point lower the scale: "0.05" ends
            // as digits 5 with scale -1.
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
        size_t q = p + 1;
        bool negExp = false;
        if (at(q) == '+' || at(q) == '-') negExp = at(q++) == '-';
        // The E is taken only when a digit follows. Otherwise p stays on it and the final length
        // check rejects text such as "5e".
        if (at(q) >= '0' && at(q) <= '9') {
            int exp = 0;
            for (; at(q) >= '0' && at(q) <= '9'; ++q) {
                // Later digits are read but no longer added, so exp stays below 1000000 and cannot
                // overflow.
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
    StripTrailingZeros(n.digits);
    // Every spelling of zero gets the same form, so "-0.00" loses its sign and its scale.
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
    return true;
}

// The two failures are kept apart because the Parse functions throw a different exception for
// each.
enum class ParseResult { Ok, Malformed, Overflow };

// The integer value of `n` within [-limit-1, limit] (limit = the type's maximum); fractional
// digits make it malformed.
ParseResult DecimalToInteger(const Decimal& n, uint64_t limit, int64_t& out) {
    if (n.digits.empty()) {
        out = 0;
        return ParseResult::Ok;
    }
    // Trailing zeros are already stripped, so more digits than integer places means a real
    // fraction: "12.00" is digits 12 with scale 2 and passes, while "12.5" has three digits and
    // fails.
    if (n.scale < static_cast<int>(n.digits.size())) return ParseResult::Malformed;
    // No uint64_t has more than 20 digits. The test also keeps the loop short when the text has a
    // huge exponent.
    if (n.scale > 20) return ParseResult::Overflow;
    uint64_t magnitude = 0;
    for (int i = 0; i < n.scale; ++i) {
        unsigned digit = i < static_cast<int>(n.digits.size())
                             ? static_cast<unsigned>(n.digits[static_cast<size_t>(i)] - '0')
                             : 0;
        // Checked before the multiplication because unsigned arithmetic would wrap without notice.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return ParseResult::Overflow;
        magnitude = magnitude * 10 + digit;
    }
    // The negative side reaches one further: as an Int32, -2147483648 fits and 2147483648 does
    // not.
    if (magnitude > limit + (n.negative ? 1 : 0)) return ParseResult::Overflow;
    // Negated while still unsigned, because the magnitude of the smallest int64_t does not fit
    // int64_t.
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
        // The words are tried only after number parsing has failed. They must match in exact case,
        // and `styles` has no say in them.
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
    // Doubles end near 1.8e308 and 4.9e-324, so scales beyond 400 either way are settled without a
    // conversion: large ones overflow, small ones leave value at 0.
    if (n.scale > 400) return ParseResult::Overflow;
    if (n.scale >= -400) {
        // from_chars does the final rounding to binary, so no error builds up digit by digit.
        // Digits 125 with scale 1 are handed over as 0.125e1.
        std::string normal = "0." + n.digits + "e" + std::to_string(n.scale);
        auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
        // from_chars reports too large and too small with the same error, and the sign of the
        // scale tells them apart. Too small is accepted as zero.
        if (res.ec == std::errc::result_out_of_range) {
            if (n.scale > 0) return ParseResult::Overflow;
            value = 0;
        }
    }
    if (std::isinf(value)) return ParseResult::Overflow;
    out = n.negative ? -value : value;
    return ParseResult::Ok;
}

// Call this only with a failure; Ok would be reported as a format error.
[[noreturn]] void ThrowParse(ParseResult r, const char* typeName) {
    if (r == ParseResult::Overflow) {
        throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
    }
    throw FormatException("Input string was not in a correct format.");
}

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
    // A finite double beyond the float range turns infinite when narrowed, and that is an
    // overflow: "1e39" fails. The word Infinity was infinite already and passes.
    if (std::isinf(f) && !std::isinf(d)) return ParseResult::Overflow;
    out = f;
    return ParseResult::Ok;
}

ParseResult ParseBoolean(std::string_view text, bool& out) {
    // White space and NUL characters around the word are ignored.
    std::string t = StringUtil::Trim(text);
    // White space and NULs may alternate at either end, so stripping one can uncover the other;
    // the loop goes on until neither end is a NUL.
    while (!t.empty() && (t.back() == '\0' || t.front() == '\0')) {
        // The length is given explicitly because a view built from the bare literal would stop at
        // the NUL and be empty.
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

// Unsigned, because DecimalToInteger compares them with a uint64_t magnitude and adds one for
// negative numbers; that sum fits even for the 64-bit limit.
constexpr uint64_t kInt32Max = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
constexpr uint64_t kInt64Max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

}  // namespace

// The results only reach `out` on success.
bool TryParseInt(std::string_view text, int32_t& out, NumberStyles styles) {
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt32Max, v);
    // v is within the Int32 range on success and still 0 on failure, so the cast loses nothing.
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

int32_t ParseInt(std::string_view text, NumberStyles styles) {
    int64_t v = 0;
    ParseResult r = ParseInteger(text, styles, kInt32Max, v);
    // "3000000000" gives an OverflowException, while "12.5" gives a FormatException whatever the
    // styles.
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

double ParseDouble(std::string_view text, NumberStyles styles) {
    double v = 0;
    ParseResult r = ParseFloating(text, styles, v);
    if (r != ParseResult::Ok) ThrowParse(r, "a Double");
    return v;
}

bool ParseBool(std::string_view text) {
    bool v = false;
    if (ParseBoolean(text, v) != ParseResult::Ok)
        throw FormatException("String was not recognized as a valid Boolean.");
    return v;
}

// ---- composite formatting ------------------------------------------------------------------

std::string FormatArg::ToText(std::string_view format) const {
    // Passes the format on to whichever alternative value_ holds. std::visit needs a matching call
    // operator for each alternative, so a new one will not compile until it is handled here.
    struct Visitor {
        std::string_view format;
        std::string operator()(const Int& v) const {
            if (v.isSigned) {
                // Negated as unsigned, so the smallest int64_t gives 2^63 without signed overflow.
                uint64_t magnitude = v.bitsValue < 0 ? 0 - static_cast<uint64_t>(v.bitsValue)
                                                     : static_cast<uint64_t>(v.bitsValue);
                return detail::FormatInteger(v.bitsValue < 0, magnitude, v.bits, format);
            }
            // Unsigned values are kept in the same field; the cast brings back their full range.
            return detail::FormatInteger(false, static_cast<uint64_t>(v.bitsValue), v.bits, format);
        }
        std::string operator()(float v) const { return Format(v, format); }
        std::string operator()(double v) const { return Format(v, format); }
        // Strings ignore the format, even one that would be invalid for a number.
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Custom& f) const { return f(format); }
    };
    return std::visit(Visitor{format}, value_);
}

// Scans once from left to right, with p on the next unread character. An item is an index, an
// optional width and an optional format: "{0,6:F1}" with the double 2.5 gives three spaces and
// 2.5.
std::string FormatComposite(std::string_view composite, std::span<const FormatArg> args) {
    const char* const bad = "Input string was not in a correct format.";
    std::string out;
    size_t p = 0;
    const size_t n = composite.size();
    while (p < n) {
        char c = composite[p++];
        if (c == '}') {
            // A doubled brace stands for one literal brace; a single '}' outside an item is an
            // error.
            if (p < n && composite[p] == '}') {
                out += '}';
                ++p;
                continue;
            }
            throw FormatException(bad);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (p < n && composite[p] == '{') {
            out += '{';
            ++p;
            continue;
        }
        size_t index = 0;
        bool any = false;
        for (; p < n && composite[p] >= '0' && composite[p] <= '9'; ++p) {
            index = index * 10 + static_cast<size_t>(composite[p] - '0');
            any = true;
            // Checked after each digit, so the index stays small enough that the next
            // multiplication cannot overflow. The width below is limited in the same way.
            if (index >= 1000000) throw FormatException(bad);
        }
        if (!any) throw FormatException(bad);
        if (index >= args.size()) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        }
        while (p < n && composite[p] == ' ') ++p;
        int width = 0;
        bool leftAlign = false;
        if (p < n && composite[p] == ',') {
            ++p;
            while (p < n && composite[p] == ' ') ++p;
            if (p < n && composite[p] == '-') {
                leftAlign = true;
                ++p;
            }
            bool widthDigits = false;
            for (; p < n && composite[p] >= '0' && composite[p] <= '9'; ++p) {
                width = width * 10 + (composite[p] - '0');
                widthDigits = true;
                if (width >= 1000000) throw FormatException(bad);
            }
            if (!widthDigits) throw FormatException(bad);
            while (p < n && composite[p] == ' ') ++p;
        }
        std::string itemFormat;
        if (p < n && composite[p] == ':') {
            ++p;
            while (true) {
                if (p >= n) throw FormatException(bad);
                char f = composite[p];
                // A single '}' ends the item, and a doubled one belongs to the format: "{0:0}}}"
                // passes on the format "0}".
                if (f == '}' && !(p + 1 < n && composite[p + 1] == '}')) break;
                if (f == '{' && !(p + 1 < n && composite[p + 1] == '{')) throw FormatException(bad);
                if (f == '{' || f == '}') ++p;  // doubled brace inside the format
                itemFormat += f;
                ++p;
            }
        }
        // Anything unexpected after the index, width or format is caught here, such as the x in
        // "{0 x}".
        if (p >= n || composite[p] != '}') throw FormatException(bad);
        ++p;
        std::string text = args[index].ToText(itemFormat);
        // Compared before subtracting, since the unsigned difference would wrap. Text longer than
        // the width is kept whole, and the width counts bytes.
        auto pad = static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
