// Oracle's number and date format models (TO_CHAR, TO_DATE, TO_NUMBER), number text and
// decimal rounding.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sql/DateMath.h"
#include "platform/sql/Formats.h"
#include "platform/sql/Text.h"

namespace vs::sql {

namespace {

// Converts numbers and dates to and from text under Oracle format models, and rounds both. Number
// output goes through Digits, which cuts a double to 15 significant decimal digits, so
// FormatNumber can round with RoundDecimal first and then lay the digits into the positions of the
// format. Dates are doubles counting days, with the time of day as the fraction; DateElements
// splits a format into the element list that both FormatDate and ParseDate walk, and datemath does
// the calendar work. Nothing is kept between calls: separators, currency and language come in with
// Nls. Bad formats and bad input are raised as ESqlError with an Oracle error number, except in
// LenientNumber, which returns false.
[[noreturn]] void Fail(int code, const std::string& text) { throw ESqlError::Make(code, text); }

// Changes only a to z, one byte for one byte, so a position in the result is the same position in
// the input. DateElements relies on that when it matches on the upper-case copy and cuts the text
// from the original format.
std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

// Decimal digits of |x| with 15 significant digits: digits and the position of the decimal
// point (number of digits before it; may be <= 0 or > digits.size()).
void Digits(double x, std::string& digits, int& point) {
    char buf[64];
    // Fourteen decimals after the first digit make 15 significant digits, which rounds away binary
    // noise: 0.1 + 0.2 prints as 3.00000000000000e-01 and ends as digits "3", point 0.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    // d.dddddddddddddde[+-]XX
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    // The exponent counts from the first digit, the point from before it: 1234.5 is 1.2345e+03, so
    // point is 4; 0.05 is 5e-02, so point is -1, meaning one zero between the decimal point and
    // the first digit.
    point = exp + 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") point = 1;
}

}  // namespace

// Exact over the whole 64-bit range, whereas NumberText keeps only 15 significant digits.
std::string IntegerText(std::int64_t value) { return std::to_string(value); }

// Writes the shortest plain decimal form and never an exponent, however large or small the value
// is. Infinity becomes "~" or "-~".
std::string NumberText(double value, const Nls& nls) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "~" : "-~";
    if (value == 0) return "0";
    std::string digits;
    int point = 0;
    Digits(value, digits, point);
    std::string r = value < 0 ? "-" : "";
    // A value below 1 gets no zero before the decimal character: 0.05 has digits "5" and point -1,
    // which gives ".05".
    if (point <= 0) {
        r += nls.decimal;
        r.append(static_cast<std::size_t>(-point), '0');
        r += digits;
    } else if (point >= static_cast<int>(digits.size())) {
        // The digits end before the decimal point, so the zeros Digits stripped are put back: 1200
        // has digits "12" and point 4, and two zeros are appended.
        r += digits;
        r.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        r += digits.substr(0, static_cast<std::size_t>(point));
        r += nls.decimal;
        r += digits.substr(static_cast<std::size_t>(point));
    }
    return r;
}

// Rounds half away from zero, or cuts when truncate is set. The arithmetic paths must return what
// RoundDecimalByDigits would; they only save writing and reading text. Negative places, places
// above 15 and values too close to a boundary go to the digit version.
double RoundDecimal(double x, int places, bool truncate) {
    if (!std::isfinite(x) || x == 0) return x;
    // a value that already has no more decimals than kept (the common case of amounts) is kept
    // as it is, without writing its digits
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (places >= 0 && places <= 15) {
        double y = x * kPow10[places];
        // From 2^53 on every double is whole, so being equal to its own trunc would prove nothing
        // about the decimals; the limit keeps the test meaningful. For 12.5 and 2 places y is
        // 1250, and x is returned untouched.
        if (std::fabs(y) < 9007199254740992.0 && y == std::trunc(y)) return x;
        // Below 1e9 at that scale, x and its 15 written digits differ by less than 1e-5 in y:
        // when y's fraction is farther than that from 0, 1/2 and 1, the digits kept and the
        // rounding are y's, and n / 10^places is the double strtod makes of them.
        const double a = std::fabs(y);
        if (a < 1e9) {
            constexpr double kMargin = 1e-5;
            // An amount a computation left an ulp or so off its cents: its 15 written digits end
            // within the kept ones, so it is kept as it is.
            const double nearest = std::round(a);
            // This also protects truncation: 0.29 * 100 is 28.999999999999996, whose floor is 28,
            // yet 0.29 must stay 0.29 and not become 0.28.
            if (nearest >= 1 && std::fabs(a - nearest) < 3e-16 * a) return x;
            const double whole = std::floor(a), frac = a - whole;
            // Near a half the binary product can't be trusted to fall on the right side. 2.345 at
            // 2 places gives a y of about 234.5, so it is left to the digits "2345", which round
            // up to 2.35. Truncation has no turning point at the half and needs only the margins
            // at 0 and 1.
            if (frac > kMargin && frac < 1 - kMargin && (truncate || std::fabs(frac - 0.5) > kMargin)) {
                const double n = whole + (!truncate && frac > 0.5 ? 1 : 0);
                // Returns a plain zero, so that -0.004 at 2 places doesn't come back as negative
                // zero.
                if (n == 0) return 0.0;
                const double r = n / kPow10[places];
                return x < 0 ? -r : r;
            }
        }
    }
    return RoundDecimalByDigits(x, places, truncate);
}

