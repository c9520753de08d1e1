// Dates and spans against the texts and values of the managed runtime the game was written for
// (invariant culture). The wall clock is pinned in every test that reads "now" or "local".
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "WallClockScope.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/text/TextFormat.h"
#include "engine/time/DateTime.h"

using namespace engine;
using engine::testing::WallClockScope;

namespace {

// The instant 2023-11-14 22:13:20.123 UTC, as the name spells it out. It lies late in the UTC day,
// so an offset of two hours already moves the local date to the 15th.
constexpr int64_t k2023_11_14_221320_123 = 1'700'000'000'123;  // Unix milliseconds

TEST(DateTimeTest, CalendarFieldsRoundTripOverTheWholeRange) {
    // A stride of 997 days samples some 3,660 dates between year 1 and year 9999 instead of all
    // 3.65 million. Each one goes from ticks to year, month and day and back, and must give the
    // same ticks.
    for (int64_t day = 0; day <= DateTime::MaxValue.Ticks() / TimeSpan::TicksPerDay; day += 997) {
        DateTime d(day * TimeSpan::TicksPerDay);
        ASSERT_EQ(DateTime(d.Year(), d.Month(), d.Day()).Ticks(), d.Ticks()) << day;
    }
    DateTime leap(2024, 2, 29, 13, 45, 12, 345);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 12);
    EXPECT_EQ(leap.Millisecond(), 345);
    EXPECT_EQ(leap.DayOfWeek(), DayOfWeek::Thursday);
    // 31 days of January plus 29. The first of March 1900 below is also day 60, as 31 + 28 + 1,
    // because 1900 was not a leap year.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(leap.TimeOfDay(), TimeSpan(0, 13, 45, 12, 345));
    EXPECT_EQ(DateTime(1900, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpoch.Ticks());
    // A millisecond holds 10,000 ticks, so 9,999 ticks past the start of the last millisecond is
    // the last tick that can be represented.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxValue.Ticks());
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
}

TEST(DateTimeTest, ImpossibleFieldsAndOverflowingArithmeticThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    // A single integer is taken as a tick count, and ticks start at 0 for the first of January of
    // year 1, so a negative count is out of range.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    // NaN compares false with every bound, and 1e300 does not fit the tick integer. Both have to
    // be caught before the double is converted, since converting such a value is undefined.
    EXPECT_THROW(DateTime::MinValue.AddDays(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddDays(1e300), std::out_of_range);
    // Subtracting the smallest span would mean adding 2^63 ticks, one more than a signed 64-bit
    // integer can hold. The overflow must be reported instead of wrapping round to a valid-looking
    // date.
    EXPECT_THROW(DateTime::MinValue - TimeSpan::MinValue, std::out_of_range);
}

TEST(DateTimeTest, AddingFractionsRoundsToWholeMilliseconds) {
    DateTime t(2024, 1, 1);
    // 1.0004 s is 1000.4 ms and becomes 1000 ms. The fraction is rounded to milliseconds, not to
    // ticks, so the remaining 0.4 ms is lost.
    EXPECT_EQ((t.AddSeconds(1.0004) - t).Ticks(), 1000 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t.AddSeconds(0.0005) - t).Ticks(), TimeSpan::TicksPerMillisecond);  // half away from zero
    EXPECT_EQ((t.AddMilliseconds(-0.5) - t).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(t.AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
    EXPECT_EQ(t.AddHours(-1), DateTime(2023, 12, 31, 23, 0, 0));
    EXPECT_EQ(t.AddMinutes(90), DateTime(2024, 1, 1, 1, 30, 0));
    // Adding a TimeSpan works on ticks and keeps a single one; the rounding above applies to the
    // methods that take a double.
    EXPECT_EQ(t + TimeSpan::FromTicks(1) - t, TimeSpan(1));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan::FromDays(2));
    EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::FromDays(1), DateTime(2024, 2, 29));
    // Only ticks take part in comparisons.
    EXPECT_EQ(DateTime::SpecifyKind(t, DateTimeKind::Utc), t);
    EXPECT_LT(t, t.AddTicks(1));
    // The Add methods carry the kind of their source over to the result.
    EXPECT_EQ(t.AddSeconds(1).Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeTest, NowComesFromTheWallClockAndItsOffset) {
    // The offset is in minutes: 120 puts local time two hours ahead of UTC. The scope has to stay
    // alive for as long as the test reads the clock.
    WallClockScope clock(k2023_11_14_221320_123, 120);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2023, 11, 14, 22, 13, 20, 123));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2023, 11, 15, 0, 13, 20, 123));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // Cut from the local time. The UTC date is still the 14th, so a version built on UtcNow would
    // fail here.
    EXPECT_EQ(DateTime::Today(), DateTime(2023, 11, 15));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
}

