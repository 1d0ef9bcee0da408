/*
 * Checks what belongs to one database session and what sessions share: login and roles, package
 * state, temporary table rows, open cursors, and statements kept for reuse. Each test builds its
 * own ErpDb, opens sessions from it and compares values read back through SQL. Refusals go through
 * OraCode, which turns an action into its ORA number, 0 when nothing failed. Several tests depend
 * on order: a session or cursor must already be open when the schema, a grant or another cursor
 * changes, because that overlap is what they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/erpdb/Support.h"
#include "tests/support/ErpDb.h"

using vs::data::Params;
using vs::test::ErpDb;

TEST(ErpdbLogin, AcceptsOnlyTheRightPassword) {
    ErpDb erp;
    erp.CreateUser("MARIA", "Segredo.9");
    // The locked account appears twice in the table: its right password gives 28000, a wrong one
    // 1017. The lock is therefore told only to someone who knows the password.
    erp.Db().CreateUser("BLOQUEADO", "Segredo.9", 64);
    erp.Db().LockUser("BLOQUEADO", true);
    struct Case {
        const char* user;
        const char* password;
        int code;
    } cases[] = {
        {"MARIA", "Segredo.9", 0},
        {"maria", "Segredo.9", 0},         // user names are not case-sensitive
        {"MARIA", "segredo.9", 1017},      // passwords are
        {"MARIA", "", 1017},
        {"MARIA", "Segredo.9 ", 1017},
        {"NINGUEM", "Segredo.9", 1017},    // unknown user: the same answer as a wrong password
        {"KODRU", "", 1017},               // the schema owner has no password to log in with
        {"BLOQUEADO", "Segredo.9", 28000},
        {"BLOQUEADO", "errada", 1017},
    };
    for (auto& c : cases) {
        std::string msg;
        int code = OraCode([&] { erp.Db().Connect(c.user, c.password); }, &msg);
        EXPECT_EQ(code, c.code) << c.user << "/" << c.password << ": " << msg;
        // The whole text is compared, so an unknown user, a user without a password and a mistyped
        // password cannot be told apart by the message either.
        if (c.code == 1017) {
            EXPECT_EQ(msg, "ORA-01017: invalid username/password; logon denied");
        }
    }
}

TEST(ErpdbLogin, ThroughTheDriverByServerName) {
    ErpDb erp;
    auto s = erp.Connect();
    // A second connection made from the first one's server name, as the supervisor dialog does.
    auto second = s->Driver().Connect(s->ServerName(), erp.User(), erp.Password());
    EXPECT_EQ(second->UserName(), erp.User());
    auto cur = second->OpenCursor("SELECT USER FROM DUAL", {});
    std::vector<Variant> row;
    ASSERT_TRUE(cur->Fetch(row));
    EXPECT_EQ(row.at(0).AsString(), erp.User());
    // The two refusals differ in one argument each: a known server with a wrong password gives
    // 1017, while an unknown server name gives 12154 even with the right user and password.
    EXPECT_EQ(OraCode([&] { s->Driver().Connect(s->ServerName(), erp.User(), "x"); }), 1017);
    EXPECT_EQ(OraCode([&] { s->Driver().Connect("NO_SUCH_SERVER", erp.User(), erp.Password()); }), 12154);
}

TEST(ErpdbRoles, SetRoleChecksGrantAndPassword) {
    ErpDb erp;
    // A role without a password separates the two checks: refusing it can only come from the
    // missing grant.
    erp.Db().CreateRole("SEM_SENHA", "");
    erp.Db().CreateUser("OUTRO", "Outra.Senha1", 64);  // not granted KODRU_USER
    auto s = erp.Connect();
    auto other = erp.Db().Connect("OUTRO", "Outra.Senha1");
    struct Case {
        vs::erpdb::Session* session;
        std::string sql;
        int code;
    } cases[] = {
        {s.get(), "SET ROLE KODRU_USER IDENTIFIED BY " + erp.RolePassword(), 0},
        {s.get(), "SET ROLE KODRU_USER IDENTIFIED BY errada", 1979},
        {s.get(), "SET ROLE KODRU_USER", 1979},
        {s.get(), "SET ROLE SEM_SENHA", 1924},  // exists, not granted
        {s.get(), "SET ROLE NAO_EXISTE IDENTIFIED BY x", 1924},
        {other.get(), "SET ROLE KODRU_USER IDENTIFIED BY " + erp.RolePassword(), 1924},
    };
    // The grant is checked before the password: OUTRO gives the right role password and still gets
    // 1924, while the granted user gets 1979 for a wrong or absent one. Cutting the text at 30
    // characters ends it at "SET ROLE KODRU_USER IDENTIFIED", which keeps the role password out of
    // a failure message.
    for (auto& c : cases) EXPECT_EQ(OraCode([&] { c.session->Execute(c.sql); }), c.code) << c.sql.substr(0, 30);
    // The grant is made while s is open, and s must be able to use it without logging in again.
    erp.Db().GrantRole("SEM_SENHA", erp.User());
    EXPECT_EQ(OraCode([&] { s->Execute("SET ROLE SEM_SENHA"); }), 0);
    // SET ROLE replaces the enabled roles instead of adding to them: KODRU_USER, enabled by the
    // first case above, is no longer in the set.
    EXPECT_EQ(s->State().enabledRoles, std::set<std::string>{"SEM_SENHA"});
}

TEST(ErpdbSessionState, EachSessionKeepsItsOwn) {
    ErpDb erp;
    // Both sessions get their company before either is read. If the value were shared, the later 3
    // would also show up in a.
    auto a = erp.ConnectPrepared(7);
    auto b = erp.ConnectPrepared(3);
    EXPECT_EQ(a->QueryValue("SELECT KODRU.PKG_KODRU.Get_Empresa EMPRESA FROM DUAL").AsInteger(), 7);
    EXPECT_EQ(b->QueryValue("SELECT KODRU.PKG_KODRU.Get_Empresa EMPRESA FROM DUAL").AsInteger(), 3);
    auto fresh = erp.Connect();
    // A session that never set a company reads null, not zero and not a value left by the other
    // two.
    EXPECT_TRUE(fresh->QueryValue("SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL").IsNull());
    EXPECT_EQ(a->QueryValue("SELECT USER FROM DUAL").AsString(), erp.User());
    EXPECT_EQ(erp.Owner().QueryValue("SELECT USER FROM DUAL").AsString(), "KODRU");
}

TEST(ErpdbTempTables, EachSessionSeesOnlyItsOwnRows) {
    ErpDb erp;
    auto a = erp.Connect();
    auto b = erp.Connect();
    // Both sessions use the same CHAVE, so the key cannot keep their rows apart. Shared storage
    // would count 3 in each of them.
    erp.Insert(*a, "KODRU.CLAUSULA_IN", {{"CHAVE", 1}, {"NUMERO", 10}});
    erp.Insert(*a, "KODRU.CLAUSULA_IN", {{"CHAVE", 1}, {"NUMERO", 11}});
    erp.Insert(*b, "KODRU.CLAUSULA_IN", {{"CHAVE", 1}, {"NUMERO", 20}});
    const char* count = "SELECT COUNT(*) FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1";
    EXPECT_EQ(a->QueryValue(count).AsInteger(), 2);
    EXPECT_EQ(b->QueryValue(count).AsInteger(), 1);
    EXPECT_EQ(erp.Owner().QueryValue(count).AsInteger(), 0);
    // PRESERVE ROWS: the rows outlive commits; a new session starts empty.
    a->StartTransaction();
    // One of the two rows is deleted so that the count after the commit tells the cases apart: 1
    // means the delete held and the other row survived, 0 would mean the commit emptied the table.
    a->Execute("DELETE KODRU.CLAUSULA_IN WHERE NUMERO = 10");
    a->Commit();
    EXPECT_EQ(a->QueryValue(count).AsInteger(), 1);
    EXPECT_EQ(erp.Connect()->QueryValue(count).AsInteger(), 0);
}

TEST(ErpdbTempTables, OnCommitDeleteRowsEmptiesAtEachCommit) {
    ErpDb erp;
    erp.Exec("CREATE GLOBAL TEMPORARY TABLE KODRU.TMP_TESTE (ID NUMBER) ON COMMIT DELETE ROWS");
    auto s = erp.Connect();  // opened after the table was made
    // The explicit transaction keeps the row alive long enough to be counted before the commit
    // removes it.
    s->StartTransaction();
    s->Execute("INSERT INTO KODRU.TMP_TESTE (ID) VALUES (1)");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.TMP_TESTE").AsInteger(), 1);
    s->Commit();
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.TMP_TESTE").AsInteger(), 0);
    // Outside a transaction each statement commits, so the row is gone at once.
    s->Execute("INSERT INTO KODRU.TMP_TESTE (ID) VALUES (2)");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KODRU.TMP_TESTE").AsInteger(), 0);
    // The owner's session was open when the table was made, and has it too.
    EXPECT_EQ(erp.Owner().QueryValue("SELECT COUNT(*) FROM KODRU.TMP_TESTE").AsInteger(), 0);
}

TEST(ErpdbStatements, DeeplyNestedQueriesRun) {
    ErpDb erp;
    auto s = erp.Connect();
    std::string sql = "SELECT ";
    // Each level counts the one-row query whose C, always 1, equals the result of the level inside
    // it. The innermost compares with the literal 1 and counts 1, which the next level compares in
    // turn, up through all 60. A level that went wrong and gave 0 would make each level outside it
    // 0 too, so the final 1 vouches for the whole chain.
    for (int i = 0; i < 60; ++i) sql += "(SELECT COUNT(*) FROM (SELECT 1 C FROM DUAL) WHERE C = ";
    sql += "1" + std::string(60, ')') + " FROM DUAL";
    auto cur = s->OpenCursor(sql, {});
    std::vector<Variant> row;
    ASSERT_TRUE(cur->Fetch(row));
    EXPECT_EQ(row.at(0).AsInteger(), 1);
}

// Cursors hand their rows' room on to the next query: each cursor still reads its own rows,
// whether it is read before, during or after the others, and whatever its size.
TEST(ErpdbStatements, CursorsReadTheirOwnRows) {
    ErpDb erp;
    auto s = erp.Connect();
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_CURSOR (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40))");
    for (int i = 1; i <= 40; ++i)
        erp.Exec("INSERT INTO KODRU_MAT.TESTE_CURSOR (ID, NOME) VALUES (" + std::to_string(i) + ", 'nome " +
                 std::to_string(i) + " com texto longo')");
    const char* sql = "SELECT ID, NOME FROM KODRU_MAT.TESTE_CURSOR WHERE ID <= :N ORDER BY ID";
    // The text stays the same and only the bind changes, so cursors of different sizes compete for
    // the same kept statement.
    auto open = [&](int n) { return s->OpenCursor(sql, {{"N", n}}); };
    // The caller's row is filled again and again, across cursors too, so values left from an
    // earlier cursor would show in the output.
    auto read = [](vs::data::ICursor& c, std::vector<Variant>& row) {
        std::string out;
        while (c.Fetch(row)) out += VarToStr(row.at(0)) + ";";
        return out;
    };
    std::vector<Variant> row;
    EXPECT_EQ(read(*open(1), row), "1;");
    // Three cursors on one text are open together, and the largest is left half read while the
    // others are drained, one is released and a new one is opened.
    auto big = open(40);
    auto one = open(1);
    auto none = open(0);
    ASSERT_TRUE(big->Fetch(row));
    EXPECT_EQ(row.at(1).AsString(), "nome 1 com texto longo");
    EXPECT_EQ(read(*none, row), "");
    EXPECT_EQ(read(*one, row), "1;");
    one.reset();
    EXPECT_EQ(read(*open(3), row), "1;2;3;");
    // One of the 40 rows was fetched before the other cursors ran, so the rest starts at 2 and
    // holds 39 rows, one semicolon each.
    std::string rest = read(*big, row);
    EXPECT_EQ(rest.substr(0, 4), "2;3;");
    EXPECT_EQ(std::count(rest.begin(), rest.end(), ';'), 39);
    // The sizes grow and then shrink: room left by the 20-row result must not add rows to the last
    // 2-row one.
    for (int n : {2, 20, 2}) {
        auto c = open(n);
        std::vector<Variant> fresh;
        int rows = 0;
        while (c->Fetch(fresh)) {
            ++rows;
            EXPECT_EQ(fresh.size(), 2u);
            EXPECT_EQ(fresh.at(1).AsString(), "nome " + std::to_string(rows) + " com texto longo");
        }
        EXPECT_EQ(rows, n);
    }
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_CURSOR");
}

// A session keeps what it translated and prepared by the text; DDL of any session makes it
// translate and prepare the same text anew.
TEST(ErpdbStatements, ATextRunAgainFollowsTheSchema) {
    ErpDb erp;
    auto s = erp.Connect();
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_CACHE (ID NUMBER(10) NOT NULL, NOME VARCHAR2(10))");
    erp.Exec("INSERT INTO KODRU_MAT.TESTE_CACHE (ID, NOME) VALUES (1, 'um')");
    const char* sql = "SELECT * FROM KODRU_MAT.TESTE_CACHE ORDER BY ID";
    // Puts a result into one string: name and type number of each column, then a bar before each
    // value. A null adds only its bar, so the row stored before DATA was added ends in "|um|".
    auto run = [&] {
        auto c = s->OpenCursor(sql, {});
        std::string out;
        for (const auto& col : c->Columns()) out += col.name + ":" + std::to_string(static_cast<int>(col.type)) + " ";
        std::vector<Variant> row;
        while (c->Fetch(row))
            for (const auto& v : row) out += "|" + VarToStr(v);
        return out;
    };
    EXPECT_EQ(run(), "ID:2 NOME:1 |1|um");
    erp.Exec("ALTER TABLE KODRU_MAT.TESTE_CACHE ADD (DATA DATE)");
    EXPECT_EQ(run(), "ID:2 NOME:1 DATA:3 |1|um|");
    erp.Exec("DROP TABLE KODRU_MAT.TESTE_CACHE");
    // Once the table is dropped, the kept statement must fail like a new one with 942 instead of
    // returning its old rows.
    EXPECT_EQ(OraCode([&] { run(); }), 942);
    // The new table has the old name but a text ID, so a column type remembered from before would
    // show as ID:2 instead of ID:1.
    erp.Exec("CREATE TABLE KODRU_MAT.TESTE_CACHE (ID VARCHAR2(5))");
    erp.Exec("INSERT INTO KODRU_MAT.TESTE_CACHE (ID) VALUES ('x')");
    EXPECT_EQ(run(), "ID:1 |x");
}

TEST(ErpdbSessions, ColumnsTypedByTheirValuesAreTypedAgainEachRun) {
    ErpDb erp;
    auto s = erp.Connect();
    // A bind selected as a column has no type of its own: each result types it by its values.
    auto typeOf = [&](const Variant& v) {
        auto cur = s->OpenCursor("SELECT :V VALOR, 1 UM FROM DUAL", {{"V", v}});
        return cur->Columns().at(0).type;
    };
    using vs::data::DbType;
    EXPECT_EQ(typeOf(Variant(2.5)), DbType::Float);
    EXPECT_EQ(typeOf(Variant(std::string("dois"))), DbType::String);
    EXPECT_EQ(typeOf(Variant(3.5)), DbType::Float);
    // A null gives nothing to type by and falls back to String. The 4.5 after it must be Float
    // again, so neither the null nor the earlier text may leave its type behind for the same
    // statement.
    EXPECT_EQ(typeOf(Variant::Null()), DbType::String);
    EXPECT_EQ(typeOf(Variant(4.5)), DbType::Float);
    EXPECT_EQ(typeOf(Variant(5.5)), DbType::Float);
}
