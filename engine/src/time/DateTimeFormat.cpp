// The date-time's text forms: the one-letter standard formats and the custom patterns.
#include <optional>
#include <string>

#include "engine/time/DateTime.h"
#include "time/CustomFormat.h"
#include "time/DateTimeCalendar.h"

namespace engine {

namespace detail::calendar {

// Serves both ToString and ParseExact, so a pattern changed here changes what is written and what
// is accepted. The returned views refer to string literals and stay valid for the whole run.
// `toUniversal` is reset first, so callers can read it whatever letter they passed.
std::optional<std::string_view> StandardPattern(char c, bool& toUniversal) {
    toUniversal = false;
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            // The punctuation is quoted so that it is copied as it stands. The seven f's write
            // every tick digit and K adds the zone, which lets the text carry the kind as well.
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // GMT is plain quoted text here, as is the Z of "u". Neither letter sets
            // `toUniversal`, so the fields are written without conversion.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            toUniversal = true;
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return std::nullopt;
    }
}

}  // namespace detail::calendar

using namespace detail::timefmt;
using namespace detail::calendar;

namespace {

void AppendOffset(std::string& out, int offsetMinutes, size_t tokenLen) {
    out += offsetMinutes < 0 ? '-' : '+';
    // The sign is written first and the magnitude split afterwards, so the minutes can't come out
    // negative. An offset of -90 gives "-1" for z, "-01" for zz and "-01:30" for zzz.
    int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    AppendPadded(out, magnitude / 60, tokenLen == 1 ? 1 : 2);
    if (tokenLen >= 3) {
        out += ':';
        AppendPadded(out, magnitude % 60, 2);
    }
}

// Treats a run of one repeated letter as a single token whose length selects the form. Cases that
// use a different number of pattern characters, such as K and the literals, overwrite `len` before
// the common step forward at the bottom.
void FormatCustom(const DateTime& dt, std::string_view f, std::string& out) {
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        size_t len = RepeatCount(f, i);
        switch (c) {
            case 'g':
                out += "A.D.";
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1. Runs longer than two still
                // pad to two digits.
                int h = dt.Hour() % 12;
                AppendPadded(out, h == 0 ? 12 : h, len <= 2 ? static_cast<int>(len) : 2);
                break;
            }
            case 'H':
                AppendPadded(out, dt.Hour(), len <= 2 ? static_cast<int>(len) : 2);
                break;
            case 'm':
                AppendPadded(out, dt.Minute(), len <= 2 ? static_cast<int>(len) : 2);
                break;
            case 's':
                AppendPadded(out, dt.Second(), len <= 2 ? static_cast<int>(len) : 2);
                break;
            case 'f':
            case 'F':
                // 'f' writes exactly `len` digits, while 'F' drops trailing zeros and may write
                // none. With a zero fraction "ss.FFF" therefore turns 5 seconds into "05", not
                // "05.". More than seven letters throw.
                if (!AppendFraction(out, dt.Ticks() % TimeSpan::TicksPerSecond, len, c == 'F') &&
                    !out.empty() && out.back() == '.') {
                    out.pop_back();  // a vanished fraction takes its decimal point along
                }
                break;
            case 't':
                out += len == 1 ? (dt.Hour() < 12 ? "A" : "P") : (dt.Hour() < 12 ? "AM" : "PM");
                break;
            case 'd':
                if (len <= 2) {
                    AppendPadded(out, dt.Day(), static_cast<int>(len));
                } else {
                    // Three letters give the short name, four or more the full one.
                    int dow = static_cast<int>(dt.DayOfWeek());
                    out += len == 3 ? kDayAbbrev[dow] : kDayNames[dow];
                }
                break;
            case 'M':
                if (len <= 2) {
                    AppendPadded(out, dt.Month(), static_cast<int>(len));
                } else {
                    // Months count from 1 and the tables from 0.
                    out += len == 3 ? kMonthAbbrev[dt.Month() - 1] : kMonthNames[dt.Month() - 1];
                }
                break;
            case 'y':
                // For 2005, "y" writes 5 and "yy" writes 05. Longer runs write the whole year
                // padded to the run's length, so year 5 under "yyyy" is 0005.
                if (len <= 2) {
                    AppendPadded(out, dt.Year() % 100, static_cast<int>(len));
                } else {
                    AppendPadded(out, dt.Year(), static_cast<int>(len));
                }
                break;
            case 'z':
                // A UTC value has offset zero; local and unspecified ones show the local offset.
                AppendOffset(out, dt.Kind() == DateTimeKind::Utc ? 0 : WallClock::LocalOffsetMinutes(), len);
                break;
            case 'K':
                // K stands alone, so a repeated K is written once per letter. An Unspecified value
                // writes nothing.
                len = 1;
                if (dt.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (dt.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, WallClock::LocalOffsetMinutes(), 3);
                }
                break;
            default:  // any other character, ':' and '/' among them, stands for itself
                // For '%' the callback formats the one following letter as a custom pattern.
                // PercentOperand refuses a second '%', so the recursion goes no deeper than one
                // level.
                if (!AppendLiteralOrPercent(f, i, len, out,
                                            [&](std::string_view one) { FormatCustom(dt, one, out); })) {
                    out += c;
                    len = 1;
                }
                break;
        }
        i += len;
    }
}

}  // namespace

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view format) const {
    // Must come before the length test, so that an empty format takes the standard path as "G".
    if (format.empty()) format = "G";
    DateTime value = *this;
    // A single character is looked up as a standard format and an unknown one throws. A lone
    // custom letter needs the '%' prefix: "d" writes the full date, "%d" just the day.
    if (format.size() == 1) {
        bool toUniversal = false;
        std::optional<std::string_view> pattern = StandardPattern(format[0], toUniversal);
        if (!pattern) throw FormatException(kBadDateFormat);
        // `value` is a copy, so converting for "U" leaves this object as it is.
        if (toUniversal) value = ToUniversalTime();
        format = *pattern;
    }
    std::string out;
    FormatCustom(value, format, out);
    return out;
}

}  // namespace engine
