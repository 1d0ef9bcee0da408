/*
 * Rounds doubles to integers or decimal places and compares them within a tolerance. Round, Trunc,
 * Ceil and Floor go through CheckRange before they cast, since casting a value that int64 can't
 * hold is undefined. Decimal rounding works on a digit string in DecimalRound instead, and
 * CompareValue leaves the question of equality to SameValue.
 */
#include "platform/rtl/Math.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/detail/Decimal.h"

namespace {

// Half away from zero at 10^digit, on the value's 15-significant-digit decimal form.
double DecimalRound(double value, int digit) {
    if (!std::isfinite(value) || value == 0) return value;
    using namespace vs::rtl::detail;
    Decimal d = ToDecimal(value);
    // The digits stand after "0.", so exp - digit is how many to keep: 1.005 is 0.1005e1, and
    // digit -2 keeps 1 + 2 = 3 of them, giving 0.101e1 = 1.01.
    RoundAt(d, d.exp - digit);
    // A small negative value that rounds away comes back as plain 0, not -0.
    if (d.Zero()) return 0.0;
    std::string text = (value < 0 ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return r;
}

void CheckRange(double value) {
    // The bound is 2^63, one past the largest int64. NaN needs the isfinite test, because NaN >= x
    // is false.
    if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0)
        throw EInvalidOp("Invalid floating point operation");
}

}  // namespace

std::int64_t Round(double value) {
    CheckRange(value);
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::int64_t Trunc(double value) {
    CheckRange(value);
    return static_cast<std::int64_t>(std::trunc(value));
}

double Int(double value) { return std::trunc(value); }
double Frac(double value) { return value - std::trunc(value); }

std::int64_t Ceil(double value) {
    CheckRange(value);
    return static_cast<std::int64_t>(std::ceil(value));
}

std::int64_t Floor(double value) {
    CheckRange(value);
    return static_cast<std::int64_t>(std::floor(value));
}

double RoundTo(double value, int digit) { return DecimalRound(value, digit); }
double SimpleRoundTo(double value, int digit) { return DecimalRound(value, digit); }

double Power(double base, double exponent) { return std::pow(base, exponent); }

double IntPower(double base, int exponent) {
    long double r = 1, b = base;
    unsigned e = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    // Squares b once per exponent bit: for 5 (binary 101) r takes in b and b^4.
    while (e) {
        if (e & 1) r *= b;
        b *= b;
        e >>= 1;
    }
    return static_cast<double>(exponent < 0 ? 1 / r : r);
}

namespace {
constexpr double kResolution = 1e-12;
}

bool IsZero(double value, double epsilon) { return std::fabs(value) <= (epsilon == 0 ? kResolution : epsilon); }

bool SameValue(double a, double b, double epsilon) {
    // The tolerance grows with the smaller magnitude but never drops below 1e-12: for 1000 and
    // 1001 it is 1e-9.
    if (epsilon == 0) epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * kResolution, kResolution);
    return a > b ? (a - b) <= epsilon : (b - a) <= epsilon;
}

int CompareValue(double a, double b, double epsilon) {
    if (SameValue(a, b, epsilon)) return 0;
    return a < b ? -1 : 1;
}

int Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
double Max(double a, double b) { return a > b ? a : b; }
double Min(double a, double b) { return a < b ? a : b; }
std::int64_t Max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }
std::int64_t Min(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
