// Statements too deep, too long or too large for the host: clear Oracle errors, never a crash (the
// real statements far larger than the screens write that still run are the corpus's).

#include "SqlFixture.h"

namespace vs::sql::test {
namespace {

// Builds statements past the host's limits and checks which Oracle error each one gives, pairing
// several refusals with a value just inside the limit that must still run. Error returns the
// message as text, empty when the statement succeeds.
class Limits : public SqlFixture {};

std::string Repeat(const std::string& piece, int n, const std::string& sep) {
    std::string r;
    for (int i = 0; i < n; ++i) r += (i ? sep : "") + piece;
    return r;
}

// Nested("(", "1", ")", 2) gives "((1))", so n is the depth on each side of inner.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += open;
    r += inner;
    for (int i = 0; i < n; ++i) r += close;
    return r;
}

TEST_F(Limits, DeepNestingIsRefusedClearly) {
    const int deep = 5000;
    // The minus signs are kept apart by a blank because "--" would start a SQL comment and hide
    // the rest.
    const std::string cases[] = {
        "SELECT " + Nested("(", "1", ")", deep) + " FROM DUAL",
        "SELECT " + Nested("NVL(", "1", ", 0)", deep) + " FROM DUAL",
        "SELECT " + Nested("CASE WHEN 1 = 1 THEN ", "1", " END", deep) + " FROM DUAL",
        "SELECT * FROM " + Nested("(SELECT * FROM ", "DUAL", ")", deep),
        "SELECT 1 FROM DUAL WHERE " + Repeat("NOT", deep, " ") + " 1 = 1",
        "SELECT " + Repeat("-", deep, " ") + " 1 FROM DUAL",
        Nested("BEGIN ", "NULL;", " END;", deep),
    };
    for (const auto& sql : cases) {
        std::string e = Error(sql);
        // The text is matched only up to "than", so the limit itself can change without breaking
        // the test.
        EXPECT_NE(e.find("ORA-00900: unsupported SQL construct: nesting deeper than"), std::string::npos)
            << sql.substr(0, 60) << ": " << e;
    }
}

TEST_F(Limits, ChainsOfSetOperationsAreBounded) {
    // 100,000 branches (1.9 MB) overflowed the stack; each set operation counts as a level
    for (const char* op : {" UNION ALL ", " UNION ", " MINUS "}) {
        std::string e = Error(Repeat("SELECT 1 FROM DUAL", 100000, op));
        EXPECT_NE(e.find("ORA-00900: unsupported SQL construct: nesting deeper than"), std::string::npos) << op << e.substr(0, 80);
    }
}

TEST_F(Limits, NumbersOutOfRangeAreOra01426) {
    // The first quotient is 9223372036854775808, one more than a signed 64-bit integer holds.
    // 1e135 would fit a double, so the bound checked here is tighter than the double's own.
    for (const char* sql : {
             "SELECT -9223372036854775808 / -1 FROM DUAL",
             "SELECT 1e400 FROM DUAL",
             "SELECT POWER(10, 1000) FROM DUAL",
             "SELECT 1e125 * 1e10 FROM DUAL",
         })
        EXPECT_EQ(Error(sql).substr(0, 9), "ORA-01426") << sql;
    EXPECT_EQ(Error("SELECT :a / :b FROM DUAL", {{"a", Variant(INT64_MIN)}, {"b", Variant(int64_t{-1})}}).substr(0, 9),
              "ORA-01426");
    // The same pair has remainder 0, so MOD must succeed although the division overflows.
    EXPECT_EQ(Error("SELECT MOD(:a, :b) FROM DUAL", {{"a", Variant(INT64_MIN)}, {"b", Variant(int64_t{-1})}}), "");
    EXPECT_EQ(Error("SELECT TO_NUMBER('" + std::string(1000, '9') + "') FROM DUAL").substr(0, 9), "ORA-01426");
    EXPECT_EQ(Run("SELECT 1e125 FROM DUAL"), "1e+125");
}

TEST_F(Limits, TextIsBoundedAsOraclesTypes) {
    // 4,000 bytes in SQL, at once, without building the text first
    EXPECT_EQ(Run("SELECT LENGTH(LPAD('x', 4000, 'ab')) FROM DUAL"), "4000");
    // The last two build 6,000 bytes from parts that fit: 3,000 + 3,000, and 2,000 letters each
    // replaced by three.
    for (const char* sql : {"SELECT LPAD('x', 1e9) FROM DUAL", "SELECT RPAD('x', 4001, 'y') FROM DUAL",
                            "SELECT LPAD('x', 3000) || LPAD('y', 3000) FROM DUAL",
                            "SELECT REPLACE(LPAD('x', 2000, 'x'), 'x', 'xyz') FROM DUAL"}) {
        std::string e = Error(sql);
        EXPECT_EQ(e.substr(0, 9), "ORA-01489") << sql << ": " << e;
    }
    // 32,767 in PL/SQL
    EXPECT_EQ(Run("DECLARE v VARCHAR2(32767); BEGIN v := LPAD('x', 20000, 'x'); :n := LENGTH(v); END;", {{"n", 0}}), "ok");
    EXPECT_EQ(VarToStr(lastBlockBinds[0]), "20000");
    // In a block the error is ORA-06502, not the ORA-01489 of plain SQL.
    EXPECT_EQ(Error("DECLARE v VARCHAR2(32767); BEGIN v := LPAD('x', 40000, 'x'); END;").substr(0, 9), "ORA-06502");
}

}  // namespace
}  // namespace vs::sql::test
