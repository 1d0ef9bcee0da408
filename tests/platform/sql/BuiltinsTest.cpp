// The Oracle built-ins, each through a real SELECT ... FROM DUAL.

#include "SqlFixture.h"

#include <cmath>

#include "platform/sql/Formats.h"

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

TEST_F(Builtins, Strings) {
    Check({
        {"SUBSTR('Nota Fiscal', 6)", "Fiscal"},
        {"SUBSTR('Nota Fiscal', 0, 4)", "Nota"},
        {"SUBSTR('Nota Fiscal', -6, 3)", "Fis"},
        {"SUBSTR('Ação', 2, 2)", "çã"},
        {"SUBSTR('abc', 5)", "NULL"},
        {"SUBSTR('abc', 1, 0)", "NULL"},
        {"SUBSTR(12345, 2, 3)", "234"},
        {"INSTR('a,b,c', ',')", "2"},
        {"INSTR('a,b,c', ',', 1, 2)", "4"},
        {"INSTR('a,b,c', ',', -1)", "4"},
        {"INSTR('São Paulo', 'Paulo')", "5"},
        {"INSTR('abc', 'x')", "0"},
        {"LENGTH('Ângelo')", "6"},
        {"LENGTH('')", "NULL"},
        {"LENGTH(1.5)", "3"},
        {"LPAD('7', 3, '0')", "007"},
        {"LPAD('12345', 3)", "123"},
        {"RPAD('ab', 5, '*.')", "ab*.*"},
        {"RPAD('ab', 0)", "NULL"},
        {"TRANSLATE('12.345-6', '0123456789.-', '0123456789')", "123456"},
        {"TRANSLATE('ação', 'çã', 'ca')", "acao"},
        {"REPLACE('a-b-c', '-')", "abc"},
        {"REPLACE('a-b-c', '-', '+')", "a+b+c"},
        {"REPLACE('abc', 'abc')", "NULL"},
        {"REPLACE('abc', '', 'x')", "abc"},
        {"TRIM('  x  ')", "x"},
        {"TRIM(LEADING '0' FROM '00120')", "120"},
        {"TRIM(TRAILING '0' FROM '00120')", "0012"},
        {"TRIM('0' FROM '00120')", "12"},
        {"TRIM('   ')", "NULL"},
        {"LTRIM('xxyab', 'xy')", "ab"},
        {"RTRIM('ab  ')", "ab"},
        {"RTRIM(LTRIM('  12 '))", "12"},
        {"UPPER('ação é ñ ÿ')", "AÇÃO É Ñ Ÿ"},
        {"LOWER('AÇÃO ÉÊ')", "ação éê"},
        {"INITCAP('joão da SILVA')", "João Da Silva"},
        {"CONCAT('a', NULL)", "a"},
        {"CHR(65) || CHR(231)", "Aç"},
        {"ASCII('A')", "65"},
        {"GREATEST(3, 10, 2)", "10"},
        {"LEAST('b', 'a', 'c')", "a"},
        {"GREATEST(1, NULL)", "NULL"},
        {"NULLIF(1, 1)", "NULL"},
        {"COALESCE(NULL, '', 'c')", "c"},
    });
}

