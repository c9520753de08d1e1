// The date-time value: construction, the calendar fields, arithmetic, kinds and Unix time. Its
// text forms are in DateTimeFormat.cpp, its parsing in DateTimeParse.cpp.
#include "engine/time/DateTime.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/time/Clock.h"
#include "time/CustomFormat.h"
#include "time/DateTimeCalendar.h"

namespace engine {

using namespace detail::timefmt;
using namespace detail::calendar;

// ---- DateTime ------------------------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // Both ends are inclusive. Code that has already proved its range uses the Unchecked
    // constructor instead.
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
    // The fields are checked before any tick arithmetic, because DateTicks and TimeTicks accept
    // whatever they are given.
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
    // The clock counts milliseconds from 1970 and ticks count from year 1, hence the added epoch.
    // This constructor checks its range and throws for a sum outside it.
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
    // 2024 and 2000 are leap years, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index below. The year is not checked here.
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
    // Day 0 plus 1 gives 1 for Monday, and day 6 gives 7 % 7 = 0 for Sunday, the order of
    // kDayNames.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) %
                                          7);  // 0001-01-01 was a Monday
}

int DateTime::DayOfYear() const {
    int64_t days = ticks_ / TimeSpan::TicksPerDay;
    // DaysFromCivil counts from 1970, so kUnixEpochDay shifts January 1 to the same year-1 origin
    // as `days`. The final 1 makes January 1 day one.
    return static_cast<int>(days - (DaysFromCivil(Year(), 1, 1) + kUnixEpochDay)) + 1;
}

DateTime DateTime::Date() const {
    // Cutting off the time of day leaves a value between 0 and ticks_, so no range check is
    // needed.
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Unchecked{});
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // The limits are compared before adding, so the sum cannot overflow. With ticks_ between 0 and
    // kMaxTicks, neither the subtraction nor the negation can overflow either.
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(ticks_ + ticks, kind_, Unchecked{});
}

namespace {
// The shift is rounded to whole milliseconds before it is applied: AddDays(0.5) adds 43,200,000
// ms, and AddMilliseconds(0.4) adds nothing. NaN, infinity and amounts at or beyond kMaxDateMillis
// throw. That limit also keeps the multiplication by ticks per millisecond within 64 bits, and
// AddTicks then checks the resulting date.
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
    // INT64_MIN has no positive counterpart, so negating it below would overflow.
    if (value.Ticks() == INT64_MIN) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return AddTicks(-value.Ticks());
}

DateTime DateTime::ToLocalTime() const {
    // Utc and Unspecified values are both read as UTC here. A result beyond the calendar's ends is
    // clamped to the nearest end instead of throwing.
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalOffsetTicks()), DateTimeKind::Local, Unchecked{});
}

DateTime DateTime::ToUniversalTime() const {
    // An Unspecified value is read as local time here, the opposite of ToLocalTime, so calling
    // both on one doesn't simply cancel out.
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(ticks_ - LocalOffsetTicks()), DateTimeKind::Utc, Unchecked{});
}

int64_t DateTime::ToUnixTimeSeconds(DateTime value) {
    // Ticks are never negative, so dividing before shifting to 1970 rounds down for earlier dates
    // too: half a second before the epoch gives -1, not 0.
    return value.ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond + kUnixMinSeconds;
}

int64_t DateTime::ToUnixTimeMilliseconds(DateTime value) {
    return value.ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond + kUnixMinSeconds * 1000;
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    // The check comes before the multiplication, which keeps the product in 64 bits and lets the
    // Unchecked constructor be used.
    if (seconds < kUnixMinSeconds || seconds > kUnixMaxSeconds) {
        throw std::out_of_range("Valid values are between -62135596800 and 253402300799, inclusive.");
    }
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    // The extra 999 admits the milliseconds of the last valid second.
    if (milliseconds < kUnixMinSeconds * 1000 || milliseconds > kUnixMaxSeconds * 1000 + 999) {
        throw std::out_of_range("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc,
                    Unchecked{});
}

}  // namespace engine