// Works on the 15 decimal digits instead of the binary value, so a 5 that a person sees in the
// number rounds up even when the stored double lies slightly below it.
double RoundDecimalByDigits(double x, int places, bool truncate) {
    if (!std::isfinite(x) || x == 0) return x;
    std::string digits;
    int point = 0;
    Digits(x, digits, point);
    // Counts from the first significant digit, so negative places work too: 1234.567 at -2 places
    // has point 4 and keep 2, leaving "12", and the result is 0.12e4 = 1200.
    int keep = point + places;  // digits kept
    if (keep >= static_cast<int>(digits.size())) return x;
    // The first digit lies more than one position beyond the last kept place, so no rounding can
    // reach it: 0.004 at 1 place has point -2 and keep -1.
    if (keep < 0) return 0.0;
    // With keep 0 the first digit itself decides: 0.06 at 1 place keeps nothing, but its 6 still
    // rounds up.
    bool up = !truncate && digits[static_cast<std::size_t>(keep)] >= '5';
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
            } else {
                ++kept[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran off the front. 9.99 at 1 place turns "99" into "00", then "100" with point
        // 2, which is 10. With nothing kept, as for 0.06 at 1 place, the loop doesn't run and the
        // inserted 1 is the whole result, 0.1.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    // Only reached with no digits kept and no rounding up, for example 0.04 at 1 place.
    if (kept.empty()) return 0.0;
    std::string s = std::string(x < 0 ? "-" : "") + "0." + kept + "e" + std::to_string(point);
    return std::strtod(s.c_str(), nullptr);
}

// Tries to read text as a number without raising an error. Surrounding spaces are allowed and
// empty or blank text is refused. On false, out may already hold the part strtod managed to read,
// so callers must look at the result first.
bool LenientNumber(std::string_view text, const Nls& nls, double& out) {
    // Digits alone (a code kept as text) are their integer, exactly as strtod reads them.
    if (!text.empty() && text.size() <= 15) {
        // Fifteen digits fit both the 64-bit integer and a double exactly, so neither the sum nor
        // the conversion can lose anything. Leading zeros are fine: "007" is 7.
        std::int64_t v = 0;
        bool digits = true;
        for (char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits) {
            out = static_cast<double>(v);
            return true;
        }
    }
    std::string t;
    for (char c : text) {
        // A '.' already in the text is kept, so with a decimal comma both "1,5" and "1.5" are read
        // as 1.5.
        if (c == nls.decimal) t += '.';
        else t += c;
    }
    std::size_t b = 0, e = t.size();
    while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
    t = t.substr(b, e - b);
    if (t.empty()) return false;
    // strtod would also take words and forms such as "inf", "nan" and "0x1F"; the character check
    // keeps them out.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // The whole text must have been used: "1-2" and "12e" pass the character check but stop strtod
    // early and are refused.
    return end && *end == '\0';
}

// Tells a number format from a date format by its characters. A 9 or 0 outside quotes settles it,
// since the date elements known here contain no digits but the 12 and 24 of HH12 and HH24.
bool IsNumberFormat(std::string_view format) {
    std::string f = UpperAscii(format);
    bool quoted = false;
    for (char c : f) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '9' || c == '0')) return true;
    }
    // Number formats without a 9 or 0 are the TM forms, those with EEEE, and hexadecimal ones,
    // made of nothing but F, M and X with at least one X.
    return f.rfind("TM", 0) == 0 || f.find("EEEE") != std::string::npos ||
           (!f.empty() && f.find_first_not_of("FMX") == std::string::npos && f.find('X') != std::string::npos);
}

// ---------------------------------------------------------------- numbers

