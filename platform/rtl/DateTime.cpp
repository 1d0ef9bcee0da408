/*
 * Converts between TDateTime and civil dates, times of day and Unix seconds, and does calendar
 * arithmetic on them. Decoding goes through Split, which rounds to whole milliseconds first, and
 * then through CivilFromDays or plain division. Steps of fixed length, differences and comparisons
 * go through ToLinearMs, because the raw double does not run evenly below zero. Month and year
 * steps decode to a civil date, adjust it and encode it again. Code that joins a day and a time
 * must subtract the fraction when the day is negative.
 */
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
constexpr std::int64_t kUnixDateDelta = 25569;  // 1970-01-01 as TDateTime

// days since 1970-01-01 of a civil date (proleptic Gregorian)
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end. That lets one formula give the day of the year without a leap test.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306 and doe = 135080, so 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, with the same shifted year and the same 719468 offset; the two must
// change together.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Rounds the era down for negative z as well, which keeps doe within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March-based year, so they get one year
    // back.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Delphi's DateTimeToTimeStamp: the value rounded to the millisecond, split into the day
// (truncated toward zero) and the time of day (always counted forward).
void Split(TDateTime dt, std::int64_t& day, std::int64_t& msOfDay) {
    // Rounding comes before the split, so a time a hair below midnight moves to the next day
    // instead of decoding as 24:00. Example: -1.25 gives total = -108000000, day = -1 and msOfDay
    // = 21600000, which is 06:00 on 1899-12-29.
    auto total = static_cast<std::int64_t>(std::nearbyint(dt.Value * static_cast<double>(kMSecsPerDay)));
    day = total / kMSecsPerDay;
    msOfDay = std::llabs(total) % kMSecsPerDay;
}

// A moment as a linear millisecond count (negative TDateTimes are not linear).
std::int64_t ToLinearMs(TDateTime dt) {
    std::int64_t day, ms;
    Split(dt, day, ms);
    // The time is added even when the day is negative: -1.25 becomes -86400000 + 21600000 =
    // -64800000.
    return day * kMSecsPerDay + ms;
}

TDateTime FromLinearMs(std::int64_t linear) {
    // The day is rounded down so that ms stays in 0..86399999. Example: -64800000 gives day -1 and
    // ms 21600000, and the return below rebuilds -1.25.
    std::int64_t day = linear >= 0 ? linear / kMSecsPerDay : -((-linear + kMSecsPerDay - 1) / kMSecsPerDay);
    std::int64_t ms = linear - day * kMSecsPerDay;
    double t = static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
    return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Takes the whole part of one value and the fraction of the other, and points the fraction away
// from zero for negative days.
TDateTime Combine(TDateTime date, TDateTime time) {
    double t = std::fabs(time.Value - std::trunc(time.Value));
    double d = std::trunc(date.Value);
    return d < 0 ? d - t : d + t;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(int year, int month) {
    static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gives 0 rather than an out-of-range read of kDays.
    if (month < 1 || month > 12) return 0;
    return static_cast<Word>(month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1]);
}

Word DaysInMonth(TDateTime dt) { return DaysInAMonth(YearOf(dt), MonthOf(dt)); }

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month);
}

// 24:00:00.000 is accepted as the end of a day; TryEncodeTime turns it into 1.0.
bool IsValidTime(int hour, int min, int sec, int msec) {
    return (hour >= 0 && hour < 24 && min >= 0 && min < 60 && sec >= 0 && sec < 60 && msec >= 0 &&
            msec < 1000) ||
           (hour == 24 && min == 0 && sec == 0 && msec == 0);
}

// On failure result keeps its old value. Years outside 1..9999 are refused.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (!IsValidDate(year, month, day)) return false;
    result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                 kUnixDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (!IsValidTime(hour, min, sec, msec)) return false;
    result = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / static_cast<double>(kMSecsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r)) throw EConvertError("Invalid argument to time encode");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    TDateTime d = EncodeDate(year, month, day);
    TDateTime t = EncodeTime(hour, min, sec, msec);
    // 1899-12-29 06:00 has d = -1 and t = 0.25 and must give -1.25, not -0.75.
    return d.Value < 0 ? d.Value - t.Value : d.Value + t.Value;
}

void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day) {
    int y, m, d;
    // The int arguments select the other overload, which does the work.
    DecodeDate(dt, y, m, d);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    CivilFromDays(d - kUnixDateDelta, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec) {
    int h, n, s, z;
    DecodeTime(dt, h, n, s, z);
    hour = static_cast<Word>(h);
    min = static_cast<Word>(n);
    sec = static_cast<Word>(s);
    msec = static_cast<Word>(z);
}

void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

Word YearOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return static_cast<Word>(y); }
Word MonthOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return static_cast<Word>(m); }
Word DayOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return static_cast<Word>(d); }
Word HourOf(TDateTime dt) { int h, n, s, z; DecodeTime(dt, h, n, s, z); return static_cast<Word>(h); }
Word MinuteOf(TDateTime dt) { int h, n, s, z; DecodeTime(dt, h, n, s, z); return static_cast<Word>(n); }
Word SecondOf(TDateTime dt) { int h, n, s, z; DecodeTime(dt, h, n, s, z); return static_cast<Word>(s); }
Word MilliSecondOf(TDateTime dt) { int h, n, s, z; DecodeTime(dt, h, n, s, z); return static_cast<Word>(z); }