TEST(DateTimeTest, ConversionsBetweenUtcAndLocal) {
    // Local time is five hours behind UTC. The pinned instant does not matter in this test, only
    // the offset does.
    WallClockScope clock(0, -300);
    DateTime utc(2024, 1, 1, 10, 0, 0, DateTimeKind::Utc);
    DateTime local(2024, 1, 1, 10, 0, 0, DateTimeKind::Local);
    // Has no kind, so each conversion assumes that the value is not yet in the target form. 10:00
    // becomes 05:00 on the way to local and 15:00 on the way to UTC, and converting there and back
    // changes the kind even where the clock reading returns.
    DateTime plain(2024, 1, 1, 10, 0, 0);
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 1, 1, 5, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2024, 1, 1, 5, 0, 0));  // unspecified counts as UTC here
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 1, 1, 15, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2024, 1, 1, 15, 0, 0));  // ... and as local here
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Five hours before the smallest date and five hours after the largest do not exist. The
    // conversions stop at the end of the range, where the Add methods would throw.
    EXPECT_EQ(DateTime::MinValue.ToLocalTime(), DateTime::MinValue);  // clamped, not thrown
    EXPECT_EQ(DateTime::MaxValue.ToUniversalTime(), DateTime::MaxValue);
}

TEST(DateTimeTest, StandardAndCustomTextForms) {
    // An offset of 330 minutes, +05:30, makes sure that the minutes of the zone are printed and
    // not just its hours.
    WallClockScope clock(0, 330);
    // 1234567 ticks are .1234567 s, seven different digits, so a fraction that is cut, padded or
    // shifted shows up in the expected text.
    DateTime t = DateTime(2026, 12, 30, 5, 4, 15).AddTicks(1234567);
    // Same ticks as t with another kind. In the o form the three values differ only in their
    // ending: Z, the offset, or nothing.
    DateTime utc = DateTime::SpecifyKind(t, DateTimeKind::Utc);
    DateTime local = DateTime::SpecifyKind(t, DateTimeKind::Local);
    // A lone letter picks a standard form, so d gives the whole date; %d makes it a custom format
    // and gives just the day. The r and u forms print the fields as they stand, without
    // converting. U does convert: 05:04:15 at +05:30 becomes 23:34:15 on the day before.
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    } cases[] = {
        {DateTime(2026, 12, 30, 5, 4, 15, DateTimeKind::Utc), "o", "2026-12-30T05:04:15.0000000Z"},
        {utc, "o", "2026-12-30T05:04:15.1234567Z"},
        {local, "o", "2026-12-30T05:04:15.1234567+05:30"},
        {t, "O", "2026-12-30T05:04:15.1234567"},
        {t, "s", "2026-12-30T05:04:15"},
        {t, "u", "2026-12-30 05:04:15Z"},
        {t, "G", "12/30/2026 05:04:15"},
        {t, "", "12/30/2026 05:04:15"},
        {t, "g", "12/30/2026 05:04"},
        {t, "d", "12/30/2026"},
        {t, "D", "Wednesday, 30 December 2026"},
        {t, "f", "Wednesday, 30 December 2026 05:04"},
        {t, "F", "Wednesday, 30 December 2026 05:04:15"},
        {t, "t", "05:04"},
        {t, "T", "05:04:15"},
        {t, "M", "December 30"},
        {t, "y", "2026 December"},
        {t, "r", "Wed, 30 Dec 2026 05:04:15 GMT"},
        {local, "U", "Tuesday, 29 December 2026 23:34:15"},
        {t, "yyyy-MM-dd HH:mm:ss", "2026-12-30 05:04:15"},
        {t, "yy-MM-dd HH-mm-ss", "26-12-30 05-04-15"},
        {t, "yyyy-MM-dd'T'HH:mm:ss'Z'", "2026-12-30T05:04:15Z"},
        {t, "yyyy-MM-ddTHH:mm:ssZ", "2026-12-30T05:04:15Z"},
        {t, "d/M/yy h:mm tt", "30/12/26 5:04 AM"},
        {t, "fff ffff FFFFFFF", "123 1234 1234567"},
        {DateTime(2026, 12, 30, 5, 4, 15), "HH:mm:ss.FFF", "05:04:15"},  // no fraction, no point
        {t, "%d|%M|%y|%h", "30|12|26|5"},
        {t, "MMM ddd", "Dec Wed"},
        {t, "\\d\\a\\y d", "day 30"},
        {t, "\"at\" H", "at 5"},
        {t, "yyyyy gg", "02026 A.D."},
        {local, "z|zz|zzz|K", "+5|+05|+05:30|+05:30"},
        {utc, "zzz K", "+00:00 Z"},
        {t, "zzz[K]", "+05:30[]"},
        {DateTime(2026, 1, 1, 17, 0, 0), "hh tt t", "05 PM P"},
        {DateTime(2026, 1, 1, 0, 0, 0), "h tt", "12 AM"},
        {DateTime(2026, 1, 1, 12, 0, 0), "h tt", "12 PM"},
        {DateTime(5, 1, 1), "yyyy yy", "0005 05"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(DateTime::MinValue.ToString(), "01/01/0001 00:00:00");
    // Too many fraction digits, an open quote, an unknown lone letter, an escape with nothing
    // after it, and a percent sign without a letter. Each must throw instead of giving partial
    // text.
    for (const char* bad : {"ffffffff", "'abc", "x", "\\", "%"}) {
        EXPECT_THROW(t.ToString(bad), FormatException) << bad;
    }
}

TEST(DateTimeTest, ParseReadsIsoAndGeneralFormsWithZoneRules) {
    // The cases below are parsed while the array is being initialised, so the clock must be pinned
    // first. With an offset of 60 minutes, 05:04:15Z becomes 06:04:15 local.
    WallClockScope clock(k2023_11_14_221320_123, 60);
    auto parse = [](const char* text, DateTimeStyles styles = DateTimeStyles::None) {
        return DateTime::Parse(text, styles);
    };
    using S = DateTimeStyles;
    // Holds the value already parsed. By default a text with a zone is converted to local time:
    // 05:04:15+02:00 is 03:04:15 UTC and so 04:04:15 local. AdjustToUniversal stops at the UTC
    // value. Texts without a zone stay unspecified unless an Assume style says how to read them.
    struct Case {
        DateTime value;
        DateTime expected;
        DateTimeKind kind;
    } cases[] = {
        {parse("2026-12-30T05:04:15.0000000Z", S::RoundtripKind), DateTime(2026, 12, 30, 5, 4, 15),
         DateTimeKind::Utc},
        {parse("2026-12-30T05:04:15Z"), DateTime(2026, 12, 30, 6, 4, 15), DateTimeKind::Local},
        {parse("2026-12-30T05:04:15+02:00"), DateTime(2026, 12, 30, 4, 4, 15), DateTimeKind::Local},
        {parse("2026-12-30T05:04:15+02:00", S::AdjustToUniversal), DateTime(2026, 12, 30, 3, 4, 15),
         DateTimeKind::Utc},
        {parse("2026-12-30T05:04:15+02:00", S::RoundtripKind), DateTime(2026, 12, 30, 4, 4, 15),
         DateTimeKind::Local},
        {parse("2026-12-30T05:04:15-0530"), DateTime(2026, 12, 30, 11, 34, 15), DateTimeKind::Local},
        {parse("2026-12-30T05:04:15"), DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Unspecified},
        {parse("2026-12-30T05:04:15", S::AssumeUniversal), DateTime(2026, 12, 30, 6, 4, 15),
         DateTimeKind::Local},
        {parse("2026-12-30T05:04:15", S::AssumeUniversal | S::AdjustToUniversal),
         DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Utc},
        {parse("2026-12-30T05:04:15", S::AssumeLocal), DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Local},
        {parse("2026-12-30T05:04:15", S::AssumeLocal | S::AdjustToUniversal),
         DateTime(2026, 12, 30, 4, 4, 15), DateTimeKind::Utc},
        {parse("2026-12-30 05:04:15"), DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Unspecified},
        {parse("2026-12-30T05:04:15.1234567"), DateTime(2026, 12, 30, 5, 4, 15).AddTicks(1234567),
         DateTimeKind::Unspecified},
        {parse("2026-12-30T05:04:15.5"), DateTime(2026, 12, 30, 5, 4, 15, 500), DateTimeKind::Unspecified},
        {parse("2026-12-30T05:04:15.123456789Z", S::RoundtripKind),
         DateTime(2026, 12, 30, 5, 4, 15).AddTicks(1234568), DateTimeKind::Utc},
        {parse("2026-12-30T05:04"), DateTime(2026, 12, 30, 5, 4, 0), DateTimeKind::Unspecified},
        {parse("2026-12-30"), DateTime(2026, 12, 30), DateTimeKind::Unspecified},
        {parse("  2026-12-30T05:04:15Z  ", S::RoundtripKind), DateTime(2026, 12, 30, 5, 4, 15),
         DateTimeKind::Utc},
        {parse("12/30/2026 05:04:15"), DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Unspecified},
        {parse("01/01/0001 00:00:00"), DateTime::MinValue, DateTimeKind::Unspecified},
        {parse("05:04:15"), DateTime(2023, 11, 14, 5, 4, 15), DateTimeKind::Unspecified},  // local today
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Equality looks at ticks alone, so the kind needs its own check on the next line. The
        // index is printed because the source text is not kept in the case.
        EXPECT_EQ(cases[i].value, cases[i].expected) << "case " << i;
        EXPECT_EQ(cases[i].value.Kind(), cases[i].kind) << "case " << i;
    }
    // Includes fields out of range, text left over after a complete date, and an offset of 15
    // hours. The last entry is well formed, but two hours before the start of year 1 cannot be
    // represented.
    for (const char* bad :
         {"", "2026-13-01", "2026-02-30", "2026-12-30T25:00:00", "2026-12-30T05:04:15+15:00", "2026-12-30X",
          "hello", "2026-12-30T05:04:15Zjunk", "2026-12-30T", "0001-01-01T00:00:00+02:00"}) {
        // An arbitrary value that shows whether a failed parse touches its output; it must be left
        // as it was.
        DateTime out(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParse(bad, out)) << bad;
        EXPECT_EQ(out, DateTime(2000, 1, 1)) << bad;
    }
    EXPECT_THROW(DateTime::Parse("nope"), FormatException);
}

TEST(DateTimeTest, RoundTripFormKeepsValueAndKind) {
    WallClockScope clock(0, -330);
    // Seven ticks show up only in the last of the seven fraction digits, so losing even one digit
    // on the way through text would break the equality.
    DateTime t = DateTime(2026, 12, 30, 5, 4, 15).AddTicks(7);
    for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
        DateTime v = DateTime::SpecifyKind(t, kind);
        // RoundtripKind is what keeps the kind. Without it the text ending in Z would come back as
        // local time, as the parse cases above show.
        DateTime back = DateTime::Parse(v.ToString("o"), DateTimeStyles::RoundtripKind);
        EXPECT_EQ(back, v);
        EXPECT_EQ(back.Kind(), kind);
        DateTime exact = DateTime::ParseExact(v.ToString("o"), "o", DateTimeStyles::RoundtripKind);
        EXPECT_EQ(exact, v);
        EXPECT_EQ(exact.Kind(), kind);
    }
}