std::string FormatNumber(double value, std::string_view format, const Nls& nls) {
    // Works in three stages: read the format into flags and digit positions, fit the digits of the
    // rounded value into the positions, then add currency and sign. Without FM the result keeps a
    // fixed width, including a place for the sign.
    if (format.empty()) return NumberText(value, nls);
    std::string f = UpperAscii(format);
    bool fm = false;
    std::size_t i = 0;
    if (f.rfind("FM", 0) == 0) {
        fm = true;
        i = 2;
    }
    // TM prints the number at its natural length, so whatever follows it in the format is not
    // looked at.
    if (f.compare(i, 2, "TM") == 0) return NumberText(value, nls);
    // element list
    std::string intPart, fracPart;
    bool seenDecimal = false;
    char decimalChar = '.';
    bool signLead = false, signTrail = false, mi = false, pr = false, blankZero = false, eeee = false, hex = false;
    std::string currency;
    bool currencyLead = true;
    std::size_t width = 0;  // display width of the elements
    // Splits the format at the decimal element: "999G990D00" leaves "999G990" in intPart,
    // separators included, and "00" in fracPart. The elements of several letters are tested before
    // the switch, which handles single characters.
    while (i < f.size()) {
        char c = f[i];
        if (f.compare(i, 4, "EEEE") == 0) {
            eeee = true;
            i += 4;
            width += 4;
            continue;
        }
        // MI, like PR below, counts only as the last element. Anywhere else its first letter
        // reaches the default case and raises 1481.
        if (f.compare(i, 2, "MI") == 0 && i + 2 == f.size()) {
            mi = true;
            i += 2;
            width += 1;
            continue;
        }
        if (f.compare(i, 2, "PR") == 0 && i + 2 == f.size()) {
            pr = true;
            i += 2;
            width += 2;
            continue;
        }
        // Here FM only switches on, unlike in FormatDate, where a second FM switches it off again.
        if (f.compare(i, 2, "FM") == 0) {
            fm = true;
            i += 2;
            continue;
        }
        switch (c) {
            case '9':
            case '0':
                (seenDecimal ? fracPart : intPart) += c;
                ++width;
                break;
            case ',':
            case 'G':
                if (seenDecimal) Fail(1481, "invalid number format model");
                intPart += c;
                ++width;
                break;
            case '.':
            case 'D':
                if (seenDecimal) Fail(1481, "invalid number format model");
                seenDecimal = true;
                // D prints the decimal character of the session, while a '.' in the format is
                // printed as it stands.
                decimalChar = c == 'D' ? nls.decimal : '.';
                ++width;
                break;
            case '$':
                currency = "$";
                // The sign goes in front of the number if no digit position came before it in the
                // format, otherwise after it.
                currencyLead = intPart.empty();
                ++width;
                break;
            case 'L':
                currency = nls.currency;
                currencyLead = intPart.empty();
                width += text::Length(nls.currency);
                break;
            case 'S':
                // S is accepted as the first element, also directly after a leading FM, or as the
                // last one.
                if (i == 0 || (fm && i == 2)) signLead = true;
                else if (i + 1 == f.size()) signTrail = true;
                else Fail(1481, "invalid number format model");
                ++width;
                break;
            case 'B': blankZero = true; break;
            case 'X':
                hex = true;
                intPart += 'X';
                ++width;
                break;
            default: Fail(1481, "invalid number format model");
        }
        ++i;
    }
    // For hexadecimal only the number of positions matters. A value with a fraction is rounded to
    // the nearest integer, and a negative one is refused.
    if (hex) {
        if (value < 0) Fail(1481, "invalid number format model");
        std::int64_t n = static_cast<std::int64_t>(std::llround(value));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(n));
        std::string h = buf;
        std::size_t positions = intPart.size();
        // Too few positions give a row of '#' one longer than the positions, covering the place of
        // the sign too.
        if (h.size() > positions) return std::string(positions + 1, '#');
        // One 0 anywhere in the format asks for zero padding: 255 in "0XXX" is "00FF", and in
        // "XXXX" two blanks and "FF".
        bool zeroPad = intPart.find('0') != std::string::npos;
        std::string pad(positions - h.size(), zeroPad ? '0' : ' ');
        std::string r = (fm && !zeroPad) ? h : pad + h;
        return fm ? r : " " + r;
    }
    // Scientific form takes only the number of decimals from the format, as there is always one
    // digit before the point: 12345 in "9.99EEEE" is "1.23E+04", with a leading blank for the sign
    // unless FM is set.
    if (eeee) {
        int frac = static_cast<int>(fracPart.size());
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*E", frac, value);
        std::string r = buf;
        for (char& ch : r)
            if (ch == '.') ch = decimalChar;
        return fm || value < 0 ? r : " " + r;
    }
    const int nFrac = static_cast<int>(fracPart.size());
    // Rounding comes before the sign is taken, so -0.004 with two decimals becomes zero and prints
    // without a minus.
    double rounded = RoundDecimal(value, nFrac, false);
    bool negative = rounded < 0;
    double mag = std::fabs(rounded);
    // B blanks a value that is zero after rounding, not only an exact zero. The extra blank stands
    // for the sign.
    if (blankZero && mag == 0) return fm ? "" : std::string(width + 1, ' ');
    // digits of the magnitude (already rounded to nFrac decimals)
    std::string intDigits, fracDigits;
    if (mag != 0) {
        std::string digits;
        int point = 0;
        // Splits the digits at the point. 1234.5 gives "1234" and "5"; 1200 has only the digits
        // "12" and gets its zeros back; 0.05 has point -1 and gives an empty integer part and
        // "05".
        Digits(mag, digits, point);
        if (point > 0) {
            intDigits = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(point)));
            if (static_cast<int>(intDigits.size()) < point) intDigits.append(static_cast<std::size_t>(point) - intDigits.size(), '0');
            if (static_cast<int>(digits.size()) > point) fracDigits = digits.substr(static_cast<std::size_t>(point));
        } else {
            fracDigits = std::string(static_cast<std::size_t>(-point), '0') + digits;
        }
    }
    // Fills the decimals up to the positions of the format: "5" becomes "50" for two of them.
    fracDigits.resize(static_cast<std::size_t>(nFrac), '0');
    int nInt = 0;
    // Index of the first 0 among the digit positions, separators not counted, or -1 if there is
    // none. From there on zeros are printed even where the number has no digit.
    int zeroFrom = -1;
    for (char c : intPart) {
        if (c == '9' || c == '0') {
            if (c == '0' && zeroFrom < 0) zeroFrom = nInt;
            ++nInt;
        }
    }
    // The integer part doesn't fit, so the field is filled with '#' instead of showing a shortened
    // number: 1234 in "999" gives four of them.
    if (static_cast<int>(intDigits.size()) > nInt) {
        std::size_t w = width + 1;
        return std::string(fm ? w : w, '#');
    }
    // Zero needs a visible digit when the format has no decimals. With decimals the integer part
    // may stay blank: 0.5 in "99.99" shows ".50".
    if (intDigits.empty() && nFrac == 0 && nInt > 0) intDigits = "0";
    // First position that prints a digit. 5 in "0999" has its only digit at position 3, but the 0
    // at position 0 moves the start there and the result is "0005".
    int start = nInt - static_cast<int>(intDigits.size());
    if (zeroFrom >= 0 && zeroFrom < start) start = zeroFrom;
    // integer part
    std::string body;
    int pos = 0;
    bool printed = false;
    for (char c : intPart) {
        if (c == '9' || c == '0') {
            if (pos < start) {
                body += ' ';
            } else {
                // Index into the number's own digits, aligned to the right. It is negative in
                // positions the number doesn't reach, which are then filled with zeros.
                int di = pos - (nInt - static_cast<int>(intDigits.size()));
                body += di >= 0 ? intDigits[static_cast<std::size_t>(di)] : '0';
                printed = true;
            }
            ++pos;
        } else {  // group separator
            // A separator before the first printed digit becomes a blank, so the width stays the
            // same and no number starts with a separator.
            if (printed) body += c == 'G' ? nls.group : ',';
            else body += ' ';
        }
    }
    if (seenDecimal) {
        std::string frac = fracDigits;
        if (fm) {
            // FM drops trailing zeros in 9 positions
            int k = nFrac - 1;
            while (k >= 0 && fracPart[static_cast<std::size_t>(k)] == '9' && frac[static_cast<std::size_t>(k)] == '0') --k;
            frac = frac.substr(0, static_cast<std::size_t>(k + 1));
        }
        // The decimal character is printed even if FM removed every decimal: 2 in "FM99.99" is
        // "2.".
        body += decimalChar;
        body += frac;
    }
    if (!currency.empty()) {
        if (currencyLead) {
            // Placed directly before the first digit and not at the edge of the field, so the
            // leading blanks stay outside: "  12" becomes "  $12".
            std::size_t nb = body.find_first_not_of(' ');
            if (nb == std::string::npos) nb = body.size();
            body.insert(nb, currency);
        } else {
            body += currency;
        }
    }
    std::string r;
    // Only one sign style applies, in the order S, MI, PR, default. The currency is already in the
    // body, so a leading sign lands in front of it, as in "-$12".
    if (signLead || signTrail) {
        char sc = negative ? '-' : '+';
        if (signLead) {
            std::size_t nb = body.find_first_not_of(' ');
            if (nb == std::string::npos) nb = body.size();
            body.insert(nb, 1, sc);
            r = body;
        } else {
            r = body + sc;
        }
    } else if (mi) {
        r = body + (negative ? "-" : " ");
    } else if (pr) {
        // PR wraps a negative number in angle brackets and any other in blanks, so both take the
        // same width.
        if (negative) {
            std::size_t nb = body.find_first_not_of(' ');
            if (nb == std::string::npos) nb = body.size();
            body.insert(nb, 1, '<');
            r = body + ">";
        } else {
            r = " " + body + " ";
        }
    } else {
        // By default one place is added in front. A negative number puts its minus in the blank
        // next to the digits if there is one: -12 in "9999" turns "  12" into " -12" and adds a
        // blank. Otherwise the minus takes the added place.
        std::size_t nb = body.find_first_not_of(' ');
        if (negative) {
            if (nb != std::string::npos && nb > 0) {
                body[nb - 1] = '-';
                r = " " + body;
            } else {
                r = "-" + body;
            }
        } else {
            r = " " + body;
        }
    }
    // FM trims both ends at last, which also removes the place of the sign and the blank MI leaves
    // after a number that isn't negative.
    if (fm) {
        std::size_t b = r.find_first_not_of(' ');
        std::size_t e = r.find_last_not_of(' ');
        r = b == std::string::npos ? "" : r.substr(b, e - b + 1);
    }
    return r;
}

