// The date-time's parsing: loose forms (TryParse, Parse) and exact patterns (ParseExact).
#include <optional>
#include <string>

#include "engine/time/DateTime.h"
#include "time/CustomFormat.h"
#include "time/DateTimeCalendar.h"

namespace engine {

using namespace detail::timefmt;
using namespace detail::calendar;

namespace {

// What the text has supplied so far, before defaults and range checks. In the date, time and
// designator fields -1 means not given, which lets Finish tell a missing hour from midnight.
struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, dayOfWeek = -1;
    int64_t fractionTicks = 0;
    int meridiem = -1;  // 0 AM, 1 PM
    // Set when the pattern used 'h', so that Finish applies the 12-hour rules.
    bool hour12 = false;
    // `zone` means an offset is known. `zoneUtc` is narrower: UTC was named by a Z or by the "U"
    // format, as opposed to a numeric offset of zero.
    bool zone = false, zoneUtc = false;
    int offsetMinutes = 0;
};

// Stores a field, failing when a second occurrence disagrees with the first.
bool SetField(int& field, int value) {
    if (field != -1 && field != value) return false;
    field = value;
    return true;
}

// Reads the text from left to right. The position must not pass the end, because substr throws
// beyond it. The failed matches leave the position alone, but a failed Digits keeps what it has
// consumed, so a caller that tries another form must Seek back first. The text is held as a view
// and has to outlive the cursor.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool AtEnd() const { return p_ >= s_.size(); }
    char Peek() const { return p_ < s_.size() ? s_[p_] : '\0'; }
    bool Match(char c) {
        // Peek returns '\0' at the end, so without the AtEnd test a '\0' in the pattern would
        // match there and push the position past the end.
        if (Peek() != c || AtEnd()) return false;
        ++p_;
        return true;
    }
    bool MatchText(std::string_view t) {
        if (s_.substr(p_, t.size()) != t) return false;
        p_ += t.size();
        return true;
    }
    bool MatchIgnoreCase(std::string_view t) {
        std::string_view here = s_.substr(p_, t.size());
        // Near the end the slice is shorter than `t`, and the loop below would index past it.
        if (here.size() != t.size()) return false;
        for (size_t i = 0; i < t.size(); ++i) {
            auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; };
            if (lower(here[i]) != lower(t[i])) return false;
        }
        p_ += t.size();
        return true;
    }
    // Between minDigits and maxDigits ASCII digits.
    bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
        if (maxDigits > 9) return false;  // more than an int holds; no field is that long
        int n = 0;
        int v = 0;
        while (n < maxDigits && p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') {
            v = v * 10 + (s_[p_++] - '0');
            ++n;
        }
        // The count is reported even on failure, while `value` is written on success alone.
        // Callers need it because leading zeros don't show in the number: "05" is 5 with a count
        // of 2.
        if (count) *count = n;
        if (n < minDigits) return false;
        value = v;
        return true;
    }
    void SkipSpaces() {
        while (p_ < s_.size() && (s_[p_] == ' ' || (s_[p_] >= '\t' && s_[p_] <= '\r'))) ++p_;
    }
    size_t Position() const { return p_; }
    void Seek(size_t p) { p_ = p; }

private:
    std::string_view s_;
    size_t p_ = 0;
};

// "+hh:mm", "+hhmm" (colon optional) or, with hoursOnly, "+h"/"+hh"; offsets beyond 14 hours fail.
bool ParseOffset(Cursor& in, int minHourDigits, bool withMinutes, Fields& f) {
    // The sign has to be looked at before Match consumes it.
    bool negative = in.Peek() == '-';
    if (!in.Match('+') && !in.Match('-')) return false;
    int hours = 0, minutes = 0;
    if (!in.Digits(minHourDigits, 2, hours)) return false;
    if (withMinutes) {
        in.Match(':');
        if (!in.Digits(2, 2, minutes)) return false;
    }
    // 14 hours is 840 minutes, so +14:00 passes and +14:01 fails.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    // The sign covers hours and minutes together: -05:30 becomes -330.
    int offset = (hours * 60 + minutes) * (negative ? -1 : 1);
    // An offset found earlier must be the same. The fields are written after all the checks, so a
    // failed attempt leaves `f` unchanged and the caller can try a shorter form.
    if (f.zone && (f.zoneUtc || f.offsetMinutes != offset)) return false;
    f.zone = true;
    f.offsetMinutes = offset;
    return true;
}