TEST(DateTimeTest, ParseExactMatchesTheFormatExactly) {
    // At +02:00 the pinned instant is 00:13 on the 15th in local time. Formats without a date take
    // that day, which is why 12:30 is expected on 15 November.
    WallClockScope clock(k2023_11_14_221320_123, 120);
    // An unquoted zone is acted on: midnight at +03:00 is 21:00 UTC and 23:00 local, on the day
    // before. A quoted Z is mere text. Two-digit years split between centuries, 24 giving 2024 and
    // 99 giving 1999, and a missing day counts as the first.
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
        DateTimeKind kind;
    } cases[] = {
        {"2024-05-01 13:45:12", "yyyy-MM-dd HH:mm:ss", DateTime(2024, 5, 1, 13, 45, 12),
         DateTimeKind::Unspecified},
        // A quoted Z is only matched: no conversion.
        {"2024-05-01T13:45:12Z", "yyyy-MM-dd'T'HH:mm:ss'Z'", DateTime(2024, 5, 1, 13, 45, 12),
         DateTimeKind::Unspecified},
        {"2024-05-01T13:45:12.1234567Z", "o", DateTime(2024, 5, 1, 15, 45, 12).AddTicks(1234567),
         DateTimeKind::Local},
        {"24-03-05 19-52-07", "yy-MM-dd HH-mm-ss", DateTime(2024, 3, 5, 19, 52, 7),
         DateTimeKind::Unspecified},
        {"99-03-05", "yy-MM-dd", DateTime(1999, 3, 5), DateTimeKind::Unspecified},
        {"5/1/2024 1:05 PM", "M/d/yyyy h:mm tt", DateTime(2024, 5, 1, 13, 5, 0), DateTimeKind::Unspecified},
        {"12:30", "hh:mm", DateTime(2023, 11, 15, 0, 30, 0), DateTimeKind::Unspecified},  // no designator: AM
        {"Wed, 30 Dec 2026 05:04:15 GMT", "r", DateTime(2026, 12, 30, 5, 4, 15), DateTimeKind::Unspecified},
        {"December 2026", "MMMM yyyy", DateTime(2026, 12, 1), DateTimeKind::Unspecified},
        {"2024-05-01 +03:00", "yyyy-MM-dd zzz", DateTime(2024, 4, 30, 23, 0, 0), DateTimeKind::Local},
        {"13.5", "HH.F", DateTime(2023, 11, 15, 13, 0, 0, 500), DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        DateTime v = DateTime::ParseExact(c.text, c.format);
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(v.Kind(), c.kind) << c.text;
    }
    // Each pair fails for one reason: a month with one digit under MM, a trailing blank, a missing
    // time, a day that does not exist, PM beside hour 01 of a 24-hour clock, a weekday that does
    // not fit the date, or hour 13 under hh. An invalid or empty format also counts as a failed
    // match.
    struct Bad {
        const char* text;
        const char* format;
    } bad[] = {
        {"2024-5-01 13:45:12", "yyyy-MM-dd HH:mm:ss"},
        {"2024-05-01 13:45:12 ", "yyyy-MM-dd HH:mm:ss"},
        {"2024-05-01", "yyyy-MM-dd HH:mm:ss"},
        {"2024-02-30 00:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"01:45 PM", "HH:mm tt"},
        {"Thu, 30 Dec 2026 05:04:15 GMT", "r"},
        {"", "yyyy-MM-dd HH:mm:ss"},
        {"13:45", "hh:mm"},
        {"2024", "ffffffff"},
        {"x", ""},
    };
    for (const Bad& b : bad) {
        DateTime out(2000, 1, 1);
        // The Try form returns false for a bad format too, where ToString throws FormatException
        // for the same eight f letters.
        EXPECT_FALSE(DateTime::TryParseExact(b.text, b.format, out)) << b.text;
        EXPECT_EQ(out, DateTime(2000, 1, 1));
    }
    EXPECT_THROW(DateTime::ParseExact("2024", "yyyy-MM"), FormatException);
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "s", "dddd, dd MMMM yyyy HH:mm:ss.fff"}) {
        DateTime t(2026, 2, 3, 4, 5, 6, 7);
        // Only the format ending in fff writes the 7 ms. The other two drop them, so the expected
        // value is the original less 7 ms.
        EXPECT_EQ(DateTime::ParseExact(t.ToString(format), format).Ticks(),
                  std::string_view(format).ends_with("fff") ? t.Ticks()
                                                            : t.Ticks() - 7 * TimeSpan::TicksPerMillisecond)
            << format;
    }
}

