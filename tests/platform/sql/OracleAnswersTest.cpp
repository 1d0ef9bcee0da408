// Where SQLite's own answer differs from Oracle's, the translated statement gives Oracle's.

#include "SqlFixture.h"

namespace vs::sql::test {
namespace {

// Runs Oracle statements against the fixture's database and compares the rendered answer, with
// columns joined by "|", rows by ";" and a write shown as "rows=N". The expected values rest on
// the fixture's rows: suppliers 1 to 3 and entry notes 10 to 12. Within a test the steps share one
// database, so an UPDATE or a NEXTVAL changes what the later checks see and their order matters.
class OracleAnswers : public SqlFixture {
protected:
    // An exception is turned into "ERROR " plus its message, so one table can mix answers and
    // errors, and a failing case does not stop those after it.
    void RunCases(std::initializer_list<std::pair<std::string, std::string>> cases) {
        for (const auto& [sql, want] : cases) {
            std::string got;
            try {
                got = Run(sql);
            } catch (const std::exception& e) {
                got = std::string("ERROR ") + e.what();
            }
            EXPECT_EQ(got, want) << sql;
        }
    }
};

TEST_F(OracleAnswers, RownumLimitsBeforeSortingAndCounting) {
    // three suppliers inserted 1, 2, 3: ROWNUM takes the first rows read, then ORDER BY sorts them
    EXPECT_EQ(Run("SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2 ORDER BY CODIGO_FORNECEDOR DESC"),
              "2;1");
    // The window count is 2, not 3: it must be taken after ROWNUM has cut the rows.
    EXPECT_EQ(Run("SELECT F.CODIGO_FORNECEDOR, COUNT(*) OVER () FROM KODRU_MAT.FORNECEDOR F WHERE ROWNUM <= 2"),
              "1|2;2|2");
    // ROWNUM numbers only rows that pass the other condition, so suppliers 2 and 3 become rows 1
    // and 2 and both stay within the limit of 5.
    EXPECT_EQ(Run("SELECT CODIGO_FORNECEDOR, COUNT(*) OVER () N FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 5 "
                  "AND CODIGO_FORNECEDOR > 1 ORDER BY RAZAO_SOCIAL"),
              "2|2;3|2");
}

TEST_F(OracleAnswers, NextvalIsOneValuePerRow) {
    // Both references in one row share a value. The sequence starts at 101 here, and each check
    // below continues from the one before.
    EXPECT_EQ(Run("SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM DUAL"), "101|101");
    EXPECT_EQ(Run("INSERT INTO KODRU.LOG_KODRU (USUARIO, FORM) VALUES "
                  "(KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL)"),
              "rows=1");
    // The INSERT drew 102 once for both columns. Had it drawn twice, this would show two different
    // numbers and the next query would not start at 103.
    EXPECT_EQ(Run("SELECT USUARIO, FORM FROM KODRU.LOG_KODRU"), "102|102");
    EXPECT_EQ(Run("SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL FROM KODRU_MAT.FORNECEDOR"), "103;104;105");
}

TEST_F(OracleAnswers, TextBecomesANumberByTheSessionsNls) {
    // The session's decimal separator is the comma, so '2,5' is 2.5. A fractional operand leaves a
    // real result, shown as "5.0", while '10' + 1 stays the integer 11.
    RunCases({
        {"SELECT '2,5' * 2 FROM DUAL", "5.0"},
        {"SELECT '10' + 1 FROM DUAL", "11"},
        {"SELECT 'x' + 1 FROM DUAL", "ERROR ORA-01722: invalid number"},
        {"SELECT '-1,5' - 0.5 FROM DUAL", "-2.0"},
        // group separators need a format model, as in Oracle
        {"SELECT '1.000,5' - 0.5 FROM DUAL", "ERROR ORA-01722: invalid number"},
        // a VARCHAR2 column compared with a number is read as a number
        {"SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 124", "11"},
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA > 100", "2"},
    });
    // One row that cannot be read as a number must fail the whole comparison, not just be skipped
    // as unequal.
    Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 'A7' WHERE SEQUENCIAL_NOTA_ENTRADA = 12");
    EXPECT_EQ(Error("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 7"), "ORA-01722: invalid number");
}

TEST_F(OracleAnswers, ScalarSubqueryOfTwoRowsIsOra01427) {
    EXPECT_EQ(Error("SELECT (SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR) FROM DUAL"),
              "ORA-01427: single-row subquery returns more than one row");
    // Correlated on the supplier's code, the subquery finds one row for note 12, so the check for
    // a second row must let it through.
    EXPECT_EQ(Run("SELECT (SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR) "
                  "FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = 12"),
              "Couros do Sul");
    // There is no supplier 9. A scalar subquery without rows is NULL, not an error, so NVL
    // supplies the text.
    EXPECT_EQ(Run("SELECT NVL((SELECT UF FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 9), 'none') FROM DUAL"), "none");
}

TEST_F(OracleAnswers, ComputedNumbersCompareAsDecimals) {
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004 and 1.15 * 100 is just under 115,
    // so a plain comparison of doubles would give the wrong answer. An empty expected text means
    // no row.
    RunCases({
        {"SELECT 1 FROM DUAL WHERE 0.1 + 0.2 = 0.3", "1"},
        {"SELECT 1 FROM DUAL WHERE 100 * 1.1 = 110", "1"},
        {"SELECT 1 FROM DUAL WHERE 0.3 - 0.1 > 0.2", ""},
        {"SELECT CASE WHEN 1.15 * 100 = 115 THEN 'y' ELSE 'n' END FROM DUAL", "y"},
    });
    // The table is emptied so that the sums cover exactly the ten rows inserted next.
    Exec("DELETE FROM KODRU.LOG_KODRU");
    // Ten times 0.1 added naively as doubles gives 0.9999999999999999, so the sum has to be
    // compared as a decimal, both from a subquery and in HAVING.
    for (int i = 0; i < 10; ++i) Exec("INSERT INTO KODRU.LOG_KODRU (USUARIO, OBSERVACAO) VALUES ('X', '0,1')");
    EXPECT_EQ(Run("SELECT COUNT(*) FROM DUAL WHERE (SELECT SUM(TO_NUMBER(OBSERVACAO)) FROM KODRU.LOG_KODRU) = 1"), "1");
    EXPECT_EQ(Run("SELECT 1 FROM KODRU.LOG_KODRU GROUP BY USUARIO HAVING SUM(TO_NUMBER(OBSERVACAO)) = 1"), "1");
}

TEST_F(OracleAnswers, DatesThatDoNotExist) {
    // Day 31 exists in some months, so 31/02 is ORA-01839, while day 32 exists in none and is
    // ORA-01847. Without a format the text is read as DD/MM/YYYY. ADD_MONTHS from 31 January stops
    // at the last day of February, the 29th in 2024.
    RunCases({
        {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", "ERROR ORA-01839: date not valid for month specified"},
        {"SELECT TO_DATE('29/02/2023') FROM DUAL", "ERROR ORA-01839: date not valid for month specified"},
        {"SELECT DATE '2023-02-29' FROM DUAL", "ERROR ORA-01839: date not valid for month specified"},
        {"SELECT TO_DATE('29/02/2024') FROM DUAL", "2024-02-29"},
        {"SELECT TO_DATE('32/01/2024', 'DD/MM/YYYY') FROM DUAL",
         "ERROR ORA-01847: day of month must be between 1 and last day of month"},
        {"SELECT ADD_MONTHS(DATE '2024-01-31', 1e9) FROM DUAL",
         "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"SELECT ADD_MONTHS(DATE '2024-01-31', 1) FROM DUAL", "2024-02-29"},
    });
}

TEST_F(OracleAnswers, CharColumnsAreBlankPadded) {
    Script("CREATE TABLE KODRU.TIPO_CHAR (COD CHAR(3), NOME VARCHAR2(10))");
    Exec("INSERT INTO KODRU.TIPO_CHAR VALUES ('AB', 'AB')");
    // 'AB' is stored as 'AB ' in the CHAR(3) column, hence length 3, yet it must equal the
    // unpadded literal on either side of the equals sign.
    RunCases({
        {"SELECT COD || '|', LENGTH(COD) FROM KODRU.TIPO_CHAR", "AB ||3"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE COD = 'AB'", "1"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE 'AB' = COD", "1"},
        {"SELECT COUNT(*) FROM KODRU.TIPO_CHAR WHERE NOME = 'AB'", "1"},
    });
}

TEST_F(OracleAnswers, PlSqlVariablesKeepTheirSize) {
    EXPECT_EQ(Error("DECLARE v VARCHAR2(3); BEGIN v := 'abcd'; END;"),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
    // The size is enforced on the initial value too, not only on assignments.
    EXPECT_EQ(Error("DECLARE v VARCHAR2(3) := 'abcd'; BEGIN NULL; END;"),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");
    // c is CHAR(4), so 'x' becomes 'x' and three blanks. The closing '|' makes those blanks
    // visible in the result.
    EXPECT_EQ(Run("DECLARE v VARCHAR2(3); c CHAR(4); BEGIN v := 'abc'; c := 'x'; :r := v || c || '|'; END;",
                  {{"r", Variant::Null()}}),
              "ok");
    EXPECT_EQ(VarToStr(lastBlockBinds[0]), "abcx   |");
    // The number is converted first: 123 becomes three characters, one too many for VARCHAR2(2).
    EXPECT_EQ(Error("DECLARE v VARCHAR2(2); BEGIN v := 123; END;").substr(0, 9), "ORA-06502");
}

TEST_F(OracleAnswers, DecodeAndCaseTakeOneResultType) {
    // In the second case the first result, 10, is a number, so '20' is converted and 20 + 1 gives
    // 21; in the third, 'x' cannot be converted. CASE converts nothing and is refused even when
    // the branch of the other type would not be chosen. A NULL branch fits either type.
    RunCases({
        // DECODE's results take the type of its first result
        {"SELECT DECODE(2, 1, 'a', 2) FROM DUAL", "2"},
        {"SELECT DECODE(2, 1, 10, '20') + 1 FROM DUAL", "21"},
        {"SELECT DECODE(3, 1, 10, 'x') FROM DUAL", "ERROR ORA-01722: invalid number"},
        {"SELECT DECODE(1, 1, 'a', 2) || 'b' FROM DUAL", "ab"},
        // CASE: every branch of one type
        {"SELECT CASE WHEN 1 = 1 THEN 1 ELSE 'x' END FROM DUAL",
         "ERROR ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"SELECT CASE 1 WHEN 1 THEN 'a' WHEN 2 THEN 2 END FROM DUAL",
         "ERROR ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {"SELECT CASE WHEN 1 = 1 THEN NULL ELSE 2 END FROM DUAL", "NULL"},
    });
}

TEST_F(OracleAnswers, TextLiteralsCompareBlankPadded) {
    // Only trailing blanks are ignored, so ' a' still differs from 'a'. Note 12 holds '7', and
    // against the column the blank in '7 ' counts, so nothing matches.
    RunCases({
        {"SELECT COUNT(*) FROM DUAL WHERE 'a ' = 'a'", "1"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a' = 'a  '", "1"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a ' <> 'a'", "0"},
        {"SELECT COUNT(*) FROM DUAL WHERE ' a' = 'a'", "0"},
        // a VARCHAR2 column is not padded
        {"SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = '7 '", "0"},
    });
}

TEST_F(OracleAnswers, NumberBindAgainstTextColumnIsReadAsNumber) {
    EXPECT_EQ(Run("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(124)}}),
              "11");
    // Bound as a double, 7.0 must still find the text '7', which a comparison by its printed form
    // could miss.
    EXPECT_EQ(Run("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE :n = NOTA_ENTRADA", {{"n", Variant(7.0)}}),
              "12");
    // a text bind still compares as text
    EXPECT_EQ(Run("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant("124")}}),
              "11");
    // '0124' equals 124 only as a number, so this fails if the bind is turned into text instead of
    // the column into a number.
    Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = '0124' WHERE SEQUENCIAL_NOTA_ENTRADA = 11");
    EXPECT_EQ(Run("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(124)}}),
              "11");
    Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 'A7' WHERE SEQUENCIAL_NOTA_ENTRADA = 12");
    EXPECT_EQ(Error("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant(7)}}),
              "ORA-01722: invalid number");
    // With 'A7' still stored, the type of the bind alone decides: the number 7 raises ORA-01722,
    // the text 'A7' matches one row.
    EXPECT_EQ(Run("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :n", {{"n", Variant("A7")}}), "1");
}

TEST_F(OracleAnswers, UpdateOfAColumnListFromASubquery) {
    // The subquery is evaluated per updated row: note 10 takes code and state from supplier 1,
    // note 12 from supplier 2. Note 11 is outside the IN list and must keep 124 and 1.
    EXPECT_EQ(Run("UPDATE KODRU_MAT.NOTA_ENTRADA N SET (NOTA_ENTRADA, SERIE) = "
                  "(SELECT TO_CHAR(F.CODIGO_FORNECEDOR) || 'X', F.UF FROM KODRU_MAT.FORNECEDOR F "
                  "WHERE F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR) WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (10, 12)"),
              "rows=2");
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA, SERIE FROM KODRU_MAT.NOTA_ENTRADA ORDER BY SEQUENCIAL_NOTA_ENTRADA"),
              "1X|SP;124|1;2X|RS");
    // A column list and an ordinary assignment can stand in the same SET.
    EXPECT_EQ(Run("UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', '9' FROM DUAL), "
                  "VALOR_TOTAL = 1 WHERE SEQUENCIAL_NOTA_ENTRADA = 11"),
              "rows=1");
    EXPECT_EQ(Run("SELECT NOTA_ENTRADA, SERIE, VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 11"),
              "Z|9|1");
    // The number of values is checked against the column list: one for two columns is too few,
    // three too many. The last case has the right two, but the subquery returns a row for each of
    // the three suppliers.
    EXPECT_EQ(Error("UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z' FROM DUAL)"),
              "ORA-00947: not enough values");
    EXPECT_EQ(Error("UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', 'Y', 'X' FROM DUAL)"),
              "ORA-00913: too many values");
    EXPECT_EQ(Error("UPDATE KODRU_MAT.NOTA_ENTRADA SET (NOTA_ENTRADA, SERIE) = (SELECT 'Z', UF FROM KODRU_MAT.FORNECEDOR)"),
              "ORA-01427: single-row subquery returns more than one row");
}

TEST_F(OracleAnswers, BadTextAndDatesOutOfRange) {
    // 1e10 days is about 27 million years, far beyond year 9999 in either direction, so the date
    // arithmetic must report the range and not wrap around.
    RunCases({
        {"SELECT DATE '2024-01-01' + 1e10 FROM DUAL",
         "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"SELECT DATE '2024-01-01' - 1e10 FROM DUAL",
         "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"SELECT ADD_MONTHS(DATE '2024-01-01', 1e9) FROM DUAL",
         "ERROR ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"SELECT TO_CHAR(DATE '2024-01-01' + 1, 'DD/MM/YYYY') FROM DUAL", "02/01/2024"},
    });
    // The length is given explicitly because a std::string built from the bare literal would end
    // at the NUL.
    EXPECT_EQ(Error(std::string("SELECT 'a\0b' FROM DUAL", 23)), "ORA-00911: invalid character");
    // 0xC3 opens a two-byte UTF-8 character, but '(' cannot be its second byte. 0xFF, below, never
    // occurs in UTF-8.
    EXPECT_EQ(Error("SELECT '\xC3(' FROM DUAL"), "ORA-29275: partial multibyte character");
    EXPECT_EQ(Error("SELECT 1 FROM DUAL WHERE 'a' = '\xFF'"), "ORA-29275: partial multibyte character");
    EXPECT_EQ(Run("SELECT 'Ação' FROM DUAL"), "Ação");
}

// ROWNUM must limit the rows before they are aggregated. ROWNUM > 1 counts 0 because the first row
// read would be number 1, is rejected, and so no row ever becomes number 2. MAX over the first two
// suppliers is 2, not 3.
TEST_F(OracleAnswers, CountWithRownum) {
    // three suppliers
    RunCases({
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2", "2"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 10", "3"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM < 2", "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM = 1", "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM > 1", "0"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR > 1 AND ROWNUM <= 1", "1"},
        {"SELECT COUNT(*) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 0", "0"},
        {"SELECT MAX(CODIGO_FORNECEDOR) FROM KODRU_MAT.FORNECEDOR WHERE ROWNUM <= 2", "2"},
    });
}

}  // namespace
}  // namespace vs::sql::test
