// The calendar that the date-time's construction, text forms and parsing share: tick ranges, the
// proleptic Gregorian day count, day and month names, the local offset, and the one-letter
// standard patterns. Private to the engine's time area.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace engine::detail::calendar {

constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31T23:59:59.9999999
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
// Equals (kMaxTicks + 1) / 10,000, an exclusive bound on how far a date can be shifted.
inline constexpr int64_t kMaxDateMillis = 315'537'897'600'000;       // years 1..9999 in milliseconds
// The first and last whole seconds of years 1 to 9999, counted from 1970.
inline constexpr int64_t kUnixMinSeconds = -62'135'596'800;
inline constexpr int64_t kUnixMaxSeconds = 253'402'300'799;

// Sunday comes first because the index is the numeric value of DayOfWeek. Parsing compares the
// matched index with that value too.
inline const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
inline const char* const kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
inline const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline const char* const kBadDateText = "String was not recognized as a valid DateTime.";

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
inline int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its end.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since March 1. For April 1 the month term is 1, and (153 + 2) / 5 = 31, the length of
    // March.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the number from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil. For z = 0 the shifted day is 719468, which gives era 4, doe
// 135080, yoe 369 and doy 306. Then mp is 10, so the month is 1, the day is 1 and the year is 369
// + 1600 + 1 = 1970.
inline Civil CivilFromDays(int64_t z) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365, so the last day of a leap year
    // stays in its own year.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

inline constexpr int64_t kUnixEpochDay = kUnixEpochTicks / TimeSpan::TicksPerDay;

// Expects ticks of zero or more, since the division truncates toward zero.
inline Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - kUnixEpochDay);
}

inline bool ValidDate(int year, int month, int day) {
    // The month test must come before DaysInMonth, which throws for a month outside 1 to 12.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

inline int64_t DateTicks(int year, int month, int day) {
    return (DaysFromCivil(year, month, day) + kUnixEpochDay) * TimeSpan::TicksPerDay;
}

inline int64_t TimeTicks(int hour, int minute, int second) {
    return (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

inline int64_t LocalOffsetTicks() {
    // Reads the offset at the time of the call, so a conversion uses whatever the clock is set to
    // then.
    return WallClock::LocalOffsetMinutes() * TimeSpan::TicksPerMinute;
}

inline int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
}

// The custom pattern of a one-letter standard format; `toUniversal` for "U".
std::optional<std::string_view> StandardPattern(char c, bool& toUniversal);

}  // namespace engine::detail::calendar
