#pragma once
// Internal: a double as decimal digits, shared by formatting and rounding.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The value's first 15 significant digits (as FloatToStr shows them), then rounded half
// away from zero to `precision` digits when fewer are asked for.
inline Decimal ToDecimal(double v, int precision = 15) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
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
