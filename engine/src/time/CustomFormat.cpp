// The pattern helpers shared by the custom formats of dates and time spans.
#include "time/CustomFormat.h"

#include <cmath>

#include "engine/text/FormatException.h"

namespace engine::detail::timefmt {

// Whole milliseconds of value * scale, rounded half away from zero.
int64_t RoundedMillis(double value, double scale, int64_t limit, bool& ok) {
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    ok = std::isfinite(millis) && millis > -static_cast<double>(limit) && millis < static_cast<double>(limit);
    return ok ? static_cast<int64_t>(millis) : 0;
}

void AppendPadded(std::string& out, int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

size_t RepeatCount(std::string_view f, size_t i) {
    size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return j - i;
}

// The text of the quoted literal starting at f[i] (backslash escapes the next character inside);
// `length` covers both quotes. Throws on a missing closing quote.
std::string QuotedLiteral(std::string_view f, size_t i, size_t& length) {
    char quote = f[i];
    std::string text;
    size_t j = i + 1;
    while (j < f.size()) {
        char c = f[j++];
        if (c == quote) {
            length = j - i;
            return text;
        }
        if (c == '\\') {
            if (j >= f.size()) break;
            c = f[j++];
        }
        text += c;
    }
    throw FormatException(std::string("Cannot find a matching quote character for the character '") + quote +
                          "'.");
}

// Appends the quoted text or backslash-escaped character at f[i] and sets its length.
void AppendLiteral(std::string_view f, size_t i, size_t& len, std::string& out) {
    if (f[i] == '\\') {
        if (i + 1 >= f.size()) throw FormatException(kBadDateFormat);
        out += f[i + 1];
        len = 2;
    } else {
        out += QuotedLiteral(f, i, len);
    }
}

// The lone specifier after a '%' ("%d" is the day, where "d" alone is a standard format).
std::string_view PercentOperand(std::string_view f, size_t i) {
    if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatException(kBadDateFormat);
    return f.substr(i + 1, 1);
}

// The first `len` (at most 7) digits of a second's fraction in ticks; `trim` drops trailing
// zeros. Returns false when nothing was written.
bool AppendFraction(std::string& out, int64_t fractionTicks, size_t len, bool trim) {
    if (len > 7) throw FormatException(kBadDateFormat);
    for (size_t k = len; k < 7; ++k) fractionTicks /= 10;
    size_t digits = len;
    while (trim && digits > 0 && fractionTicks % 10 == 0) {
        fractionTicks /= 10;
        --digits;
    }
    if (digits == 0) return false;
    AppendPadded(out, fractionTicks, static_cast<int>(digits));
    return true;
}

}  // namespace engine::detail::timefmt
