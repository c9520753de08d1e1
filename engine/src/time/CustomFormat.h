// What the custom format patterns of dates and time spans share: repeated pattern letters, the
// quoting and escaping of literals, the "%" prefix, zero padding and second fractions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::detail::timefmt {

inline constexpr const char* kBadDateFormat = "Input string was not in a correct format.";

// Whole milliseconds of value * scale, rounded half away from zero.
int64_t RoundedMillis(double value, double scale, int64_t limit, bool& ok);
void AppendPadded(std::string& out, int64_t value, int minDigits);
size_t RepeatCount(std::string_view f, size_t i);
// The text of the quoted literal starting at f[i] (backslash escapes the next character inside);
// `length` covers both quotes. Throws on a missing closing quote.
std::string QuotedLiteral(std::string_view f, size_t i, size_t& length);
// Appends the quoted text or backslash-escaped character at f[i] and sets its length.
void AppendLiteral(std::string_view f, size_t i, size_t& len, std::string& out);
// The lone specifier after a '%' ("%d" is the day, where "d" alone is a standard format).
std::string_view PercentOperand(std::string_view f, size_t i);
// Appends what both custom formats write alike at f[i]: a quoted or backslash-escaped literal, or
// for '%' the lone specifier after it, which `formatOne` writes. Sets `len` to the pattern
// characters used; returns false, writing nothing, for any other character.
template <class FormatOne>
bool AppendLiteralOrPercent(std::string_view f, size_t i, size_t& len, std::string& out,
                            FormatOne&& formatOne) {
    switch (f[i]) {
        case '\'':
        case '"':
        case '\\':
            AppendLiteral(f, i, len, out);
            return true;
        case '%':
            formatOne(PercentOperand(f, i));
            len = 2;
            return true;
        default:
            return false;
    }
}
// The first `len` (at most 7) digits of a second's fraction in ticks; `trim` drops trailing
// zeros. Returns false when nothing was written.
bool AppendFraction(std::string& out, int64_t fractionTicks, size_t len, bool trim);

}  // namespace engine::detail::timefmt
