/*
 * Pins how numbers and dates become text: FormatFloat patterns, FloatToStr and FloatToStrF, Format
 * specifiers and date patterns. Number cases rest on a decimal reading of at most 15 significant
 * digits, which is checked on its own against printf and explains the rounding expected elsewhere.
 * Expected texts assume the default settings: comma for decimals, point for grouping, R$ as
 * currency. The last test changes the global settings and restores them, so the other tests do not
 * depend on running order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/detail/Decimal.h"

namespace {

TEST(RtlFormat, FormatFloatPatterns) {
    struct Case { const char* fmt; double v; const char* want; };
    // Rounding works on the decimal digits: 1.005 is stored as about 1.00499999999999989, but its
    // 15 digits read 1.005, and the half goes away from zero to 1,01. Placeholders fill from the
    // right and surplus digits go in at the first one, so 12345 in "00-00" gives 123-45. The
    // section is settled after rounding, which is why 0.001 under two decimals uses the zero
    // section.
    const Case cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"##,###,###,##0.00", 0, "0,00"},
        {"#,##0.00", 999.999, "1.000,00"},         // carry through the grouping
        {"0.00", 1.005, "1,01"},                    // the decimal text, not the binary value
        {"0.00", 2.675, "2,68"},
        {"0", 2.5, "3"},                            // halves away from zero
        {"0", -2.5, "-3"},
        {"#,##0.00", -0.001, "0,00"},               // rounds to zero: no minus sign
        {"00000", 123, "00123"},
        {"#,##0", 1e6, "1.000.000"},                // whole digits past the value's own
        {"0.00", 0.05, "0,05"},                     // decimals before the value's first digit
        {"0.000", 0.0045, "0,005"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1, "1"},                           // no separator without decimals
        {"0.0#", 1.25, "1,25"},
        {"0.0#", 1.2, "1,2"},
        {".00", 12.5, "12,50"},
        {"00-00", 1234, "12-34"},                   // literals keep their place among the digits
        {"00-00", 12345, "123-45"},
        {"R$ #,##0.00", -1234.5, "-R$ 1.234,50"},
        {"'Total: '0.0", 3.14159, "Total: 3,1"},
        {"\"x\"0", 7, "x7"},
        {"0.00;(0.00)", -12.3, "(12,30)"},          // negative section: no minus added
        {"0.00;(0.00)", 12.3, "12,30"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},      // zero after rounding
        {"0.00;;'zero'", -5, "-5,00"},              // empty negative section: the first one
        {"'a;b '0;'neg '0", 5, "a;b 5"},            // a quoted semicolon splits nothing
        {"'a;b '0;'neg '0", -5, "neg 5"},
        {"0;(0);'z';'quarta'", 0, "z"},             // sections past the third are never used
        {"0;(0);'z';'quarta'", -3, "(3)"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.00012345, "1,23E-04"},
        {"0.###E-0", 0.000123456, "1,235E-4"},
        {"0.0E-00", 1234.5, "1,2E03"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.fmt, c.v), c.want) << c.fmt << " / " << c.v;
}

// Every decimal conversion starts from the value's 15 significant digits correctly rounded, as
// printf's "%.14e" gives them: money, values a digit either side of a power of ten, values whose
// 16th digit is a half or next to one, and values spread over every magnitude read alike.
TEST(RtlFormat, FifteenDigitsAreThoseCorrectlyRounded) {
    // Builds the expected digits and exponent in ToDecimal's form, where the value is 0.digits
    // times ten to exp. For 1234.5 printf gives 1.23450000000000e+03, which becomes "12345" and 4.
    // The sign is dropped because only digits and exponent are compared.
    auto printf15 = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
        const char* e = std::strchr(buf, 'e');
        std::string digits;
        for (const char* p = buf; p < e; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        // printf puts one digit before the point and this form puts none, hence the added 1.
        int exp = std::atoi(e + 1) + 1;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // Zero loses all its digits in the stripping above; without this case its exponent would
        // be 1 instead of 0.
        return std::pair<std::string, int>(digits, digits.empty() ? 0 : exp);
    };
    // Hand-picked edges, including the smallest normal and the largest finite double.
    std::vector<double> values = {0.1 + 0.2, 1.005, 2.675, 1234567.895, 0.015, 8.325, 1e-7, 1.0 / 3,
                                  2.0 / 3, 123456789012345.0, 999999999999999.0, 999999999999999.4,
                                  99999999999999.95, 100000000000000.5, 0.12345678901234549,
                                  0.12345678901234551, 1234.5678901234549, 1234.5678901234551,
                                  4503599627370495.5, 1e15, 9.999999999999999e14, 1e-6, 9.9999999999999995e-7,
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max()};
    // The neighbour just below a power tests the carry: the one below 10 is about
    // 9.999999999999998, which at 15 digits rounds up to a single 1 and a higher exponent.
    for (int k = -8; k <= 16; ++k) {
        const double p = std::pow(10.0, k);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.5, p * 9.5});
    }
    for (std::int64_t centavos = 0; centavos < 200000; centavos += 13) values.push_back(centavos / 100.0 + 1000.0 * (centavos % 13));
    // A fixed seed gives the same values in each run, so a failure can be repeated. It must not be
    // zero, because the xor and shift steps below would then stay at zero.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 60000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The shift leaves 53 bits, as many as a double holds exactly; dividing by 2^53 and adding
        // 1 gives a mantissa between 1 and 2.
        const double mantissa = 1.0 + static_cast<double>(x >> 11) / 9007199254740992.0;
        // The binary exponent runs from -30 to 49, so magnitudes go from about 1e-9 to about 1e15.
        values.push_back(std::ldexp(mantissa, static_cast<int>(x % 80) - 30));
    }
    for (double v : values)
        for (double s : {v, -v}) {
            const auto d = vs::rtl::detail::ToDecimal(s);
            const auto want = printf15(s);
            // ASSERT stops at the first mismatch instead of reporting thousands, and hexfloat
            // prints the exact bits of the value that failed.
            ASSERT_EQ(d.digits, want.first) << std::hexfloat << s;
            ASSERT_EQ(d.exp, want.second) << std::hexfloat << s;
        }
}

TEST(RtlFormat, FloatToStrAndFloatToStrF) {
    struct Case { double v; const char* want; };
    // Small values stay in plain form down to 0.00001 and switch to an exponent at 0.000001.
    // Digits past the fifteenth are rounded off: 123456789012345678 keeps 1,23456789012346.
    const Case cases[] = {
        {1.5, "1,5"},          {0.1 + 0.2, "0,3"},      {100, "100"},
        {-0.00001, "-0,00001"}, {1e-6, "1E-6"},         {1e20, "1E20"},
        {123456789012345678.0, "1,23456789012346E17"}, {0, "0"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.want) << c.v;
    // Whole numbers: their digits up to the precision, the exponent form past it.
    const Case inteiros[] = {
        {7, "7"}, {-42, "-42"}, {-0.0, "0"}, {5102.0, "5102"},
        {999999999999999.0, "999999999999999"}, {-999999999999999.0, "-999999999999999"},
        {1e15, "1E15"}, {-1e15, "-1E15"}, {1234567890123456.0, "1,23456789012346E15"},
    };
    // Fifteen whole digits still print in full; 1e15 has sixteen and takes the exponent form.
    // Negative zero prints without a minus.
    for (const auto& c : inteiros) EXPECT_EQ(FloatToStr(c.v), c.want) << c.v;
    EXPECT_EQ(FloatToStrF(999, ffGeneral, 3, 0), "999");
    // The same switch at precision 3: 999 fits, 1000 has four whole digits.
    EXPECT_EQ(FloatToStrF(1000, ffGeneral, 3, 0), "1E3");
    EXPECT_EQ(FloatToStrF(12345, ffGeneral, 3, 0), "1,23E4");
    EXPECT_EQ(FloatToStrF(-12355, ffGeneral, 4, 0), "-1,236E4");
    EXPECT_EQ(FloatToStrF(1234.567, ffFixed, 15, 2), "1234,57");
    EXPECT_EQ(FloatToStrF(1234.567, ffNumber, 15, 2), "1.234,57");
    EXPECT_EQ(FloatToStrF(-1234.567, ffCurrency, 15, 2), "-R$ 1.234,57");
    EXPECT_EQ(FloatToStrF(1234.567, ffCurrency, 15, 2), "R$ 1.234,57");
    // Here 4 is the count of significant digits, so 1.2345 rounds to 1,235, and 2 is the number of
    // exponent digits.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStr(1.5, TFormatSettings::Invariant()), "1.5");
}

TEST(RtlFormat, FormatSpecifiers) {
    EXPECT_EQ(Format("%s|%5d|%-5d|%.3d|%d", {"a", 42, 7, 5, -3}), "a|   42|7    |005|-3");
    EXPECT_EQ(Format("%f|%.2f|%.0f|%8.2f", {3.14159, 1.005, 2.5, 2.5}), "3,14|1,01|3|    2,50");
    EXPECT_EQ(Format("%n|%m|%.1n", {1234567.891, -1234.5, 1234.56}), "1.234.567,89|-R$ 1.234,50|1.234,6");
    // %u reads -1 as an unsigned 32-bit number, 4294967295.
    EXPECT_EQ(Format("%e|%g|%x|%.4x|%u", {1234.5, 0.5, 255, 10, -1}), "1,23450000000000E+003|0,5|FF|000A|4294967295");
    // An explicit index also moves the position for what follows: after %0:s the plain %s takes
    // argument 1, "b" again. %*d uses two arguments, 4 as the width and 9 as the value. A
    // precision on %s cuts the text.
    EXPECT_EQ(Format("%1:s %0:s %s|%%|%*d|%.2s", {"a", "b", 4, 9, "xyz"}), "b a b|%|   9|xy");
    // Null prints as nothing here, although its AsString throws.
    EXPECT_EQ(Format("%s e %s", {Variant::Null(), 1.5}), " e 1,5");
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);  // as Delphi: a float is no integer
    EXPECT_THROW(Format("%f", {"x"}), EConvertError);
    EXPECT_THROW(Format("%s %s", {"x"}), EConvertError);
    EXPECT_THROW(Format("%k", {1}), EConvertError);
}

TEST(RtlFormat, FormatDateTimeSpecifiers) {
    const TDateTime d = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    struct Case { const char* fmt; const char* want; };
    // The meaning of a letter depends on its surroundings. The m after an hour is the minute even
    // with quoted text between them, and an am/pm mark later in the pattern turns the hour before
    // it into the 12-hour form, 14 to 2.
    const Case cases[] = {
        {"dd/mm/yyyy hh:nn:ss.zzz", "05/03/2024 14:07:09.045"},
        {"d/m/yy h:n:s z", "5/3/24 14:7:9 45"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"dddd, d 'de' mmmm 'de' yyyy", "terça-feira, 5 de março de 2024"},
        {"ddd mmm", "ter mar"},
        {"hh:mm", "14:07"},                       // m right after h is the minute
        {"dd/mm hh\"h\"mm", "05/03 14h07"},
        {"h:mm am/pm", "2:07 pm"},
        {"hh:nn AM/PM", "02:07 PM"},
        {"hh:nn a/p", "02:07 p"},
        {"c", "05/03/2024 14:07:09"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"t|tt", "14:07|14:07:09"},
        {"yyyy-mm", "2024-03"},
        {"yyyymmddhhnnss", "20240305140709"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.fmt, d), c.want) << c.fmt;
    EXPECT_EQ(FormatDateTime("c", DateOf(d)), "05/03/2024");  // no time at midnight
    EXPECT_EQ(FormatDateTime("hh am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
    EXPECT_EQ(DateTimeToStr(d), "05/03/2024 14:07:09");
    EXPECT_EQ(TimeToStr(d), "14:07:09");

    // Slash and colon in a pattern stand for the configured separators, so changing the settings
    // changes the output without touching the pattern. These settings are passed in and leave the
    // global ones alone.
    TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", d, fs), "05-03-2024 14.07");
}

TEST(RtlFormat, GlobalSettingsCanBeChanged) {
    // Kept for the restore below. The checks in between are EXPECT, which continues after a
    // failure; an ASSERT would return early and leave the changed settings to later tests.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.ShortDateFormat = "yyyy/mm/dd";
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), "2024/03/05");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    // Parsing takes its field order from ShortDateFormat, so the year is now read first.
    EXPECT_DOUBLE_EQ(StrToDate("2024/3/5"), EncodeDate(2024, 3, 5));
    FormatSettings = saved;
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), "05/03/2024");
}

}  // namespace