// Reads text as TO_NUMBER does and raises 1722 for anything it can't place. The format only
// decides which separators are recognized and whether the text is hexadecimal; the number of
// digits is not compared with its positions.
double ParseNumber(std::string_view textIn, std::string_view format, const Nls& nls) {
    std::string t(textIn);
    auto invalid = [] { Fail(1722, "invalid number"); };
    std::size_t b = 0, e = t.size();
    while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
    t = t.substr(b, e - b);
    if (t.empty()) invalid();
    char decimal = nls.decimal, group = 0;
    bool hex = false;
    if (!format.empty()) {
        std::string f = UpperAscii(format);
        if (f.find('X') != std::string::npos && f.find_first_not_of("FMX0") == std::string::npos) hex = true;
        // A format without a decimal element sets decimal to 0, which turns it off: any decimal
        // character in the text is then an error. The same holds for group, which is also off when
        // no format is given.
        if (f.find('.') != std::string::npos) decimal = '.';
        else if (f.find('D') != std::string::npos) decimal = nls.decimal;
        else decimal = 0;
        if (f.find(',') != std::string::npos) group = ',';
        else if (f.find('G') != std::string::npos) group = nls.group;
        if (f.find('L') != std::string::npos) {
            auto p = t.find(nls.currency);
            if (p != std::string::npos) t.erase(p, nls.currency.size());
        }
    }
    if (hex) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(t.c_str(), &end, 16);
        if (!end || *end) invalid();
        return static_cast<double>(v);
    }
    bool negative = false;
    // The bracketed form that PR writes: "<12>" is -12.
    if (t.size() > 1 && t.front() == '<' && t.back() == '>') {
        negative = true;
        t = t.substr(1, t.size() - 2);
    }
    // A sign after the digits, as MI and a trailing S write it.
    if (!t.empty() && t.back() == '-') {
        negative = true;
        t.pop_back();
    } else if (!t.empty() && t.back() == '+') {
        t.pop_back();
    }
    std::string clean;
    bool digits = false, point = false;
    // Rebuilds the number in the form strtod expects, with '.' for the decimal character and
    // without separators or '$'. A second decimal character, or a group separator after the first,
    // falls through to the error.
    for (std::size_t k = 0; k < t.size(); ++k) {
        char c = t[k];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            clean += c;
            digits = true;
        } else if (decimal && c == decimal && !point) {
            clean += '.';
            point = true;
        } else if (group && c == group && !point) {
            continue;
        } else if ((c == '-' || c == '+') && clean.empty()) {
            if (c == '-') negative = !negative;
        } else if (c == '$') {
            continue;
        } else if ((c == 'e' || c == 'E') && digits && k + 1 < t.size()) {
            // The sign of the exponent is consumed together with the e, because the sign branch
            // above accepts one only while nothing has been collected.
            clean += 'e';
            if (t[k + 1] == '-' || t[k + 1] == '+') clean += t[++k];
        } else {
            invalid();
        }
    }
    // Signs, currency or a decimal character alone don't make a number.
    if (!digits) invalid();
    double v = std::strtod(clean.c_str(), nullptr);
    return negative ? -v : v;
}

// ---------------------------------------------------------------- dates

