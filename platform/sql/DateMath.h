#pragma once
// Calendar arithmetic on TDateTime day numbers (days since 1899-12-30), internal to platform/sql.

#include <cmath>
#include <cstdint>

namespace vs::sql::datemath {

inline std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;  // days since 1970-01-01
}

inline void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr std::int64_t kUnixToDelphi = 25569;  // 1970-01-01 as a TDateTime day

inline bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
inline int DaysIn(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}

// Day number of a calendar date (whole days).
inline double Encode(int y, int m, int d) { return static_cast<double>(DaysFromCivil(y, m, d) + kUnixToDelphi); }

struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
};

// Splits a day number the way Delphi does (for negative values the fraction counts forward).
inline Parts Decode(double v) {
    Parts p;
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    std::int64_t ms = static_cast<std::int64_t>(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        whole += v < 0 ? -1 : 1;
    }
    CivilFromDays(static_cast<std::int64_t>(whole) - kUnixToDelphi, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

inline double Compose(const Parts& p) {
    double day = Encode(p.year, p.month, p.day);
    double t = (p.hour * 3600000.0 + p.minute * 60000.0 + p.second * 1000.0 + p.msec) / 86400000.0;
    return day >= 0 ? day + t : day - t;
}

// Oracle's date arithmetic: a day number plus or minus days stays a date of Oracle's calendar,
// which starts at -4712 and ends at 9999 (else ORA-01841 with this text).
inline constexpr const char* kYearOutOfRange = "(full) year must be between -4713 and +9999, and not be 0";
inline bool InCalendar(double day) {
    static const double first = Encode(-4712, 1, 1), last = Encode(10000, 1, 1);
    return day >= first && day < last;
}

// 1 = Sunday ... 7 = Saturday
inline int DayOfWeek(double v) {
    std::int64_t d = static_cast<std::int64_t>(std::trunc(v));
    // 1899-12-30 was a Saturday
    std::int64_t r = ((d % 7) + 7 + 6) % 7;  // 0 = Sunday
    return static_cast<int>(r) + 1;
}

}  // namespace vs::sql::datemath
