// Number and date formatting with Delphi's rules. Every decimal conversion first reads the
// double in 15 significant digits (what FloatToStr shows) and then rounds that decimal text
// half away from zero, so 1.005 formats as "1,01" with two decimals.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/detail/Decimal.h"

namespace {

using vs::rtl::detail::Decimal;
using vs::rtl::detail::RoundAt;
using vs::rtl::detail::StripZeros;
using vs::rtl::detail::ToDecimal;

// exp is the number of digits before the decimal point, so the cut lies decimals places after it.
// 12.345 has exp 2 and keeps 4 digits for two decimals.
void RoundDecimals(Decimal& d, int decimals) { RoundAt(d, d.exp + decimals); }

// Digits the Decimal does not hold are filled with zeros: "12" with exp 4 gives "1200". A value
// below 1 gives an empty string, and callers that want a leading "0" add it themselves.
std::string IntDigits(const Decimal& d) {
    std::string r;
    for (int i = 0; i < d.exp; ++i) r += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    return r;
}

// Positions before the first stored digit or after the last one read as zero. 0.05 is "5" with exp
// -1, so count 3 gives "050".
std::string FracDigits(const Decimal& d, int count) {
    std::string r;
    for (int j = 0; j < count; ++j) {
        int idx = d.exp + j;
        r += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(idx)] : '0';
    }
    return r;
}

// Expects bare digits without a sign. A separator follows a digit when the number of digits still
// to come is a multiple of three, so 1234567 becomes 1.234.567 with '.' as separator.
std::string Group(const std::string& intDigits, char sep) {
    std::string r;
    const int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
        r += intDigits[static_cast<std::size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) r += sep;
    }
    return r;
}

std::string SpecialValue(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// A minus is shown for negative exponents in either mode; plus only adds a sign to the others.
// minDigits pads but never cuts: 5 with minDigits 3 and plus gives "+005".
std::string Exponent(int e, int minDigits, bool plus) {
    std::string r = e < 0 ? "-" : (plus ? "+" : "");
    std::string n = std::to_string(e < 0 ? -e : e);
    while (static_cast<int>(n.size()) < minDigits) n.insert(n.begin(), '0');
    return r + n;
}

// d.ddd E+xxx with `precision` significant digits
std::string ScientificText(double value, int precision, int expDigits, bool plus, bool trimZeros,
                           const TFormatSettings& fs) {
    Decimal d = ToDecimal(value, precision);
    // The sign comes from value because the digits carry none, and a zero gets no minus.
    std::string r = value < 0 && !d.Zero() ? "-" : "";
    std::string digits = d.digits;
    if (!trimZeros) digits.resize(static_cast<std::size_t>(precision), '0');
    // digits[0] is read next, so an empty digit string needs at least one character.
    if (digits.empty()) digits.push_back('0');
    r += digits[0];
    if (digits.size() > 1) {
        r += fs.DecimalSeparator;
        r += digits.substr(1);
    }
    r += 'E';
    // The digits are read as 0.ddd times a power of ten, while the text has one digit before the
    // separator, hence exp - 1: 1234 has exp 4 and prints exponent 3.
    r += Exponent(d.Zero() ? 0 : d.exp - 1, expDigits, plus);
    return r;
}

// Returns the text without a sign; callers pass the absolute value and place the minus themselves.
// isZero reports whether the rounded value is zero, so that -0.004 with two decimals prints as
// 0.00 without a minus.
std::string FixedText(double value, int decimals, bool thousands, const TFormatSettings& fs, bool& isZero) {
    Decimal d = ToDecimal(value);
    RoundDecimals(d, decimals);
    isZero = d.Zero();
    std::string ip = IntDigits(d);
    if (ip.empty()) ip.push_back('0');
    std::string r = thousands ? Group(ip, fs.ThousandSeparator) : ip;
    if (decimals > 0) {
        r += fs.DecimalSeparator;
        r += FracDigits(d, decimals);
    }
    return r;
}

std::string CurrencyText(double value, int decimals, const TFormatSettings& fs) {
    bool zero;
    std::string num = FixedText(std::fabs(value), decimals, true, fs, zero);
    const std::string& c = fs.CurrencyString;
    // A negative amount that rounds to zero uses the positive layout, so it gets neither brackets
    // nor a minus.
    if (value >= 0 || zero) {
        switch (fs.CurrencyFormat) {
            case 0: return c + num;
            case 1: return num + c;
            case 3: return num + " " + c;
            // Layout 2 and any unknown number end here.
            default: return c + " " + num;
        }
    }
    switch (fs.NegCurrFormat) {
        case 0: return "(" + c + num + ")";
        case 1: return "-" + c + num;
        case 2: return c + "-" + num;
        case 3: return c + num + "-";
        case 4: return "(" + num + c + ")";
        case 5: return "-" + num + c;
        case 6: return num + "-" + c;
        case 7: return num + c + "-";
        case 8: return "-" + num + " " + c;
        case 10: return num + " " + c + "-";
        case 11: return c + " " + num + "-";
        case 12: return c + " -" + num;
        case 13: return num + "- " + c;
        case 14: return "(" + c + " " + num + ")";
        case 15: return "(" + num + " " + c + ")";
        // Layout 9 and any unknown number end here.
        default: return "-" + c + " " + num;
    }
}

}  // namespace

