#include "engine/time/DateTime.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/time/Clock.h"
#include "time/CustomFormat.h"

namespace engine {

using namespace detail::timefmt;

namespace {

constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31T23:59:59.9999999
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
constexpr int64_t kMaxDateMillis = 315'537'897'600'000;       // years 1..9999 in milliseconds
constexpr int64_t kUnixMinSeconds = -62'135'596'800;
constexpr int64_t kUnixMaxSeconds = 253'402'300'799;

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* const kBadDateText = "String was not recognized as a valid DateTime.";

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

constexpr int64_t kUnixEpochDay = kUnixEpochTicks / TimeSpan::TicksPerDay;

Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - kUnixEpochDay);
}

bool ValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

int64_t DateTicks(int year, int month, int day) {
    return (DaysFromCivil(year, month, day) + kUnixEpochDay) * TimeSpan::TicksPerDay;
}

int64_t TimeTicks(int hour, int minute, int second) {
    return (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

int64_t LocalOffsetTicks() {
    return WallClock::LocalOffsetMinutes() * TimeSpan::TicksPerMinute;
}

int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
}

// The custom pattern of a one-letter standard format; `toUniversal` for "U".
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
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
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

void AppendOffset(std::string& out, int offsetMinutes, size_t tokenLen) {
    out += offsetMinutes < 0 ? '-' : '+';
    int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    AppendPadded(out, magnitude / 60, tokenLen == 1 ? 1 : 2);
    if (tokenLen >= 3) {
        out += ':';
        AppendPadded(out, magnitude % 60, 2);
    }
}

void FormatCustom(const DateTime& dt, std::string_view f, std::string& out) {
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        size_t len = RepeatCount(f, i);
        switch (c) {
            case 'g':
                out += "A.D.";
                break;
            case 'h': {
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
                    int dow = static_cast<int>(dt.DayOfWeek());
                    out += len == 3 ? kDayAbbrev[dow] : kDayNames[dow];
                }
                break;
            case 'M':
                if (len <= 2) {
                    AppendPadded(out, dt.Month(), static_cast<int>(len));
                } else {
                    out += len == 3 ? kMonthAbbrev[dt.Month() - 1] : kMonthNames[dt.Month() - 1];
                }
                break;
            case 'y':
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
                len = 1;
                if (dt.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (dt.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, WallClock::LocalOffsetMinutes(), 3);
                }
                break;
            default:  // any other character, ':' and '/' among them, stands for itself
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

// ---- parsing -------------------------------------------------------------------------------

struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, dayOfWeek = -1;
    int64_t fractionTicks = 0;
    int meridiem = -1;  // 0 AM, 1 PM
    bool hour12 = false;
    bool zone = false, zoneUtc = false;
    int offsetMinutes = 0;
};

// Stores a field, failing when a second occurrence disagrees with the first.
bool SetField(int& field, int value) {
    if (field != -1 && field != value) return false;
    field = value;
    return true;
}

class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool AtEnd() const { return p_ >= s_.size(); }
    char Peek() const { return p_ < s_.size() ? s_[p_] : '\0'; }
    bool Match(char c) {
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
    bool negative = in.Peek() == '-';
    if (!in.Match('+') && !in.Match('-')) return false;
    int hours = 0, minutes = 0;
    if (!in.Digits(minHourDigits, 2, hours)) return false;
    if (withMinutes) {
        in.Match(':');
        if (!in.Digits(2, 2, minutes)) return false;
    }
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    int offset = (hours * 60 + minutes) * (negative ? -1 : 1);
    if (f.zone && (f.zoneUtc || f.offsetMinutes != offset)) return false;
    f.zone = true;
    f.offsetMinutes = offset;
    return true;
}

bool MatchName(Cursor& in, const char* const* names, int count, int& index) {
    for (int i = 0; i < count; ++i) {
        if (in.MatchIgnoreCase(names[i])) {
            index = i;
            return true;
        }
    }
    return false;
}

bool ParseByFormat(Cursor& in, std::string_view f, Fields& fields);

bool ParseToken(Cursor& in, std::string_view f, size_t i, size_t& len, Fields& r) {
    char c = f[i];
    len = RepeatCount(f, i);
    int v = 0;
    switch (c) {
        case 'y': {
            int count = 0;
            if (!in.Digits(len == 1 ? 1 : static_cast<int>(len), len == 1 ? 2 : static_cast<int>(len), v,
                           &count)) {
                return false;
            }
            if (len <= 2) v += v > 29 ? 1900 : 2000;  // two-digit years fall in 1930..2029
            return SetField(r.year, v);
        }
        case 'M':
            if (len >= 3) {
                if (!MatchName(in, len == 3 ? kMonthAbbrev : kMonthNames, 12, v)) return false;
                return SetField(r.month, v + 1);
            }
            return in.Digits(static_cast<int>(len), 2, v) && SetField(r.month, v);
        case 'd':
            if (len >= 3) {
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
            if (!in.Digits(c == 'f' ? static_cast<int>(len) : 0, static_cast<int>(len), v, &count))
                return false;
            int64_t ticks = v;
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
            return meridiem >= 0 && SetField(r.meridiem, meridiem);
        }
        case 'z':
            return ParseOffset(in, len == 2 ? 2 : 1, len >= 3, r);
        case 'K':
            len = 1;
            if (in.Match('Z')) {
                if (r.zone && !r.zoneUtc && r.offsetMinutes != 0) return false;
                r.zone = r.zoneUtc = true;
                r.offsetMinutes = 0;
                return true;
            }
            if (in.Peek() == '+' || in.Peek() == '-') return ParseOffset(in, 1, true, r);
            return true;
        case ':':
        case '/':
            len = 1;
            return in.Match(c);
        case '\'':
        case '"':
            return in.MatchText(QuotedLiteral(f, i, len));
        case '%':
            if (i + 1 >= f.size() || f[i + 1] == '%') throw FormatException(kBadDateText);
            len = 2;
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
        if (r.zone) now = DateTime::UtcNow().AddTicks(r.offsetMinutes * TimeSpan::TicksPerMinute);
        if (r.month == -1 && r.day == -1) {
            if (r.year == -1) {
                r.year = now.Year();
                r.month = now.Month();
                r.day = now.Day();
            } else {
                r.month = r.day = 1;
            }
        } else {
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
            r.hour = r.hour == 12 ? 12 : r.hour + 12;
        } else if (r.hour == 12) {
            r.hour = 0;
        }
    } else if ((r.meridiem == 0 && r.hour >= 12) || (r.meridiem == 1 && r.hour < 12)) {
        return false;
    }
    if (!ValidDate(r.year, r.month, r.day) || r.hour > 23 || r.minute > 59 || r.second > 59) return false;
    int64_t ticks =
        DateTicks(r.year, r.month, r.day) + TimeTicks(r.hour, r.minute, r.second) + r.fractionTicks;
    if (r.dayOfWeek != -1 &&
        r.dayOfWeek != static_cast<int>(DateTime(ticks, DateTimeKind::Unspecified).DayOfWeek())) {
        return false;
    }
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
    if (Has(styles, DateTimeStyles::RoundtripKind) && r.zoneUtc) {
        out = DateTime(ticks, DateTimeKind::Utc);
        return true;
    }
    int64_t utc = ticks - r.offsetMinutes * TimeSpan::TicksPerMinute;
    if (Has(styles, DateTimeStyles::AdjustToUniversal)) {
        if (utc < 0 || utc > kMaxTicks) return false;
        out = DateTime(utc, DateTimeKind::Utc);
        return true;
    }
    int64_t local = utc + LocalOffsetTicks();
    if (local < 0 || local > kMaxTicks) return false;
    out = DateTime(local, DateTimeKind::Local);
    return true;
}

// hh:mm[:ss[.fraction]] with 1-2 hour digits; any number of fraction digits, rounded to ticks.
bool ParseLooseTime(Cursor& in, Fields& r) {
    if (!in.Digits(1, 2, r.hour) || !in.Match(':') || !in.Digits(2, 2, r.minute)) return false;
    if (!in.Match(':')) return true;
    if (!in.Digits(2, 2, r.second)) return false;
    if (!in.Match('.')) return true;
    std::string digits;
    while (in.Peek() >= '0' && in.Peek() <= '9') {
        digits += in.Peek();
        in.Seek(in.Position() + 1);
    }
    if (digits.empty()) return false;
    if (digits.size() <= 7) {
        r.fractionTicks = std::stoll(digits);
        for (size_t k = digits.size(); k < 7; ++k) r.fractionTicks *= 10;
    } else {
        // Rounded on the eighth digit; read without the C library, whose decimal point follows
        // the process locale.
        r.fractionTicks = std::stoll(digits.substr(0, 7)) + (digits[7] >= '5' ? 1 : 0);
    }
    return true;
}

bool ParseLoose(std::string_view text, Fields& r) {
    Cursor in(text);
    in.SkipSpaces();
    size_t start = in.Position();
    int a = 0, b = 0, c = 0, count = 0;
    bool date = false;
    if (in.Digits(4, 4, a, &count) && in.Match('-')) {  // yyyy-M-d
        if (!in.Digits(1, 2, b) || !in.Match('-') || !in.Digits(1, 2, c)) return false;
        r.year = a;
        r.month = b;
        r.day = c;
        date = true;
    } else {
        in.Seek(start);
        if (in.Digits(1, 2, a) && in.Match('/')) {  // M/d/yyyy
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
        if (in.Position() != before && in.Peek() >= '0' && in.Peek() <= '9') {
            if (!ParseLooseTime(in, r)) return false;
            time = true;
        }
    }
    if (time) {
        in.SkipSpaces();
        if (in.Match('Z')) {
            r.zone = r.zoneUtc = true;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            size_t at = in.Position();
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

// ---- DateTime ------------------------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks)
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (!ValidDate(year, month, day)) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range(
            "Hour, Minute, Second and Millisecond parameters describe an un-representable DateTime.");
    }
    ticks_ = DateTicks(year, month, day) + TimeTicks(hour, minute, second) +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    return DateTime(kUnixEpochTicks + WallClock::UtcNowMillis() * TimeSpan::TicksPerMillisecond,
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) %
                                          7);  // 0001-01-01 was a Monday
}

int DateTime::DayOfYear() const {
    int64_t days = ticks_ / TimeSpan::TicksPerDay;
    return static_cast<int>(days - (DaysFromCivil(Year(), 1, 1) + kUnixEpochDay)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Unchecked{});
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(ticks_ + ticks, kind_, Unchecked{});
}

namespace {
DateTime AddScaled(const DateTime& dt, double value, double scale) {
    bool ok = false;
    int64_t millis = RoundedMillis(value, scale, kMaxDateMillis, ok);
    if (!ok)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return dt.AddTicks(millis * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(*this, value, 1);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(*this, value, 1'000);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(*this, value, 60'000);
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(*this, value, 3'600'000);
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(*this, value, 86'400'000);
}

DateTime DateTime::Subtract(TimeSpan value) const {
    if (value.Ticks() == INT64_MIN) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return AddTicks(-value.Ticks());
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalOffsetTicks()), DateTimeKind::Local, Unchecked{});
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(ticks_ - LocalOffsetTicks()), DateTimeKind::Utc, Unchecked{});
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    DateTime value = *this;
    if (format.size() == 1) {
        bool toUniversal = false;
        std::optional<std::string_view> pattern = StandardPattern(format[0], toUniversal);
        if (!pattern) throw FormatException(kBadDateFormat);
        if (toUniversal) value = ToUniversalTime();
        format = *pattern;
    }
    std::string out;
    FormatCustom(value, format, out);
    return out;
}

bool DateTime::TryParse(std::string_view text, DateTime& out, DateTimeStyles styles) {
    Fields fields;
    return ParseLoose(text, fields) && Finish(fields, styles, out);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime result;
    if (!TryParse(text, result, styles)) throw FormatException(kBadDateText);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out,
                             DateTimeStyles styles) {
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
    if (format.size() == 1) {
        bool toUniversal = false;
        std::optional<std::string_view> pattern = StandardPattern(format[0], toUniversal);
        if (!pattern) throw FormatException("Format specifier was invalid.");
        if (toUniversal) fields.zone = fields.zoneUtc = true;
        format = *pattern;
    }
    Cursor in(text);
    DateTime result;
    if (!ParseByFormat(in, format, fields) || !in.AtEnd() || !Finish(fields, styles, result)) {
        throw FormatException(kBadDateText);
    }
    return result;
}

int64_t DateTime::ToUnixTimeSeconds(DateTime value) {
    return value.ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond + kUnixMinSeconds;
}

int64_t DateTime::ToUnixTimeMilliseconds(DateTime value) {
    return value.ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond + kUnixMinSeconds * 1000;
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    if (seconds < kUnixMinSeconds || seconds > kUnixMaxSeconds) {
        throw std::out_of_range("Valid values are between -62135596800 and 253402300799, inclusive.");
    }
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    if (milliseconds < kUnixMinSeconds * 1000 || milliseconds > kUnixMaxSeconds * 1000 + 999) {
        throw std::out_of_range("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc,
                    Unchecked{});
}

}  // namespace engine
