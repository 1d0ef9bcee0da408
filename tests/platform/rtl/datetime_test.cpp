/*
 * Pins dates as day counts from 1899-12-30 with the time of day as a fraction, through encoding,
 * decoding, calendar arithmetic, parsing and the clock. Parsing reads the clock to complete short
 * years, so those cases freeze it first. The clock is shared by the tests, and the fixture resets
 * it after each one.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace {

class RtlDateTime : public ::testing::Test {
protected:
    // Runs even when a check has failed, so a frozen clock cannot reach the next test.
    void TearDown() override { vs::clock::Reset(); }
};

TEST_F(RtlDateTime, EncodingMatchesDelphiDayNumbers) {
    struct Case { int y, m, d; double serial; int dow; };
    // 1899-12-30 is day 0, so 1900-01-01 is 2 and the day before the epoch is -1. The weekday
    // counts from Sunday as 1 to Saturday as 7. The last rows cover both ends of the range, years
    // 1 and 9999.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},  {1900, 1, 1, 2, 2},    {2000, 1, 1, 36526, 7},
        {2024, 2, 29, 45351, 5}, {1899, 12, 29, -1, 6}, {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        TDateTime d = EncodeDate(c.y, c.m, c.d);
        EXPECT_DOUBLE_EQ(d, c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DayOfWeek(d), c.dow) << c.serial;
        Word y, m, dd;
        DecodeDate(d, y, m, dd);
        // Packs year, month and day into one number, such as 20240229, so one comparison covers
        // all three.
        EXPECT_EQ(y * 10000 + m * 100 + dd, c.y * 10000 + c.m * 100 + c.d);
    }
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 1), EConvertError);
    EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0, 0), 0.75);
}

TEST_F(RtlDateTime, DecodingRoundsToTheMillisecondAndReadsNegativeDaysForward) {
    Word h, n, s, z, y, m, d;
    DecodeDateTime(EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 999) + 0.4 / MSecsPerDay, y, m, d, h, n, s, z);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 235959999);
    // The value is 0.2 ms short of midnight. Rounding has to happen before the day is split off,
    // or this would read as day 5 at 00:00.
    DecodeDateTime(EncodeDate(2024, 3, 5) + 1 - 0.2 / MSecsPerDay, y, m, d, h, n, s, z);  // rounds into the next day
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h + n + s + z, 0);
    // The sign belongs to the day and the fraction still counts forward: day -1 plus 0.25 of a
    // day. Taking the floor instead would give day -2 at 18:00.
    DecodeDateTime(-1.25, y, m, d, h, n, s, z);  // 1899-12-29 06:00
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    // Encoding before day 0 therefore subtracts the time, -1 - 0.25; adding it would give -0.75.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST_F(RtlDateTime, CalendarArithmetic) {
    struct Case { TDateTime from; int months; TDateTime want; };
    // A day the target month lacks is clipped to its last day: 31 March 2024 less 13 months lands
    // in February 2023 and becomes the 28th.
    const Case cases[] = {
        {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 3, 31), -13, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 11, 15), 2, EncodeDate(2025, 1, 15)},
        {EncodeDateTime(2024, 1, 10, 8, 30, 0, 0), 1, EncodeDateTime(2024, 2, 10, 8, 30, 0, 0)},  // keeps the time
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(IncMonth(c.from, c.months), c.want) << DateToStr(c.from);
    const TDateTime t = EncodeDateTime(2024, 12, 31, 23, 0, 0, 0);
    EXPECT_EQ(DateToStr(IncHour(t, 1)), "01/01/2025");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", IncSecond(t, -1)), "22:59:59");
    // The later date comes first, yet the count is positive: argument order does not matter.
    EXPECT_EQ(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1)), 29);
    EXPECT_EQ(DaysBetween(t, IncMinute(t, 24 * 60 - 1)), 0);  // whole days only
    EXPECT_EQ(DaysInAMonth(2100, 2), 28);
    // DayOfWeek would number this Sunday 1.
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 3)), 7);  // a Sunday, ISO numbering
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", EndOfTheMonth(EncodeDate(2024, 2, 10))), "29/02/2024 23:59:59.999");
    EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 2)), 86400);
    EXPECT_DOUBLE_EQ(UnixToDateTime(0), EncodeDate(1970, 1, 1));
}

TEST_F(RtlDateTime, ParsingFollowsShortDateFormat) {
    // Fixes the year at 2025, on which the short-year cases below depend.
    vs::clock::Set(EncodeDate(2025, 6, 15));
    struct Case { const char* text; TDateTime want; };
    // Two-digit years fall in 1975 to 2074: 2025 - 50 = 1975, so 75 stays in the 1900s and 74
    // moves to 2074.
    const Case cases[] = {
        {"05/03/2024", EncodeDate(2024, 3, 5)},
        {" 5/3/2024 ", EncodeDate(2024, 3, 5)},
        {"5/3/24", EncodeDate(2024, 3, 5)},
        {"1/1/75", EncodeDate(1975, 1, 1)},  // the fifty-year window around the clock's year
        {"1/1/74", EncodeDate(2074, 1, 1)},
        {"5/3", EncodeDate(2025, 3, 5)},     // the current year
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToDate(c.text), c.want) << c.text;
    for (const char* bad : {"", "31/02/2024", "2024-03-05", "05.03.2024", "05/03/2024x", "5"})
        EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
    EXPECT_DOUBLE_EQ(StrToDateDef("xx", 7), 7);

    EXPECT_DOUBLE_EQ(StrToDateTime("05/03/2024 14:07:09"), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("05/03/2024 14:07"), EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("05/03/2024"), EncodeDate(2024, 3, 5));
    // A time without a date lands on day 0, leaving just the fraction.
    EXPECT_DOUBLE_EQ(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("2:07:09 PM"), EncodeTime(14, 7, 9, 0));
    EXPECT_DOUBLE_EQ(StrToTime("12:00 AM"), 0);
    // Milliseconds follow a point even though the decimal separator is a comma.
    EXPECT_DOUBLE_EQ(StrToTime("14:07:09.250"), EncodeTime(14, 7, 9, 250));
    EXPECT_THROW(StrToDateTime("05/03/2024 25:00"), EConvertError);
    EXPECT_THROW(StrToTime("13:00 PM"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToDateTimeDef("", 3), 3);
}

TEST_F(RtlDateTime, ClockCanBeFrozenAdvancedAndHeard) {
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
    std::vector<TDateTime> heard;
    // The callback holds a reference to heard, so it is removed before that vector goes out of
    // scope.
    int id = vs::clock::AddListener([&](TDateTime now) { heard.push_back(now); });
    vs::clock::Set(t);
    EXPECT_DOUBLE_EQ(Now(), t);
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(10, 0, 0, 0));
    vs::clock::Advance(OneHour * 3);
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", Now()), "13:00:00.000");
    vs::clock::RemoveListener(id);
    vs::clock::Advance(1);
    // Set and the first Advance were heard; the second Advance came after the removal.
    EXPECT_EQ(heard.size(), 2u);
    vs::clock::Reset();
    EXPECT_FALSE(vs::clock::IsFrozen());
    // The two clock readings happen at different moments, hence a tolerance and not equality.
    EXPECT_LT(std::abs(Now() - vs::clock::SystemNow()), OneMinute);
}

}  // namespace
