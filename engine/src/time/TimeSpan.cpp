// TimeSpan: construction, arithmetic and the text forms.
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/text/FormatException.h"
#include "time/CustomFormat.h"

namespace engine {

using namespace detail::timefmt;

namespace {
// Builds, combines and prints durations held as one signed count of ticks. The constructors and
// the From functions turn their units into ticks after a range check, and the arithmetic works on
// the raw counts; a result that does not fit throws instead of wrapping. Formatting splits the
// count into day, hour, minute, second and fraction magnitudes, then either writes a standard
// one-letter form directly or hands the parts to the custom pattern writer.
constexpr int64_t kMaxSpanMillis = INT64_MAX / TimeSpan::TicksPerMillisecond;
}  // namespace

// Parts may exceed their usual range or differ in sign, as only the sum counts: 1 hour and -30
// minutes give 3600 - 1800 = 1800 seconds.
TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // Widening before multiplying matters, because an int overflows at 3600 times about 600,000
    // hours.
    int64_t total = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
    // Dividing the limits, rather than multiplying the total, makes the check without overflowing
    // itself.
    if (total > INT64_MAX / TicksPerSecond || total < INT64_MIN / TicksPerSecond) {
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    }
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // The sum cannot overflow: even the largest int of days is below 1.9e17 milliseconds, well
    // within int64_t. Only the later step to ticks needs a range check.
    int64_t total = (static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                     static_cast<int64_t>(minutes) * 60 + seconds) *
                        1000 +
                    milliseconds;
    if (total > kMaxSpanMillis || total < -kMaxSpanMillis) {
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    }
    ticks_ = total * TicksPerMillisecond;
}

namespace {
// Shared path of the From functions; scale is the number of milliseconds in one unit, so
// FromMinutes(1.5) asks for 1.5 * 60,000 = 90,000. The value is rounded to whole milliseconds
// before it becomes ticks, so finer detail in the input is lost.
TimeSpan Interval(double value, double scale) {
    // NaN is tested first so that it gets its own exception type instead of being reported as an
    // overflow.
    if (std::isnan(value))
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    bool ok = false;
    int64_t millis = RoundedMillis(value, scale, kMaxSpanMillis + 1, ok);
    if (!ok) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(millis * TimeSpan::TicksPerMillisecond);
}
}  // namespace

TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1'000);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1);
}

// The totals multiply by the reciprocal of the unit, as the runtime does, so they match it to the bit.
double TimeSpan::TotalDays() const {
    return static_cast<double>(ticks_) * (1.0 / TicksPerDay);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks_) * (1.0 / TicksPerHour);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks_) * (1.0 / TicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks_) * (1.0 / TicksPerSecond);
}
double TimeSpan::TotalMilliseconds() const {
    double ms = static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond);
    // Near the ends of the tick range the quotient can pass the largest whole millisecond count
    // that converts back to ticks, so it is held to that limit on both sides.
    auto limit = static_cast<double>(kMaxSpanMillis);
    return ms > limit ? limit : (ms < -limit ? -limit : ms);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result = 0;
    // The builtin reports overflow without performing signed overflow, which would be undefined
    // behaviour; result is used only when the sum fits.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart in int64_t, so negating it would overflow. Duration
    // refuses the same value.
    if (ticks_ == INT64_MIN) throw OverflowException("Negating the minimum value of a TimeSpan is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException("The duration of TimeSpan.MinValue cannot be represented.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

namespace {
// Magnitudes of the split span, without a sign; fraction is the count of ticks left below one
// second.
struct SpanParts {
    int64_t days, hours, minutes, seconds, fraction;
};

// Walks the pattern one run of equal letters at a time, with the run length as the minimum digit
// count. The parts carry no sign and none is added, so "hhmm" gives 0130 for both plus and minus
// one and a half hours.
void FormatSpanCustom(const SpanParts& p, std::string_view f, std::string& out) {
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        size_t len = RepeatCount(f, i);
        switch (c) {
            case 'd':
                // Days take up to eight letters, while hours, minutes and seconds take two at
                // most; longer runs are a format error.
                if (len > 8) throw FormatException(kBadDateFormat);
                AppendPadded(out, p.days, static_cast<int>(len));
                break;
            case 'h':
            case 'm':
            case 's':
                if (len > 2) throw FormatException(kBadDateFormat);
                AppendPadded(out, c == 'h' ? p.hours : (c == 'm' ? p.minutes : p.seconds),
                             static_cast<int>(len));
                break;
            case 'f':
            case 'F':
                // The lower and upper case letters share one helper, with the last argument
                // telling it which was used.
                AppendFraction(out, p.fraction, len, c == 'F');
                break;
            default:
                // Unlike date patterns, a span pattern has no bare literals.
                if (!AppendLiteralOrPercent(f, i, len, out,
                                            [&](std::string_view one) { FormatSpanCustom(p, one, out); }))
                    throw FormatException(kBadDateFormat);
                break;
        }
        i += len;
    }
}
}  // namespace

