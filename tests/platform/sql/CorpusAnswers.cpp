// The corpus's sections on the built-ins, on where an engine's own answer differs from Oracle's,
// and on tables another session made. Expected values are Oracle's.

#include "Corpus.h"

#include <string>


namespace vs::sql::corpus {

namespace {

// Stands for SQL NULL wherever a case binds it: as an operand (:X + 1 gives NULL), as a limit
// (ROWNUM <= :n keeps no row), as a stored value, and as the starting value of :r and :n in the
// PL/SQL blocks, which overwrite it before the runner reads it back. It is a namespace-scope
// object, so MoreSections() has to be called after this file's statics have been initialised.
const Variant kNull = Variant::Null();

}  // namespace

// Builds the sections as plain data on each call and runs no SQL itself; the caller owns the
// returned vector. The cases of one section share its database, so their order carries meaning: an
// UPDATE or a NEXTVAL in one case decides what the next ones read, and a case moved, added or
// dropped in the middle can change the answers after it. Sections do not see each other's writes,
// so a whole section can be moved. A failing statement is a normal expected answer here, written
// as the ERROR text with its ORA number.
std::vector<Section> MoreSections() {
    // Section keeps its name as a bare const char*, so a name has to be a literal or something
    // else that outlives the vector. The setup, the SQL, the binds and the rows are held by value,
    // which is why texts assembled below in local strings and lambdas can go out of scope as soon
    // as their section has been pushed.
    std::vector<Section> s;
    // SUBSTR and INSTR count characters from 1. A start of 0 reads as 1, and a negative one counts
    // from the end: 'Nota Fiscal' has 11 characters, so -6 is position 11 - 6 + 1 = 6 and three
    // characters from there are "Fis". INSTR with -1 searches backwards but still reports the
    // position from the front, 4. An empty text is NULL, so LENGTH('') and a REPLACE that removes
    // everything answer NULL, not 0 or "". TRANSLATE drops the characters that have no
    // counterpart, here '.' and '-'. GREATEST(3, 10, 2) is 10 because numbers compare as numbers,
    // not as text.
    s.push_back({"Strings", BaseTables(), Expressions({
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
        {"GREATEST(2.5, 10, 2) + 1", "11"},
        {"LEAST('b', 'a', 'c')", "a"},
        {"GREATEST('b', 'a', 'c') || '!'", "c!"},
        {"GREATEST(1, NULL)", "NULL"},
        {"NULLIF(1, 1)", "NULL"},
        {"COALESCE(NULL, '', 'c')", "c"},
    })});

    // Texts of one byte per character take a shorter way through the text functions and the
    // number conversion: the same answers as texts with accented letters, which go the long way.
    s.push_back({"TextsOfPlainLettersAnswerAsAccentedOnes", BaseTables(), Expressions({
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
    })});

    // ROUND goes half away from zero on the decimal digits, not on the double behind them: 2.675
    // is stored slightly below its written value, yet must give 2.68, and -2.5 gives -3. Negative
    // places round left of the point, so 1234.5678 at -2 is 1200. TRUNC drops towards zero (-2.9
    // gives -2) where FLOOR goes down (-2.1 gives -3). MOD takes the dividend's sign, and a zero
    // divisor returns the dividend. LOG takes its base first; dividing natural logarithms of 1000
    // and 10 as doubles falls just short of 3, and the answer must still read 3.
    s.push_back({"Numbers", BaseTables(), Expressions({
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
        {"SQRT(16)", "4"},
        {"EXP(0)", "1"},
        {"ROUND(EXP(1), 6)", "2.718282"},
        {"LN(1)", "0"},
        {"ROUND(LN(10), 6)", "2.302585"},
        {"LOG(10, 1000)", "3"},
        {"LOG(2, 8)", "3"},
        {"LN(0)", "ERROR ORA-01428: argument '0' is out of range"},
    })});

    // D and G follow the session's comma and dot, while '.' and ',' written in a model stay as
    // they are. Without FM a place is kept for the sign, so '999' is four wide: -5 gives "  -5"
    // and -123 fills it. A 9 leaves a leading zero out and a 0 forces it: 0.5 is ".50" under 9.99
    // and "0.50" under 90.99. A number that does not fit becomes '#' signs, five for 9.99: four
    // for the model and one for the sign. The binds v and m go with each case of the list, though
    // one expression names them.
    s.push_back({"ToCharNumberFormats", BaseTables(), Expressions({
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
    }, {{"v", 1234.5}, {"m", "9G999D00"}})});

    // Without a model the text is read by the session's separators, so '1,5' is 1.5 and '1.5' is
    // ORA-01722. A model changes what is accepted: G lets the dot group thousands in '-1.234,56',
    // a literal '.' makes '10.50' readable, L takes the currency sign and XX reads hexadecimal, FF
    // being 15 * 16 + 15 = 255. Blanks around the digits are ignored. An empty text is NULL and
    // gives NULL, not an error.
    s.push_back({"ToNumber", BaseTables(), Expressions({
        {"TO_NUMBER('1,5')", "1.5"},
        {"TO_NUMBER(' 42 ')", "42"},
        {"TO_NUMBER('-1.234,56', '9G999D99')", "-1234.56"},
        {"TO_NUMBER('10.50', 'FM999999999999990.00')", "10.5"},
        {"TO_NUMBER('R$10,00', 'L99D99')", "10"},
        {"TO_NUMBER('FF', 'XX')", "255"},
        {"TO_NUMBER('1.5')", "ERROR ORA-01722: invalid number"},
        {"TO_NUMBER('abc')", "ERROR ORA-01722: invalid number"},
        {"TO_NUMBER('')", "NULL"},
    })});

    // "Now" is KODRU.AGORA's moment: Friday the 15th of March 2024, 14:30:05.
    s.push_back({"DatesAndDateFormats", BaseTables(), Expressions({
        {"TO_CHAR(AGORA, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2024 14:30:05"},
        {"to_char(agora, 'RRRR-MM-DD')||'T'||to_char(agora, 'HH24:MI:SS')", "2024-03-15T14:30:05"},
        {"TO_CHAR(AGORA)", "15/03/2024"},
        {"TO_CHAR(AGORA, 'HH:MI AM')", "02:30 PM"},
        {"TO_CHAR(AGORA, 'Day, DD \"de\" Month')", "Sexta-feira  , 15 de Março    "},
        {"TO_CHAR(AGORA, 'FMDay, DD \"de\" Month')", "Sexta-feira, 15 de Março"},
        {"TO_CHAR(AGORA, 'DY MON YY D DDD Q WW IW')", "SEX MAR 24 6 075 1 11 11"},
        {"TO_CHAR(AGORA, 'FMDD/MM/YYYY')", "15/3/2024"},
        {"TO_CHAR(AGORA, 'J')", "2460385"},
        {"TO_DATE('15/03/2024 10:20:30', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-15 10:20:30"},
        {"TO_DATE('15/03/2024', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-15"},
        {"TO_DATE('15-03-2024', 'DD/MM/YYYY')", "2024-03-15"},
        {"TO_DATE('15032024', 'DDMMYYYY')", "2024-03-15"},
        {"TO_DATE('2024-03-15T10:20', 'YYYY-MM-DD\"T\"HH24:MI')", "2024-03-15 10:20:00"},
        {"TO_DATE('15/03/85', 'DD/MM/RRRR')", "1985-03-15"},
        {"TO_DATE('5 de dezembro de 2023', 'DD \"de\" MONTH \"de\" YYYY')", "2023-12-05"},
        {"TO_DATE('15/03/2024')", "2024-03-15"},
        {"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ERROR ORA-01839: date not valid for month specified"},
        {"TO_DATE('15/13/2024', 'DD/MM/YYYY')", "ERROR ORA-01843: not a valid month"},
        {"TO_DATE('15/03/2024 x', 'DD/MM/YYYY')",
         "ERROR ORA-01830: date format picture ends before converting entire input string"},
        {"TO_DATE('aa/03/2024', 'DD/MM/YYYY')",
         "ERROR ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"TO_CHAR(AGORA, 'DD/MM/YYYY XX')", "ERROR ORA-01821: date format not recognized"},
        {"TRUNC(AGORA)", "2024-03-15"},
        {"TRUNC(AGORA, 'MM')", "2024-03-01"},
        {"TRUNC(AGORA, 'YYYY')", "2024-01-01"},
        {"TRUNC(AGORA, 'HH24')", "2024-03-15 14:00:00"},
        {"TRUNC(AGORA, 'D')", "2024-03-10"},
        {"TRUNC(AGORA, 'IW')", "2024-03-11"},
        {"ROUND(AGORA)", "2024-03-16"},
        {"ROUND(AGORA, 'MM')", "2024-03-01"},
        {"ROUND(TO_DATE('16/03/2024', 'DD/MM/YYYY'), 'MM')", "2024-04-01"},
        {"ROUND(AGORA, 'YYYY')", "2024-01-01"},
        {"GREATEST(AGORA, DATE '2024-03-20')", "2024-03-20"},
        {"LEAST(AGORA, DATE '2024-03-20') + 1", "2024-03-16 14:30:05"},
        {"ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1)", "2024-02-29"},
        {"ADD_MONTHS(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 12)", "2025-02-28"},
        {"ADD_MONTHS(TO_DATE('30/04/2024', 'DD/MM/YYYY'), 1)", "2024-05-31"},
        {"ADD_MONTHS(TO_DATE('15/03/2024', 'DD/MM/YYYY'), -3)", "2023-12-15"},
        {"TO_CHAR(ADD_MONTHS(:d, :p), 'DD/MM/YYYY')", "15/05/2024"},
        {"LAST_DAY(AGORA)", "2024-03-31 14:30:05"},
        {"MONTHS_BETWEEN(TO_DATE('15/05/2024','DD/MM/YYYY'), TO_DATE('15/03/2024','DD/MM/YYYY'))", "2"},
        {"MONTHS_BETWEEN(TO_DATE('31/03/2024','DD/MM/YYYY'), TO_DATE('29/02/2024','DD/MM/YYYY'))", "1"},
        {"EXTRACT(YEAR FROM AGORA) || '-' || EXTRACT(MONTH FROM AGORA)", "2024-3"},
        {"(TRUNC(TO_DATE(:t, 'DD/MM/YYYY HH24:MI:SS')) - TRUNC(AGORA))", "17"},
        {"DATE '2024-03-01' + 0.5", "2024-03-01 12:00:00"},
        {"TO_CHAR(DATE '2024-03-01' + 1 / 24, 'HH24:MI:SS')", "01:00:00"},
        {"CASE WHEN DATE '2024-03-01' + 1 / 24 = TO_DATE('01/03/2024 01:00', 'DD/MM/YYYY HH24:MI') THEN 1 ELSE 0 END", "1"},
        {"TO_DATE('01/03/2024 06:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('28/02/2024', 'DD/MM/YYYY')", "2.25"},
    }, {{"d", Day(2024, 3, 15)}, {"p", 2}, {"t", "01/04/2024 08:00:00"}}, "KODRU.AGORA")});

    // A bind in date arithmetic is what its value is, run by run on one session: a date and a
    // number of days make a date, two dates a number of days, and numbers alone a number.
    {
        // The cases depend on each Variant keeping its date kind; bound as a bare number, the same
        // value would give numeric answers. d28 carries a time, 18:00 or 0.75 of a day, so the
        // fraction must survive the arithmetic: 2024 is a leap year, one day later is 29 February
        // 18:00 and two days later 1 March 18:00. From d28 to midnight of 15 March is 16 - 0.75 =
        // 15.25 days.
        const Variant d1 = Day(2024, 3, 1), d15 = Day(2024, 3, 15), d28 = Day(2024, 2, 28, 18);
        // One text serves five cases in a row whose bind is a date, a number, a date, a number and
        // NULL. The result type therefore has to be settled for each run from the bind at hand:
        // whatever a session keeps for this text from the run before must not turn 11 into a date
        // or 2024-02-29 18:00:00 into a number.
        const char* plus = "SELECT :X + 1 FROM DUAL";
        // Puts the bind on the right of the plus, since a date may stand on either side of an
        // addition: 2 + d28 is a date and 2 + 2.5 is 4.5.
        const char* before = "SELECT 2 + :X FROM DUAL";
        // Subtracting a plain number keeps the bind's kind: 1 March less one day is 29 February in
        // a leap year, and 10 less 1 is 9.
        const char* minus = "SELECT :X - 1 FROM DUAL";
        // The left side is known to be a date, so the bind alone decides the answer's type. A date
        // bind gives days between the two (14 for d1, 15.25 for d28), a number bind gives a date,
        // 14 days back being 2024-03-01. The number case sits between the two date cases, so the
        // type has to change and change back.
        const char* from = "SELECT DATE '2024-03-15' - :X FROM DUAL";
        // Neither side is known from the text, so the type depends on the pair: date less date is
        // a number of days, date less number is a date, number less number is a number. The answer
        // 14 comes both from 15 March less 1 March and from 20 - 6. The first pair is run again
        // after the others, to show that their types did not stick to the statement.
        const char* both = "SELECT :X - :Y FROM DUAL";
        // Here the sum is compared and not returned, so its type has to be right inside the
        // condition: d15 + 1 must be a date equal to the literal for the count to be 1.
        const char* where = "SELECT COUNT(*) FROM DUAL WHERE :X + 1 = DATE '2024-03-16'";
        // The cases are ordered so that the kinds alternate within one statement text; sorting
        // them by kind, or giving each its own text, would leave the change of kind between runs
        // untested. The last two check that TO_CHAR too follows the bind: with a date under it the
        // model 'DD/MM/YYYY' gives 16/03/2024, and with the number 10 under it the plain form
        // gives 11.
        s.push_back({"ABindsDateArithmeticFollowsItsKind", BaseTables(), {
            {plus, {{"X", d15}}, "2024-03-16"},
            {plus, {{"X", Variant(10)}}, "11"},
            {plus, {{"X", d28}}, "2024-02-29 18:00:00"},
            {plus, {{"X", Variant(2.5)}}, "3.5"},
            {plus, {{"X", kNull}}, "NULL"},
            {before, {{"X", d28}}, "2024-03-01 18:00:00"},
            {before, {{"X", Variant(2.5)}}, "4.5"},
            {minus, {{"X", d1}}, "2024-02-29"},
            {minus, {{"X", Variant(10)}}, "9"},
            {from, {{"X", d1}}, "14"},
            {from, {{"X", Variant(14)}}, "2024-03-01"},
            {from, {{"X", d28}}, "15.25"},
            {both, {{"X", d15}, {"Y", d1}}, "14"},
            {both, {{"X", d15}, {"Y", Variant(14)}}, "2024-03-01"},
            {both, {{"X", Variant(20)}, {"Y", Variant(6)}}, "14"},
            {both, {{"X", d15}, {"Y", d1}}, "14"},
            {where, {{"X", d15}}, "1"},
            {"SELECT TO_CHAR(:X + 1, 'DD/MM/YYYY') FROM DUAL", {{"X", d15}}, "16/03/2024"},
            {"SELECT TO_CHAR(:X + 1) FROM DUAL", {{"X", Variant(10)}}, "11"},
        }});
    }

    // ROWNUM takes the first rows read, then ORDER BY sorts them; the paging idiom of an ordered
    // inline view counted after it; a limit beyond any count keeps every row.
    s.push_back({"RownumLimitsBeforeSortingAndCounting", BaseTables(), {
        {"SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2 ORDER BY CODIGO_FORNECEDOR DESC", {}, "2;1"},
        {"SELECT F.CODIGO_FORNECEDOR, COUNT(*) OVER () FROM KODRU_MAT.FORNECEDOR F WHERE ROWNUM <= 2", {}, "1|2;2|2"},
        {"SELECT CODIGO_FORNECEDOR, COUNT(*) OVER () N FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 5 "
         "AND CODIGO_FORNECEDOR > 1 ORDER BY RAZAO_SOCIAL", {}, "2|2;3|2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2", {}, "2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 10", {}, "3"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM < 2", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM = 1", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM > 1", {}, "0"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR > 1 AND ROWNUM <= 1", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 0", {}, "0"},
        {"SELECT MAX(CODIGO_FORNECEDOR) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2", {}, "2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 1E80", {}, "3"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM < 9.3E18", {}, "3"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= :n", {{"n", 1e80}}, "3"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= :n", {{"n", 2.5}}, "2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM < :n", {{"n", 2.5}}, "2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= :n", {{"n", kNull}}, "0"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= :n", {{"n", "2"}}, "2"},
        // the paging idiom: an ordered inline view, its rows numbered and counted
        {"SELECT * FROM (SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR ORDER BY RAZAO_SOCIAL)"
         " WHERE ROWNUM <= :n", {{"n", 2}}, "2|Couros do Sul;1|Frigorífico Ângelo"},
        {"SELECT X.*, COUNT(*) OVER () TOTAL FROM (SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR"
         " ORDER BY CODIGO_FORNECEDOR DESC) X WHERE ROWNUM <= 2", {}, "3|2;2|2"},
        {"SELECT * FROM (SELECT A.*, ROWNUM RN FROM (SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR ORDER BY RAZAO_SOCIAL DESC) A"
         " WHERE ROWNUM <= :ate) WHERE RN > :de", {{"ate", 3}, {"de", 1}}, "Frigorífico Ângelo|2;Couros do Sul|3"},
        {"SELECT COUNT(*) OVER () TOTAL, CODIGO_FORNECEDOR FROM (SELECT * FROM KODRU_MAT.FORNECEDOR ORDER BY UF)"
         " WHERE ROWNUM <= 2", {}, "2|2;2|1"},
    }});

    // Oracle takes one NEXTVAL per row however often the row names it.
    s.push_back({"NextvalIsOneValuePerRow", BaseTables(), {
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM DUAL", {}, "101|101"},
        {"INSERT INTO KODRU.LOG_KODRU (USUARIO, FORM) VALUES "
         "(KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL)", {}, "rows=1"},
        {"SELECT USUARIO, FORM FROM KODRU.LOG_KODRU", {}, "102|102"},
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM KODRU_MAT.FORNECEDOR ORDER BY 1", {}, "103;104;105"},
    }});

    // A text becomes a number by the session's NLS; a VARCHAR2 met by a number is read as one,
    // and a text that is none is ORA-01722, from a literal or from a bind.
    s.push_back({"TextBecomesANumberByTheSessionsNls", BaseTables(), {
        {"SELECT '2,5' * 2 FROM DUAL", {}, "5"},
        {"SELECT '10' + 1 FROM DUAL", {}, "11"},
        {"SELECT 'x' + 1 FROM DUAL", {}, "ERROR ORA-01722: invalid number"},
        {"SELECT '-1,5' - 0.5 FROM DUAL", {}, "-2"},
        // group separators need a format model, as in Oracle
        {"SELECT '1.000,5' - 0.5 FROM DUAL", {}, "ERROR ORA-01722: invalid number"},
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 124", {}, "11"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA > 100", {}, "2"},
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(124)}}, "11"},
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE :n = NOTA_ENTRADA", {{"n", Variant(7.0)}}, "12"},
        // a text bind still compares as text
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant("124")}}, "11"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = '0124' WHERE SEQUENCIAL_NOTA_ENTRADA = 11", {}, "rows=1"},
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(124)}}, "11"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 'A7' WHERE SEQUENCIAL_NOTA_ENTRADA = 12", {}, "rows=1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 7", {}, "ERROR ORA-01722: invalid number"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(7)}},
         "ERROR ORA-01722: invalid number"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant("A7")}}, "1"},
        // and a name compared with a number bind
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL = :n", {{"n", Variant(1)}},
         "ERROR ORA-01722: invalid number"},
    }});

    // The number of rows the subquery finds decides the answer. Read without a condition, the
    // supplier table gives more than one row and the statement fails; tied to the outer row by the
    // supplier's code it gives one value; and with no row, as for code 9, it is NULL rather than
    // an error, which NVL turns into 'none'.
    s.push_back({"ScalarSubqueryOfTwoRowsIsOra01427", BaseTables(), {
        {"SELECT (SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR) FROM DUAL", {},
         "ERROR ORA-01427: single-row subquery returns more than one row"},
        {"SELECT (SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR) "
         "FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = 12", {}, "Couros do Sul"},
        {"SELECT NVL((SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9), 'none') FROM DUAL", {}, "none"},
    }});

    // In doubles 0.1 + 0.2 is a little above 0.3, 100 * 1.1 a little above 110 and 1.15 * 100 a
    // little below 115, so comparing raw doubles would fail these equalities. The three INSERTs
    // work together: 3 suppliers by 2 notes make 6 rows, then 3, then 1, ten rows of '0,1' in all,
    // whose sum must equal 1 although ten additions of the double 0.1 stop just short of it.
    // Changing the row count of one INSERT breaks both SUM cases. The rows share one USUARIO, so
    // the HAVING query has a single group.
    s.push_back({"ComputedNumbersCompareAsDecimals", BaseTables(), {
        {"SELECT 1 FROM DUAL WHERE 0.1 + 0.2 = 0.3", {}, "1"},
        {"SELECT 1 FROM DUAL WHERE 100 * 1.1 = 110", {}, "1"},
        {"SELECT 1 FROM DUAL WHERE 0.3 - 0.1 > 0.2", {}, ""},
        {"SELECT CASE WHEN 1.15 * 100 = 115 THEN 'y' ELSE 'n' END FROM DUAL", {}, "y"},
        {"INSERT INTO KODRU.LOG_KODRU (USUARIO, OBSERVACAO) SELECT 'X', '0,1' FROM KODRU_MAT.FORNECEDOR F,"
         " KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA < 12", {}, "rows=6"},
        {"INSERT INTO KODRU.LOG_KODRU (USUARIO, OBSERVACAO) SELECT 'X', '0,1' FROM KODRU_MAT.FORNECEDOR F"
         " WHERE F.CODIGO_FORNECEDOR < 5", {}, "rows=3"},
        {"INSERT INTO KODRU.LOG_KODRU (USUARIO, OBSERVACAO) VALUES ('X', '0,1')", {}, "rows=1"},
        {"SELECT COUNT(*) FROM DUAL WHERE (SELECT SUM(TO_NUMBER(OBSERVACAO)) FROM KODRU.LOG_KODRU) = 1", {}, "1"},
        {"SELECT 1 FROM KODRU.LOG_KODRU GROUP BY USUARIO HAVING SUM(TO_NUMBER(OBSERVACAO)) = 1", {}, "1"},
        // a number bind compared with a NUMBER column holding it
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE VALOR_TOTAL = :v", {{"v", 99.99}}, "1"},
    }});

    // The error tells two mistakes apart: a day that some month has but this one lacks (31
    // February, or 29 February 2023, a common year) is ORA-01839, while day 32, which no month
    // has, is ORA-01847. The DATE literal gets the same check as TO_DATE. ADD_MONTHS does not fail
    // on a short month but falls back to its last day, 31 January plus one month being 29 February
    // 2024. Shifts of 1e9 months or 1e10 days, forwards or backwards, must end in ORA-01841
    // instead of wrapping round to some valid date.
    s.push_back({"DatesThatDoNotExist", BaseTables(), Expressions({
        {"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ERROR ORA-01839: date not valid for month specified"},
        {"TO_DATE('29/02/2023')", "ERROR ORA-01839: date not valid for month specified"},
        {"DATE '2023-02-29'", "ERROR ORA-01839: date not valid for month specified"},
        {"TO_DATE('29/02/2024')", "2024-02-29"},
        {"TO_DATE('32/01/2024', 'DD/MM/YYYY')", "ERROR ORA-01847: day of month must be between 1 and last day of month"},
        {"ADD_MONTHS(DATE '2024-01-31', 1e9)", "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"ADD_MONTHS(DATE '2024-01-31', 1)", "2024-02-29"},
        {"DATE '2024-01-01' + 1e10", "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"DATE '2024-01-01' - 1e10", "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"TO_CHAR(DATE '2024-01-01' + 1, 'DD/MM/YYYY')", "02/01/2024"},
    })});

    // This section makes its own table in place of the base ones. CHAR(3) holds 'AB' as "AB ", so
    // the first answer "AB ||3" is the column "AB |", the separator and the length 3. Comparing a
    // CHAR column or a literal with a literal ignores blanks at the end, so 'AB' finds the padded
    // value from either side of the equals sign. Blanks at the front count, and a VARCHAR2 column
    // compares exactly, so NOME = 'AB ' finds nothing. The bind "AB " has the column's full width
    // and matches as it is.
    s.push_back({"CharColumnsAreBlankPadded", "CREATE TABLE KODRU.TIPO_CHAR (COD CHAR(3), NOME VARCHAR2(10));\n"
                                              "INSERT INTO KODRU.TIPO_CHAR VALUES ('AB', 'AB');\n", {
        {"SELECT COD || '|', LENGTH(COD) FROM KODRU.TIPO_CHAR", {}, "AB ||3"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE COD = 'AB'", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE 'AB' = COD", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE NOME = 'AB'", {}, "1"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE COD = :c", {{"c", "AB "}}, "1"},
        // text literals are CHAR values to Oracle; a VARCHAR2 column is not padded
        {"SELECT COUNT(*) FROM DUAL WHERE 'a ' = 'a'", {}, "1"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a' = 'a  '", {}, "1"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a ' <> 'a'", {}, "0"},
        {"SELECT COUNT(*) FROM DUAL WHERE ' a' = 'a'", {}, "0"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE NOME = 'AB '", {}, "0"},
    }});

    // The declared size is checked on an initial value as well as on an assignment, and CHAR(4)
    // pads 'x' to four, so v || c || '|' is "abcx   |". In the long text LPAD puts 4999 characters
    // of "abab..." before the x, 2500 of them an 'a'; the RPAD half has none, so doubling each 'a'
    // turns 10000 characters into 12500. A SELECT INTO that finds several rows is ORA-01422, but a
    // scalar subquery inside it that does is ORA-01427. The result 3 is GREATEST(1, 2) plus the
    // sign of a positive UID.
    s.push_back({"PlSqlVariablesKeepTheirSize", BaseTables(), {
        {"DECLARE v VARCHAR2(3); BEGIN v := 'abcd'; END;", {},
         "ERROR ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v VARCHAR2(3) := 'abcd'; BEGIN NULL; END;", {},
         "ERROR ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v VARCHAR2(3); c CHAR(4); BEGIN v := 'abc'; c := 'x'; :r := v || c || '|'; END;", {{"r", kNull}},
         "ok|abcx   |"},
        // PL/SQL's own texts: the built-ins up to 32,767 bytes, a single-row query, GREATEST and UID
        {"DECLARE v VARCHAR2(32767); BEGIN v := LPAD('x', 5000, 'ab') || RPAD('y', 5000, 'c'); "
         ":n := LENGTH(REPLACE(v, 'a', 'aa')); END;", {{"n", kNull}}, "ok|12500"},
        {"DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM DUAL; :r := GREATEST(n, 2) + SIGN(UID); END;", {{"r", kNull}},
         "ok|3"},
        {"DECLARE n NUMBER; BEGIN SELECT CODIGO_FORNECEDOR INTO n FROM KODRU_MAT.FORNECEDOR; END;", {},
         "ERROR ORA-01422: exact fetch returns more than requested number of rows"},
        {"DECLARE n NUMBER; BEGIN SELECT (SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR) INTO n FROM DUAL; END;", {},
         "ERROR ORA-01427: single-row subquery returns more than one row"},
        {"DECLARE n NUMBER; BEGIN SELECT (SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE UF = 'RS') INTO n"
         " FROM DUAL; :r := n || '-' || LPAD(n, 3, '0'); END;", {{"r", kNull}}, "ok|2-002"},
    }});

    // The setup is empty because these cases read DUAL alone. DECODE converts the result it picks:
    // with 10 as first result, '20' becomes a number and plus 1 gives 21, while 'x' fails with
    // ORA-01722. With 'a' first, the number 2 comes back as text. CASE does not convert: a branch
    // of another type is an error even when it would not be taken, as with 1 = 1 and 'x' in the
    // ELSE, so the types have to be compared before any branch runs. The first branch's type is
    // the expected one in the message, and a NULL branch fits any type.
    s.push_back({"DecodeAndCaseTakeOneResultType", "", Expressions({
        // DECODE's results take the type of its first result
        {"DECODE(2, 1, 'a', 2)", "2"},
        {"DECODE(2, 1, 10, '20') + 1", "21"},
        {"DECODE(3, 1, 10, 'x')", "ERROR ORA-01722: invalid number"},
        {"DECODE(1, 1, 'a', 2) || 'b'", "ab"},
        // CASE: every branch of one type
        {"CASE WHEN 1 = 1 THEN 1 ELSE 'x' END", "ERROR ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"CASE 1 WHEN 1 THEN 'a' WHEN 2 THEN 2 END", "ERROR ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {"CASE WHEN 1 = 1 THEN NULL ELSE 2 END", "NULL"},
    })});

    // The subquery runs for each row updated and fills both columns from one row: note 10 gets
    // supplier 1's "1X" and SP, note 12 supplier 2's "2X" and RS, and note 11, outside the IN
    // list, keeps 124 and 1. The second UPDATE mixes a column list with an ordinary assignment in
    // one SET. The last three check the shape of the subquery against the list of two columns: one
    // value is ORA-00947, three are ORA-00913, and the right number of columns over several rows
    // is ORA-01427. They come last, so no case depends on what a failed UPDATE leaves.
    s.push_back({"UpdateOfAColumnListFromASubquery", BaseTables(), {
        {"UPDATE KODRU_MAT.NOTA_ENTRADA N SET (NOTA_ENTRADA, SERIE) = "
         "(SELECT TO_CHAR(F.CODIGO_FORNECEDOR) || 'X', F.UF FROM KODRU_MAT.FORNECEDOR F "
         "WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR) WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (10, 12)", {}, "rows=2"},
        {"SELECT NOTA_ENTRADA, SERIE FROM KODRU_MAT.NOTA_ENTRADA ORDER BY SEQUENCIAL_NOTA_ENTRADA", {}, "1X|SP;124|1;2X|RS"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', '9' FROM DUAL), "
         "VALOR_TOTAL = 1 WHERE SEQUENCIAL_NOTA_ENTRADA = 11", {}, "rows=1"},
        {"SELECT NOTA_ENTRADA, SERIE, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 11", {}, "Z|9|1"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z' FROM DUAL)", {},
         "ERROR ORA-00947: not enough values"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', 'Y', 'X' FROM DUAL)", {},
         "ERROR ORA-00913: too many values"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', UF FROM KODRU_MAT.FORNECEDOR)", {},
         "ERROR ORA-01427: single-row subquery returns more than one row"},
    }});

    // The statement's own text must be UTF-8 without a NUL; a bind's text that is not UTF-8 is
    // read as the characters of its bytes (a byte that starts no character as the character of
    // its value, an overlong form as the one it spells), as the text functions read it, and a
    // NUL in it is refused as in the statement's text.
    s.push_back({"BadTextAndDatesOutOfRange", BaseTables(), {
        {std::string("SELECT 'a\0b' FROM DUAL", 23), {}, "ERROR ORA-00911: invalid character"},
        {"SELECT '\xC3(' FROM DUAL", {}, "ERROR ORA-29275: partial multibyte character"},
        {"SELECT 1 FROM DUAL WHERE 'a' = '\xFF'", {}, "ERROR ORA-29275: partial multibyte character"},
        {"SELECT 'Ação' FROM DUAL", {}, "Ação"},
        {"SELECT TRIM(:T) FROM DUAL", {{"T", " \xE9 "}}, "é"},
        {"SELECT TRIM(:T) FROM DUAL", {{"T", " \xC0\xA0x "}}, "x"},
        {"SELECT TRIM(:T) FROM DUAL", {{"T", " a\xC3"}}, "aÃ"},
        {"UPDATE KODRU_MAT.FORNECEDOR SET RAZAO_SOCIAL = :r WHERE CODIGO_FORNECEDOR = 3", {{"r", "Jos\xE9"}}, "rows=1"},
        {"SELECT RAZAO_SOCIAL, LENGTH(RAZAO_SOCIAL) FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 3", {}, "José|4"},
        {"UPDATE KODRU_MAT.FORNECEDOR SET RAZAO_SOCIAL = :r WHERE CODIGO_FORNECEDOR = 3", {{"r", std::string("a\0b", 3)}},
         "ERROR ORA-00911: invalid character"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL = :r", {{"r", std::string("a\0b", 3)}},
         "ERROR ORA-00911: invalid character"},
        // (in a long text too, wherever the byte falls)
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL = :r",
         {{"r", std::string("Fornecedor\0de Teste Ltda", 24)}}, "ERROR ORA-00911: invalid character"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE RAZAO_SOCIAL = :r",
         {{"r", std::string("Fornecedor de Teste Ltda\0", 25)}}, "ERROR ORA-00911: invalid character"},
        {"SELECT TRIM(:T) FROM DUAL", {{"T", "  Transportes Jos\xE9 da Silva  "}}, "Transportes José da Silva"},
        {"SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 3", {}, "José"},
    }});

    // What the server's own types would answer otherwise: a number or a date written into a
    // VARCHAR2, a text into a NUMBER, a date in a concatenation, a VARCHAR2 compared with a number,
    // columns added by another session.
    s.push_back({"OraclesConversionsForEveryTable", R"(
CREATE TABLE KODRU_MAT.CONVERSAO (ID NUMBER(10) NOT NULL PRIMARY KEY, TEXTO VARCHAR2(30), VALOR NUMBER, QUANTIA NUMBER(15,2),
  DIA DATE);
INSERT INTO KODRU_MAT.CONVERSAO (ID, TEXTO, VALOR, DIA) VALUES (1, '10', 1.5, TO_DATE('15/01/2024 10:00', 'DD/MM/YYYY HH24:MI'));
INSERT INTO KODRU_MAT.CONVERSAO (ID, TEXTO) VALUES (2, 'Maria');
ALTER TABLE KODRU_MAT.CONVERSAO ADD (NOTA VARCHAR2(20), PESO NUMBER(10,3));
)", {
        {"UPDATE KODRU_MAT.CONVERSAO SET VALOR = '1,5', QUANTIA = :q, PESO = '2,25' WHERE ID = 2", {{"q", "7,5"}}, "rows=1"},
        {"SELECT VALOR, QUANTIA, PESO FROM KODRU_MAT.CONVERSAO WHERE ID = 2", {}, "1.5|7.5|2.25"},
        {"UPDATE KODRU_MAT.CONVERSAO SET TEXTO = VALOR, NOTA = 1.5 WHERE ID = 1", {}, "rows=1"},
        {"SELECT TEXTO, NOTA FROM KODRU_MAT.CONVERSAO WHERE ID = 1", {}, "1,5|1,5"},
        {"UPDATE KODRU_MAT.CONVERSAO SET NOTA = :n WHERE ID = 1", {{"n", 2.75}}, "rows=1"},
        {"SELECT NOTA FROM KODRU_MAT.CONVERSAO WHERE ID = 1", {}, "2,75"},
        {"UPDATE KODRU_MAT.CONVERSAO SET TEXTO = DIA WHERE ID = 1", {}, "rows=1"},
        {"SELECT TEXTO FROM KODRU_MAT.CONVERSAO WHERE ID = 1", {}, "15/01/2024"},
        {"UPDATE KODRU_MAT.CONVERSAO SET NOTA = :d WHERE ID = 1", {{"d", Day(2024, 1, 15, 10)}}, "rows=1"},
        {"SELECT NOTA FROM KODRU_MAT.CONVERSAO WHERE ID = 1", {}, "15/01/2024"},
        {"SELECT 'Data: ' || DIA FROM KODRU_MAT.CONVERSAO WHERE ID = 1", {}, "Data: 15/01/2024"},
        {"UPDATE KODRU_MAT.CONVERSAO SET TEXTO = '10' WHERE ID = 1", {}, "rows=1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.CONVERSAO WHERE TEXTO = 10", {}, "ERROR ORA-01722: invalid number"},
        {"SELECT COUNT(*) FROM KODRU_MAT.CONVERSAO WHERE TEXTO = :t", {{"t", 10}}, "ERROR ORA-01722: invalid number"},
        {"UPDATE KODRU_MAT.CONVERSAO SET PESO = 12345678.5 WHERE ID = 1", {},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"SELECT TEXTO || PESO || NOTA FROM KODRU_MAT.CONVERSAO WHERE ID = 2", {}, "Maria2,25"},
    }});

    // A long run of LEFT JOINs to lookup tables (the lists' and the item grid's shape): each row
    // of the base table meets the same rows however an engine joins them, a lookup matching
    // twice included, a lookup reached through another and one read again after the run.
    {
        // LEFT JOIN L1 ... L9, each on its own column of the base unless `on` says otherwise
        auto joins = [](std::initializer_list<std::pair<int, const char*>> on = {}) {
            // The text starts with a blank, so it can be put straight after a select list, and it
            // ends without one, so whatever a query appends (WHERE, ORDER BY, a further JOIN) has
            // to bring its own leading blank.
            std::string r = " FROM KODRU_MAT.LK_BASE N";
            // Nine is tied to the columns A1 to A9 of LK_BASE in the setup and to the nine
            // descriptions in the expected rows; a longer run needs all three extended.
            for (int i = 1; i <= 9; ++i) {
                // For i = 3 this is "L3.ID = N.A3", a lookup that hangs on the base row alone.
                std::string cond = "L" + std::to_string(i) + ".ID = N.A" + std::to_string(i);
                // An entry replaces the whole default condition and adds nothing to it, so it has
                // to repeat the key test when that is still wanted, as "L2.ID = N.A2 AND L2.GRUPO
                // = :G" does. Since the joins are written from L1 to L9, a condition may refer to
                // N, to its own lookup and to lookups with a lower number: L2 can hang on
                // L1.GRUPO, but not on L3. A number outside 1 to 9 has no effect.
                for (const auto& [k, c] : on)
                    if (k == i) cond = c;
                // The same LK_ITEM is joined nine times under different aliases. As these are left
                // joins, a base row without a match stays with NULL in the lookup's columns, and
                // one that matches twice is doubled.
                r += " LEFT JOIN KODRU_MAT.LK_ITEM L" + std::to_string(i) + " ON " + cond;
            }
            // The last condition belongs to L9, so a join added after this text can use any of the
            // nine lookups, as the one on L1.GRUPO below does.
            return r;
        };
        // The base's ID comes first, so the three base rows can be told apart in the answer and
        // put in a fixed order.
        std::string all = "SELECT N.ID";
        // The aliases D1 to D9 let a query order by one lookup's description. ORDER BY N.ID, D3
        // needs this: base row 1 comes back twice, differing only in D3, and without it the two
        // rows could come in either order.
        for (int i = 1; i <= 9; ++i) all += ", L" + std::to_string(i) + ".DESCR D" + std::to_string(i);
        // LK_ITEM has no key, and ID 3 is in it twice on purpose: base row 1 has A3 = 3 and comes
        // back once with 'c' and once with 'c2'. Base row 2 has a NULL in A2 and an unmatched 99
        // in A3, and base row 3 has no lookup values, so both stay with NULLs. The joins thus give
        // 2 + 1 + 1 = 4 rows, of which 2 have an L3 description. With :G = 1 the condition in ON
        // fails for 'b', whose GRUPO is 3, and the row stays with a NULL D2, where the same test
        // in WHERE would remove it.
        s.push_back({"LongRunsOfLookups", R"(
CREATE TABLE KODRU_MAT.LK_BASE (ID NUMBER(10) NOT NULL PRIMARY KEY, A1 NUMBER(10), A2 NUMBER(10), A3 NUMBER(10),
  A4 NUMBER(10), A5 NUMBER(10), A6 NUMBER(10), A7 NUMBER(10), A8 NUMBER(10), A9 NUMBER(10), NOME VARCHAR2(20));
CREATE TABLE KODRU_MAT.LK_ITEM (ID NUMBER(10), DESCR VARCHAR2(20), GRUPO NUMBER(10));
INSERT INTO KODRU_MAT.LK_BASE VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 'um');
INSERT INTO KODRU_MAT.LK_BASE VALUES (2, 2, NULL, 99, 1, 1, 1, 1, 1, 1, 'dois');
INSERT INTO KODRU_MAT.LK_BASE (ID, NOME) VALUES (3, 'três');
INSERT INTO KODRU_MAT.LK_ITEM VALUES (1, 'a', 2);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (2, 'b', 3);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (3, 'c', NULL);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (3, 'c2', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (4, 'd', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (5, 'e', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (6, 'f', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (7, 'g', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (8, 'h', 1);
INSERT INTO KODRU_MAT.LK_ITEM VALUES (9, 'i', 1);
)", {
            {all + joins() + " ORDER BY N.ID, D3", {},
             "1|a|b|c|d|e|f|g|h|i;1|a|b|c2|d|e|f|g|h|i;2|b|NULL|NULL|a|a|a|a|a|a;"
             "3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
            // a lookup on another lookup's column
            {"SELECT N.ID, L2.DESCR D2, L9.DESCR D9" + joins({{2, "L2.ID = L1.GRUPO"}}) + " ORDER BY N.ID, D2", {},
             "1|b|i;1|b|i;2|c|a;2|c2|a;3|NULL|NULL"},
            // a join after the run on a lookup's column, which drops the rows it does not meet
            {"SELECT N.ID, X.DESCR XD, L5.DESCR D5" + joins() + " JOIN KODRU_MAT.LK_ITEM X ON X.ID = L1.GRUPO ORDER BY N.ID, XD",
             {}, "1|b|e;1|b|e;2|c|a;2|c2|a"},
            // a lookup's column in WHERE
            {"SELECT N.ID, L3.DESCR D3" + joins() + " WHERE L9.DESCR = 'i' ORDER BY D3", {}, "1|c;1|c2"},
            // the base's every column, and a bind in a lookup's ON
            {"SELECT N.*, L2.DESCR D2, L3.DESCR D3" + joins({{2, "L2.ID = N.A2 AND L2.GRUPO = :G"}}) +
                 " WHERE N.ID = :I ORDER BY D3",
             {{"G", 3}, {"I", 1}}, "1|1|2|3|4|5|6|7|8|9|um|b|c;1|1|2|3|4|5|6|7|8|9|um|b|c2"},
            {"SELECT N.*, L2.DESCR D2, L3.DESCR D3" + joins({{2, "L2.ID = N.A2 AND L2.GRUPO = :G"}}) +
                 " WHERE N.ID = :I ORDER BY D3",
             {{"G", 1}, {"I", 1}}, "1|1|2|3|4|5|6|7|8|9|um|NULL|c;1|1|2|3|4|5|6|7|8|9|um|NULL|c2"},
            // aggregates over the lookups, and a lookup read inside a subquery of the select list
            {"SELECT COUNT(*), COUNT(L3.DESCR), MAX(L9.DESCR), MIN(L1.DESCR || L2.DESCR)" + joins(), {}, "4|2|i|ab"},
            {"SELECT N.ID, (SELECT COUNT(*) FROM KODRU_MAT.LK_ITEM Z WHERE Z.GRUPO = L1.ID) C" + joins() +
                 " WHERE N.ID = 1", {}, "1|7;1|7"},
            // a column of the base named without its table
            {"SELECT NOME, L9.DESCR D9" + joins() + " WHERE N.ID > 1 ORDER BY NOME", {}, "dois|a;três|NULL"},
        }});
    }

    // Wide tables read by a join's loop, a grouping and subqueries: each column read is the one
    // named, the last ones of a row as the first (the server hands a loop only the columns it reads).
    s.push_back({"WideTablesReadInLoopsAndGroups", R"(
CREATE TABLE KODRU_MAT.WD_NOTA (ID NUMBER(10) NOT NULL PRIMARY KEY, A1 NUMBER(10), A2 NUMBER(10), A3 NUMBER(10),
  A4 NUMBER(10), A5 NUMBER(10), A6 NUMBER(10), A7 NUMBER(10), A8 NUMBER(10), A9 NUMBER(10), A10 NUMBER(10),
  A11 NUMBER(10), A12 NUMBER(10), A13 NUMBER(10), A14 NUMBER(10), FORN NUMBER(10), SIT VARCHAR2(1), NOME VARCHAR2(20));
CREATE TABLE KODRU_MAT.WD_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOTA NUMBER(10), B1 NUMBER(10), B2 NUMBER(10),
  B3 NUMBER(10), B4 NUMBER(10), B5 NUMBER(10), B6 NUMBER(10), B7 NUMBER(10), B8 NUMBER(10), B9 NUMBER(10),
  B10 NUMBER(10), B11 NUMBER(10), B12 NUMBER(10), B13 NUMBER(10), B14 NUMBER(10), VALOR NUMBER(15,2), MAT VARCHAR2(10));
CREATE INDEX KODRU_MAT.WD_ITEM_NOTA ON KODRU_MAT.WD_ITEM (NOTA);
INSERT INTO KODRU_MAT.WD_NOTA (ID, A1, A14, FORN, SIT, NOME) VALUES (1, 1, 14, 7, 'F', 'um');
INSERT INTO KODRU_MAT.WD_NOTA (ID, A1, A14, FORN, SIT, NOME) VALUES (2, 21, 34, 8, 'A', 'dois');
INSERT INTO KODRU_MAT.WD_NOTA (ID, FORN, SIT, NOME) VALUES (3, 7, 'F', 'três');
INSERT INTO KODRU_MAT.WD_ITEM (ID, NOTA, B1, B14, VALOR, MAT) VALUES (10, 1, 101, 114, 10.5, 'X');
INSERT INTO KODRU_MAT.WD_ITEM (ID, NOTA, B1, B14, VALOR, MAT) VALUES (11, 1, 201, 214, 4.25, 'Y');
INSERT INTO KODRU_MAT.WD_ITEM (ID, NOTA, B1, B14, VALOR, MAT) VALUES (12, 2, 301, 314, 100, 'X');
INSERT INTO KODRU_MAT.WD_ITEM (ID, NOTA, B1, B14, VALOR, MAT) VALUES (13, 3, 401, 414, 1, 'Z');
)", {
        {"SELECT I.ID, N.A14, N.NOME, I.B14, I.MAT FROM KODRU_MAT.WD_ITEM I, KODRU_MAT.WD_NOTA N "
         "WHERE N.ID = I.NOTA AND N.SIT = 'F' ORDER BY I.ID", {}, "10|14|um|114|X;11|14|um|214|Y;13|NULL|três|414|Z"},
        // the loop's key passed down from the wide side, a bind on the other
        {"SELECT N.NOME, I.B1, I.VALOR FROM KODRU_MAT.WD_NOTA N JOIN KODRU_MAT.WD_ITEM I ON I.NOTA = N.ID "
         "WHERE N.FORN = :F AND I.B14 > :B ORDER BY I.B1", {{"F", 7}, {"B", 200}}, "um|201|4.25;três|401|1"},
        {"SELECT I.MAT, COUNT(*), SUM(I.VALOR) FROM KODRU_MAT.WD_ITEM I GROUP BY I.MAT HAVING SUM(I.VALOR) > 2 "
         "ORDER BY I.MAT", {}, "X|2|110.5;Y|1|4.25"},
        {"SELECT N.FORN, COUNT(I.ID), SUM(I.VALOR), MAX(N.A1) FROM KODRU_MAT.WD_NOTA N LEFT JOIN KODRU_MAT.WD_ITEM I "
         "ON I.NOTA = N.ID GROUP BY N.FORN ORDER BY N.FORN", {}, "7|3|15.75|1;8|1|100|21"},
        {"SELECT N.NOME, (SELECT MAX(I.B14) FROM KODRU_MAT.WD_ITEM I WHERE I.NOTA = N.ID) FROM KODRU_MAT.WD_NOTA N "
         "ORDER BY N.ID", {}, "um|214;dois|314;três|414"},
        {"SELECT N.NOME FROM KODRU_MAT.WD_NOTA N WHERE N.ID IN (SELECT I.NOTA FROM KODRU_MAT.WD_ITEM I WHERE I.MAT = :M) "
         "ORDER BY N.NOME", {{"M", "X"}}, "dois;um"},
        {"SELECT N.A14 FROM KODRU_MAT.WD_NOTA N WHERE EXISTS (SELECT 1 FROM KODRU_MAT.WD_ITEM I WHERE I.NOTA = N.ID "
         "AND I.MAT = 'Y')", {}, "14"},
        // a join on columns no index serves, hashed
        {"SELECT A.NOME, B.NOME, A.A14 FROM KODRU_MAT.WD_NOTA A JOIN KODRU_MAT.WD_NOTA B ON B.FORN = A.FORN "
         "AND B.ID <> A.ID ORDER BY A.ID", {}, "um|três|14;três|um|NULL"},
        {"SELECT I.MAT, I.B14, N.NOME FROM KODRU_MAT.WD_ITEM I JOIN KODRU_MAT.WD_NOTA N ON N.A1 + 100 = I.B1 "
         "ORDER BY I.ID", {}, "X|114|um"},
    }});

    // A wide table's whole row joined to its lookups by their keys, for one bind and another, and
    // again after a row changed: each row's own values, the last columns as the first (the server
    // reads the columns only the top hands on by the row's address).
    {
        // These strings grow together in the loop so that the table's definition and the expected
        // rows keep the same 26 columns in the same order. Each row string holds only the part
        // from C1 to C26; the leading columns and the lookups' names are written in the cases.
        std::string columns, row10, row11, row11Changed, row12;
        // Values are set only in C1, C13 and C26, the first, a middle and the last, with NULL
        // between them, so a column read from the wrong place shows up as a NULL or as another
        // column's number.
        for (int c = 1; c <= 26; ++c) {
            const std::string n = std::to_string(c);
            // Each piece brings its own comma in front, because the list is added after REF
            // NUMBER(10) in the CREATE TABLE.
            columns += ", C" + n + " NUMBER(10)";
            // Item 10 has 201 in C1 and 226 in C26, as its INSERT sets them. The columns that
            // INSERT leaves out must still appear, as NULL, because the query selects I.*.
            row10 += c == 1 ? "|201" : c == 26 ? "|226" : "|NULL";
            // Item 11 has values in C1 and C13, so its last column is NULL where item 10's is not.
            row11 += c == 1 ? "|101" : c == 13 ? "|113" : "|NULL";
            // The same item after the UPDATE: C13 goes from 113 to 999 and C1 keeps 101. The
            // UPDATE's other change, REF, lies before C1 and is written in the last case's own
            // text.
            row11Changed += c == 1 ? "|101" : c == 13 ? "|999" : "|NULL";
            // Item 12 has a value in the last column alone, so it can be right only if the row is
            // read to its end.
            row12 += c == 26 ? "|326" : "|NULL";
        }
        // The material is an inner join and the other two are left joins, so item 13, whose MAT 9
        // is not in WL_MAT, must be missing from note 1, while item 10, whose ALM 7 is not in
        // WL_ALM, stays with a NULL name. WL_MAT is read twice, as M by MAT and as R by REF, and
        // the two must not be mixed up: item 10 gives 'parafuso' for one and 'porca' for the
        // other. All three names are called NOME, so only their position tells them apart.
        const std::string query = "SELECT I.*, M.NOME, A.NOME, R.NOME FROM KODRU_MAT.WL_ITEM I JOIN KODRU_MAT.WL_MAT M ON M.ID = I.MAT "
                                  "LEFT JOIN KODRU_MAT.WL_ALM A ON A.ID = I.ALM LEFT JOIN KODRU_MAT.WL_MAT R ON R.ID = I.REF "
                                  "WHERE I.NOTA = :N ORDER BY I.ID";
        // The raw string that follows the column list begins with the parenthesis and semicolon
        // that close the CREATE TABLE, so columns has to end without a comma. The order of the
        // cases matters: the query runs for note 1, then for note 2, then the UPDATE changes item
        // 11, and the first query runs again with the same text and bind. That last run has to
        // show 999 in C13 and, as REF went from NULL to 1, 'parafuso' as the last name, while item
        // 10 stays as it was; rows kept from the first run would fail it.
        s.push_back({"AWideRowReadThroughItsLookups", "CREATE TABLE KODRU_MAT.WL_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, "
                     "NOTA NUMBER(10), MAT NUMBER(10), ALM NUMBER(10), REF NUMBER(10)" + columns + R"();
CREATE INDEX KODRU_MAT.WL_ITEM_NOTA ON KODRU_MAT.WL_ITEM (NOTA);
CREATE TABLE KODRU_MAT.WL_MAT (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(20));
CREATE TABLE KODRU_MAT.WL_ALM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(20));
INSERT INTO KODRU_MAT.WL_MAT VALUES (1, 'parafuso');
INSERT INTO KODRU_MAT.WL_MAT VALUES (2, 'porca');
INSERT INTO KODRU_MAT.WL_ALM VALUES (1, 'central');
INSERT INTO KODRU_MAT.WL_ITEM (ID, NOTA, MAT, ALM, REF, C1, C26) VALUES (10, 1, 1, 7, 2, 201, 226);
INSERT INTO KODRU_MAT.WL_ITEM (ID, NOTA, MAT, ALM, C1, C13) VALUES (11, 1, 2, 1, 101, 113);
INSERT INTO KODRU_MAT.WL_ITEM (ID, NOTA, MAT, ALM, C26) VALUES (12, 2, 1, 1, 326);
INSERT INTO KODRU_MAT.WL_ITEM (ID, NOTA, MAT, ALM, C1) VALUES (13, 1, 9, 1, 401);
)", {
            {query, {{"N", 1}}, "10|1|1|7|2" + row10 + "|parafuso|NULL|porca;11|1|2|1|NULL" + row11 + "|porca|central|NULL"},
            {query, {{"N", 2}}, "12|2|1|1|NULL" + row12 + "|parafuso|central|NULL"},
            {"UPDATE KODRU_MAT.WL_ITEM SET C13 = 999, REF = 1 WHERE ID = 11", {}, "rows=1"},
            {query, {{"N", 1}}, "10|1|1|7|2" + row10 + "|parafuso|NULL|porca;11|1|2|1|1" + row11Changed + "|porca|central|parafuso"},
        }});
    }

    // Subqueries and branches that run for some rows or some binds only: one run skips them, the
    // next runs them, the same statement kept between, each run reading its own row's and binds'
    // values.
    s.push_back({"SubqueriesAndBranchesRunWhenAsked", R"(
CREATE TABLE KODRU_MAT.LZ_NOTA (ID NUMBER(10) NOT NULL PRIMARY KEY, TIPO VARCHAR2(1), OBS NUMBER(10), FORN NUMBER(10));
CREATE TABLE KODRU_MAT.LZ_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOTA NUMBER(10), VALOR NUMBER(15,2), MAT VARCHAR2(10));
CREATE TABLE KODRU_MAT.LZ_OBS (ID NUMBER(10) NOT NULL PRIMARY KEY, TEXTO VARCHAR2(20));
CREATE INDEX KODRU_MAT.LZ_ITEM_NOTA ON KODRU_MAT.LZ_ITEM (NOTA);
INSERT INTO KODRU_MAT.LZ_NOTA VALUES (1, 'A', NULL, 7);
INSERT INTO KODRU_MAT.LZ_NOTA VALUES (2, 'B', 100, 8);
INSERT INTO KODRU_MAT.LZ_NOTA VALUES (3, 'A', 101, 7);
INSERT INTO KODRU_MAT.LZ_ITEM VALUES (10, 1, 10.5, 'X');
INSERT INTO KODRU_MAT.LZ_ITEM VALUES (11, 1, 4.25, 'Y');
INSERT INTO KODRU_MAT.LZ_ITEM VALUES (12, 2, 100, 'X');
INSERT INTO KODRU_MAT.LZ_ITEM VALUES (13, 3, 1, 'Z');
INSERT INTO KODRU_MAT.LZ_OBS VALUES (100, 'cem');
INSERT INTO KODRU_MAT.LZ_OBS VALUES (101, 'cento e um');
)", {
        // first row skips the lookup, the next two run it with their own keys
        {"SELECT N.ID, CASE WHEN N.OBS IS NOT NULL THEN (SELECT O.TEXTO FROM KODRU_MAT.LZ_OBS O WHERE O.ID = N.OBS) END "
         "FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {}, "1|NULL;2|cem;3|cento e um"},
        // a subquery over two tables whose rows it keeps between its runs, read anew for each row's values
        {"SELECT N.ID, (SELECT COUNT(*) FROM KODRU_MAT.LZ_ITEM I, KODRU_MAT.LZ_OBS O WHERE I.NOTA = N.ID "
         "AND O.ID > NVL(N.OBS, 0)) FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {}, "1|4;2|1;3|0"},
        // a branch chosen by a bind: skipped on the first run, run on the second
        {"SELECT N.ID, CASE WHEN :T = 'S' THEN (SELECT SUM(I.VALOR) FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = N.ID) ELSE 0 END "
         "FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {{"T", "N"}}, "1|0;2|0;3|0"},
        {"SELECT N.ID, CASE WHEN :T = 'S' THEN (SELECT SUM(I.VALOR) FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = N.ID) ELSE 0 END "
         "FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {{"T", "S"}}, "1|14.75;2|100;3|1"},
        // a condition on binds alone before the table is read
        {"SELECT I.ID FROM KODRU_MAT.LZ_ITEM I WHERE :F = 1 AND I.NOTA = :N ORDER BY I.ID", {{"F", 0}, {"N", 1}}, ""},
        {"SELECT I.ID FROM KODRU_MAT.LZ_ITEM I WHERE :F = 1 AND I.NOTA = :N ORDER BY I.ID", {{"F", 1}, {"N", 1}}, "10;11"},
        // a union's branch chosen by a bind
        {"SELECT V.X FROM (SELECT I.ID X, 'I' K FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = :N UNION ALL "
         "SELECT O.ID, 'O' FROM KODRU_MAT.LZ_OBS O) V WHERE V.K = :K ORDER BY V.X", {{"N", 1}, {"K", "O"}}, "100;101"},
        {"SELECT V.X FROM (SELECT I.ID X, 'I' K FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = :N UNION ALL "
         "SELECT O.ID, 'O' FROM KODRU_MAT.LZ_OBS O) V WHERE V.K = :K ORDER BY V.X", {{"N", 1}, {"K", "I"}}, "10;11"},
        {"SELECT V.X FROM (SELECT I.ID X, 'I' K FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = :N UNION ALL "
         "SELECT O.ID, 'O' FROM KODRU_MAT.LZ_OBS O) V WHERE V.K = :K ORDER BY V.X", {{"N", 3}, {"K", "I"}}, "13"},
        // a guard of the whole statement, then a subquery per row
        {"SELECT N.ID, CASE WHEN EXISTS (SELECT 1 FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = :N AND I.MAT = 'Y') "
         "THEN (SELECT MAX(I.VALOR) FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = N.ID) ELSE -1 END "
         "FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {{"N", 2}}, "1|-1;2|-1;3|-1"},
        {"SELECT N.ID, CASE WHEN EXISTS (SELECT 1 FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = :N AND I.MAT = 'Y') "
         "THEN (SELECT MAX(I.VALOR) FROM KODRU_MAT.LZ_ITEM I WHERE I.NOTA = N.ID) ELSE -1 END "
         "FROM KODRU_MAT.LZ_NOTA N ORDER BY N.ID", {{"N", 1}}, "1|10.5;2|100;3|1"},
        // a subquery read whole once (IN beside an OR), its bind changed between runs
        {"SELECT N.ID FROM KODRU_MAT.LZ_NOTA N WHERE N.ID IN (SELECT I.NOTA FROM KODRU_MAT.LZ_ITEM I WHERE I.VALOR > :V) "
         "OR N.FORN = :F ORDER BY N.ID", {{"V", 50}, {"F", 0}}, "2"},
        {"SELECT N.ID FROM KODRU_MAT.LZ_NOTA N WHERE N.ID IN (SELECT I.NOTA FROM KODRU_MAT.LZ_ITEM I WHERE I.VALOR > :V) "
         "OR N.FORN = :F ORDER BY N.ID", {{"V", 5}, {"F", 7}}, "1;2;3"},
        {"SELECT N.ID FROM KODRU_MAT.LZ_NOTA N WHERE N.ID IN (SELECT I.NOTA FROM KODRU_MAT.LZ_ITEM I WHERE I.VALOR > :V) "
         "OR N.FORN = :F ORDER BY N.ID", {{"V", 50}, {"F", 7}}, "1;2;3"},
        {"SELECT N.ID FROM KODRU_MAT.LZ_NOTA N WHERE N.ID IN (SELECT I.NOTA FROM KODRU_MAT.LZ_ITEM I WHERE I.VALOR > :V) "
         "OR N.FORN = :F ORDER BY N.ID", {{"V", 200}, {"F", 8}}, "2"},
    }});

    // What each engine once answered otherwise, and the server's errors as the embedded engine's.
    s.push_back({"ErrorsAsOracles", BaseTables(), {
        {"SELECT * FROM KODRU_MAT.FORNECEDOR@MATRIZ", {},
         "ERROR ORA-02019: connection description for remote database not found (MATRIZ)"},
        {"SELECT KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL FROM DUAL", {},
         "ERROR ORA-08002: sequence KODRU_MAT.SQ_NOTA_ENTRADA.CURRVAL is not yet defined in this session"},
        {"INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (1, 'x')", {},
         "ERROR ORA-00001: unique constraint (KODRU_MAT.FORNECEDOR.CODIGO_FORNECEDOR) violated"},
        {"UPDATE KODRU_MAT.NOTA_ENTRADA SET SEQUENCIAL_NOTA_ENTRADA = 99999999999 WHERE SEQUENCIAL_NOTA_ENTRADA = 10", {},
         "ERROR ORA-01438: value larger than specified precision allowed for this column"},
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", {}, "ERROR ORA-00900: unsupported SQL construct: CONNECT BY"},
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Nota bloqueada'); END;", {}, "ERROR ORA-20001: Nota bloqueada"},
    }});

    // Statements of the screens that answered otherwise on the server, on tables of their own.
    s.push_back({"OracleStatementsAnswerAlikeOnBothEngines", R"(
CREATE TABLE KODRU.CIDADE (CODIGO NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60));
CREATE TABLE KODRU_MAT.PRODUTOR (CODIGO NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60), UF VARCHAR2(2),
  CIDADE NUMBER(10) REFERENCES KODRU.CIDADE (CODIGO), LIMITE NUMBER(15,2));
CREATE INDEX KODRU_MAT.PRODUTOR_NOME ON KODRU_MAT.PRODUTOR (NOME);
CREATE TABLE KODRU_MAT.NATUREZA (CODIGO VARCHAR2(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60));
)", {
        {"INSERT INTO KODRU.CIDADE (CODIGO, NOME) VALUES (:C, :N)", {{"C", 1}, {"N", "Chapecó"}}, "rows=1"},
        {"INSERT INTO KODRU.CIDADE (CODIGO, NOME) VALUES (:C, :N)", {{"C", 2}, {"N", "Concórdia"}}, "rows=1"},
        {"INSERT INTO KODRU_MAT.PRODUTOR (CODIGO, NOME, UF, CIDADE, LIMITE) VALUES (:C, :N, :U, :CID, :L)",
         {{"C", 1}, {"N", "Açougue Boi Gordo"}, {"U", "SC"}, {"CID", 1}, {"L", 1500.5}}, "rows=1"},
        {"INSERT INTO KODRU_MAT.PRODUTOR (CODIGO, NOME, UF, CIDADE, LIMITE) VALUES (:C, :N, :U, :CID, :L)",
         {{"C", 2}, {"N", "Frigo Sul"}, {"U", ""}, {"CID", kNull}, {"L", 200}}, "rows=1"},
        {"INSERT INTO KODRU_MAT.PRODUTOR (CODIGO, NOME, UF, CIDADE, LIMITE) VALUES (:C, :N, :U, :CID, NULL)",
         {{"C", 3}, {"N", "açougue do zé"}, {"U", "RS"}, {"CID", 2}}, "rows=1"},
        {"SELECT F.NOME, NVL(C.NOME, 'sem cidade') FROM KODRU_MAT.PRODUTOR F, KODRU.CIDADE C"
         " WHERE F.CIDADE = C.CODIGO(+) ORDER BY F.CODIGO", {},
         "Açougue Boi Gordo|Chapecó;Frigo Sul|sem cidade;açougue do zé|Concórdia"},
        {"SELECT DECODE(UF, 'SC', 'Santa Catarina', NULL, 'sem UF', 'outra') FROM KODRU_MAT.PRODUTOR ORDER BY CODIGO", {},
         "Santa Catarina;sem UF;outra"},
        {"SELECT COUNT(*) FROM KODRU_MAT.PRODUTOR WHERE UF = ''", {}, "0"},
        {"SELECT NOME || ' - ' || UF || ' ' || LIMITE FROM KODRU_MAT.PRODUTOR WHERE CODIGO = :C", {{"C", 1}},
         "Açougue Boi Gordo - SC 1500,5"},
        {"SELECT NOME || ' - ' || UF || ' ' || LIMITE FROM KODRU_MAT.PRODUTOR WHERE CODIGO = :C", {{"C", 2}},
         "Frigo Sul -  200"},
        {"SELECT COUNT(*) FROM KODRU_MAT.PRODUTOR WHERE UPPER(NOME) LIKE 'AÇOUGUE%'", {}, "2"},
        {"SELECT COUNT(*) FROM (SELECT NOME FROM KODRU_MAT.PRODUTOR WHERE ROWNUM <= 2)", {}, "2"},
        {"SELECT CODIGO FROM KODRU.CIDADE MINUS SELECT CIDADE FROM KODRU_MAT.PRODUTOR WHERE UF = 'SC'", {}, "2"},
        {"SELECT TO_CHAR(LIMITE, 'FM999G990D00'), LIMITE / 4 FROM KODRU_MAT.PRODUTOR WHERE CODIGO = :C OR CIDADE = :c",
         {{"C", 1}}, "1.500,50|375.125"},
        {"SELECT NOME FROM KODRU_MAT.PRODUTOR WHERE NVL(LIMITE, 0) < 1000 ORDER BY NOME", {}, "Frigo Sul;açougue do zé"},
        {"SELECT COUNT(*) OVER () N, NOME FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 3", {}, "1|açougue do zé"},
        {"SELECT TO_CHAR(TO_DATE('15/03/2024 14:30', 'DD/MM/YYYY HH24:MI'), 'DD/MM/YYYY HH24:MI') FROM DUAL", {},
         "15/03/2024 14:30"},
        {"SELECT TO_CHAR(TO_DATE('31/01/2024', 'DD/MM/YYYY') + 1.5, 'DD/MM/YYYY HH24:MI') FROM DUAL", {}, "01/02/2024 12:00"},
        {"SELECT TO_CHAR(TO_DATE('01/03/2024', 'DD/MM/YYYY') - 1, 'DD/MM/YYYY') FROM DUAL", {}, "29/02/2024"},
        // a text column met by a number is read as a number, as Oracle converts the character side
        {"INSERT INTO KODRU_MAT.NATUREZA (CODIGO, NOME) VALUES ('1', 'Compra')", {}, "rows=1"},
        {"INSERT INTO KODRU_MAT.NATUREZA (CODIGO, NOME) VALUES ('02', 'Devolução')", {}, "rows=1"},
        {"SELECT F.NOME, NVL(N.NOME, '-') FROM KODRU_MAT.PRODUTOR F LEFT JOIN KODRU_MAT.NATUREZA N"
         " ON N.CODIGO = F.CIDADE ORDER BY F.CODIGO", {}, "Açougue Boi Gordo|Compra;Frigo Sul|-;açougue do zé|Devolução"},
        {"SELECT N.NOME FROM KODRU_MAT.NATUREZA N, KODRU_MAT.PRODUTOR F WHERE F.CIDADE = N.CODIGO AND F.CODIGO = 3", {},
         "Devolução"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NATUREZA WHERE CODIGO < 2", {}, "1"},
        {"SELECT NOME FROM KODRU_MAT.PRODUTOR WHERE CIDADE = :C", {{"C", "02"}}, "açougue do zé"},
        {"SELECT NOME FROM KODRU_MAT.PRODUTOR WHERE :C < CODIGO ORDER BY CODIGO", {{"C", "2"}}, "açougue do zé"},
        // a compound query's column takes its first query's type; NVL takes its first argument's
        {"SELECT CODIGO FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 1 UNION ALL"
         " SELECT CODIGO FROM KODRU_MAT.NATUREZA WHERE NOME = 'Devolução'", {}, "1;2"},
        {"SELECT NOME FROM KODRU_MAT.NATUREZA WHERE CODIGO = '02' UNION ALL"
         " SELECT NOME || '' FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 1 UNION ALL SELECT NULL FROM DUAL", {},
         "Devolução;Açougue Boi Gordo;NULL"},
        {"SELECT NOME, CODIGO FROM KODRU_MAT.NATUREZA WHERE CODIGO = '1' UNION"
         " SELECT NOME, CIDADE FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 3 ORDER BY 1", {}, "Compra|1;açougue do zé|2"},
        {"SELECT NULL, NOME FROM KODRU_MAT.NATUREZA WHERE CODIGO = '1' UNION ALL SELECT NULL, NOME FROM DUAL, KODRU_MAT.NATUREZA"
         " WHERE CODIGO = '02' UNION ALL SELECT CODIGO, NOME FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 1", {},
         "NULL|Compra;NULL|Devolução;1|Açougue Boi Gordo"},
        {"SELECT C, N, TO_CHAR(D, 'DD/MM/YYYY') FROM (SELECT CODIGO C, NOME N, TO_DATE('01/03/2024', 'DD/MM/YYYY') - 1 D"
         " FROM KODRU_MAT.NATUREZA WHERE CODIGO = '02' UNION ALL"
         " SELECT CIDADE, NOME, NULL FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 1)", {},
         "02|Devolução|29/02/2024;1|Açougue Boi Gordo|NULL"},
        {"SELECT NVL(LIMITE, '7') + 1 FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 3", {}, "8"},
        {"SELECT NVL(UF, 5) || 'x' FROM KODRU_MAT.PRODUTOR WHERE CODIGO = 2", {}, "5x"},
        {"UPDATE KODRU_MAT.PRODUTOR SET LIMITE = NVL(LIMITE, 0) + :V WHERE UF = :U", {{"V", 10}, {"U", "RS"}}, "rows=1"},
        {"SELECT NOME FROM KODRU_MAT.PRODUTOR WHERE LIMITE = 10", {}, "açougue do zé"},
        {"DELETE FROM KODRU_MAT.PRODUTOR WHERE CODIGO = :C", {{"C", 2}}, "rows=1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.PRODUTOR", {}, "2"},
    }});
    {
        // Joins n copies of piece with sep between them, so rep("1", 3, " + ") is "1 + 1 + 1";
        // with n = 0 the result is empty. The chains have no parentheses and depend on the
        // operators grouping from the left: 1 less two thousand ones plus 2 is -1997.
        auto rep = [](const std::string& piece, int n, const std::string& sep) {
            std::string r;
            // The separator goes before each copy except the first, so none is left at either end
            // and the caller can add a last term of its own, as the OR chain does with its one
            // true condition.
            for (int i = 0; i < n; ++i) r += (i ? sep : "") + piece;
            return r;
        };
        // Wraps inner in n layers: nest("(", "1 + 2", ") * 2", 2) is "((1 + 2) * 2) * 2". The
        // answers follow from the depth: thirty doublings of 3 give 3 * 2^30 = 3221225472, which
        // no longer fits in 32 bits, and sixty subqueries that each add the highest supplier code,
        // 3, to an innermost 1 give 181. Changing n therefore means working out the expected value
        // again.
        auto nest = [](const std::string& open, const std::string& inner, const std::string& close, int n) {
            std::string r;
            // The opening pieces stand one after another, so open has to end where the next
            // level's expression may begin: with a blank, a comma or a parenthesis.
            for (int i = 0; i < n; ++i) r += open;
            // The innermost text appears once, and being the only part that is not repeated, it is
            // where a query can carry its own table and condition, as the chain of inline views
            // does with supplier 2.
            r += inner;
            // There is one closing piece for each opening one, so the parentheses and the CASE ...
            // END pairs balance at any depth. Whatever close holds besides the bracket, such as ",
            // 0)" or ") * 2", is applied once per level, from the innermost outwards.
            for (int i = 0; i < n; ++i) r += close;
            return r;
        };
        // Statements far larger than the screens write still run, with Oracle's answers.
        s.push_back({"LongChainsAndRealNestingRun", BaseTables(), {
            // hundreds of OR terms, thousands of AND and + terms, hundreds of || operands
            {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE " + rep("CODIGO_FORNECEDOR = 9", 500, " OR ") +
                 " OR CODIGO_FORNECEDOR = 2", {}, "1"},
            {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE " + rep("CODIGO_FORNECEDOR > 0", 3000, " AND "), {}, "3"},
            {"SELECT " + rep("1", 3000, " + ") + " FROM DUAL", {}, "3000"},
            {"SELECT 1 - " + rep("1", 2000, " - ") + " + 2 FROM DUAL", {}, "-1997"},
            {"SELECT LENGTH(" + rep("'ab'", 400, " || ") + ") FROM DUAL", {}, "800"},
            // inline views and CASE chains in ELSE as deep as the parser allows; scalar subqueries,
            // CASE in THEN and functions sixty deep, as Oracle runs them
            {"SELECT UF FROM " + nest("(SELECT UF FROM ", "KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2", ")", 150), {}, "RS"},
            {"SELECT " + nest("CASE WHEN CODIGO_FORNECEDOR = 9 THEN 'y' ELSE ", "'x'", " END", 150) + " FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1", {}, "x"},
            {"SELECT " + nest("CASE WHEN CODIGO_FORNECEDOR = 1 THEN ", "'x'", " END", 60) + " FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 1", {}, "x"},
            {"SELECT " + nest("(SELECT ", "1", " FROM DUAL)", 60) + " FROM DUAL", {}, "1"},
            {"SELECT " + nest("NVL(", "1", ", 0)", 60) + " FROM DUAL", {}, "1"},
            {"SELECT " + nest("(SELECT NVL(MAX(CODIGO_FORNECEDOR), 0) + ", "1", " FROM KODRU_MAT.FORNECEDOR)", 60) + " FROM DUAL", {}, "181"},
            // each level's condition on an inline view: planned in linear time, not doubled per level
            {"SELECT " + nest("(SELECT COUNT(*) FROM (SELECT CODIGO_FORNECEDOR C FROM KODRU_MAT.FORNECEDOR) WHERE C = ", "1", ")", 60) + " FROM DUAL", {}, "1"},
            // whole numbers beyond the server's own integers
            {"SELECT " + nest("(", "1 + 2", ") * 2", 30) + " FROM DUAL", {}, std::to_string(3LL << 30)},
            {"SELECT 3000000000 * 3 - -1 FROM DUAL", {}, "9000000001"},
            {"SELECT COUNT(*) FROM (" + rep("SELECT 1 X FROM DUAL", 150, " UNION ALL ") + ")", {}, "150"},
        }});
    }
    // The sections come back in the order they were pushed, with their texts and binds complete.
    return s;
}

}  // namespace vs::sql::corpus