// A failed comparison doesn't move the cursor, so each name is tried from the same place. No name
// in the tables begins with another from its own table, so their order doesn't affect the match.
// `index` counts from zero.
bool MatchName(Cursor& in, const char* const* names, int count, int& index) {
    for (int i = 0; i < count; ++i) {
        if (in.MatchIgnoreCase(names[i])) {
            index = i;
            return true;
        }
    }
    return false;
}

// Declared ahead because ParseToken and ParseByFormat call each other.
bool ParseByFormat(Cursor& in, std::string_view f, Fields& fields);

// Matches one pattern token against the text and sets `len` to the pattern characters it used.
// Text that doesn't fit returns false, whereas a malformed pattern throws. Values are mostly
// stored unchecked here, and Finish tests their ranges once all of them are known.
bool ParseToken(Cursor& in, std::string_view f, size_t i, size_t& len, Fields& r) {
    char c = f[i];
    len = RepeatCount(f, i);
    int v = 0;
    switch (c) {
        case 'y': {
            int count = 0;
            // A single y takes one or two digits. Longer runs take exactly as many digits as there
            // are letters.
            if (!in.Digits(len == 1 ? 1 : static_cast<int>(len), len == 1 ? 2 : static_cast<int>(len), v,
                           &count)) {
                return false;
            }
            // 29 becomes 2029 and 30 becomes 1930. Years from longer runs are used as read.
            if (len <= 2) v += v > 29 ? 1900 : 2000;  // two-digit years fall in 1930..2029
            return SetField(r.year, v);
        }
        case 'M':
            if (len >= 3) {
                if (!MatchName(in, len == 3 ? kMonthAbbrev : kMonthNames, 12, v)) return false;
                // The table index starts at 0 and months at 1.
                return SetField(r.month, v + 1);
            }
            return in.Digits(static_cast<int>(len), 2, v) && SetField(r.month, v);
        case 'd':
            if (len >= 3) {
                // The weekday doesn't help to find the date. Finish just checks that it agrees.
                return MatchName(in, len == 3 ? kDayAbbrev : kDayNames, 7, v) && SetField(r.dayOfWeek, v);
            }
            return in.Digits(static_cast<int>(len), 2, v) && SetField(r.day, v);
        case 'h':
            r.hour12 = true;
            [[fallthrough]];
        case 'H':
            return in.Digits(len == 1 ? 1 : 2, 2, v) && SetField(r.hour, v);
        case 'm':
            return in.Digits(len == 1 ? 1 : 2, 2, v) && SetField(r.minute, v);
        case 's':
            return in.Digits(len == 1 ? 1 : 2, 2, v) && SetField(r.second, v);
        case 'f':
        case 'F': {
            if (len > 7) throw FormatException(kBadDateText);
            int count = 0;
            // 'f' demands exactly `len` digits, while 'F' accepts fewer, even none.
            if (!in.Digits(c == 'f' ? static_cast<int>(len) : 0, static_cast<int>(len), v, &count))
                return false;
            int64_t ticks = v;
            // Scales by the digits read, not by `len`, since 'F' may have read fewer. "25" has
            // count 2 and becomes 2,500,000 ticks, a quarter of a second.
            for (int k = count; k < 7; ++k) ticks *= 10;
            r.fractionTicks = ticks;
            return true;
        }
        case 't': {
            int meridiem = -1;
            if (len == 1) {
                if (in.MatchIgnoreCase("A"))
                    meridiem = 0;
                else if (in.MatchIgnoreCase("P"))
                    meridiem = 1;
            } else {
                if (in.MatchIgnoreCase("AM"))
                    meridiem = 0;
                else if (in.MatchIgnoreCase("PM"))
                    meridiem = 1;
            }
            // Still -1 when neither designator matched, which fails the token.
            return meridiem >= 0 && SetField(r.meridiem, meridiem);
        }
        case 'z':
            // z and zz read hours alone, zz needing two digits. Three or more letters read minutes
            // as well.
            return ParseOffset(in, len == 2 ? 2 : 1, len >= 3, r);
        case 'K':
            // Each K is a token of its own, as in formatting.
            len = 1;
            if (in.Match('Z')) {
                // Z may follow a numeric offset if that offset was zero.
                if (r.zone && !r.zoneUtc && r.offsetMinutes != 0) return false;
                r.zone = r.zoneUtc = true;
                r.offsetMinutes = 0;
                return true;
            }
            if (in.Peek() == '+' || in.Peek() == '-') return ParseOffset(in, 1, true, r);
            // K also accepts no zone at all, matching what formatting writes for an Unspecified
            // value. `zone` then stays as it was.
            return true;
        case ':':
        case '/':
            len = 1;
            return in.Match(c);
        case '\'':
        case '"':
            // QuotedLiteral sets `len` to cover both quotes. The comparison is case-sensitive.
            return in.MatchText(QuotedLiteral(f, i, len));
        case '%':
            if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatException(kBadDateText);
            len = 2;
            // The letter after '%' is parsed as a one-letter custom pattern. A second '%' was
            // refused above, so this doesn't nest further.
            return ParseByFormat(in, f.substr(i + 1, 1), r);
        case '\\':
            if (i + 1 >= f.size()) throw FormatException(kBadDateText);
            len = 2;
            return in.Match(f[i + 1]);
        default:
            len = 1;
            return in.Match(c);
    }
}