// Day 0 gives 6 and so returns 7, Saturday. The second modulo is for days before it, where %
// yields a negative remainder: d = -8 gives -2, then 5, and returns 6, Friday.
int DayOfWeek(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    // 1899-12-30 was a Saturday
    std::int64_t w = ((d + 6) % 7 + 7) % 7;  // 0 = Sunday
    return static_cast<int>(w) + 1;
}

int DayOfTheWeek(TDateTime dt) {
    int w = DayOfWeek(dt);
    return w == 1 ? 7 : w - 1;
}

int DayOfTheYear(TDateTime dt) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // Subtracting 1 January accounts for leap years by itself: 1 March is day 61 in a leap year
    // and day 60 otherwise.
    return static_cast<int>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                            DaysFromCivil(y, 1, 1)) + 1;
}

TDateTime DateOf(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    return static_cast<double>(d);
}

TDateTime TimeOf(TDateTime dt) {
    std::int64_t d, ms;
    Split(dt, d, ms);
    return static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
}

TDateTime IncMonth(TDateTime dt, int months) {
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // Months are counted in one number so that the year carries over. 31 January 2023 plus 1 gives
    // 24277, which is year 2023, month 2, and the day is then clamped to 28.
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    int last = DaysInAMonth(y, m);
    if (d > last) d = last;
    // EncodeDate raises EConvertError when the target year leaves 1..9999.
    return Combine(EncodeDate(y, m, d), TimeOf(dt));
}

// Inherits the clamping: 29 February plus one year is 28 February.
TDateTime IncYear(TDateTime dt, int years) { return IncMonth(dt, years * 12); }
// A fractional count is allowed and is rounded to the millisecond.
TDateTime IncDay(TDateTime dt, double days) {
    return FromLinearMs(ToLinearMs(dt) + static_cast<std::int64_t>(std::nearbyint(days * static_cast<double>(kMSecsPerDay))));
}
TDateTime IncHour(TDateTime dt, std::int64_t hours) { return FromLinearMs(ToLinearMs(dt) + hours * 3600000); }
TDateTime IncMinute(TDateTime dt, std::int64_t minutes) { return FromLinearMs(ToLinearMs(dt) + minutes * 60000); }
TDateTime IncSecond(TDateTime dt, std::int64_t seconds) { return FromLinearMs(ToLinearMs(dt) + seconds * 1000); }
TDateTime IncMilliSecond(TDateTime dt, std::int64_t msecs) { return FromLinearMs(ToLinearMs(dt) + msecs); }

TDateTime StartOfTheDay(TDateTime dt) { return DateOf(dt); }
// Combine rather than a plain addition, so that days before 1899-12-30 get the right end.
TDateTime EndOfTheDay(TDateTime dt) { return Combine(DateOf(dt), EncodeTime(23, 59, 59, 999)); }
TDateTime StartOfTheMonth(TDateTime dt) { return EncodeDate(YearOf(dt), MonthOf(dt), 1); }
TDateTime EndOfTheMonth(TDateTime dt) {
    int y = YearOf(dt), m = MonthOf(dt);
    return Combine(EncodeDate(y, m, DaysInAMonth(y, m)), EncodeTime(23, 59, 59, 999));
}
TDateTime StartOfTheYear(TDateTime dt) { return EncodeDate(YearOf(dt), 1, 1); }
TDateTime EndOfTheYear(TDateTime dt) { return Combine(EncodeDate(YearOf(dt), 12, 31), EncodeTime(23, 59, 59, 999)); }

// The other differences divide this one and drop the remainder: 23 hours 59 minutes is 0 days.
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b) { return std::llabs(ToLinearMs(a) - ToLinearMs(b)); }
std::int64_t DaysBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / kMSecsPerDay; }
std::int64_t HoursBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 3600000; }
std::int64_t MinutesBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 60000; }
std::int64_t SecondsBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 1000; }
double DaySpan(TDateTime a, TDateTime b) {
    return static_cast<double>(MilliSecondsBetween(a, b)) / static_cast<double>(kMSecsPerDay);
}

// Comparing the doubles would put -1.75 (18:00) before -1.25 (06:00) of the same day; linear
// milliseconds order them by time.
int CompareDateTime(TDateTime a, TDateTime b) {
    std::int64_t x = ToLinearMs(a), y = ToLinearMs(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
int CompareDate(TDateTime a, TDateTime b) { return CompareDateTime(DateOf(a), DateOf(b)); }
bool SameDate(TDateTime a, TDateTime b) { return CompareDate(a, b) == 0; }
bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

TDateTime Now() { return vs::clock::Current(); }
// Date and Time each read the clock anew. Code that needs a matching pair should call Now once and
// split the result.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TDateTime UnixToDateTime(std::int64_t unixSeconds) {
    return FromLinearMs((unixSeconds + kUnixDateDelta * 86400) * 1000);
}

// Rounds down to whole seconds, also before 1970: half a second before the epoch gives -((500 +
// 999) / 1000) = -1.
std::int64_t DateTimeToUnix(TDateTime dt) {
    std::int64_t ms = ToLinearMs(dt) - kUnixDateDelta * kMSecsPerDay;
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
