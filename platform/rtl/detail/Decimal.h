#pragma once
// Internal: a double as decimal digits, shared by formatting and rounding.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

namespace vs::rtl::detail {

// |value| = 0.d1 d2 d3 ... x 10^exp; no digits means zero.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool Zero() const { return digits.empty(); }
};

inline void StripZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exp = 0;
}

inline void RoundAt(Decimal& d, int keep);

// The 15 significant digits of a (positive) read as a whole number scaled by a power of ten the
// double holds exactly: one rounding, off by at most 1/16, so the digits are those correctly
// rounded unless the scaled value lies near a half, which is left to the general conversion (as
// is a value too large or too small for such a power). Most values shown or rounded are money.
inline bool FifteenDigits(double a, Decimal& d) {
    static constexpr double kPot[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!(a >= 1e-6 && a < 1e15)) return false;
    // n digits before the point: a in [10^(n-1), 10^n), n from -5 to 15
    int n = 1;
    if (a >= 1) {
        while (n < 15 && a >= kPot[n]) ++n;
    } else {
        while (n > -5 && a * kPot[1 - n] < 1) --n;
    }
    double x = a * kPot[15 - n];
    // (a guess off by one near a power of ten is put right)
    if (x < 1e14) {
        if (15 - n + 1 > 22) return false;
        --n;
        x = a * kPot[15 - n];
    } else if (x >= 1e15) {
        if (n >= 15) return false;
        ++n;
        x = a * kPot[15 - n];
    }
    if (!(x >= 1e14 && x < 1e15)) return false;
    const double inteiro = std::floor(x);
    const double resto = x - inteiro;
    if (resto > 0.4375 && resto < 0.5625) return false;
    std::uint64_t q = static_cast<std::uint64_t>(inteiro) + (resto >= 0.5625 ? 1 : 0);
    if (q == 1000000000000000ull) {
        d.digits.assign(1, '1');
        d.exp = n + 1;
        return true;
    }
    char buf[15];
    for (int i = 14; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    int len = 15;
    while (buf[len - 1] == '0') --len;
    d.digits.assign(buf, static_cast<std::size_t>(len));
    d.exp = n;
    return true;
}

// The value's first 15 significant digits (as FloatToStr shows them), then rounded half
// away from zero to `precision` digits when fewer are asked for.
inline Decimal ToDecimal(double v, int precision = 15) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
    if (FifteenDigits(std::fabs(v), d)) {
        if (precision < 15) RoundAt(d, precision < 1 ? 1 : precision);
        return d;
    }
    // printf's "%.14e" digits (correctly rounded), without printf's cost: every money value
    // shown or rounded passes here.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
    *r.ptr = '\0';
    const char* e = std::strchr(buf, 'e');
    d.digits.reserve(15);
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exp = std::atoi(e + 1) + 1;
    StripZeros(d);
    if (precision < 15) RoundAt(d, precision < 1 ? 1 : precision);
    return d;
}

// Keeps `keep` leading digits, rounding the rest half away from zero.
inline void RoundAt(Decimal& d, int keep) {
    if (d.Zero() || keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripZeros(d);
}

}  // namespace vs::rtl::detail
