// The Oracle built-ins through a real SELECT ... FROM DUAL where the session decides the answer
// (its clock, its NLS), and the rounding they share (the rest is the corpus's, CorpusTest.cpp).

#include "SqlFixture.h"

#include <cmath>
#include <cstring>

#include "platform/sql/Formats.h"
#include "platform/sql/Text.h"

namespace vs::sql::test {
namespace {

class Builtins : public SqlFixture {
protected:
    void Check(std::initializer_list<std::pair<const char*, const char*>> cases, const Binds& binds = {}) {
        for (const auto& [expr, expected] : cases) {
            std::string got;
            try {
                got = Run(std::string("SELECT ") + expr + " FROM DUAL", binds);
            } catch (const std::exception& e) {
                got = std::string("ERROR ") + e.what();
            }
            EXPECT_EQ(got, expected) << expr;
        }
    }
};

// Amounts far from a rounding boundary round without writing their digits: the same doubles as
// rounding on the digits, for amounts, thirds, tiny and large values, both signs, each scale.
TEST(RoundDecimal, TheShortWayGivesTheDigitsAnswer) {
    std::vector<double> values = {2.675, 1.005, -1.005, 12.344999, 12.345, 0.004, -0.004, 0.005, 0.1 + 0.2,
                                  -(0.1 + 0.2), 999999999.995, 123456789.123456, 1e-9, 4.35, 1.0 / 3, -2.0 / 3};
    for (int i = -3000; i <= 3000; ++i) {
        values.push_back(i * 0.001234567);
        values.push_back(i / 7.0);
        values.push_back(i * 1.1);
        values.push_back(i * 0.015);
        values.push_back(i * 123.4567891);
        values.push_back(i * 0.07 + 0.01);  // amounts an ulp or so off their cents
        values.push_back(i / 100.0 * 3);
        values.push_back(i * 0.1 * 0.1 * 37);
    }
    for (double x : values)
        for (int places = 0; places <= 8; ++places)
            for (bool truncate : {false, true}) {
                const double fast = RoundDecimal(x, places, truncate), digits = RoundDecimalByDigits(x, places, truncate);
                EXPECT_TRUE(fast == digits && std::signbit(fast) == std::signbit(digits))
                    << x << " places " << places << (truncate ? " trunc " : " round ") << fast << " vs " << digits;
            }
}

// What the session's clock decides (the rest of the built-ins' answers are the corpus's): SYSDATE
// to the second, the year of RR, the month a time alone falls in.
TEST_F(Builtins, DatesReadTheSessionsClock) {
    Check({
        {"TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 14:30:05"},
        {"to_char(current_date, 'RRRR-MM-DD')||'T'||to_char(current_date, 'HH24:MI:SS')", "2024-03-15T14:30:05"},
        {"TRUNC(SYSDATE, 'HH24')", "2024-03-15 14:00:00"},
        {"TO_DATE('15/MAR/24', 'DD/MON/RR')", "2024-03-15"},
        {"TO_DATE('03:15 PM', 'HH:MI AM')", "2024-03-01 15:15:00"},
    });
}

TEST_F(Builtins, NlsFollowsTheSession) {
    Nls us;
    us.dateFormat = "YYYY-MM-DD";
    us.decimal = '.';
    us.group = ',';
    us.portuguese = false;
    session.SetNls(us);
    Check({
        {"TO_CHAR(1234.5, 'FM9G999D00')", "1,234.50"},
        {"1.5 || ''", "1.5"},
        {"TO_CHAR(SYSDATE)", "2024-03-15"},
        {"TO_CHAR(SYSDATE, 'FMMonth Day')", "March Friday"},
        {"TO_DATE('2024-03-20')", "2024-03-20"},
        {"TO_NUMBER('1.5')", "1.5"},
    });
}

}  // namespace
}  // namespace vs::sql::test

namespace vs::sql::test {
namespace {

// A bind's text is judged whole, wherever its odd byte sits (the first byte, inside a long run,
// the last few after it): a NUL is refused, a byte read alone becomes its character in UTF-8, and
// UTF-8 as it is stays.
TEST(BindableText, ItsVerdictDoesNotDependOnWhereTheByteSits) {
    for (std::size_t tamanho : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 23u, 64u, 65u, 1000u}) {
        for (std::size_t onde = 0; onde < tamanho; ++onde) {
            const std::string base(tamanho, 'a');
            std::string spare;
            SCOPED_TRACE("tamanho " + std::to_string(tamanho) + ", posição " + std::to_string(onde));
            EXPECT_EQ(&BindableText(base, spare), &base);

            std::string nul = base;
            nul[onde] = '\0';
            EXPECT_THROW(BindableText(nul, spare), ESqlError);

            std::string latin = base;
            latin[onde] = '\xE9';
            std::string utf8 = base;
            utf8.replace(onde, 1, "\xC3\xA9");
            EXPECT_EQ(BindableText(latin, spare), utf8);
            EXPECT_EQ(&BindableText(utf8, spare), &utf8);

            EXPECT_THROW(BindableText(utf8 + '\0', spare), ESqlError);
        }
    }
}

// Whether a text comes back unchanged from decoding, with the odd sequence anywhere in a long
// ASCII text: valid UTF-8 of 2, 3 and 4 bytes does, a lone continuation byte, a lead byte whose
// sequence the text cuts, an overlong form and a Latin-1 byte do not.
TEST(RoundTrips, ASequenceIsJudgedWhereverItSits) {
    const std::pair<const char*, bool> casos[] = {
        {"\xC3\xA9", true},  {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true}, {"\x80", false},
        {"\xE9", false},     {"\xC0\x80", false},    {"\xE0\x80\xAF", false},     {"\xE2\x82", false},
    };
    for (std::size_t antes : {0u, 1u, 7u, 8u, 15u, 40u}) {
        for (std::size_t depois : {0u, 1u, 8u, 33u}) {
            for (const auto& [seq, volta] : casos) {
                const std::string t = std::string(antes, 'a') + seq + std::string(depois, 'b');
                EXPECT_EQ(text::RoundTrips(t), volta) << antes << " " << depois << " " << seq;
                // a cut sequence cut at the very end of the text
                if (!depois && std::strlen(seq) > 1) {
                    EXPECT_FALSE(text::RoundTrips(t.substr(0, t.size() - 1))) << antes << " " << seq;
                }
            }
        }
    }
    EXPECT_TRUE(text::RoundTrips(std::string(1000, 'x')));
    EXPECT_TRUE(text::RoundTrips(""));
}

}  // namespace
}  // namespace vs::sql::test