// Texts of one byte per character take a shorter way through the text functions and the
// number conversion: the same answers as texts with accented letters, which go the long way.
TEST_F(Builtins, TextsOfPlainLettersAnswerAsAccentedOnes) {
    Check({
        {"LPAD('ab', 5, 'xy')", "xyxab"},
        {"LPAD('áb', 5, 'xy')", "xyxáb"},
        {"LPAD('ab', 5, 'çy')", "çyçab"},
        {"RPAD('ab', 5, 'xy')", "abxyx"},
        {"RPAD('áb', 5, 'xy')", "ábxyx"},
        {"LPAD('abcdef', 3)", "abc"},
        {"LPAD('ábcdef', 3)", "ábc"},
        {"LPAD('ab', 4)", "  ab"},
        {"LPAD('ab', 2.9, '0')", "ab"},
        {"LPAD('ab', 0, '0')", "NULL"},
        {"LPAD(NULL, 3, '0')", "NULL"},
        {"LPAD('ab', 3, NULL)", "NULL"},
        {"LPAD(-12, 6, '0')", "000-12"},
        {"LPAD(123456789012, 14, '0')", "00123456789012"},
        {"LPAD(1.5, 4, '0')", "01,5"},
        {"SUBSTR('abcdef', 2, 3)", "bcd"},
        {"SUBSTR('ábcdef', 2, 3)", "bcd"},
        {"SUBSTR('abcdef', -2)", "ef"},
        {"SUBSTR('abcdéf', -2)", "éf"},
        {"SUBSTR('abc', 2, 1.9)", "b"},
        {"SUBSTR('abc', 4)", "NULL"},
        {"SUBSTR('abc', -4)", "NULL"},
        {"SUBSTR('abc', 2, 0)", "NULL"},
        {"SUBSTR('abc', NULL)", "NULL"},
        {"SUBSTR(-1234, 1, 2)", "-1"},
        {"SUBSTR(LPAD(TO_CHAR(42), 6, '0') || ' - ' || 'Filme', 1, 12)", "000042 - Fil"},
        {"SUBSTR(LPAD(TO_CHAR(42), 6, '0') || ' - ' || 'Fílme', 1, 12)", "000042 - Fíl"},
        {"TO_CHAR(0)", "0"},
        {"TO_CHAR(-42)", "-42"},
        {"TO_CHAR(9007199254740993)", "9007199254740993"},
        {"TO_CHAR(CAST(NULL AS NUMBER))", "NULL"},
        {"TO_CHAR(42.5)", "42,5"},
        {"'Item ' || 7 || ' de ' || 'ação'", "Item 7 de ação"},
        {"TO_NUMBER('007')", "7"},
        {"TO_NUMBER('0')", "0"},
        {"TO_NUMBER('999999999999999')", "999999999999999"},
        {"TO_NUMBER('1234567890123456')", "1234567890123456"},
        {"TO_NUMBER('-5')", "-5"},
        {"TO_NUMBER('+5')", "5"},
        {"TO_NUMBER('5 ')", "5"},
        {"TO_NUMBER('12a')", "ERROR ORA-01722: invalid number"},
        {"'5102' + 0", "5102"},
        {"'0042' * 2", "84"},
        {"' 42' + 0", "42"},
        {"'4,5' + 0", "4.5"},
        {"'4x' + 0", "ERROR ORA-01722: invalid number"},
        {"TRIM('  ação  ')", "ação"},
        {"TRIM('ç' FROM 'çaçç')", "a"},
        {"TRIM(LEADING 'x' FROM 'xxé x')", "é x"},
        {"LENGTH(TRIM('  ação  '))", "4"},
        {"LTRIM(' é ', ' é')", "NULL"},
        {"TRIM(1.50)", "1,5"},
    });
    // A stored text that is not UTF-8 (the statement's own text is refused): a byte that starts
    // no character is read as the character of its value, an overlong form as the one it spells.
    for (const auto& [stored, trimmed] : std::initializer_list<std::pair<const char*, const char*>>{
             {" \xE9 ", "é"}, {" \xC0\xA0x ", "x"}, {" a\xC3", "aÃ"}})
        Check({{"TRIM(:T)", trimmed}}, {{"T", Variant(std::string(stored))}});
}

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

TEST_F(Builtins, Numbers) {
    Check({
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(1.005, 2)", "1.01"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(1234.5678, -2)", "1200"},
        {"ROUND(15)", "15"},
        {"TRUNC(2.679, 2)", "2.67"},
        {"TRUNC(-2.9)", "-2"},
        {"TRUNC(1234.5, -2)", "1200"},
        {"MOD(10, 3)", "1"},
        {"MOD(-10, 3)", "-1"},
        {"MOD(5.5, 2)", "1.5"},
        {"MOD(5, 0)", "5"},
        {"POWER(2, 10)", "1024"},
        {"CEIL(2.1)", "3"},
        {"FLOOR(-2.1)", "-3"},
        {"SIGN(-4)", "-1"},
        {"ABS(-4.5)", "4.5"},
        {"0.1 + 0.2", "0.3"},
        {"BITAND(6, 3)", "2"},
        {"SQRT(-1)", "ERROR ORA-01428: argument '-1' is out of range"},
    });
}