TEST(DateTimeTest, UnixTime) {
    // Local time is one hour ahead, so 01:00 local and 00:00 UTC on the first of January 2024 are
    // the same instant and must give the same number.
    WallClockScope clock(0, 60);
    EXPECT_EQ(DateTime::ToUnixTimeSeconds(DateTime::UnixEpoch), 0);
    EXPECT_EQ(DateTime::ToUnixTimeSeconds(DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)), 1704067200);
    EXPECT_EQ(DateTime::ToUnixTimeSeconds(DateTime(2024, 1, 1, 1, 0, 0, DateTimeKind::Local)), 1704067200);
    EXPECT_EQ(DateTime::ToUnixTimeSeconds(DateTime(2024, 1, 1, 1, 0, 0)), 1704067200);  // taken as local
    DateTime beforeEpoch(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc);
    // Half a second before the epoch is rounded down to -1, not towards zero, which would give 0
    // and merge the seconds on either side of the epoch. The millisecond form keeps the exact
    // -500.
    EXPECT_EQ(DateTime::ToUnixTimeSeconds(beforeEpoch), -1);
    EXPECT_EQ(DateTime::ToUnixTimeMilliseconds(beforeEpoch), -500);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1704067200), DateTime(2024, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1704067200).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1), DateTime(1969, 12, 31, 23, 59, 59, 999));
    // The last whole second of year 9999. The next value is the first that no longer fits and must
    // throw.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(253402300799), DateTime(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253402300800), std::out_of_range);
    // One millisecond before the start of year 1, the lower end of the range.
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(-62135596800001), std::out_of_range);
}

