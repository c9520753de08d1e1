// DateTime: a calendar date and time in 100 ns ticks since 0001-01-01, with a Kind tag and
// invariant-culture text forms. "Now" comes from WallClock and "local" means WallClock's fixed
// offset. Plain values; any thread may use them.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/TextFormat.h"
#include "engine/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How Parse/ParseExact treat time zones, combined with |. By default a text with "Z" or an offset
// is converted to local time (Kind Local) and a text without one stays Unspecified.
enum class DateTimeStyles : unsigned {
    None = 0,
    AdjustToUniversal = 0x10,  // results with a zone become Utc
    AssumeLocal = 0x20,        // a text without a zone is local time
    AssumeUniversal = 0x40,    // a text without a zone is UTC
    RoundtripKind = 0x80,      // "Z" gives Kind Utc, unconverted
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class DateTime {
public:
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01, Kind Utc

    constexpr DateTime() = default;  // MinValue, Unspecified
    // std::out_of_range for ticks outside MinValue..MaxValue and for fields that name no date/time.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();     // WallClock time plus its local offset, Kind Local
    static DateTime UtcNow();  // WallClock time, Kind Utc
    static DateTime Today();   // Now().Date()
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // The Add* taking a double round to the nearest whole millisecond, half away from zero, as
    // the runtime does. All throw std::out_of_range when the result leaves MinValue..MaxValue.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime Subtract(TimeSpan value) const;

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTime& operator-=(TimeSpan value) { return *this = Subtract(value); }
    // Only the ticks count: the same clock reading in different kinds compares equal.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime; results past
    // the ends of the range are clamped to MinValue/MaxValue.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // "G" ("MM/dd/yyyy HH:mm:ss").
    std::string ToString() const;
    // Standard forms d D f F g G m M o O r R s t T u U y Y, or a custom pattern of yyyy, yy, y, MM,
    // M, MMM, MMMM, dd, d, ddd, dddd, HH, H, hh, h, mm, m, ss, s, f..fffffff, F..FFFFFFF, tt, t, z,
    // zz, zzz, K, g, ':' and '/', with quoted ('..' "..") or escaped (\x) literals and '%' before a
    // lone specifier. An empty format is "G". FormatException for a bad format.
    std::string ToString(std::string_view format) const;

    // ISO 8601 ("2024-05-01T13:45:12[.fffffff][Z|+hh:mm]", 'T' or a space between date and time,
    // seconds optional), a date alone, a time alone (today's date), and the "G"/"d" forms
    // ("05/01/2024 13:45:12"); white space around is ignored. FormatException/false otherwise.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& out, DateTimeStyles styles = DateTimeStyles::None);
    // The text must match the format (standard or custom, as for ToString) exactly.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out,
                              DateTimeStyles styles = DateTimeStyles::None);

    // Unix time of the instant; Local and Unspecified values are taken as local time.
    static int64_t ToUnixTimeSeconds(DateTime value);
    static int64_t ToUnixTimeMilliseconds(DateTime value);
    // Kind Utc; std::out_of_range outside years 1..9999.
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

private:
    struct Unchecked {};
    constexpr DateTime(int64_t ticks, DateTimeKind kind, Unchecked) : ticks_(ticks), kind_(kind) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{3'155'378'975'999'999'999, DateTimeKind::Unspecified,
                                             DateTime::Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{621'355'968'000'000'000, DateTimeKind::Utc,
                                              DateTime::Unchecked{}};

}  // namespace engine