TEST_F(Builtins, ToCharNumberFormats) {
    Check({
        {"TO_CHAR(1234.5)", "1234,5"},
        {"TO_CHAR(0.5)", ",5"},
        {"TO_CHAR(-0.5)", "-,5"},
        {"TO_CHAR(1.5, 'FM9990D000')", "1,500"},
        {"TO_CHAR(1234567.891, 'FM999G999G990D00')", "1.234.567,89"},
        {"TO_CHAR(1234567.891, '999G999G990D00')", "   1.234.567,89"},
        {"TO_CHAR(0.5, '9.99')", "  .50"},
        {"TO_CHAR(0.5, '90.99')", "  0.50"},
        {"TO_CHAR(-5, '999')", "  -5"},
        {"TO_CHAR(-123, '999')", "-123"},
        {"TO_CHAR(0, '999')", "   0"},
        {"TO_CHAR(1, 'FM9.99')", "1."},
        {"TO_CHAR(12.5, 'FM9.99')", "#####"},
        {"TO_CHAR(42, 'FM00000')", "00042"},
        {"TO_CHAR(5, 'FM0009')", "0005"},
        {"TO_CHAR(1234.5, 'FM9,999.90')", "1,234.50"},
        {"TO_CHAR(-7.5, 'FM990D0MI')", "7,5-"},
        {"TO_CHAR(7.5, 'S990D0')", "  +7,5"},
        {"TO_CHAR(10, 'FML999D00')", "R$10,00"},
        {"TO_CHAR(255, 'FMXX')", "FF"},
        {"TO_CHAR(1234.5, 'FM9999D99', 'NLS_NUMERIC_CHARACTERS=''.,''')", "1234.5"},
        {"TRIM(LPAD(TO_CHAR(:v, 'FM' || :m), LENGTH(TO_CHAR(:m))))", "1.234,50"},
        {"TO_CHAR(1, 'FM9Z')", "ERROR ORA-01481: invalid number format model"},
    },
          {{"v", 1234.5}, {"m", "9G999D00"}});
}

TEST_F(Builtins, ToNumber) {
    Check({
        {"TO_NUMBER('1,5')", "1.5"},
        {"TO_NUMBER(' 42 ')", "42"},
        {"TO_NUMBER('-1.234,56', '9G999D99')", "-1234.56"},
        {"TO_NUMBER('10.50', 'FM999999999999990.00')", "10.5"},
        {"TO_NUMBER('R$10,00', 'L99D99')", "10"},
        {"TO_NUMBER('FF', 'XX')", "255"},
        {"TO_NUMBER('1.5')", "ERROR ORA-01722: invalid number"},
        {"TO_NUMBER('abc')", "ERROR ORA-01722: invalid number"},
        {"TO_NUMBER('')", "NULL"},
    });
}