namespace {

// The names are UTF-8 in upper case because ParseDate compares them with upper-cased input and
// NameCase derives the other spellings from them. Months are indexed by month - 1.
const char* const kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                 "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const kMonAbPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Day tables start with Sunday, to match datemath::DayOfWeek, where 1 is Sunday; they are indexed
// by that value - 1.
const char* const kDaysPt[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                               "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const char* const kDayAbPt[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};
const char* const kMonthsEn[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                 "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonAbEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kDaysEn[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kDayAbEn[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Spellings with the same meaning share a value: HH is HH12, AM and PM are both AM, and A.M. and
// P.M. are both AMDOTS.
enum class DE {
    Text, SYYYY, YYYY, YYY, YY, Y, RRRR, RR, MM, MON, MONTH, RM, DDD, DD, D, DY, DAY, HH12, HH24, MI, SS, SSSSS,
    AM, AMDOTS, J, Q, WW, IW, W, FM, FX,
};

struct DateElem {
    DE kind;
    std::string text;  // Text: the literal; names: the element as written (for its case)
};

// Turns a date format into elements in the order written. A letter or digit that starts no known
// element raises 1821.
std::vector<DateElem> DateElements(std::string_view format) {
    std::vector<DateElem> r;
    std::string u = UpperAscii(format);
    std::size_t i = 0;
    struct Key {
        const char* k;
        DE e;
    };
    // The first match wins, so a longer element must stand before any that is its beginning: with
    // YY ahead of YYYY, "YYYYMMDD" would start with two YY elements. Keep this order when adding
    // one.
    static const Key keys[] = {
        {"SYYYY", DE::SYYYY}, {"SSSSS", DE::SSSSS}, {"MONTH", DE::MONTH}, {"YYYY", DE::YYYY}, {"RRRR", DE::RRRR},
        {"HH24", DE::HH24},   {"HH12", DE::HH12},   {"A.M.", DE::AMDOTS}, {"P.M.", DE::AMDOTS}, {"YYY", DE::YYY},
        {"MON", DE::MON},     {"DDD", DE::DDD},     {"DAY", DE::DAY},     {"YY", DE::YY},       {"RR", DE::RR},
        {"MM", DE::MM},       {"RM", DE::RM},       {"DD", DE::DD},       {"DY", DE::DY},       {"HH", DE::HH12},
        {"MI", DE::MI},       {"SS", DE::SS},       {"AM", DE::AM},       {"PM", DE::AM},       {"FM", DE::FM},
        {"FX", DE::FX},       {"IW", DE::IW},       {"WW", DE::WW},       {"Y", DE::Y},         {"D", DE::D},
        {"J", DE::J},         {"Q", DE::Q},         {"W", DE::W},
    };
    while (i < u.size()) {
        char c = u[i];
        // Quoted text becomes a literal without its quotes, taken from the original format so that
        // its case survives. A missing closing quote is an error.
        if (c == '"') {
            std::size_t e = format.find('"', i + 1);
            if (e == std::string_view::npos) Fail(1821, "date format not recognized");
            r.push_back({DE::Text, std::string(format.substr(i + 1, e - i - 1))});
            i = e + 1;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            r.push_back({DE::Text, std::string(1, format[i])});
            ++i;
            continue;
        }
        bool matched = false;
        for (const Key& k : keys) {
            std::size_t n = std::char_traits<char>::length(k.k);
            if (u.compare(i, n, k.k) == 0) {
                // Keeps the spelling from the format, since NameCase reads the wanted case from
                // it.
                r.push_back({k.e, std::string(format.substr(i, n))});
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) Fail(1821, "date format not recognized");
    }
    return r;
}

// The case a name takes from how its element is written: MONTH, Month, month.
std::string NameCase(const std::string& upperName, const std::string& written) {
    if (written.empty() || (written[0] >= 'a' && written[0] <= 'z')) return text::Lower(upperName);
    // The second letter decides between "Month" and "MONTH": lower case there gives an initial
    // capital, anything else leaves the name in upper case.
    if (written.size() > 1 && written[1] >= 'a' && written[1] <= 'z') {
        // "Month": the first letter only
        auto cps = text::Decode(text::Lower(upperName));
        if (!cps.empty()) cps[0] = text::UpperCp(cps[0]);
        return text::Encode(cps);
    }
    return upperName;
}

// Measures with text::Length, as FormatDate does for its column widths, instead of counting bytes:
// "MARÇO" takes six bytes in UTF-8.
std::string Pad(std::string s, std::size_t width) {
    std::size_t n = text::Length(s);
    if (n < width) s.append(width - n, ' ');
    return s;
}

// Zeros are filled in up to width, which counts the digits and not the minus: -5 with width 4 is
// "-0005". Under FM nothing is filled in.
std::string Num(long long v, int width, bool fm) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fm && static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return (v < 0 ? "-" : "") + s;
}

// Counts from 1: 1 March of a leap year is 31 + 29 + 1 = 61.
int DayOfYear(const datemath::Parts& p) {
    return static_cast<int>(datemath::Encode(p.year, p.month, p.day) - datemath::Encode(p.year, 1, 1)) + 1;
}

// An ISO week belongs to the year its Thursday falls in, so both year and week are taken from that
// Thursday. 1 January 2021 is a Friday; its Thursday is 31 December 2020, day 366, so the result
// is week 365 / 7 + 1 = 53 of 2020.
int IsoWeek(double day, int& isoYear) {
    double d = std::floor(day);
    int dow = datemath::DayOfWeek(d);        // 1 = Sunday
    int isoDow = dow == 1 ? 7 : dow - 1;     // 1 = Monday
    double thursday = d - isoDow + 4;
    datemath::Parts p = datemath::Decode(thursday);
    isoYear = p.year;
    return static_cast<int>((thursday - datemath::Encode(p.year, 1, 1)) / 7) + 1;
}

const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

}  // namespace

// Writes the date element by element, using the session's date format if none is given. Names come
// in the session's language and in the case the element is written in.
std::string FormatDate(double dayNumber, std::string_view format, const Nls& nls) {
    std::string_view fmt = format.empty() ? std::string_view(nls.dateFormat) : format;
    datemath::Parts p = datemath::Decode(dayNumber);
    const auto* months = nls.portuguese ? kMonthsPt : kMonthsEn;
    const auto* monAb = nls.portuguese ? kMonAbPt : kMonAbEn;
    const auto* days = nls.portuguese ? kDaysPt : kDaysEn;
    const auto* dayAb = nls.portuguese ? kDayAbPt : kDayAbEn;
    // Without FM, full names are padded to the longest name of the language, so a column of dates
    // lines up.
    std::size_t monthWidth = 0, dayWidth = 0;
    for (int k = 0; k < 12; ++k) monthWidth = std::max(monthWidth, text::Length(months[k]));
    for (int k = 0; k < 7; ++k) dayWidth = std::max(dayWidth, text::Length(days[k]));
    bool fm = false;
    std::string r;
    int dow = datemath::DayOfWeek(dayNumber);
    for (const DateElem& e : DateElements(fmt)) {
        switch (e.kind) {
            case DE::Text: r += e.text; break;
            // Each FM flips the mode, so a second one brings padding back for the elements after
            // it.
            case DE::FM: fm = !fm; break;
            case DE::FX: break;
            case DE::SYYYY:
            case DE::YYYY:
            case DE::RRRR: r += Num(p.year, 4, fm); break;
            case DE::YYY: r += Num(p.year % 1000, 3, fm); break;
            case DE::YY:
            case DE::RR: r += Num(p.year % 100, 2, fm); break;
            case DE::Y: r += Num(p.year % 10, 1, fm); break;
            case DE::MM: r += Num(p.month, 2, fm); break;
            case DE::RM: r += NameCase(fm ? kRoman[p.month - 1] : Pad(kRoman[p.month - 1], 4), e.text); break;
            case DE::MON: r += NameCase(monAb[p.month - 1], e.text); break;
            case DE::MONTH: r += NameCase(fm ? months[p.month - 1] : Pad(months[p.month - 1], monthWidth), e.text); break;
            case DE::DDD: r += Num(DayOfYear(p), 3, fm); break;
            case DE::DD: r += Num(p.day, 2, fm); break;
            case DE::D: r += std::to_string(dow); break;
            case DE::DY: r += NameCase(dayAb[dow - 1], e.text); break;
            case DE::DAY: r += NameCase(fm ? days[dow - 1] : Pad(days[dow - 1], dayWidth), e.text); break;
            // Both midnight and noon show as 12, and 13 as 1.
            case DE::HH12: r += Num(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm); break;
            case DE::HH24: r += Num(p.hour, 2, fm); break;
            case DE::MI: r += Num(p.minute, 2, fm); break;
            case DE::SS: r += Num(p.second, 2, fm); break;
            case DE::SSSSS: r += Num(p.hour * 3600 + p.minute * 60 + p.second, 5, fm); break;
            // The hour chooses the text, whichever of AM or PM the format names.
            case DE::AM: r += NameCase(p.hour < 12 ? "AM" : "PM", e.text); break;
            case DE::AMDOTS: r += NameCase(p.hour < 12 ? "A.M." : "P.M.", e.text); break;
            // ParseDate subtracts the same constant for J, so the two must stay equal for a date
            // to survive the round trip.
            case DE::J: r += Num(static_cast<long long>(std::floor(dayNumber)) + 2415019, 7, fm); break;
            // Integer division groups the months by three: for August (8 - 1) / 3 + 1 = 3.
            case DE::Q: r += std::to_string((p.month - 1) / 3 + 1); break;
            // Weeks here count from 1 January whatever its weekday, so the 8th starts week 2. W
            // does the same from the first of the month, while IW follows the ISO rule.
            case DE::WW: r += Num((DayOfYear(p) - 1) / 7 + 1, 2, fm); break;
            case DE::W: r += std::to_string((p.day - 1) / 7 + 1); break;
            case DE::IW: {
                int y = 0;
                r += Num(IsoWeek(dayNumber, y), 2, fm);
                break;
            }
        }
    }
    return r;
}

// Reads the input along the format, collecting fields first and checking them only at the end,
// because some depend on others given later: the day of the year needs the year, and the hour
// needs AM or PM.
double ParseDate(std::string_view input, std::string_view format, const Nls& nls, double now) {
    std::string_view fmt = format.empty() ? std::string_view(nls.dateFormat) : format;
    datemath::Parts cur = datemath::Decode(now);
    // Fields the input leaves out take these values: the year and month of now, the first day,
    // midnight.
    int year = cur.year, month = cur.month, day = 1, hour = 0, minute = 0, second = 0;
    int ddd = 0;
    long long julian = -1;
    int pm = -1;
    bool hour12 = false;
    std::size_t i = 0;
    const std::size_t n = input.size();
    auto skipSpaces = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(input[i]))) ++i;
    };
    // Reads at most maxDigits digits, so fields can follow each other without separators:
    // "20240115" under YYYYMMDD splits into 2024, 01 and 15. A sign is taken only for fields of
    // four digits or more.
    auto readNum = [&](int maxDigits, const char* what) -> long long {
        skipSpaces();
        bool neg = false;
        if (i < n && (input[i] == '-' || input[i] == '+') && maxDigits >= 4) {
            neg = input[i] == '-';
            ++i;
        }
        std::size_t start = i;
        while (i < n && static_cast<int>(i - start) < maxDigits && std::isdigit(static_cast<unsigned char>(input[i]))) ++i;
        if (i == start) Fail(1858, "a non-numeric character was found where a numeric was expected");
        (void)what;
        long long v = std::atoll(std::string(input.substr(start, i - start)).c_str());
        return neg ? -v : v;
    };
    auto digitsRead = [&](std::size_t before) { return i - before; };
    // Takes the longest name that starts the remaining input, so the order of the table doesn't
    // matter: "VIII" isn't mistaken for "VII". When nothing matches, both index and the position
    // stay as they were.
    auto matchName = [&](const char* const* names, int count, int& index) -> bool {
        skipSpaces();
        std::string rest = text::Upper(input.substr(i));
        int best = -1;
        std::size_t bestLen = 0;
        for (int k = 0; k < count; ++k) {
            std::string nm = names[k];
            if (rest.compare(0, nm.size(), nm) == 0 && nm.size() > bestLen) {
                best = k;
                bestLen = nm.size();
            }
        }
        if (best < 0) return false;
        index = best;
        i += bestLen;  // upper-casing keeps UTF-8 lengths of these names
        return true;
    };
    bool done = false;
    for (const DateElem& e : DateElements(fmt)) {
        if (done) break;
        if (e.kind == DE::FM || e.kind == DE::FX) continue;
        if (e.kind == DE::Text) {
            // any punctuation in the input matches punctuation in the format
            bool any = false;
            // One literal swallows a whole run of ASCII spaces and punctuation. Finding none is
            // accepted too, so "20240115" also reads under YYYY-MM-DD.
            while (i < n && !std::isalnum(static_cast<unsigned char>(input[i])) &&
                   static_cast<unsigned char>(input[i]) < 0x80) {
                ++i;
                any = true;
            }
            // A literal that starts with a letter or digit is skipped if the input has it, in
            // either case. If it doesn't, nothing is consumed and the next element tries from the
            // same position.
            if (!any && i < n) {
                std::string lit = UpperAscii(e.text);
                std::string here = UpperAscii(input.substr(i, lit.size()));
                if (!lit.empty() && std::isalnum(static_cast<unsigned char>(lit[0])) && here == lit) i += lit.size();
            }
            if (i >= n) done = true;
            continue;
        }
        skipSpaces();
        // Input may end before the format does; the remaining fields keep their defaults.
        if (i >= n) break;
        switch (e.kind) {
            case DE::SYYYY:
            // The digits are taken as they are: "24" is the year 24, without a century added.
            case DE::YYYY: year = static_cast<int>(readNum(4, "year")); break;
            case DE::RRRR:
            case DE::RR: {
                std::size_t before = i;
                int v = static_cast<int>(readNum(e.kind == DE::RR ? 4 : 4, "year"));
                // One or two digits are placed in a century by the current year. In 2024, 30
                // becomes 2030 and 75 becomes 1975; in a year ending in 50 or more, a value below
                // 50 goes to the next century.
                if (digitsRead(before) <= 2) {
                    int c = cur.year / 100, yy = cur.year % 100;
                    if (yy < 50) year = (v < 50 ? c : c - 1) * 100 + v;
                    else year = (v < 50 ? c + 1 : c) * 100 + v;
                } else {
                    year = v;
                }
                break;
            }
            case DE::YYY: year = cur.year / 1000 * 1000 + static_cast<int>(readNum(3, "year")); break;
            // Missing leading digits come from the current year, with no window as in RR: in 2024,
            // 99 is 2099 here but 1999 under RR.
            case DE::YY: year = cur.year / 100 * 100 + static_cast<int>(readNum(2, "year")); break;
            case DE::Y: year = cur.year / 10 * 10 + static_cast<int>(readNum(1, "year")); break;
            case DE::MM: month = static_cast<int>(readNum(2, "month")); break;
            case DE::MON:
            case DE::MONTH: {
                int k = -1;
                // Full names are tried before abbreviations, or "MAR" would match the start of
                // "MARÇO" and leave the rest as unread input. English names are accepted after
                // those of the session's language.
                if (!matchName(nls.portuguese ? kMonthsPt : kMonthsEn, 12, k) &&
                    !matchName(nls.portuguese ? kMonAbPt : kMonAbEn, 12, k) && !matchName(kMonthsEn, 12, k) &&
                    !matchName(kMonAbEn, 12, k))
                    Fail(1843, "not a valid month");
                month = k + 1;
                break;
            }
            case DE::RM: {
                int k = -1;
                static const char* const romanDesc[] = {"XII", "XI", "X", "IX", "VIII", "VII", "VI", "V", "IV", "III", "II", "I"};
                if (!matchName(romanDesc, 12, k)) Fail(1843, "not a valid month");
                // The table runs from XII down to I, so index 0 is month 12 and index 11 is month
                // 1.
                month = 12 - k;
                break;
            }
            // Only remembered here; the month and day follow from it once the year is final.
            case DE::DDD: ddd = static_cast<int>(readNum(3, "day")); break;
            case DE::DD: day = static_cast<int>(readNum(2, "day")); break;
            // The weekday is read past but not compared with the date; DY and DAY likewise only
            // require a valid name.
            case DE::D: readNum(1, "day"); break;
            case DE::DY:
            case DE::DAY: {
                int k = -1;
                if (!matchName(nls.portuguese ? kDaysPt : kDaysEn, 7, k) &&
                    !matchName(nls.portuguese ? kDayAbPt : kDayAbEn, 7, k) && !matchName(kDaysEn, 7, k) &&
                    !matchName(kDayAbEn, 7, k))
                    Fail(1846, "not a valid day of the week");
                break;
            }
            case DE::HH12:
                hour = static_cast<int>(readNum(2, "hour"));
                hour12 = true;
                if (hour < 1 || hour > 12) Fail(1849, "hour must be between 1 and 12");
                break;
            case DE::HH24: hour = static_cast<int>(readNum(2, "hour")); break;
            case DE::MI: minute = static_cast<int>(readNum(2, "minute")); break;
            case DE::SS: second = static_cast<int>(readNum(2, "second")); break;
            case DE::SSSSS: {
                long long s = readNum(5, "seconds");
                if (s > 86399) Fail(1853, "seconds in day must be between 0 and 86399");
                hour = static_cast<int>(s / 3600);
                minute = static_cast<int>(s / 60 % 60);
                second = static_cast<int>(s % 60);
                break;
            }
            case DE::AM:
            case DE::AMDOTS: {
                // Either spelling, with or without dots, is accepted for either element.
                std::string rest = UpperAscii(input.substr(i, 4));
                if (rest.rfind("A.M.", 0) == 0) { pm = 0; i += 4; }
                else if (rest.rfind("P.M.", 0) == 0) { pm = 1; i += 4; }
                else if (rest.rfind("AM", 0) == 0) { pm = 0; i += 2; }
                else if (rest.rfind("PM", 0) == 0) { pm = 1; i += 2; }
                else Fail(1855, "AM/A.M. or PM/P.M. required");
                break;
            }
            case DE::J: julian = readNum(7, "julian"); break;
            case DE::Q:
            case DE::WW:
            case DE::IW:
            case DE::W: Fail(1820, "format code cannot appear in date input format");
            default: break;
        }
    }
    skipSpaces();
    // Trailing spaces are allowed; anything else the format didn't use is an error.
    if (i < n) Fail(1830, "date format picture ends before converting entire input string");
    // A Julian day replaces year, month and day, whatever else was read for them, and leaves the
    // time alone.
    if (julian >= 0) {
        double d = static_cast<double>(julian - 2415019);
        datemath::Parts jp = datemath::Decode(d);
        year = jp.year;
        month = jp.month;
        day = jp.day;
    }
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. HH12 without AM or PM counts as
    // morning, so 12 alone is midnight.
    if (pm >= 0 || hour12) {
        if (pm == 1 && hour < 12) hour += 12;
        if (pm != 1 && hour == 12) hour = 0;
    }
    // The year is checked before it is used for the leap year and the calendar calls below.
    if (year == 0) Fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (year < -4713 || year > 9999) Fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // The day of the year overrides month and day: 60 is 29 February in 2024 and 1 March in 2023.
    if (ddd > 0) {
        int len = datemath::IsLeap(year) ? 366 : 365;
        if (ddd > len) Fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
        double d = datemath::Encode(year, 1, 1) + ddd - 1;
        datemath::Parts dp = datemath::Decode(d);
        month = dp.month;
        day = dp.day;
    }
    if (month < 1 || month > 12) Fail(1843, "not a valid month");
    // Two errors for two cases: 32 can't be a day in any month, while 30 February is only wrong
    // for its month. The month is checked first because DaysIn needs a valid one.
    if (day < 1 || day > 31) Fail(1847, "day of month must be between 1 and last day of month");
    if (day > datemath::DaysIn(year, month)) Fail(1839, "date not valid for month specified");
    if (hour < 0 || hour > 23) Fail(1850, "hour must be between 0 and 23");
    if (minute < 0 || minute > 59) Fail(1851, "minutes must be between 0 and 59");
    if (second < 0 || second > 59) Fail(1852, "seconds must be between 0 and 59");
    datemath::Parts out;
    out.year = year;
    out.month = month;
    out.day = day;
    out.hour = hour;
    out.minute = minute;
    out.second = second;
    return datemath::Compose(out);
}

