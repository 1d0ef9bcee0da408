#pragma once
// TDateTime with Delphi's semantics: days since 1899-12-30 in the whole part,
// the time of day in the fraction (for negative values the fraction counts forward
// from the start of that day, as Delphi does).

#include <cstdint>

using Word = std::uint16_t;

struct TDateTime {
    double Value = 0.0;
    constexpr TDateTime() = default;
    constexpr TDateTime(double v) : Value(v) {}
    constexpr operator double() const { return Value; }
    TDateTime& operator+=(double d) { Value += d; return *this; }
    TDateTime& operator-=(double d) { Value -= d; return *this; }
};

inline constexpr double HoursPerDay = 24;
inline constexpr double MinsPerDay = 24 * 60;
inline constexpr double SecsPerDay = 24 * 60 * 60;
inline constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;
inline constexpr double OneHour = 1.0 / HoursPerDay;
inline constexpr double OneMinute = 1.0 / MinsPerDay;
inline constexpr double OneSecond = 1.0 / SecsPerDay;
inline constexpr double OneMillisecond = 1.0 / MSecsPerDay;

bool IsLeapYear(int year);
Word DaysInAMonth(int year, int month);
Word DaysInMonth(TDateTime dt);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int min, int sec, int msec);

// Raise EConvertError ("Invalid argument to date encode" / "... time encode").
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);

void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime dt, Word& year, Word& month, Word& day, Word& hour, Word& min,
                    Word& sec, Word& msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);

Word YearOf(TDateTime dt);
Word MonthOf(TDateTime dt);
Word DayOf(TDateTime dt);
Word HourOf(TDateTime dt);
Word MinuteOf(TDateTime dt);
Word SecondOf(TDateTime dt);
Word MilliSecondOf(TDateTime dt);
int DayOfWeek(TDateTime dt);     // 1 = Sunday ... 7 = Saturday
int DayOfTheWeek(TDateTime dt);  // ISO: 1 = Monday ... 7 = Sunday
int DayOfTheYear(TDateTime dt);  // 1 = 1 January

TDateTime DateOf(TDateTime dt);  // midnight of the day
TDateTime TimeOf(TDateTime dt);  // time of day only

// IncMonth keeps the day, clamped to the last day of the target month.
TDateTime IncMonth(TDateTime dt, int months = 1);
TDateTime IncYear(TDateTime dt, int years = 1);
TDateTime IncDay(TDateTime dt, double days = 1);
TDateTime IncHour(TDateTime dt, std::int64_t hours = 1);
TDateTime IncMinute(TDateTime dt, std::int64_t minutes = 1);
TDateTime IncSecond(TDateTime dt, std::int64_t seconds = 1);
TDateTime IncMilliSecond(TDateTime dt, std::int64_t msecs = 1);

TDateTime StartOfTheDay(TDateTime dt);
TDateTime EndOfTheDay(TDateTime dt);  // 23:59:59.999
TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);
TDateTime StartOfTheYear(TDateTime dt);
TDateTime EndOfTheYear(TDateTime dt);

// Whole units elapsed between two moments (order does not matter), counted in milliseconds.
std::int64_t DaysBetween(TDateTime a, TDateTime b);
std::int64_t HoursBetween(TDateTime a, TDateTime b);
std::int64_t MinutesBetween(TDateTime a, TDateTime b);
std::int64_t SecondsBetween(TDateTime a, TDateTime b);
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
double DaySpan(TDateTime a, TDateTime b);

int CompareDate(TDateTime a, TDateTime b);       // by day only: -1, 0, 1
int CompareDateTime(TDateTime a, TDateTime b);   // to the millisecond
bool SameDate(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);

// Local time from the application clock (see Clock.h).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Seconds since 1970-01-01 (no time-zone shift).
TDateTime UnixToDateTime(std::int64_t unixSeconds);
std::int64_t DateTimeToUnix(TDateTime dt);