TEST_F(Builtins, DatesAndDateFormats) {
    Check({
        {"TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 14:30:05"},
        {"to_char(current_date, 'RRRR-MM-DD')||'T'||to_char(current_date, 'HH24:MI:SS')", "2024-03-15T14:30:05"},
        {"TO_CHAR(SYSDATE)", "15/03/2024"},
        {"TO_CHAR(SYSDATE, 'HH:MI AM')", "02:30 PM"},
        {"TO_CHAR(SYSDATE, 'Day, DD \"de\" Month')", "Sexta-feira  , 15 de Março    "},
        {"TO_CHAR(SYSDATE, 'FMDay, DD \"de\" Month')", "Sexta-feira, 15 de Março"},
        {"TO_CHAR(SYSDATE, 'DY MON YY D DDD Q WW IW')", "SEX MAR 24 6 075 1 11 11"},
        {"TO_CHAR(SYSDATE, 'FMDD/MM/YYYY')", "15/3/2024"},
        {"TO_CHAR(SYSDATE, 'J')", "2460385"},
        {"TO_DATE('15/03/2024 10:20:30', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-15 10:20:30"},
        {"TO_DATE('15/03/2024', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-15"},
        {"TO_DATE('15-03-2024', 'DD/MM/YYYY')", "2024-03-15"},
        {"TO_DATE('15032024', 'DDMMYYYY')", "2024-03-15"},
        {"TO_DATE('2024-03-15T10:20', 'YYYY-MM-DD\"T\"HH24:MI')", "2024-03-15 10:20:00"},
        {"TO_DATE('15/MAR/24', 'DD/MON/RR')", "2024-03-15"},
        {"TO_DATE('15/03/85', 'DD/MM/RRRR')", "1985-03-15"},
        {"TO_DATE('5 de dezembro de 2023', 'DD \"de\" MONTH \"de\" YYYY')", "2023-12-05"},
        {"TO_DATE('03:15 PM', 'HH:MI AM')", "2024-03-01 15:15:00"},
        {"TO_DATE('15/03/2024')", "2024-03-15"},
        {"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ERROR ORA-01839: date not valid for month specified"},
        {"TO_DATE('15/13/2024', 'DD/MM/YYYY')", "ERROR ORA-01843: not a valid month"},
        {"TO_DATE('15/03/2024 x', 'DD/MM/YYYY')",
         "ERROR ORA-01830: date format picture ends before converting entire input string"},
        {"TO_DATE('aa/03/2024', 'DD/MM/YYYY')",
         "ERROR ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"TO_CHAR(SYSDATE, 'DD/MM/YYYY XX')", "ERROR ORA-01821: date format not recognized"},
        {"TRUNC(SYSDATE)", "2024-03-15"},
        {"TRUNC(SYSDATE, 'MM')", "2024-03-01"},
        {"TRUNC(SYSDATE, 'YYYY')", "2024-01-01"},
        {"TRUNC(SYSDATE, 'HH24')", "2024-03-15 14:00:00"},
        {"TRUNC(SYSDATE, 'D')", "2024-03-10"},
        {"TRUNC(SYSDATE, 'IW')", "2024-03-11"},
        {"ROUND(SYSDATE)", "2024-03-16"},
        {"ROUND(SYSDATE, 'MM')", "2024-03-01"},
        {"ROUND(TO_DATE('16/03/2024', 'DD/MM/YYYY'), 'MM')", "2024-04-01"},
        {"ROUND(SYSDATE, 'YYYY')", "2024-01-01"},
        {"ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1)", "2024-02-29"},
        {"ADD_MONTHS(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 12)", "2025-02-28"},
        {"ADD_MONTHS(TO_DATE('30/04/2024', 'DD/MM/YYYY'), 1)", "2024-05-31"},
        {"ADD_MONTHS(TO_DATE('15/03/2024', 'DD/MM/YYYY'), -3)", "2023-12-15"},
        {"TO_CHAR(ADD_MONTHS(:d, :p), 'DD/MM/YYYY')", "15/05/2024"},
        {"LAST_DAY(SYSDATE)", "2024-03-31 14:30:05"},
        {"MONTHS_BETWEEN(TO_DATE('15/05/2024','DD/MM/YYYY'), TO_DATE('15/03/2024','DD/MM/YYYY'))", "2"},
        {"MONTHS_BETWEEN(TO_DATE('31/03/2024','DD/MM/YYYY'), TO_DATE('29/02/2024','DD/MM/YYYY'))", "1"},
        {"EXTRACT(YEAR FROM SYSDATE) || '-' || EXTRACT(MONTH FROM SYSDATE)", "2024-3"},
        {"(TRUNC(TO_DATE(:t, 'DD/MM/YYYY HH24:MI:SS')) - TRUNC(SYSDATE))", "17"},
        {"DATE '2024-03-01' + 0.5", "2024-03-01 12:00:00"},
    },
          {{"d", TDateTime(Day(2024, 3, 15))}, {"p", 2}, {"t", "01/04/2024 08:00:00"}});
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