std::string TimeSpan::ToString() const {
    return ToString("c");
}

// One day, 2 h, 3 min and 4.5 s reads 1.02:03:04.5000000 with "c", 1:2:03:04.5 with "g" and
// 1:02:03:04.5000000 with "G". The letters "t" and "T" act as "c", and so does an empty format.
std::string TimeSpan::ToString(std::string_view format) const {
    // Magnitudes of the parts; INT64_MIN is one tick more than INT64_MAX, so split before negating.
    int64_t days = ticks_ / TicksPerDay;
    // In C++ the remainder takes the sign of the dividend, so days and rest are both zero or
    // negative for a negative span, and flipping both yields magnitudes.
    int64_t rest = ticks_ % TicksPerDay;
    if (ticks_ < 0) {
        days = -days;
        rest = -rest;
    }
    int64_t hours = rest / TicksPerHour % 24;
    int64_t minutes = rest / TicksPerMinute % 60;
    int64_t seconds = rest / TicksPerSecond % 60;
    int64_t fraction = rest % TicksPerSecond;
    std::string out;
    if (format.empty()) format = "c";
    if (format.size() == 1 && std::string_view("ctTgG").find(format[0]) != std::string_view::npos) {
        char f = format[0];
        // The sign comes from ticks_, since the parts have lost theirs; a span of minus one hour
        // has zero days and could not show it otherwise.
        if (ticks_ < 0) out += '-';
        if (f == 'g' || f == 'G') {
            // "G" writes the days even when they are zero, whereas the other forms leave them out.
            if (days != 0 || f == 'G') {
                out += std::to_string(days);
                out += ':';
            }
            AppendPadded(out, hours, f == 'G' ? 2 : 1);
        } else {
            if (days != 0) {
                out += std::to_string(days);
                out += '.';
            }
            AppendPadded(out, hours, 2);
        }
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        // "G" writes all seven digits even for a zero fraction; "c" writes seven digits only when
        // there is something to show.
        if (f == 'G' || (fraction != 0 && f != 'g')) {
            out += '.';
            AppendPadded(out, fraction, 7);
        } else if (f == 'g' && fraction != 0) {
            int64_t trimmed = fraction;
            int digits = 7;
            // Drops trailing zeros and narrows the width with them, which keeps the leading zeros:
            // 0500000 becomes 5 with width 2 and prints as 05. The loop ends because fraction is
            // not zero here.
            while (trimmed % 10 == 0) {
                trimmed /= 10;
                --digits;
            }
            out += '.';
            AppendPadded(out, trimmed, digits);
        }
        return out;
    }
    if (format.size() == 1) throw FormatException(kBadDateFormat);  // a lone custom specifier needs '%'
    FormatSpanCustom({days, hours, minutes, seconds, fraction}, format, out);
    return out;
}

}  // namespace engine