// ---------------------------------------------------------------- FloatToStr / FloatToStrF

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return SpecialValue(value);
    // Out-of-range arguments are clamped, not refused. The limit of 15 also keeps the index into
    // kPotencias below inside its 16 entries.
    if (precision < 1) precision = 1;
    if (precision > 15) precision = 15;
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    switch (format) {
        case ffGeneral: {
            // A whole number of no more digits than the precision shows as its digits alone: the
            // keys, codes and quantities most texts are made of need no decimal reading.
            static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            // The bound is strict: with precision 15 the value 1e15 fails it and goes on to the
            // scientific form. Everything that passes fits a long long exactly.
            if (std::fabs(value) < kPotencias[precision] && value == std::trunc(value)) {
                if (value == 0) return "0";
                char b[24];
                const auto r = std::to_chars(b, b + sizeof b, static_cast<long long>(value));
                return std::string(b, r.ptr);
            }
            Decimal d = ToDecimal(value, precision);
            if (d.Zero()) return "0";
            // 0.00001 has exp -4 and is still written out; 0.000001 has exp -5 and becomes 1E-6.
            // Here digits is the minimum number of exponent digits, not of decimals.
            if (d.exp > precision || d.exp < -4)
                return ScientificText(value, precision, digits, false, true, fs);
            std::string r = value < 0 ? "-" : "";
            std::string ip = IntDigits(d);
            r += ip.empty() ? "0" : ip;
            // A fraction exists only when there are more digits than the integer part takes. "5"
            // with exp -1 asks for 1 + 1 = 2 places and gets "05", while 120, held as "12" with
            // exp 3, gets none.
            std::string frac = d.digits.size() > static_cast<std::size_t>(std::max(d.exp, 0))
                                   ? FracDigits(d, static_cast<int>(d.digits.size()) - d.exp)
                                   : std::string();
            if (!frac.empty()) {
                r += fs.DecimalSeparator;
                r += frac;
            }
            return r;
        }
        case ffExponent:
            return ScientificText(value, precision, digits, true, false, fs);
        case ffFixed:
        case ffNumber: {
            Decimal d = ToDecimal(value, precision);
            // In this branch precision only decides when a number is too large to write out. The
            // decimals of the normal result come from digits.
            if (d.exp > precision) return ScientificText(value, precision, 0, true, false, fs);
            bool zero;
            std::string r = FixedText(std::fabs(value), digits, format == ffNumber, fs, zero);
            // The minus is added after rounding, once FixedText has told whether anything but zero
            // is left.
            return (value < 0 && !zero) ? "-" + r : r;
        }
        case ffCurrency:
            return CurrencyText(value, digits, fs);
    }
    return {};
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

// With digits 0 the exponent is not padded, so large values read like 1E15.
std::string FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }
std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings); }
std::string CurrToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

// ---------------------------------------------------------------- FormatFloat