bool ParseByFormat(Cursor& in, std::string_view f, Fields& fields) {
    // ParseToken sets `len` to at least 1 whenever it returns true, so the loop always moves on.
    for (size_t i = 0, len = 0; i < f.size(); i += len) {
        if (!ParseToken(in, f, i, len, fields)) return false;
    }
    return true;
}

bool Has(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Completes the fields (missing date parts from today, in the text's zone when it has one),
// validates them and applies the zone rules of `styles`.
bool Finish(Fields r, DateTimeStyles styles, DateTime& out) {
    if (r.year == -1 || r.month == -1 || r.day == -1) {
        DateTime now = Has(styles, DateTimeStyles::AssumeUniversal) ? DateTime::UtcNow() : DateTime::Now();
        // The text's own zone decides what today is, ahead of the styles. At 23:30 UTC a text
        // marked +02:00 gets the next day's date, because it is already 01:30 there.
        if (r.zone) now = DateTime::UtcNow().AddTicks(r.offsetMinutes * TimeSpan::TicksPerMinute);
        if (r.month == -1 && r.day == -1) {
            if (r.year == -1) {
                r.year = now.Year();
                r.month = now.Month();
                r.day = now.Day();
            } else {
                // A year on its own means January 1 of that year.
                r.month = r.day = 1;
            }
        } else {
            // A month and day without a year, as in the "MMMM dd" pattern, take the current year.
            // A missing month or day becomes 1.
            if (r.year == -1) r.year = now.Year();
            if (r.month == -1) r.month = 1;
            if (r.day == -1) r.day = 1;
        }
    }
    if (r.hour == -1) r.hour = 0;
    if (r.minute == -1) r.minute = 0;
    if (r.second == -1) r.second = 0;
    if (r.hour12) {
        // A 12-hour clock reading without a designator is taken as AM.
        if (r.hour > 12) return false;
        if (r.meridiem == 1) {
            // 12 PM stays 12 and 1 PM becomes 13. Below, 12 AM becomes 0.
            r.hour = r.hour == 12 ? 12 : r.hour + 12;
        } else if (r.hour == 12) {
            r.hour = 0;
        }
    } else if ((r.meridiem == 0 && r.hour >= 12) || (r.meridiem == 1 && r.hour < 12)) {
        return false;
    }
    // Upper bounds are enough for the time, because Digits yields no negative numbers and each -1
    // has been replaced above.
    if (!ValidDate(r.year, r.month, r.day) || r.hour > 23 || r.minute > 59 || r.second > 59) return false;
    // Rounding a long fraction can give a full 10,000,000 ticks. Adding it as ticks carries into
    // the next second, so 1.99999999 seconds becomes 2.
    int64_t ticks =
        DateTicks(r.year, r.month, r.day) + TimeTicks(r.hour, r.minute, r.second) + r.fractionTicks;
    // The weekday is compared with the date as written, before any zone shift can move it to
    // another day.
    if (r.dayOfWeek != -1 &&
        r.dayOfWeek != static_cast<int>(DateTime(ticks, DateTimeKind::Unspecified).DayOfWeek())) {
        return false;
    }
    // Without a zone in the text, the styles decide. With no assumption the reading is kept as
    // Unspecified. AssumeLocal is tested first and wins if both assumptions are set. Where the
    // assumed kind is also the wanted one the value is returned directly. Otherwise an offset is
    // filled in and the conversion below does the rest.
    if (!r.zone) {
        if (Has(styles, DateTimeStyles::AssumeLocal)) {
            if (!Has(styles, DateTimeStyles::AdjustToUniversal)) {
                out = DateTime(ticks, DateTimeKind::Local);
                return true;
            }
            r.zone = true;
            r.offsetMinutes = WallClock::LocalOffsetMinutes();
        } else if (Has(styles, DateTimeStyles::AssumeUniversal)) {
            if (Has(styles, DateTimeStyles::AdjustToUniversal)) {
                out = DateTime(ticks, DateTimeKind::Utc);
                return true;
            }
            r.zone = true;
            r.offsetMinutes = 0;
        } else {
            out = DateTime(ticks, DateTimeKind::Unspecified);
            return true;
        }
    }
    // `zoneUtc` is not set by the assumptions above or by "+00:00", so those go on to the
    // conversion even with RoundtripKind.
    if (Has(styles, DateTimeStyles::RoundtripKind) && r.zoneUtc) {
        out = DateTime(ticks, DateTimeKind::Utc);
        return true;
    }
    // 12:00 at +02:00 is 10:00 UTC, hence the subtraction.
    int64_t utc = ticks - r.offsetMinutes * TimeSpan::TicksPerMinute;
    if (Has(styles, DateTimeStyles::AdjustToUniversal)) {
        // Tested here because the constructor would throw, and this function reports failure by
        // returning false.
        if (utc < 0 || utc > kMaxTicks) return false;
        out = DateTime(utc, DateTimeKind::Utc);
        return true;
    }
    // The UTC value in between may lie outside the calendar: 0001-01-01T00:00+01:00 is an hour
    // before its start, yet valid when the local offset is also +60 minutes. So the final value is
    // the one tested.
    int64_t local = utc + LocalOffsetTicks();
    if (local < 0 || local > kMaxTicks) return false;
    out = DateTime(local, DateTimeKind::Local);
    return true;
}

// hh:mm[:ss[.fraction]] with 1-2 hour digits; any number of fraction digits, rounded to ticks.
bool ParseLooseTime(Cursor& in, Fields& r) {
    // Ranges are left to Finish, so 25:00 is read here and rejected there.
    if (!in.Digits(1, 2, r.hour) || !in.Match(':') || !in.Digits(2, 2, r.minute)) return false;
    // Seconds left out stay at -1, which Finish turns into 0.
    if (!in.Match(':')) return true;
    if (!in.Digits(2, 2, r.second)) return false;
    if (!in.Match('.')) return true;
    std::string digits;
    while (in.Peek() >= '0' && in.Peek() <= '9') {
        digits += in.Peek();
        in.Seek(in.Position() + 1);
    }
    // A decimal point must be followed by at least one digit.
    if (digits.empty()) return false;
    if (digits.size() <= 7) {
        r.fractionTicks = std::stoll(digits);
        // Pads on the right to seven digits: "5" becomes 5,000,000 ticks.
        for (size_t k = digits.size(); k < 7; ++k) r.fractionTicks *= 10;
    } else {
        // Rounded on the eighth digit; read without the C library, whose decimal point follows
        // the process locale.
        r.fractionTicks = std::stoll(digits.substr(0, 7)) + (digits[7] >= '5' ? 1 : 0);
    }
    return true;
}

// Reads an optional date and an optional time, at least one of which must be present, then an
// optional zone. Numbers go into locals until a date form is complete, so an abandoned attempt
// leaves nothing in `r`. Any text left at the end is a failure.
bool ParseLoose(std::string_view text, Fields& r) {
    Cursor in(text);
    in.SkipSpaces();
    size_t start = in.Position();
    int a = 0, b = 0, c = 0, count = 0;
    bool date = false;
    // Once four digits and a '-' have matched, the text is committed to this form, and a later
    // mismatch fails instead of trying the others.
    if (in.Digits(4, 4, a, &count) && in.Match('-')) {  // yyyy-M-d
        if (!in.Digits(1, 2, b) || !in.Match('-') || !in.Digits(1, 2, c)) return false;
        r.year = a;
        r.month = b;
        r.day = c;
        date = true;
    } else {
        // The failed attempt may have consumed digits, so the next one starts over. "12:30" gets
        // here, fails again for lack of a '/', and is rewound once more to be read as a time.
        in.Seek(start);
        if (in.Digits(1, 2, a) && in.Match('/')) {  // M/d/yyyy
            // The month comes first: 3/4/2024 is March 4.
            if (!in.Digits(1, 2, b) || !in.Match('/') || !in.Digits(4, 4, c)) return false;
            r.month = a;
            r.day = b;
            r.year = c;
            date = true;
        } else {
            in.Seek(start);
        }
    }
    bool time = false;
    if (!date) {
        time = ParseLooseTime(in, r);
        if (!time) return false;
    } else if (in.Match('T')) {
        time = ParseLooseTime(in, r);
        if (!time) return false;
    } else {
        size_t before = in.Position();
        in.SkipSpaces();
        // After a date, a time needs at least one space before it. Spaces with no digit behind
        // them are accepted as trailing blanks.
        if (in.Position() != before && in.Peek() >= '0' && in.Peek() <= '9') {
            if (!ParseLooseTime(in, r)) return false;
            time = true;
        }
    }
    // A zone is accepted after a time alone, so "2024-05-01Z" fails at the end test.
    if (time) {
        in.SkipSpaces();
        if (in.Match('Z')) {
            r.zone = r.zoneUtc = true;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            size_t at = in.Position();
            // The longer form goes first, reading +02:30 or +0230. When it fails, the cursor is
            // rewound and hours alone are tried, as in +2 or +02. "+2:30" matches neither: the
            // second attempt reads +2 and the remaining ":30" fails the end test.
            if (!ParseOffset(in, 2, true, r)) {
                in.Seek(at);
                if (!ParseOffset(in, 1, false, r)) return false;
            }
        }
    }
    in.SkipSpaces();
    return in.AtEnd();
}

}  // namespace

bool DateTime::TryParse(std::string_view text, DateTime& out, DateTimeStyles styles) {
    Fields fields;
    // Finish assigns `out` just before returning true, so a failed parse leaves the caller's value
    // unchanged.
    return ParseLoose(text, fields) && Finish(fields, styles, out);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime result;
    if (!TryParse(text, result, styles)) throw FormatException(kBadDateText);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out,
                             DateTimeStyles styles) {
    // Malformed patterns and unsuitable text both arrive as FormatException and become false.
    // Other exception types pass through. `out` is assigned after ParseExact has returned, so it
    // keeps its value on failure.
    try {
        out = ParseExact(text, format, styles);
        return true;
    } catch (const FormatException&) {
        return false;
    }
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    if (format.empty()) throw FormatException("Format specifier was invalid.");
    Fields fields;
    // Follows the same rule as ToString: a single letter names a standard format, and a lone
    // custom letter needs '%'.
    if (format.size() == 1) {
        bool toUniversal = false;
        std::optional<std::string_view> pattern = StandardPattern(format[0], toUniversal);
        if (!pattern) throw FormatException("Format specifier was invalid.");
        // The "U" pattern writes no zone mark, so the text is declared UTC before parsing. Finish
        // then returns local time, unless AdjustToUniversal or RoundtripKind keeps it in UTC.
        if (toUniversal) fields.zone = fields.zoneUtc = true;
        format = *pattern;
    }
    Cursor in(text);
    DateTime result;
    // The order matters: leftover text is refused before Finish supplies defaults. No spaces are
    // skipped on this path, so blanks must match the pattern too.
    if (!ParseByFormat(in, format, fields) || !in.AtEnd() || !Finish(fields, styles, result)) {
        throw FormatException(kBadDateText);
    }
    return result;
}

}  // namespace engine