// Serves both truncation and rounding of a date to the unit the format names, in upper or lower
// case. The format must be exactly one of the names tested here; anything else, an empty one
// included, raises 1898.
double RoundDate(double d, std::string_view format, bool truncate) {
    std::string f = UpperAscii(format);
    datemath::Parts p = datemath::Decode(d);
    double day = std::floor(d);
    auto startOfMonth = [](int y, int m) { return datemath::Encode(y, m, 1); };
    // When rounding, noon and later go to the next day.
    if (f == "DD" || f == "DDD" || f == "J") return truncate ? day : std::floor(d + 0.5);
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") {
        // Rounding goes up from the 16th, whatever the length of the month; December moves on to
        // January of the next year.
        if (truncate || p.day < 16) return startOfMonth(p.year, p.month);
        return p.month == 12 ? startOfMonth(p.year + 1, 1) : startOfMonth(p.year, p.month + 1);
    }
    if (f == "YYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR" || f == "SYYYY" || f == "SYEAR" ||
        f == "RRRR" || f == "RR") {
        // Rounding to the year goes up from 1 July.
        if (truncate || p.month < 7) return datemath::Encode(p.year, 1, 1);
        return datemath::Encode(p.year + 1, 1, 1);
    }
    if (f == "Q") {
        int qm = (p.month - 1) / 3 * 3 + 1;
        double start = startOfMonth(p.year, qm);
        if (truncate) return start;
        // The turning point is the 16th of the quarter's second month: 15 August rounds to 1 July,
        // 16 August to 1 October.
        bool later = p.month - qm > 1 || (p.month - qm == 1 && p.day >= 16);
        if (!later) return start;
        return qm == 10 ? startOfMonth(p.year + 1, 1) : startOfMonth(p.year, qm + 3);
    }
    if (f == "HH" || f == "HH12" || f == "HH24") {
        // A full hour stored as a fraction of a day can come out slightly below its whole number,
        // and floor would then lose an hour. The slack of 1e-9 hours is far less than a second.
        // The minutes below work the same way.
        double h = std::floor((d - day) * 24 + (truncate ? 1e-9 : 0.5));
        return day + h / 24;
    }
    if (f == "MI") {
        double m = std::floor((d - day) * 1440 + (truncate ? 1e-9 : 0.5));
        return day + m / 1440;
    }
    if (f == "D" || f == "DY" || f == "DAY" || f == "IW" || f == "WW" || f == "W") {
        double base = truncate ? day : std::floor(d + 0.5);
        double anchor;
        if (f == "IW") {
            int dow = datemath::DayOfWeek(base);
            // Steps back to Monday: Sunday, 1, goes back 6 days, Monday, 2, none and Saturday, 7,
            // five.
            anchor = base - (dow == 1 ? 6 : dow - 2);
        } else if (f == "D" || f == "DY" || f == "DAY") {
            anchor = base - (datemath::DayOfWeek(base) - 1);
        } else {
            // WW and W weeks start on the weekday the year or month started on: the 17th truncated
            // by W is 16 days after the 1st, 16 mod 7 is 2, so the result is the 15th.
            double first = f == "WW" ? datemath::Encode(p.year, 1, 1) : startOfMonth(p.year, p.month);
            anchor = base - std::fmod(base - first, 7.0);
        }
        // Compares d itself and not base, so the middle of the week is three and a half days after
        // its start. If rounding to the day already carried base into the next week, the
        // difference is negative and nothing more is added.
        if (!truncate) {
            // ROUND to the nearest week start
            if (d - anchor >= 3.5) anchor += 7;
        }
        return anchor;
    }
    Fail(1898, "too many precision specifiers");
}

}  // namespace vs::sql