namespace {

// The format's first three sections (the only ones read), as views into it: a value is
// formatted without copying its format.
struct FormatSections {
    // The views point into the caller's format string, which must outlive this object.
    std::string_view items[3];
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return items[i]; }
};

// Splits at semicolons outside quotes. There is at least one section, even for an empty format,
// and a section may be empty. An unclosed quote runs to the end, so semicolons after it do not
// split.
FormatSections Sections(std::string_view fmt) {
    FormatSections out;
    char quote = 0;
    std::size_t start = 0, n = 0;
    auto close = [&](std::size_t end) {
        // Later sections are counted but not stored; the count is capped at the end to match the
        // array.
        if (n < 3) out.items[n] = fmt.substr(start, end - start);
        ++n;
    };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            close(i);
            start = i + 1;
        }
    }
    close(fmt.size());
    out.count = n < 3 ? n : 3;
    return out;
}

// What one section asks for. "#,##0.0#" gives intCount 4, firstZero 3, decCount 2, minDec 1 and
// thousands on; firstZero stays -1 when the integer part has no '0'.
struct FloatPattern {
    int intCount = 0, firstZero = -1, decCount = 0, minDec = 0;
    bool point = false, thousands = false, sci = false;
    int expDigits = 0;
};

// Reads the placeholders without producing text. Render walks the same section again and has to
// treat quotes, placeholders and the exponent in the same way, or the digits would land in the
// wrong places.
FloatPattern Scan(std::string_view s) {
    FloatPattern f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            std::size_t j = s.find(c, i + 1);
            // Jumps to the closing quote, or past the end when there is none, so quoted characters
            // never count as placeholders.
            i = j == std::string::npos ? s.size() : j;
        } else if ((c == '0' || c == '#') && !f.sci) {
            if (!f.point) {
                if (c == '0' && f.firstZero < 0) f.firstZero = f.intCount;
                ++f.intCount;
            } else {
                ++f.decCount;
                // Ends as the position of the last '0' after the point; decimals up to there are
                // kept even when they are zero.
                if (c == '0') f.minDec = f.decCount;
            }
        } else if (c == '.' && !f.sci) {
            f.point = true;
        } else if (c == ',') {
            f.thousands = true;
        } else if ((c == 'E' || c == 'e') && !f.sci && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            f.sci = true;
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++f.expDigits;
                ++i;
            }
            // The loop's own ++i follows, so step back to keep the character after the zeros from
            // being skipped.
            --i;
        }
    }
    if (f.expDigits > 4) f.expDigits = 4;
    return f;
}