TEST(TimeSpanTest, ConstantFormAndOtherFormats) {
    // One argument is ticks, three are hours, minutes and seconds, and four or five begin with
    // days. Fields carry over, so 25 hours print as 1.01:00:00. MinValue has a magnitude one tick
    // larger than MaxValue, so it cannot be printed by negating it first. Custom formats leave the
    // sign out: minus 1:30 prints as 01:30.
    struct Case {
        TimeSpan value;
        const char* format;
        const char* text;
    } cases[] = {
        {TimeSpan::Zero, "", "00:00:00"},
        {TimeSpan::FromSeconds(1.5), "c", "00:00:01.5000000"},
        {TimeSpan(1, 2, 3, 4, 5), "c", "1.02:03:04.0050000"},
        {-TimeSpan(1, 2, 3, 4), "c", "-1.02:03:04"},
        {TimeSpan(25, 0, 0), "c", "1.01:00:00"},
        {TimeSpan(1), "c", "00:00:00.0000001"},
        {TimeSpan::MaxValue, "c", "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "c", "-10675199.02:48:05.4775808"},
        {TimeSpan(1, 2, 3, 4, 500), "g", "1:2:03:04.5"},
        {TimeSpan(0, 5, 0), "g", "0:05:00"},
        {TimeSpan(1, 2, 3), "G", "0:01:02:03.0000000"},
        {TimeSpan(1, 2, 3, 4), "hh\\:mm\\:ss", "02:03:04"},
        {TimeSpan(1, 2, 3, 4), "mm':'ss", "03:04"},
        {TimeSpan(1, 2, 3, 4), "%h", "2"},
        {TimeSpan(1, 2, 3, 4), "d\\.hh", "1.02"},
        {TimeSpan(0, 0, 0, 4, 500), "ss\\.fff", "04.500"},
        {TimeSpan(0, 0, 0, 4, 500), "ss\\.FF", "04.5"},
        {-TimeSpan(0, 1, 30, 0), "hh\\:mm", "01:30"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format << " " << c.text;
    EXPECT_EQ(TimeSpan(0, 0, 1, 5).ToString(), "00:01:05");
    // Unlike in dates, a separator has to be escaped or quoted, so hh:mm is refused. A lone h is
    // looked up as a standard form and fails, where %h works.
    for (const char* bad : {"hh:mm", "hhh", "x", "h", "ffffffff", "'open"}) {
        EXPECT_THROW(TimeSpan(1).ToString(bad), FormatException) << bad;
    }
}

TEST(TimeSpanTest, ComponentsTotalsAndRounding) {
    TimeSpan a(1, 2, 3, 4, 5);
    EXPECT_EQ(a.Days(), 1);
    EXPECT_EQ(a.Hours(), 2);
    EXPECT_EQ(a.Minutes(), 3);
    EXPECT_EQ(a.Seconds(), 4);
    EXPECT_EQ(a.Milliseconds(), 5);
    // 86400 + 7200 + 180 + 4 seconds, plus 5 ms. The totals cover the whole span, while the
    // component getters above return one field each.
    EXPECT_DOUBLE_EQ(a.TotalSeconds(), 93784.005);
    EXPECT_DOUBLE_EQ(a.TotalMilliseconds(), 93784005.0);
    EXPECT_DOUBLE_EQ(a.TotalDays(), 93784.005 / 86400);
    // Splits into -1 hour and -30 minutes: the components share the sign of the span, so adding
    // them up gives the total again.
    TimeSpan b = TimeSpan::FromHours(-1.5);
    EXPECT_EQ(b.Hours(), -1);
    EXPECT_EQ(b.Minutes(), -30);
    EXPECT_DOUBLE_EQ(b.TotalMinutes(), -90.0);
    EXPECT_DOUBLE_EQ(b.TotalHours(), -1.5);
    EXPECT_EQ(TimeSpan(0, 0, 3725).Minutes(), 2);  // 1 h 2 min 5 s: the hour does not show
    EXPECT_EQ(TimeSpan(0, 0, 3725).Seconds(), 5);
    // Rounded to whole milliseconds: 0.4 ms becomes zero and 0.5 ms becomes one. Halves go away
    // from zero on both sides, 1.5 to 2 and -1.5 to -2.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004), TimeSpan::Zero);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0005), TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.5).Ticks(), -2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMinutes(1) + TimeSpan::FromSeconds(30), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromMinutes(1) - TimeSpan::FromMinutes(2), -TimeSpan::FromMinutes(1));
    EXPECT_EQ((-TimeSpan::FromDays(2)).Duration(), TimeSpan::FromDays(2));
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero);
    // NaN has an exception type of its own here, apart from the OverflowException for spans that
    // are too large.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e10), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    // The negative range is one tick longer than the positive one, so MinValue has no positive
    // counterpart. Duration fails for the same reason.
    EXPECT_THROW(TimeSpan::MinValue.Negate(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
    // Fields too large for the constructor give std::out_of_range, while arithmetic gives
    // OverflowException; callers that catch one will not see the other through that type.
    EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0),
                 std::out_of_range);
}

}  // namespace

namespace {

// Puts the whole process in a comma-decimal locale for one test.
class CommaDecimalLocale {
public:
    // With a null second argument setlocale only reports the current name. The result is copied
    // into a string at once, because the next setlocale call may overwrite the buffer it points
    // to.
    CommaDecimalLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        // A null result means that the locale is not installed and that nothing was changed;
        // active() passes this on to the test.
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // Runs on each way out of the test, including the early returns of a skip or a failed ASSERT,
    // so later tests do not inherit the comma.
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST(DateTimeTest, TextFormsDoNotFollowTheProcessLocale) {
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    // Confirms that the C library now really uses a comma. Without this the checks below could
    // pass without testing anything.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    const DateTime long_ = DateTime::Parse("2026-12-30T05:04:15.123456789", DateTimeStyles::RoundtripKind);
    // The nine digits are 1234567.89 ticks, which rounds to 1234568. A parser that follows the
    // locale would stop at the point and lose the fraction.
    EXPECT_EQ(long_.Ticks() % TimeSpan::TicksPerSecond, 1234568) << "a fraction past seven digits";
    const DateTime short_ = DateTime::Parse("2026-12-30T05:04:15.25", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(short_.Ticks() % TimeSpan::TicksPerSecond, 2500000);

    double value = 0;
    EXPECT_TRUE(TryParseDouble("1.5", value));
    EXPECT_EQ(value, 1.5);
    // Accepts a refusal or another value, but not 1.5, which would mean that the comma was read as
    // a decimal point.
    EXPECT_FALSE(TryParseDouble("1,5", value) && value == 1.5);
    EXPECT_EQ(Format(1.5, "F2"), "1.50");
    EXPECT_EQ(Vector3(1.5f, 0, -2).ToString(), "(1.50, 0.00, -2.00)");
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // The first element takes seven characters and the tab after it is the eighth, so this prefix
    // covers the number and its separator.
    EXPECT_EQ(Matrix4x4::identity.ToString().substr(0, 8), "1.00000\t");
}

}  // namespace