// Copies the section and replaces its placeholders with digits already rounded and padded by
// FormatFloat. That is why '0' and '#' are treated alike here. Literals between placeholders stay
// in place: "000-00" with 12345 gives "123-45".
std::string Render(std::string_view s, const FloatPattern& f, const std::string& ip, const std::string& frac,
                   const std::string& expText, const TFormatSettings& fs) {
    std::string out;
    const int L = static_cast<int>(ip.size()), P = f.intCount;
    int k = 0, j = 0;
    bool inExp = false, intDone = false;
    auto emitInt = [&](int from, int to) {
        for (int idx = std::max(from, 0); idx < to; ++idx) {
            out += ip[static_cast<std::size_t>(idx)];
            // Grouping counts the digits still to come, so it does not depend on where the comma
            // stands in the format.
            int left = L - 1 - idx;
            if (f.thousands && !f.sci && left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    auto flushIntWithoutPlaceholders = [&] {
        // A pattern such as ".00" has no integer placeholder; the integer digits are then printed
        // just before the point, or before the exponent, so they are not lost.
        if (!intDone && P == 0) emitInt(0, L);
        intDone = true;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            std::size_t e = s.find(c, i + 1);
            if (e == std::string::npos) e = s.size();
            out.append(s.substr(i + 1, e - i - 1));
            i = e;
        } else if ((c == '0' || c == '#') && !inExp) {
            if (k < P) {
                // Digits are aligned to the right end of the placeholders, and the first
                // placeholder also takes the surplus. With 5 digits and 3 placeholders the first
                // prints three digits; with 1 digit and 4 placeholders the first three print
                // nothing.
                int to = L - P + k + 1;
                emitInt(k == 0 ? 0 : L - P + k, to);
                ++k;
            } else {
                // frac has lost its optional zeros by now, so later placeholders may find no digit
                // and print nothing.
                if (j < static_cast<int>(frac.size())) out += frac[static_cast<std::size_t>(j)];
                ++j;
            }
        } else if (c == '.' && !inExp && k >= P && j == 0 && !intDone) {
            flushIntWithoutPlaceholders();
            // Without decimals left the separator disappears too: "0.##" shows 5 as "5".
            if (!frac.empty()) out += fs.DecimalSeparator;
        } else if (c == ',') {
            // grouping is switched on by the section; the comma itself prints nothing
        } else if ((c == 'E' || c == 'e') && f.sci && !inExp && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            flushIntWithoutPlaceholders();
            inExp = true;
            out += c;
            // expText already holds the sign and the padding, so the sign and zeros of the format
            // are skipped.
            out += expText;
            i += 2;
            while (i < s.size() && s[i] == '0') ++i;
            --i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return SpecialValue(value);
    if (format.empty()) return FloatToStr(value, fs);
    const FormatSections secs = Sections(format);
    // A missing section and an empty one count the same, so "0.00;;" falls back to the first
    // section for negative values and zero.
    auto usable = [&](std::size_t i) { return i < secs.size() && !secs[i].empty(); };
    std::size_t sec = (value < 0 && usable(1)) ? 1 : 0;
    if (value == 0 && usable(2)) sec = 2;

    // The first pass may find that the value rounds to zero and switch section. The second pass
    // formats with the new section and does not switch again.
    for (int pass = 0; pass < 2; ++pass) {
        const std::string_view s = secs[sec];
        FloatPattern f = Scan(s);
        std::string ip, frac, expText;
        bool zero;
        if (f.intCount + f.decCount == 0) {
            // A section of literals alone does no rounding, so only an exact zero counts as zero.
            zero = value == 0;
        } else if (f.sci) {
            // All integer placeholders are filled in scientific form, and the exponent shrinks to
            // match. 12345 with "00.0E+0" keeps 3 digits, has exp 5 and P = 2, and prints 12.3E+3.
            int P = std::max(f.intCount, 1);
            Decimal d = ToDecimal(value);
            RoundAt(d, P + f.decCount);
            zero = d.Zero();
            for (int i = 0; i < P; ++i)
                ip += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
            for (int i = P; i < P + f.decCount; ++i)
                frac += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
            while (static_cast<int>(frac.size()) > f.minDec && frac.back() == '0') frac.pop_back();
            int e = zero ? 0 : d.exp - P;
            const std::size_t epos = s.find_first_of("eE");
            // "E+" shows a sign on every exponent, "E-" on negative ones only.
            bool plus = epos != std::string::npos && epos + 1 < s.size() && s[epos + 1] == '+';
            expText = Exponent(e, f.expDigits, plus);
        } else {
            Decimal d = ToDecimal(value);
            RoundDecimals(d, f.decCount);
            zero = d.Zero();
            ip = IntDigits(d);
            // Everything from the first '0' on must show a digit: "#,##0" needs 4 - 3 = 1. Without
            // a '0' nothing is padded, so 0.5 with "#.##" has no digit before the separator.
            int minInt = f.firstZero < 0 ? 0 : f.intCount - f.firstZero;
            while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
            // All decimals are produced first and then trimmed down to minDec: 1.5 with "0.0##"
            // goes from "500" to "5".
            frac = FracDigits(d, f.decCount);
            while (static_cast<int>(frac.size()) > f.minDec && frac.back() == '0') frac.pop_back();
        }
        // a value that rounds to zero takes the zero section and never shows a minus sign
        if (zero && sec != 2 && pass == 0) {
            // Example: -0.001 with "0.00;(0.00)" starts in section 1, rounds to zero and is
            // formatted again with section 0 as 0.00.
            std::size_t next = usable(2) ? 2 : 0;
            if (next != sec) {
                sec = next;
                continue;
            }
        }
        std::string out = Render(s, f, ip, frac, expText, fs);
        // The negative section is expected to show the sign in its own text, so the minus is added
        // for the first section only. It goes before any literal the section starts with.
        if (value < 0 && sec == 0 && !zero) out.insert(out.begin(), '-');
        return out;
    }
    return {};
}

std::string FormatFloat(std::string_view format, double value) { return FormatFloat(format, value, FormatSettings); }

// ---------------------------------------------------------------- Format

namespace {

[[noreturn]] void BadFormat(std::string_view directive) {
    throw EConvertError("Format '" + std::string(directive) + "' invalid or incompatible with argument");
}

}  // namespace

// Expands the % directives from left to right; next is the argument the following directive takes.
// Malformed directives, missing arguments and unsuitable types raise EConvertError.
std::string Format(std::string_view format, const std::vector<Variant>& args, const TFormatSettings& fs) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        const std::size_t start = i;
        if (++i >= format.size()) BadFormat(format.substr(start));
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        // Reads a width or precision at i. A '*' takes it from the argument list, so that argument
        // must stand before the value being formatted. Returns false when there is neither a '*'
        // nor a digit.
        auto number = [&](int& v) -> bool {
            if (i < format.size() && format[i] == '*') {
                if (next >= args.size()) BadFormat(format.substr(start, i - start + 1));
                v = static_cast<int>(args[next++].AsInteger());
                ++i;
                return true;
            }
            bool any = false;
            v = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                v = v * 10 + (format[i++] - '0');
                any = true;
            }
            return any;
        };
        int n;
        bool left = false;
        int width = -1, prec = -1;
        {
            // an argument index "%1:s" (digits only)
            std::size_t k = i;
            // Looks ahead with k, because the digits are an index only if a ':' follows; otherwise
            // i stays put and they are read again as the width.
            std::size_t index = 0;
            while (k < format.size() && format[k] >= '0' && format[k] <= '9') index = index * 10 + static_cast<std::size_t>(format[k++] - '0');
            if (k > i && k < format.size() && format[k] == ':') {
                // Later directives continue from here: "%1:s %s" prints arguments 1 and 2.
                next = index;
                i = k + 1;
            }
        }
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        if (number(n)) width = n;
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A point without a number means precision 0, unlike no point at all, which leaves -1
            // and selects the default of the type.
            prec = number(n) ? n : 0;
        }
        if (i >= format.size()) BadFormat(format.substr(start));
        // Clearing bit 0x20 makes a letter upper case, so %d and %D are the same.
        const char type = static_cast<char>(format[i] & ~0x20);
        const std::string_view directive = format.substr(start, i - start + 1);
        if (next >= args.size()) throw EConvertError("No argument for format '" + std::string(directive) + "'");
        const Variant& a = args[next++];
        std::string text;
        // Dates are accepted as well as numbers; other types are refused instead of being
        // converted.
        auto asFloat = [&]() -> double {
            if (!a.IsNumeric() && a.Type() != varDate) BadFormat(directive);
            return a.AsFloat();
        };
        switch (type) {
            case 'S':
                text = VarToStr(a);
                // For text the precision is a maximum length, whereas for integers it is a minimum
                // number of digits.
                if (prec >= 0 && Length(text) > prec) text = Copy(text, 1, prec);
                break;
            case 'D':
            case 'U': {
                // A floating-point argument is an error here, even when its value is whole.
                if (a.Type() != varInt64 && a.Type() != varBoolean) BadFormat(directive);
                std::int64_t v = a.AsInteger();
                // The digits are made without the sign, so zero padding goes between the two: -42
                // with "%.5d" gives -00042. With 'U' the value -1 prints as 4294967295.
                std::string digits = type == 'U' ? std::to_string(static_cast<std::uint32_t>(v)) : std::to_string(v < 0 ? -v : v);
                // Negative values that do not fit 32 bits print as unsigned 64-bit numbers.
                if (type == 'U' && v < INT32_MIN) digits = std::to_string(static_cast<std::uint64_t>(v));
                while (prec >= 0 && static_cast<int>(digits.size()) < prec) digits.insert(digits.begin(), '0');
                text = (type == 'D' && v < 0) ? "-" + digits : digits;
                break;
            }
            case 'X': {
                if (a.Type() != varInt64 && a.Type() != varBoolean) BadFormat(directive);
                std::int64_t v = a.AsInteger();
                // Values in the 32-bit range are reduced to 32 bits first, so -1 is passed on as
                // FFFFFFFF and not as sixteen digits.
                text = IntToHex(v >= INT32_MIN && v <= UINT32_MAX ? static_cast<std::int64_t>(static_cast<std::uint32_t>(v)) : v,
                                prec < 0 ? 0 : prec);
                break;
            }
            case 'F': text = FloatToStrF(asFloat(), ffFixed, 15, prec < 0 ? 2 : prec, fs); break;
            case 'N': text = FloatToStrF(asFloat(), ffNumber, 15, prec < 0 ? 2 : prec, fs); break;
            case 'M': text = FloatToStrF(asFloat(), ffCurrency, 15, prec < 0 ? fs.CurrencyDecimals : prec, fs); break;
            // For 'E' and 'G' the precision means significant digits, for the three types above it
            // means decimals.
            case 'E': text = FloatToStrF(asFloat(), ffExponent, prec < 0 ? 15 : prec, 3, fs); break;
            case 'G': text = FloatToStrF(asFloat(), ffGeneral, prec < 0 ? 15 : prec, 3, fs); break;
            default: BadFormat(directive);
        }
        int len = Length(text);
        // The width is a minimum; longer text is not cut. A negative width from a '*' adds no
        // padding.
        if (width > len) {
            std::string pad(static_cast<std::size_t>(width - len), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

std::string Format(std::string_view format, const std::vector<Variant>& args) {
    return Format(format, args, FormatSettings);
}

std::string Format(std::string_view format, std::initializer_list<Variant> args) {
    return Format(format, std::vector<Variant>(args), FormatSettings);
}

// ---------------------------------------------------------------- FormatDateTime

namespace {

// Pads with zeros to at least width characters; longer numbers stay whole.
std::string Pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// Compares without regard to letter case. i must not exceed s.size(), since the unsigned
// subtraction would wrap.
bool StartsNoCase(std::string_view s, std::size_t i, std::string_view w) {
    if (s.size() - i < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k)
        if ((s[i + k] | 0x20) != (w[k] | 0x20) && s[i + k] != w[k]) return false;
    return true;
}

// Appends dt to out as f describes. Some specifiers expand to a format from fs by calling this
// function again; depth stops that at two levels, so a setting that refers to itself cannot
// recurse forever.
void AppendDateTime(std::string& out, std::string_view f, TDateTime dt, const TFormatSettings& fs, int depth) {
    int y, m, d, h, n, s, z;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, z);
    // The previous specifier, which tells minutes from months. Separators and literals do not
    // reset it.
    char last = 0;
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '\'' || c == '"') {
            std::size_t e = f.find(c, i + 1);
            if (e == std::string_view::npos) e = f.size();
            out.append(f.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        if (c == '/') { out += fs.DateSeparator; ++i; continue; }
        if (c == ':') { out += fs.TimeSeparator; ++i; continue; }
        char t = static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
        if (t == 'A') {
            if (StartsNoCase(f, i, "am/pm")) {
                // The letters are copied from the format, so their case is kept: "AM/PM" gives PM
                // and "am/pm" gives pm. Offset 3 is the second half.
                out.append(f.substr(i + (h >= 12 ? 3 : 0), 2));
                i += 5;
            } else if (StartsNoCase(f, i, "a/p")) {
                out += f[i + (h >= 12 ? 2 : 0)];
                i += 3;
            } else if (StartsNoCase(f, i, "ampm")) {
                // "ampm" takes the texts from the settings instead.
                out += h >= 12 ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        if (!(t == 'D' || t == 'M' || t == 'Y' || t == 'H' || t == 'N' || t == 'S' || t == 'Z' || t == 'T' || t == 'C')) {
            out += c;
            ++i;
            continue;
        }
        // A run of one letter in either case is a single specifier, and its length chooses the
        // form.
        std::size_t j = i;
        while (j < f.size() && (f[j] == c || f[j] == (c ^ 0x20))) ++j;
        int count = static_cast<int>(j - i);
        i = j;
        // An 'm' right after an hour means minutes, as in "hh:mm". last then becomes 'N', so a
        // further 'm' is a month again.
        if (t == 'M' && last == 'H') t = 'N';
        last = t;
        switch (t) {
            // One or two letters give the last two digits of the year, three or more give four.
            case 'Y': out += count <= 2 ? Pad(y % 100, 2) : Pad(y, 4); break;
            case 'M':
                if (count <= 2) out += Pad(m, count);
                else out += count == 3 ? fs.ShortMonthNames[m - 1] : fs.LongMonthNames[m - 1];
                break;
            case 'D':
                // DayOfWeek counts from 1 for Sunday, so the name lists start with Sunday at index
                // 0. Five letters expand to the short date format, six or more to the long one.
                if (count <= 2) out += Pad(d, count);
                else if (count == 3) out += fs.ShortDayNames[DayOfWeek(dt) - 1];
                else if (count == 4) out += fs.LongDayNames[DayOfWeek(dt) - 1];
                else if (depth < 2) AppendDateTime(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, dt, fs, depth + 1);
                break;
            case 'H': {
                // 12-hour clock when an am/pm marker follows before the next hour
                bool twelve = false;
                char quote = 0;
                // Looks ahead past quoted text and stops at the first 'a' or the next hour, so
                // each hour follows its own marker.
                for (std::size_t k = i; k < f.size(); ++k) {
                    char q = f[k];
                    if (quote) { if (q == quote) quote = 0; continue; }
                    if (q == '\'' || q == '"') { quote = q; continue; }
                    if (q == 'a' || q == 'A') {
                        twelve = StartsNoCase(f, k, "am/pm") || StartsNoCase(f, k, "a/p") || StartsNoCase(f, k, "ampm");
                        break;
                    }
                    if (q == 'h' || q == 'H') break;
                }
                int hh = h;
                if (twelve) {
                    // Midnight and noon both give 0 here and are shown as 12; 13 becomes 1.
                    hh = h % 12;
                    if (hh == 0) hh = 12;
                }
                out += Pad(hh, count >= 2 ? 2 : 1);
                break;
            }
            case 'N': out += Pad(n, count >= 2 ? 2 : 1); break;
            case 'S': out += Pad(s, count >= 2 ? 2 : 1); break;
            // Fewer than three letters print milliseconds unpadded: 7 is "7" with z and "007" with
            // zzz.
            case 'Z': out += Pad(z, count >= 3 ? 3 : 1); break;
            case 'T':
                if (depth < 2) AppendDateTime(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1);
                break;
            case 'C':
                if (depth < 2) {
                    AppendDateTime(out, fs.ShortDateFormat, dt, fs, depth + 1);
                    // The time is left out at exactly midnight, so a pure date prints without a
                    // trailing time.
                    if (h != 0 || n != 0 || s != 0 || z != 0) {
                        out += ' ';
                        AppendDateTime(out, fs.LongTimeFormat, dt, fs, depth + 1);
                    }
                }
                break;
        }
    }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
    std::string out;
    // An empty format means "c", the short date followed by the time if there is one.
    AppendDateTime(out, format.empty() ? std::string_view("c") : format, dt, fs, 0);
    return out;
}

std::string FormatDateTime(std::string_view format, TDateTime dt) { return FormatDateTime(format, dt, FormatSettings); }

// An empty ShortDateFormat would reach FormatDateTime as an empty format and so print as "c".
std::string DateToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(fs.ShortDateFormat, dt, fs); }
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(fs.LongTimeFormat, dt, fs); }
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime("c", dt, fs); }
std::string DateToStr(TDateTime dt) { return DateToStr(dt, FormatSettings); }
std::string TimeToStr(TDateTime dt) { return TimeToStr(dt, FormatSettings); }
std::string DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, FormatSettings); }
