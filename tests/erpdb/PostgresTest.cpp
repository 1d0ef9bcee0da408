// The ERP database on a PostgreSQL server beside the embedded engine: the server module runs the
// embedded engine's own functions and packages, also for every row of a WHERE and after the server
// plans their SQL again; sessions, transactions, locks, logins and the schema alike on both (the
// translator's answers are the corpus's, tests/platform/sql/CorpusTest.cpp).

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/SchemaFiles.h"
#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/Schema.h"
#include "erpdb/postgres/ServerSession.h"
#include "erpdb/postgres/Wire.h"
#include "platform/data/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/Builtins.h"
#include "platform/sql/Sql.h"
#include "tests/support/ErpDb.h"
#include "tests/support/PgCluster.h"

using vs::test::PgCluster;

namespace {

// The first value of a one-row answer as text ("NULL" for a null), or "ORA-nnnnn: ..." when the
// statement fails.
std::string OraLine(const std::string& message) {
    std::size_t at = message.find("ORA-");
    if (at == std::string::npos) return "ERROR " + message;
    std::size_t end = message.find('\n', at);
    return message.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class Server {
public:
    Server() {
        auto& pg = PgCluster::Instance();
        database_ = pg.CreateDatabase();
        pg.Exec(database_, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU"));
        conn_ = PQconnectdb(pg.ConnInfo(database_).c_str());
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        Value("SET search_path TO \"KODRU\", pg_catalog");
    }
    ~Server() { PQfinish(conn_); }
    std::string Value(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        std::string out;
        if (PQresultStatus(r) == PGRES_TUPLES_OK) out = PQgetisnull(r, 0, 0) ? "NULL" : PQgetvalue(r, 0, 0);
        else if (PQresultStatus(r) == PGRES_COMMAND_OK) out = "OK";
        else out = OraLine(PQresultErrorMessage(r));
        PQclear(r);
        return out;
    }
private:
    std::string database_;
    PGconn* conn_ = nullptr;
};

}  // namespace

TEST(ErpdbPostgres, ABuiltinRunsForEveryRowOfAWhere) {
    Server server;
    ASSERT_EQ(server.Value("CREATE TABLE fornecedor (nome text, valor numeric, entrada timestamp)"), "OK");
    ASSERT_EQ(server.Value("INSERT INTO fornecedor VALUES ('joão', 10.5, '2024-01-31'), ('JOÃO', 2, '2024-02-29'),"
                           " ('maria', 3, '2024-03-01'), (NULL, 4, NULL)"),
              "OK");
    // The server's own upper() leaves accented letters alone in this cluster's locale.
    EXPECT_EQ(server.Value("SELECT count(*) FROM fornecedor WHERE vs_upper(nome) = 'JOÃO'"), "2");
    EXPECT_EQ(server.Value("SELECT string_agg(vs_to_char(valor, 'FM990D00'), ' ' ORDER BY valor) FROM fornecedor"
                           " WHERE vs_to_char(entrada, 'MM', 'D') IN ('01', '02')"),
              "2,00 10,50");
    EXPECT_EQ(server.Value("SELECT count(*) FROM fornecedor WHERE vs_to_number(vs_concat(nome, valor)) > 0"),
              "ORA-01722: invalid number");
}

// A server function runs the built-in of the name it has when it is called: two functions whose
// names a DBA swapped run each other's built-in from then on, in a session that called both before.
TEST(ErpdbPostgres, AServerFunctionRunsTheBuiltinOfItsNameNow) {
    Server server;
    const std::string both = "SELECT vs_upper(nome) || ' ' || vs_lower(nome) FROM (VALUES ('João')) AS t (nome)";
    EXPECT_EQ(server.Value(both), "JOÃO joão");
    ASSERT_EQ(server.Value("ALTER FUNCTION vs_upper(\"any\") RENAME TO vs_troca"), "OK");
    ASSERT_EQ(server.Value("ALTER FUNCTION vs_lower(\"any\") RENAME TO vs_upper"), "OK");
    ASSERT_EQ(server.Value("ALTER FUNCTION vs_troca(\"any\") RENAME TO vs_lower"), "OK");
    EXPECT_EQ(server.Value(both), "JOÃO joão");
}

// One call of a package function in SQL serves all the rows it reads: each row runs the routine it
// names, and a name that is none is refused on its own row.
TEST(ErpdbPostgres, APackageFunctionInSqlRunsTheRoutineEachRowNames) {
    Server server;
    const std::string rows = "(1, 'KODRU.SO_NUMERO', '12.345-6'), (2, 'KODRU.FORMATA_CNPJ', '12345678000190'), "
                             "(3, 'kodru.so_numero', 'a1b2'), (4, 'KODRU.FORMATA_CNPJ', '98.765.432/0001-10')";
    EXPECT_EQ(server.Value("SELECT string_agg(vs_pkg(r, 'T', a), ' ' ORDER BY n) FROM (VALUES " + rows + ") v(n, r, a)"),
              "123456 12.345.678/0001-90 12 98.765.432/0001-10");
    EXPECT_EQ(server.Value("SELECT string_agg(vs_pkg(r, 'T', a), ' ' ORDER BY n) FROM (VALUES " + rows +
                           ", (5, 'KODRU.NAO_EXISTE', '1')) v(n, r, a)"),
              "ORA-00904: \"KODRU.NAO_EXISTE\": invalid identifier");
}

namespace {

using vs::erpdb::pg::ServerSession;
using vs::data::Params;

int OraCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const vs::data::EOraError& e) {
        return e.Code();
    }
    return 0;
}

// The first column of the first row, Null when none.
Variant Value(vs::data::ISession& s, const std::string& sql) {
    auto c = s.OpenCursor(sql, {});
    std::vector<Variant> row;
    return c->Fetch(row) && !row.empty() ? row[0] : Variant::Null();
}

// A fresh server database with the built-ins and the schemas, and sessions on it.
class ServerDb {
public:
    ServerDb() {
        auto& pg = PgCluster::Instance();
        database_ = pg.CreateDatabase();
        pg.Exec(database_, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU") +
                               "CREATE SCHEMA \"KODRU_MAT\";");
    }
    std::unique_ptr<ServerSession> Connect() {
        return ServerSession::Connect("ERP", PgCluster::Instance().ConnInfo(database_));
    }

private:
    std::string database_;
};

// One engine under test: a fresh database, and sessions on it that may write DDL.
class TestEngine {
public:
    virtual ~TestEngine() = default;
    virtual std::unique_ptr<vs::data::ISession> Connect() = 0;
    // How long the sessions opened afterwards wait for another's lock.
    virtual void SetLockWait(int milliseconds) = 0;
    // Whether a writer locks rows only (the embedded engine's writer locks the whole file).
    virtual bool RowLocks() const = 0;
    // The KODRU schemas, on an engine whose fresh database lacks them.
    virtual void LoadSchema() = 0;
};

class EmbeddedEngine final : public TestEngine {
public:
    std::unique_ptr<vs::data::ISession> Connect() override { return erp_.Db().OpenSession("KODRU"); }
    void SetLockWait(int milliseconds) override { erp_.Db().SetLockWait(milliseconds); }
    bool RowLocks() const override { return false; }
    void LoadSchema() override {}  // each fixture's database is a copy of the loaded template

private:
    vs::test::ErpDb erp_;
};

class ServerEngine final : public TestEngine {
public:
    std::unique_ptr<vs::data::ISession> Connect() override {
        auto s = db_.Connect();
        if (wait_ >= 0) s->SetLockWait(wait_);
        return s;
    }
    void SetLockWait(int milliseconds) override { wait_ = milliseconds; }
    bool RowLocks() const override { return true; }
    void LoadSchema() override { vs::erpdb::pg::LoadSchema(*db_.Connect()); }

private:
    ServerDb db_;
    int wait_ = -1;
};

void Log(vs::data::ISession& s, int id, const std::string& form = "F") {
    Params p{{"id", Variant(id)}, {"form", Variant(form)}};
    s.Execute("INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (:id, :form)", p);
}

int64_t CountLog(vs::data::ISession& s) {
    auto c = s.OpenCursor("SELECT COUNT(*) FROM KODRU.TESTE_LOG", {});
    std::vector<Variant> row;
    c->Fetch(row);
    return row.at(0).AsInteger();
}

// The same cases on the embedded engine and on the server: the same answers.
class BothEngines : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "embedded") engine_ = std::make_unique<EmbeddedEngine>();
        else engine_ = std::make_unique<ServerEngine>();
    }
    TestEngine& Engine() { return *engine_; }

private:
    std::unique_ptr<TestEngine> engine_;
};

INSTANTIATE_TEST_SUITE_P(ErpdbPostgres, BothEngines, ::testing::Values("embedded", "server"));

const char* kLogTable = "CREATE TABLE KODRU.TESTE_LOG (ID NUMBER(10) NOT NULL PRIMARY KEY, FORM VARCHAR2(30) NOT NULL)";

}  // namespace

TEST_P(BothEngines, TransactionsAndLocksKeepOraclesRules) {
    auto a = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Engine().SetLockWait(200);
    auto b = Engine().Connect();
    Log(*a, 1);
    EXPECT_EQ(CountLog(*b), 1);  // each statement commits on its own

    a->StartTransaction();
    Log(*a, 2);
    EXPECT_EQ(CountLog(*b), 1);
    EXPECT_EQ(OraCode([&] { Log(*a, 2); }), 1);  // a failed statement keeps the transaction's earlier work
    EXPECT_EQ(OraCode([&] { a->StartTransaction(); }), 1453);
    a->Commit();
    EXPECT_FALSE(a->InTransaction());
    EXPECT_EQ(CountLog(*b), 2);

    // After a COMMIT in SQL the next write opens a new transaction, which Rollback undoes.
    a->StartTransaction();
    Log(*a, 3);
    a->Execute("COMMIT", none);
    EXPECT_FALSE(a->InTransaction());
    Log(*a, 4);
    EXPECT_TRUE(a->InTransaction());
    EXPECT_EQ(CountLog(*b), 3);
    a->Rollback();
    EXPECT_EQ(CountLog(*b), 3);

    // A busy row waits for the lock wait, then ORA-00054.
    a->StartTransaction();
    a->OpenCursor("SELECT FORM FROM KODRU.TESTE_LOG WHERE ID = 1 FOR UPDATE", {});
    EXPECT_EQ(OraCode([&] { b->Execute("UPDATE KODRU.TESTE_LOG SET FORM = 'B' WHERE ID = 1", none); }), 54);
    EXPECT_EQ(OraCode([&] { b->OpenCursor("SELECT FORM FROM KODRU.TESTE_LOG WHERE ID = 1 FOR UPDATE NOWAIT", {}); }), 54);
    if (Engine().RowLocks()) {
        EXPECT_EQ(b->Execute("UPDATE KODRU.TESTE_LOG SET FORM = 'B' WHERE ID = 2", none), 1);
    }
    a->Rollback();
    EXPECT_EQ(b->Execute("UPDATE KODRU.TESTE_LOG SET FORM = 'B' WHERE ID = 1", none), 1);

    // LOCK TABLE keeps other writers out until the transaction ends.
    a->StartTransaction();
    a->Execute("LOCK TABLE KODRU.TESTE_LOG IN EXCLUSIVE MODE", none);
    EXPECT_EQ(OraCode([&] { Log(*b, 5); }), 54);
    a->Commit();
    Log(*b, 5);
    EXPECT_EQ(CountLog(*a), 4);
}

TEST_P(BothEngines, ErrorsAndValuesAsOracles) {
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_LOG (ID NUMBER(10) NOT NULL PRIMARY KEY, FORM VARCHAR2(30) NOT NULL,"
               " VALOR NUMBER(15,2), DATA DATE)",
               none);
    a->Execute("CREATE SEQUENCE KODRU.SQ_TESTE_LOG START WITH 10", none);
    struct Case {
        const char* sql;
        int code;
    } cases[] = {
        {"SELECT X FROM KODRU.NAO_EXISTE", 942},
        {"SELECT NAO_EXISTE FROM KODRU.TESTE_LOG", 904},
        {"INSERT INTO KODRU.TESTE_LOG (ID) VALUES (9)", 1400},
        {"SELECT TO_NUMBER('abc') FROM DUAL", 1722},
        {"SELECT 1 / 0 FROM DUAL", 1476},
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", 900},
        {"SELECT KODRU.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", 2289},
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'Nota bloqueada'); END;", 20001},
        {"SELECT FORM FROM KODRU.TESTE_LOG WHERE ID = :ID", 1008},
        {"UPDATE KODRU.TESTE_LOG SET FORM = :FORM WHERE ID = 1", 1008},
    };
    for (const Case& c : cases) EXPECT_EQ(OraCode([&] { a->Execute(c.sql, none); }), c.code) << c.sql;

    Params row1{{"ID", Variant(1)}, {"FORM", Variant("Nota")}, {"VALOR", Variant(1500.5)},
                {"DATA", Variant(EncodeDateTime(2024, 3, 15, 14, 30, 5, 0))}};
    a->Execute("INSERT INTO KODRU.TESTE_LOG (ID, FORM, VALOR, DATA) VALUES (:ID, :FORM, :VALOR, :DATA)", row1);
    EXPECT_EQ(OraCode([&] { a->Execute("INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (:ID, :FORM)", row1); }), 1);
    auto c = b->OpenCursor("SELECT ID, FORM, VALOR, DATA, DATA + 1 AMANHA, NULL N, TRUNC(DATA) DIA,"
                           " TRUNC(DATA, 'MM') MES FROM KODRU.TESTE_LOG WHERE FORM = :F",
                           {{"F", Variant("Nota")}});
    ASSERT_EQ(c->Columns().size(), 8u);
    EXPECT_EQ(c->Columns()[0].type, vs::data::DbType::Float);
    EXPECT_EQ(c->Columns()[1].type, vs::data::DbType::String);
    EXPECT_EQ(c->Columns()[3].type, vs::data::DbType::DateTime);
    EXPECT_EQ(c->Columns()[4].name, "AMANHA");
    std::vector<Variant> row;
    ASSERT_TRUE(c->Fetch(row));
    EXPECT_EQ(row[0].Type(), varInt64);
    EXPECT_EQ(row[0].AsInteger(), 1);
    EXPECT_EQ(VarToStr(row[1]), "Nota");
    EXPECT_DOUBLE_EQ(row[2].AsFloat(), 1500.5);
    EXPECT_DOUBLE_EQ(row[3].AsDateTime().Value, EncodeDateTime(2024, 3, 15, 14, 30, 5, 0).Value);
    EXPECT_DOUBLE_EQ(row[4].AsDateTime().Value, EncodeDateTime(2024, 3, 16, 14, 30, 5, 0).Value);
    EXPECT_TRUE(row[5].IsNull());
    EXPECT_EQ(row[6].Type(), varDate);
    EXPECT_DOUBLE_EQ(row[6].AsDateTime().Value, EncodeDate(2024, 3, 15).Value);
    EXPECT_DOUBLE_EQ(row[7].AsDateTime().Value, EncodeDate(2024, 3, 1).Value);
    EXPECT_FALSE(c->Fetch(row));

    // Sequences are the database's: every session draws the next value.
    auto next = [](vs::data::ISession& s) {
        auto q = s.OpenCursor("SELECT KODRU.SQ_TESTE_LOG.NEXTVAL FROM DUAL", {});
        std::vector<Variant> r;
        q->Fetch(r);
        return r.at(0).AsInteger();
    };
    EXPECT_EQ(next(*a), 10);
    EXPECT_EQ(next(*b), 11);
    EXPECT_EQ(next(*a), 12);
}

// A bind written straight into a column is kept as the column keeps it, in an INSERT and an UPDATE
// alike: NUMBER(p,s) rounded half away from zero to its scale, ORA-01438 past its precision,
// ORA-12899 past a VARCHAR2's characters, CHAR blank-padded, '' as NULL; a refused value leaves
// the transaction's earlier work.
TEST_P(BothEngines, BindsStoredIntoColumnsKeepTheColumnsRules) {
    auto a = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_GUARDA (ID NUMBER(10) NOT NULL PRIMARY KEY, INTEIRO NUMBER(10),"
               " VALOR NUMBER(15,2), PEQUENO NUMBER(4,2), TEXTO VARCHAR2(4), SIGLA CHAR(3), DATA DATE)",
               none);
    const Variant null = Variant::Null();
    struct Case {
        const char* column;
        Variant value;
        const char* kept;  // TO_CHAR of the column as stored; "" for NULL
        int code;          // the ORA error instead, 0 for none
    } cases[] = {
        {"VALOR", Variant(0.125), ",13", 0},  // Oracle writes no 0 before the decimal sign
        {"VALOR", Variant(-0.125), "-,13", 0},
        {"VALOR", Variant(123.456), "123,46", 0},
        {"VALOR", Variant(1500), "1500", 0},
        {"INTEIRO", Variant(7.5), "8", 0},
        {"INTEIRO", Variant(-7.5), "-8", 0},
        {"PEQUENO", Variant(99.994), "99,99", 0},
        {"PEQUENO", Variant(99.995), "", 1438},
        {"PEQUENO", Variant(100), "", 1438},
        {"TEXTO", Variant("ação"), "ação", 0},
        {"TEXTO", Variant("abcde"), "", 12899},
        {"TEXTO", Variant(""), "", 0},
        {"SIGLA", Variant("ab"), "ab ", 0},
        {"SIGLA", Variant("abcd"), "", 12899},
        {"DATA", Variant(EncodeDateTime(2024, 3, 15, 14, 30, 5, 0)), "15/03/2024 14:30:05", 0},
        {"VALOR", null, "", 0},
    };
    int id = 0;
    for (const Case& c : cases) {
        const std::string column = c.column;
        const std::string shown = column == "DATA" ? "TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS')" : "TO_CHAR(" + column + ")";
        for (const bool update : {false, true}) {
            Params p{{"ID", Variant(++id)}, {"V", c.value}};
            a->StartTransaction();
            Params first{{"ID", Variant(1000 + id)}};
            a->Execute("INSERT INTO KODRU.TESTE_GUARDA (ID) VALUES (:ID)", first);
            const int code = OraCode([&] {
                if (update) {
                    Params key{{"ID", Variant(id)}};
                    a->Execute("INSERT INTO KODRU.TESTE_GUARDA (ID) VALUES (:ID)", key);
                    a->Execute("UPDATE KODRU.TESTE_GUARDA SET " + column + " = :V WHERE ID = :ID", p);
                } else {
                    a->Execute("INSERT INTO KODRU.TESTE_GUARDA (ID, " + column + ") VALUES (:ID, :V)", p);
                }
            });
            a->Commit();
            EXPECT_EQ(code, c.code) << column << (update ? " (update)" : "");
            EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM KODRU.TESTE_GUARDA WHERE ID = " + std::to_string(1000 + id)).AsInteger(), 1)
                << column;
            if (c.code) continue;
            EXPECT_EQ(VarToStr(Value(*a, "SELECT " + shown + " FROM KODRU.TESTE_GUARDA WHERE ID = " + std::to_string(id))),
                      c.kept)
                << column << (update ? " (update)" : "");
        }
    }
}

TEST_P(BothEngines, PackagesRunWithTheCallersStateAndSql) {
    using vs::data::DbType;
    using vs::data::ParamDir;
    Engine().LoadSchema();
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    auto empresa = [](vs::data::ISession& s) {
        Params get{{"Result", Variant::Null(), ParamDir::Result, DbType::Float}};
        s.CallProcedure("KODRU.PKG_KODRU.GET_EMPRESA", get);
        return get[0].value;
    };
    Params set{{"P_EMPRESA", Variant(7)}};
    a->CallProcedure("KODRU.PKG_KODRU.SET_EMPRESA", set);
    EXPECT_EQ(empresa(*a).AsInteger(), 7);
    EXPECT_TRUE(empresa(*b).IsNull());  // the state is the session's
    a->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(3); END;", none);
    EXPECT_EQ(empresa(*a).AsInteger(), 3);

    Params mensagem{{"Result", Variant::Null(), ParamDir::Result, DbType::String},
                    {"", Variant("ORA-20001: Nota já fechada\nORA-06512: at line 1")}};
    a->CallProcedure("KODRU.PKG_ERRO.MENSAGEM_ERRO", mensagem);
    EXPECT_EQ(VarToStr(mensagem[0].value), "Nota já fechada");
    // A routine's SQL reads the database it is called on.
    Params titulo{{"Result", Variant::Null(), ParamDir::Result, DbType::String}, {"P_CHAVE", Variant(999999)}};
    a->CallProcedure("KODRU_FIN.DESCRICAO_TITULO", titulo);
    EXPECT_TRUE(titulo[0].value.IsNull());

    Params described = a->DescribeProcedure("KODRU.PKG_KODRU.SET_EMPRESA");
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].name, "P_EMPRESA");
    EXPECT_EQ(OraCode([&] { a->CallProcedure("KODRU.PKG_NAO_EXISTE.X", none); }), 6550);
}

// A package member inside SQL runs where the SQL runs, for every row of a WHERE, and sees the same
// session state as the calls by name and from blocks: a SET in a block and a GET in SQL agree.
TEST_P(BothEngines, PackagesCalledInSqlShareTheSessionsStateWithItsCalls) {
    using vs::data::DbType;
    using vs::data::ParamDir;
    Engine().LoadSchema();
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_CGC (ID NUMBER(10) NOT NULL PRIMARY KEY, CGC VARCHAR2(20))", none);
    const std::pair<int, const char*> cgcs[] = {{1, "12.345.678/0001-90"}, {2, "12345678000190"}, {3, "sem número"},
                                                {4, "98.765.432/0001-10"}};
    for (auto [id, cgc] : cgcs) {
        Params p{{"ID", Variant(id)}, {"CGC", Variant(cgc)}};
        a->Execute("INSERT INTO KODRU.TESTE_CGC (ID, CGC) VALUES (:ID, :CGC)", p);
    }
    EXPECT_EQ(VarToStr(Value(*a, "SELECT KODRU.SO_NUMERO(CGC) FROM KODRU.TESTE_CGC WHERE ID = 1")), "12345678000190");
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM KODRU.TESTE_CGC WHERE KODRU.SO_NUMERO(CGC) = '12345678000190'").AsInteger(), 2);
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM KODRU.TESTE_CGC WHERE KODRU.SO_NUMERO(CGC) IS NULL").AsInteger(), 1);

    // SET by name, GET in SQL (with and without parentheses, as a number); another session has its own
    Params set{{"P_EMPRESA", Variant(7)}};
    a->CallProcedure("KODRU.PKG_KODRU.SET_EMPRESA", set);
    EXPECT_EQ(Value(*a, "SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL").AsInteger(), 7);
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM KODRU.TESTE_CGC WHERE ID = KODRU.PKG_KODRU.GET_EMPRESA() - 5").AsInteger(), 1);
    EXPECT_TRUE(Value(*b, "SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL").IsNull());
    // SET in a block, GET in SQL and by name
    a->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(3); END;", none);
    EXPECT_EQ(Value(*a, "SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL").AsInteger(), 3);
    Params get{{"Result", Variant::Null(), ParamDir::Result, DbType::Float}};
    a->CallProcedure("KODRU.PKG_KODRU.GET_EMPRESA", get);
    EXPECT_EQ(get[0].value.AsInteger(), 3);
    // a block's SQL and its expressions see it too
    Params out{{"E", Variant::Null()}};
    a->Execute("DECLARE v NUMBER; BEGIN SELECT KODRU.PKG_KODRU.GET_EMPRESA INTO v FROM DUAL; :E := v * 10; END;", out);
    EXPECT_EQ(out[0].value.AsInteger(), 30);

    // an application error a routine raises reaches the caller as it is, by name and from a block
    Params missing{{"P_SEQUENCIAL_NOTA_ENTRADA", Variant(987654)}, {"P_COMPLEMENTO_TITULO", Variant("A")},
                   {"P_NUMERO_COMPLEMENTO", Variant("1")}, {"P_COMPLEMENTO_TITULO_NUMERO", Variant::Null()}};
    EXPECT_EQ(OraCode([&] { a->CallProcedure("KODRU_FIN.COMPLEMENTO_TITULO", missing); }), 20001);
    EXPECT_EQ(OraCode([&] {
                  a->Execute("DECLARE v VARCHAR2(30); BEGIN KODRU_FIN.COMPLEMENTO_TITULO(987654, 'A', '1', v); END;", none);
              }),
              20001);
    // a routine that does not exist, in SQL
    EXPECT_EQ(OraCode([&] { Value(*a, "SELECT KODRU.NAO_EXISTE(1) FROM DUAL"); }), 904);
}

// An outer join on a package function of the preserved table's row (the print's nature of the
// return): the rows Oracle gives, and on the server the function runs for each row of that table
// (its key, and again where a row of the other matches it), not once for every pair of rows.
TEST_P(BothEngines, AJoinOnAPackageFunctionCallsItOncePerRow) {
    Engine().LoadSchema();
    auto a = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_CGC (ID NUMBER(10) NOT NULL PRIMARY KEY, CGC VARCHAR2(20))", none);
    a->Execute("CREATE TABLE KODRU.TESTE_PESSOA (CGC VARCHAR2(20) NOT NULL PRIMARY KEY, NOME VARCHAR2(30))", none);
    const std::pair<int, const char*> cgcs[] = {{1, "12.345.678/0001-90"}, {2, "12345678000190"}, {3, "sem número"},
                                                {4, "98.765.432/0001-10"}};
    for (auto [id, cgc] : cgcs) {
        Params p{{"ID", Variant(id)}, {"CGC", Variant(cgc)}};
        a->Execute("INSERT INTO KODRU.TESTE_CGC (ID, CGC) VALUES (:ID, :CGC)", p);
    }
    for (int i = 0; i < 200; ++i) {
        Params p{{"C", Variant(std::to_string(10000 + i))}, {"N", Variant("outra " + std::to_string(i))}};
        a->Execute("INSERT INTO KODRU.TESTE_PESSOA (CGC, NOME) VALUES (:C, :N)", p);
    }
    a->Execute("INSERT INTO KODRU.TESTE_PESSOA (CGC, NOME) VALUES ('12345678000190', 'matriz')", none);
    a->Execute("INSERT INTO KODRU.TESTE_PESSOA (CGC, NOME) VALUES ('98765432000110', 'filial')", none);
    auto* server = dynamic_cast<vs::erpdb::pg::ServerSession*>(a.get());
    auto calls = [&] {
        server->ExecuteServer("SELECT pg_stat_force_next_flush()");
        return std::atol(server->ExecuteServer("SELECT coalesce(sum(calls), 0) FROM pg_stat_user_functions "
                                               "WHERE funcname = 'vs_pkg'").c_str());
    };
    long before = 0;
    if (server) {
        server->ExecuteServer("SET track_functions = 'all'");
        before = calls();
    }
    auto c = a->OpenCursor("SELECT C.ID, P.NOME FROM KODRU.TESTE_CGC C, KODRU.TESTE_PESSOA P"
                           " WHERE P.CGC(+) = KODRU.SO_NUMERO(C.CGC) ORDER BY C.ID",
                           none);
    std::string rows;
    std::vector<Variant> row;
    while (c->Fetch(row)) rows += VarToStr(row[0]) + "|" + VarToStr(row[1]) + ";";
    EXPECT_EQ(rows, "1|matriz;2|matriz;3|;4|filial;");
    if (server) {
        EXPECT_LE(calls() - before, 2 * 4);
    }
}

// A package function that returns rows, read with TABLE() in FROM: its rows and columns as the
// package gives them, with binds for its arguments, filtered, counted and joined like a table.
TEST_P(BothEngines, RowReturningPackageFunctionsReadAsTables) {
    Engine().LoadSchema();
    auto a = Engine().Connect();
    Params none;
    a->Execute("INSERT INTO KODRU_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, TOLERANCIA_RECEPCAO)"
               " VALUES (7001, 'CAIXA 60X40', 'UN', NULL)",
               none);
    a->Execute("INSERT INTO KODRU_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, TOLERANCIA_RECEPCAO)"
               " VALUES (7002, 'FILME STRETCH', 'kg', 5)",
               none);
    const std::tuple<int, int, double> itens[] = {{1, 7001, 20}, {2, 7001, 5}, {3, 7002, 12.5}, {4, 0, 3}};
    for (auto [item, material, quantidade] : itens) {
        Params p{{"I", Variant(item)}, {"M", Variant(material)}, {"Q", Variant(quantidade)}};
        a->Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
                   " QUANTIDADE) VALUES (:I, 900, :M, :Q)",
                   p);
    }
    // no reception: the whole invoice's quantity is the difference; the material in kilograms
    // weighs it, and only the one without a tolerance is outside it
    auto c = a->OpenCursor("SELECT T.CODIGO_MATERIAL, T.DESCRICAO_MATERIAL, T.QTDE_NOTA, T.PESO_NOTA, T.DIFERENCA_QTDE,"
                           " T.DIFERENCA_AJUSTE_MANUAL, SUBSTR(NVL(T.COMO_RESOLVER, '-'), 1, 15)"
                           " FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:N)) T ORDER BY T.CODIGO_MATERIAL",
                           {{"N", Variant(900)}});
    std::string rows;
    std::vector<Variant> row;
    while (c->Fetch(row)) {
        for (std::size_t i = 0; i < row.size(); ++i) rows += (i ? "|" : "") + VarToStr(row[i]);
        rows += ";";
    }
    EXPECT_EQ(rows, "7001|CAIXA 60X40|25|0|-25|1|Recepção difere;7002|FILME STRETCH|12,5|12,5|-12,5|1|Recepção difere;");
    EXPECT_EQ(c->Columns().at(2).type, vs::data::DbType::Float);
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(900)) T"
                        " WHERE T.UNIDADE_ENTRADA = 'kg' AND T.TOLERANCIA = 5").AsInteger(),
              1);
    EXPECT_EQ(Value(*a, "SELECT M.DESCRICAO FROM KODRU_MAT.MATERIAL M, TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(900)) T"
                        " WHERE T.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND T.QTDE_NOTA > 20").AsString(),
              "CAIXA 60X40");
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(901)) T").AsInteger(), 0);
    // its argument from a table before it in FROM, once per row
    EXPECT_EQ(Value(*a, "SELECT COUNT(*) FROM (SELECT DISTINCT SEQUENCIAL_NOTA_ENTRADA S FROM KODRU_MAT.ITEM_ENTRADA) X,"
                        " TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(X.S)) T").AsInteger(),
              2);
}

// A null or a text bind takes the type its places give it, each bind its own: one beside a
// number in NVL, one written into a text column, one in DECODE's results, one tested alone.
TEST_P(BothEngines, EachBindTakesTheTypeOfItsOwnPlaces) {
    auto a = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_BIND (ID NUMBER(10) NOT NULL PRIMARY KEY, TEXTO VARCHAR2(10), VALOR NUMBER(15,2),"
               " CLIENTE NUMBER(10))",
               none);
    a->Execute("INSERT INTO KODRU.TESTE_BIND (ID) VALUES (1)", none);
    a->Execute("INSERT INTO KODRU.TESTE_BIND (ID) VALUES (2)", none);
    const Variant null = Variant::Null();
    struct Case {
        Variant texto, valor, cliente;
        const char* row;  // TEXTO|VALOR|CLIENTE after the update
    } cases[] = {
        {null, null, null, "NULL|0|NULL"},
        {Variant("nota"), null, Variant(0), "nota|0|NULL"},
        {null, Variant(12.5), Variant(7), "NULL|12,5|7"},
        {Variant("x"), Variant(3), null, "x|3|NULL"},
    };
    for (const Case& c : cases) {
        Params p{{"TEXTO", c.texto}, {"VALOR", c.valor}, {"CLIENTE", c.cliente}, {"ID", Variant(1)}};
        EXPECT_EQ(a->Execute("UPDATE KODRU.TESTE_BIND SET TEXTO = :TEXTO, VALOR = NVL(:VALOR, 0),"
                             " CLIENTE = DECODE(:CLIENTE, 0, NULL, :CLIENTE) WHERE ID = :ID",
                             p),
                  1);
        auto q = a->OpenCursor("SELECT NVL(TEXTO, 'NULL') || '|' || VALOR || '|' || NVL(TO_CHAR(CLIENTE), 'NULL')"
                               " FROM KODRU.TESTE_BIND WHERE ID = 1",
                               {});
        std::vector<Variant> row;
        ASSERT_TRUE(q->Fetch(row));
        EXPECT_EQ(VarToStr(row[0]), c.row);
    }
    auto value = [&](const std::string& sql, const Params& p) {
        auto q = a->OpenCursor(sql, p);
        std::vector<Variant> row;
        return q->Fetch(row) && !row.empty() ? (row[0].IsNull() ? std::string("NULL") : VarToStr(row[0])) : std::string("none");
    };
    EXPECT_EQ(value("SELECT :X FROM DUAL", {{"X", null}}), "NULL");
    EXPECT_EQ(value("SELECT NVL(:X, 'vazio') FROM DUAL", {{"X", null}}), "vazio");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KODRU.TESTE_BIND WHERE :K IS NULL OR ID = :K", {{"K", null}}), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KODRU.TESTE_BIND WHERE :K IS NULL OR ID = :K", {{"K", Variant(2)}}), "1");
    EXPECT_EQ(value("SELECT UPPER(:T) || NVL(:N, 1) FROM DUAL", {{"T", Variant("ação")}, {"N", null}}), "AÇÃO1");
    // a number bind compared with a text column reads the column as a number; a text bind compares as text
    a->Execute("CREATE TABLE KODRU.TESTE_NATUREZA (CODIGO VARCHAR2(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(20))", none);
    a->Execute("INSERT INTO KODRU.TESTE_NATUREZA (CODIGO, NOME) VALUES ('02', 'Devolução')", none);
    const char* byCode = "SELECT COUNT(*) FROM KODRU.TESTE_NATUREZA WHERE CODIGO = :C";
    EXPECT_EQ(value(byCode, {{"C", Variant(2)}}), "1");
    EXPECT_EQ(value(byCode, {{"C", Variant(2.0)}}), "1");
    EXPECT_EQ(value(byCode, {{"C", Variant("2")}}), "0");
    EXPECT_EQ(value(byCode, {{"C", Variant("02")}}), "1");
}

// One statement run again with a whole number or a fraction in the same place reads each as
// what it is: a form the server prepared for the first kind is not the next one's.
TEST_P(BothEngines, ABindsKindMayChangeBetweenRunsOfOneStatement) {
    auto a = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_VALOR (ID NUMBER(10) NOT NULL PRIMARY KEY, VALOR NUMBER(15,2))", none);
    a->Execute("INSERT INTO KODRU.TESTE_VALOR (ID, VALOR) VALUES (1, 10)", none);
    a->Execute("INSERT INTO KODRU.TESTE_VALOR (ID, VALOR) VALUES (2, 10.5)", none);
    auto first = [&](const std::string& sql, const Params& p) {
        auto q = a->OpenCursor(sql, p);
        std::vector<Variant> row;
        return q->Fetch(row) && !row.empty() ? row[0] : Variant("none");
    };
    const char* byValue = "SELECT COUNT(*) FROM KODRU.TESTE_VALOR WHERE VALOR = :V";
    EXPECT_EQ(first(byValue, {{"V", Variant(int64_t{10})}}).AsInteger(), 1);
    EXPECT_EQ(first(byValue, {{"V", Variant(10.5)}}).AsInteger(), 1);
    EXPECT_EQ(first(byValue, {{"V", Variant(int64_t{11})}}).AsInteger(), 0);
    const char* update = "UPDATE KODRU.TESTE_VALOR SET VALOR = :V WHERE ID = 1";
    Params whole{{"V", Variant(int64_t{7})}}, fraction{{"V", Variant(7.25)}};
    EXPECT_EQ(a->Execute(update, whole), 1);
    EXPECT_EQ(a->Execute(update, fraction), 1);
    EXPECT_EQ(first("SELECT VALOR FROM KODRU.TESTE_VALOR WHERE ID = 1", {}).AsFloat(), 7.25);
    const char* next = "SELECT :X + 1 FROM DUAL";
    EXPECT_EQ(first(next, {{"X", Variant(int64_t{10})}}).AsFloat(), 11);
    EXPECT_EQ(first(next, {{"X", Variant(10.5)}}).AsFloat(), 11.5);
    EXPECT_EQ(first(next, {{"X", Variant(int64_t{2})}}).AsFloat(), 3);
}

// A bind compared with a number reads as Oracle converts what it holds, whichever statement its
// value chooses (a whole number's compares as it is on the server): one statement run with each
// kind in turn, a key beyond 32 bits, the bind on either side and beside a computed number.
TEST_P(BothEngines, ABindComparedWithANumberReadsWhatItHolds) {
    auto a = Engine().Connect();
    Params none;
    a->Execute("CREATE TABLE KODRU.TESTE_CHAVE (ID NUMBER(12) NOT NULL PRIMARY KEY, VALOR NUMBER(15,2))", none);
    for (const char* row : {"(7, 7)", "(8, 7.5)", "(3000000000, -2)", "(-4, 0)"})
        a->Execute(std::string("INSERT INTO KODRU.TESTE_CHAVE (ID, VALOR) VALUES ") + row, none);
    auto count = [&](const std::string& sql, const Variant& k) {
        auto q = a->OpenCursor(sql, {{"K", k}});
        std::vector<Variant> row;
        return q->Fetch(row) && !row.empty() ? VarToStr(row[0]) : std::string("none");
    };
    const Variant null = Variant::Null();
    struct Case {
        const char* sql;
        Variant k;
        const char* rows;
    } cases[] = {
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(int64_t{7}), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant("007"), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(7.0), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(7.5), "0"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", null, "0"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(int64_t{3000000000}), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(int64_t{8}), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(3000000000.0), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE ID = :K", Variant(-4.0), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K < ID", Variant(int64_t{7}), "2"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K < ID", Variant("7"), "2"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K < ID", Variant(int64_t{-5}), "4"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE VALOR * 2 >= :K", Variant(int64_t{14}), "2"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE VALOR * 2 >= :K", Variant(14.5), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE VALOR * 2 >= :K", Variant(int64_t{-4}), "4"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K IS NULL OR ID = :K", null, "4"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K IS NULL OR ID = :K", Variant(int64_t{-4}), "1"},
        {"SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE :K IS NULL OR ID = :K", Variant("-4"), "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(count(c.sql, c.k), c.rows) << c.sql << " with " << VarToStr(c.k);
    // a write by a whole-number key, then by the same key as a text
    Params whole{{"V", Variant(1.25)}, {"K", Variant(int64_t{8})}}, text{{"V", Variant(2)}, {"K", Variant("8")}};
    EXPECT_EQ(a->Execute("UPDATE KODRU.TESTE_CHAVE SET VALOR = :V WHERE ID = :K", whole), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE VALOR = 1.25 AND ID = :K", Variant(int64_t{8})), "1");
    EXPECT_EQ(a->Execute("UPDATE KODRU.TESTE_CHAVE SET VALOR = :V WHERE ID = :K", text), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KODRU.TESTE_CHAVE WHERE VALOR = 2 AND ID = :K", Variant(int64_t{8})), "1");
}

TEST_P(BothEngines, BlocksRunTheirStatementsAsOneOfTheCallers) {
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Params p{{"id", Variant(1)}, {"n", Variant::Null()}, {"nome", Variant("joão")}, {"up", Variant::Null()}};
    a->Execute("DECLARE v_total NUMBER := 0;\n"
               "BEGIN\n"
               "  INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (:id, 'BLOCO');\n"
               "  SELECT COUNT(*) INTO v_total FROM KODRU.TESTE_LOG;\n"
               "  IF v_total > 0 THEN :n := v_total * 10 + :id; END IF;\n"
               "  :up := UPPER(:nome);\n"
               "END;",
               p);
    EXPECT_EQ(p[1].value.AsInteger(), 11);
    EXPECT_EQ(VarToStr(p[3].value), "JOÃO");
    EXPECT_EQ(CountLog(*b), 1);  // outside a transaction the block commits as one statement

    // A failed block leaves nothing of itself, and the caller's earlier work stays.
    a->StartTransaction();
    Log(*a, 2);
    EXPECT_EQ(OraCode([&] {
                  a->Execute("BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (3, 'X');"
                             " INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (3, 'X'); END;",
                             none);
              }),
              1);
    EXPECT_EQ(CountLog(*a), 2);

    // The block's COMMIT commits the session; the next write opens a new transaction.
    a->Execute("BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (4, 'X'); COMMIT; END;", none);
    EXPECT_EQ(CountLog(*b), 3);
    Log(*a, 5);
    EXPECT_TRUE(a->InTransaction());
    EXPECT_EQ(CountLog(*b), 3);
    a->Rollback();
    EXPECT_EQ(CountLog(*b), 3);
}

// A block of one statement keeps a block's rules: outside a transaction it commits as that
// statement or leaves nothing, a lock in it holds only for the block, and inside a transaction
// its failure undoes itself alone and its work waits for the transaction's end.
TEST_P(BothEngines, ABlockOfOneStatementKeepsABlocksRules) {
    Engine().SetLockWait(100);
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Log(*a, 1);
    struct Case {
        const char* block;
        bool inTransaction;
        int code;  // the block's error, 0 for none
    } cases[] = {
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (2, 'B'); END;", false, 0},
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'B'); END;", false, 1},
        {"BEGIN UPDATE KODRU.TESTE_LOG SET FORM = DECODE(ID, 2, NULL, 'U'); END;", false, 1400},
        {"BEGIN LOCK TABLE KODRU.TESTE_LOG IN EXCLUSIVE MODE; END;", false, 0},
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (3, 'B'); END;", true, 0},
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'B'); END;", true, 1},
        {"BEGIN UPDATE KODRU.TESTE_LOG SET FORM = DECODE(ID, 2, NULL, 'U'); END;", true, 1400},
        {"BEGIN SELECT FORM INTO :f FROM KODRU.TESTE_LOG WHERE ID = -1; END;", true, 1403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        if (c.inTransaction) {
            a->StartTransaction();
            Log(*a, 10);
        }
        Params f{{"f", Variant::Null()}};
        EXPECT_EQ(OraCode([&] { a->Execute(c.block, f); }), c.code);
        // others see rows 1 and 2 as committed, each as it was written
        EXPECT_EQ(CountLog(*b), 2);
        EXPECT_EQ(VarToStr(Value(*b, "SELECT MIN(FORM) || MAX(FORM) FROM KODRU.TESTE_LOG")), "BF");
        // nothing of the block holds another writer back (the embedded engine's writer holds
        // the whole file while its transaction lasts)
        if (!c.inTransaction || Engine().RowLocks()) {
            EXPECT_EQ(OraCode([&] { Log(*b, 20); }), 0);
            EXPECT_EQ(OraCode([&] { b->Execute("DELETE FROM KODRU.TESTE_LOG WHERE ID = 20", none); }), 0);
        }
        if (!c.inTransaction) continue;
        // the transaction goes on with its own work and the block's, and its rollback undoes both
        EXPECT_TRUE(a->InTransaction());
        EXPECT_EQ(VarToStr(Value(*a, "SELECT FORM FROM KODRU.TESTE_LOG WHERE ID = 10")), "F");
        EXPECT_EQ(CountLog(*a), c.code ? 3 : 4);
        a->Rollback();
        EXPECT_EQ(CountLog(*a), 2);
    }
}

// A block of one statement and COMMIT: outside a transaction its statement is committed, or
// nothing of it is kept when it fails; inside one the COMMIT ends the caller's transaction with
// the caller's work; the session's package state lasts either way.
TEST_P(BothEngines, ABlockOfOneStatementAndCommitCommitsIt) {
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Log(*a, 1);
    struct Case {
        const char* block;
        bool inTransaction;
        int code;      // the block's error, 0 for none
        int others;    // the rows another session sees after it
        const char* forms;
    } cases[] = {
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (2, 'B'); COMMIT; END;", false, 0, 2, "BF"},
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'B'); COMMIT; END;", false, 1, 2, "BF"},
        {"BEGIN UPDATE KODRU.TESTE_LOG SET FORM = DECODE(ID, 2, NULL, 'U'); COMMIT; END;", false, 1400, 2, "BF"},
        {"BEGIN UPDATE KODRU.TESTE_LOG SET FORM = 'U' WHERE ID = 2; COMMIT; END;", false, 0, 2, "FU"},
        {"BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (3, 'B'); COMMIT; END;", true, 0, 4, "BU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        if (c.inTransaction) {
            a->StartTransaction();
            Log(*a, 10);
        }
        EXPECT_EQ(OraCode([&] { a->Execute(c.block, none); }), c.code);
        EXPECT_FALSE(a->InTransaction());
        EXPECT_EQ(CountLog(*b), c.others);
        EXPECT_EQ(VarToStr(Value(*b, "SELECT MIN(FORM) || MAX(FORM) FROM KODRU.TESTE_LOG")), c.forms);
        // nothing of it holds another writer back
        EXPECT_EQ(OraCode([&] { Log(*b, 20); }), 0);
        EXPECT_EQ(OraCode([&] { b->Execute("DELETE FROM KODRU.TESTE_LOG WHERE ID = 20", none); }), 0);
    }
    Engine().LoadSchema();
    auto c = Engine().Connect();
    c->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(3); COMMIT; END;", none);
    EXPECT_EQ(Value(*c, "SELECT KODRU.PKG_KODRU.GET_EMPRESA FROM DUAL").AsInteger(), 3);
}

// Inside a transaction a failed statement undoes only itself, whichever way it fails (a new
// statement or one run before, at parse or while it runs, a read, a write over several rows, a
// lock, a bind the server must be told another way), and the next statement runs; a block's
// handler goes on after its failed statement.
TEST_P(BothEngines, AFailedStatementInATransactionUndoesOnlyItself) {
    auto a = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Engine().SetLockWait(100);
    auto b = Engine().Connect();
    Log(*a, 1);
    Log(*a, 2);
    a->StartTransaction();
    Log(*a, 3);
    a->Execute("UPDATE KODRU.TESTE_LOG SET FORM = 'U' WHERE ID = 1", none);
    Params abc{{"X", Variant("abc")}};
    struct Case {
        const char* what;
        std::function<void()> run;
        int code;
    } cases[] = {
        {"a statement run before", [&] { Log(*a, 3); }, 1},
        {"a new write", [&] { a->Execute("INSERT INTO KODRU.TESTE_LOG (ID) VALUES (9)", none); }, 1400},
        {"a write over several rows failing at one",
         [&] { a->Execute("UPDATE KODRU.TESTE_LOG SET FORM = DECODE(ID, 2, NULL, 'V')", none); }, 1400},
        {"a read failing at parse", [&] { Value(*a, "SELECT NAO_EXISTE FROM KODRU.TESTE_LOG"); }, 904},
        {"a read failing while it runs",
         [&] { a->OpenCursor("SELECT COUNT(*) FROM KODRU.TESTE_LOG WHERE ID = TO_NUMBER(:X)", abc); }, 1722},
        {"the same read again",
         [&] { a->OpenCursor("SELECT COUNT(*) FROM KODRU.TESTE_LOG WHERE ID = TO_NUMBER(:X)", abc); }, 1722},
        {"a busy lock", [&] { a->Execute("LOCK TABLE KODRU.TESTE_LOG IN EXCLUSIVE MODE NOWAIT", none); }, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // another session's open transaction keeps the table's lock for the busy-lock case
        const bool busy = c.code == 54;
        if (busy) {
            a->Commit();
            b->StartTransaction();
            Log(*b, 20);
            a->StartTransaction();
        }
        EXPECT_EQ(OraCode(c.run), c.code);
        if (busy) b->Commit();
        EXPECT_TRUE(a->InTransaction());
        // the next statement runs, and sees the transaction's earlier work
        EXPECT_EQ(VarToStr(Value(*a, "SELECT FORM FROM KODRU.TESTE_LOG WHERE ID = 1")), "U");
    }
    // a null bind the server takes only when told its type, first met inside the transaction
    Params nobody{{"K", Variant::Null()}};
    auto c = a->OpenCursor("SELECT COUNT(*) FROM KODRU.TESTE_LOG WHERE :K IS NULL OR ID = :K", nobody);
    std::vector<Variant> row;
    ASSERT_TRUE(c->Fetch(row));
    EXPECT_EQ(row[0].AsInteger(), 4);
    // a block's failed statement undoes itself; its handler goes on with the block's work
    a->Execute("BEGIN\n"
               "  INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (4, 'B');\n"
               "  BEGIN\n"
               "    UPDATE KODRU.TESTE_LOG SET FORM = 'X' WHERE ID = 4;\n"
               "    INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'DUP');\n"
               "  EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
               "    INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (5, 'H');\n"
               "  END;\n"
               "END;",
               none);
    Log(*a, 6);
    a->Commit();
    std::string seen;
    auto all = b->OpenCursor("SELECT ID, FORM FROM KODRU.TESTE_LOG ORDER BY ID", {});
    while (all->Fetch(row)) seen += VarToStr(row[0]) + VarToStr(row[1]) + " ";
    // the update before the duplicate stays: the handler caught the insert's failure alone
    EXPECT_EQ(seen, "1U 2F 3F 4X 5H 6F 20F ");
}

// Whatever a transaction begins with (a failed read or write, a block, a lock, a COMMIT in SQL),
// its writes stay the transaction's: unseen by others until it commits, undone by Rollback.
TEST_P(BothEngines, ATransactionHoldsItsWritesWhateverItBeganWith) {
    auto a = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    auto b = Engine().Connect();
    Log(*a, 1);
    auto fails = [&](const std::string& sql) { EXPECT_NE(OraCode([&] { a->Execute(sql, none); }), 0) << sql; };
    const std::string badRead = "SELECT TO_NUMBER('abc') FROM DUAL";
    const std::string block = "BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (60, 'B'); END;";
    const std::string badBlock = "BEGIN INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (61, 'B');"
                                 " INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'B'); END;";
    struct Case {
        const char* what;
        std::function<void()> begin;
    } cases[] = {
        {"nothing", [] {}},
        {"a failed read", [&] { fails(badRead); }},
        {"a read, then a failed read", [&] { Value(*a, "SELECT COUNT(*) FROM KODRU.TESTE_LOG"); fails(badRead); }},
        {"a failed write", [&] { fails("INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (1, 'X')"); }},
        {"a failed block", [&] { fails(badBlock); }},
        {"a block, then a failed read", [&] { a->Execute(block, none); fails(badRead); }},
        {"a lock", [&] { a->Execute("LOCK TABLE KODRU.TESTE_LOG IN EXCLUSIVE MODE", none); }},
        {"a COMMIT in SQL, then a failed read", [&] { a->Execute("COMMIT", none); fails(badRead); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->StartTransaction();
        c.begin();
        Log(*a, 50);
        Log(*a, 51);
        EXPECT_EQ(CountLog(*b), 1);
        a->Rollback();
        EXPECT_EQ(CountLog(*b), 1);
        EXPECT_EQ(CountLog(*a), 1);
    }
}

// The statements a session keeps ready meet the tables changing under them: columns added by
// this session or another, a table made again with other columns, inside a transaction and out.
TEST_P(BothEngines, KeptStatementsFollowTheTablesChanging) {
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Log(*a, 1, "A");
    auto columns = [&](vs::data::ISession& s) {
        auto c = s.OpenCursor("SELECT * FROM KODRU.TESTE_LOG WHERE ID = 1", {});
        std::string names;
        for (const auto& col : c->Columns()) names += col.name + " ";
        std::vector<Variant> row;
        if (c->Fetch(row))
            for (const Variant& v : row) names += "=" + VarToStr(v);
        return names;
    };
    EXPECT_EQ(columns(*a), "ID FORM =1=A");
    a->Execute("ALTER TABLE KODRU.TESTE_LOG ADD (VALOR NUMBER(15,2))", none);
    EXPECT_EQ(columns(*a), "ID FORM VALOR =1=A=");
    EXPECT_EQ(columns(*b), "ID FORM VALOR =1=A=");
    b->Execute("ALTER TABLE KODRU.TESTE_LOG ADD (OBS VARCHAR2(20))", none);
    EXPECT_EQ(columns(*a), "ID FORM VALOR OBS =1=A==");
    // another session makes the table again, with other columns, under a transaction's statements
    a->StartTransaction();
    Log(*a, 2, "T");
    a->Commit();
    b->Execute("DROP TABLE KODRU.TESTE_LOG", none);
    b->Execute("CREATE TABLE KODRU.TESTE_LOG (ID NUMBER(10) NOT NULL PRIMARY KEY, FORM VARCHAR2(30) NOT NULL,"
               " ORIGEM VARCHAR2(1) DEFAULT 'M')",
               none);
    a->StartTransaction();
    Log(*a, 1, "N");
    EXPECT_EQ(columns(*a), "ID FORM ORIGEM =1=N=M");
    Log(*a, 2, "N");
    a->Commit();
    EXPECT_EQ(CountLog(*b), 2);
}

// A bind takes the parameter of its name, case aside, in whatever order the parameters come; a
// name no parameter has is ORA-01008.
TEST_P(BothEngines, BindsTakeTheParametersOfTheirNames) {
    auto a = Engine().Connect();
    const char* sql = "SELECT :B || '-' || :a || '-' || :b FROM DUAL";
    auto value = [&](const Params& p) {
        auto c = a->OpenCursor(sql, p);
        std::vector<Variant> row;
        return c->Fetch(row) ? VarToStr(row.at(0)) : std::string("no row");
    };
    const Variant one(std::string("1")), two(std::string("2"));
    const Variant other(std::string("9"));
    for (const Params& p : {Params{{"B", two}, {"A", one}}, Params{{"a", one}, {"b", two}},
                            Params{{"b", two}, {"x", other}, {"A", one}}})
        EXPECT_EQ(value(p), "2-1-2");
    EXPECT_EQ(OraCode([&] { value({{"B", two}}); }), 1008);
}

// A query the caller reruns with what the session kept of its last run reads its rows and its
// columns as the table has them now: the list of columns it hands on, which the caller's dataset
// keeps its fields by, is another one once another session has changed the table.
TEST_P(BothEngines, AKeptQueryReadsTheColumnsAsTheyAreNow) {
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    Log(*a, 1, "A");
    struct Sink final : vs::data::IRowSink {
        std::string seen;
        std::shared_ptr<const std::vector<vs::data::ColumnInfo>> list;
        std::vector<std::vector<Variant>> rows;
        void Columns(const std::vector<vs::data::ColumnInfo>& columns,
                     const std::shared_ptr<const std::vector<vs::data::ColumnInfo>>& shared) override {
            for (const auto& c : columns) seen += c.name + " ";
            list = shared;
        }
        std::vector<Variant>& Row() override { return rows.emplace_back(); }
    };
    std::unique_ptr<vs::data::IKeptStatement> kept;
    auto run = [&](int id) {
        Sink sink;
        a->OpenInto("SELECT * FROM KODRU.TESTE_LOG WHERE ID = :ID", {{"ID", Variant(id)}}, kept, sink);
        for (const auto& row : sink.rows)
            for (const Variant& v : row) sink.seen += "=" + (v.IsNull() ? std::string("null") : VarToStr(v));
        return sink;
    };
    const Sink first = run(1);
    EXPECT_EQ(first.seen, "ID FORM =1=A");
    Log(*a, 2, "B");
    EXPECT_EQ(run(2).seen, "ID FORM =2=B");
    EXPECT_EQ(run(3).seen, "ID FORM ");
    b->Execute("ALTER TABLE KODRU.TESTE_LOG ADD (VALOR NUMBER(15,2))", none);
    const Sink changed = run(1);
    EXPECT_EQ(changed.seen, "ID FORM VALOR =1=A=null");
    if (first.list && changed.list) {
        EXPECT_NE(first.list, changed.list);
    }
    b->Execute("DROP TABLE KODRU.TESTE_LOG", none);
    b->Execute("CREATE TABLE KODRU.TESTE_LOG (ID NUMBER(10) NOT NULL PRIMARY KEY, FORM DATE)", none);
    Params row{{"ID", Variant(1)}, {"F", Variant(EncodeDate(2026, 12, 30))}};
    b->Execute("INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (:ID, :F)", row);
    const Sink retyped = run(1);
    ASSERT_EQ(retyped.rows.size(), 1u);
    EXPECT_EQ(retyped.rows[0][1].Type(), varDate);
    if (changed.list && retyped.list) {
        EXPECT_NE(changed.list, retyped.list);
        EXPECT_EQ(retyped.list->at(1).type, vs::data::DbType::DateTime);
    }
}

// A text made ready ahead runs nothing: no row written, no sequence drawn, no lock taken; run
// later it follows DDL that another session made meanwhile.
TEST_P(BothEngines, APreparedTextRunsNothingAndFollowsTheSchema) {
    Engine().SetLockWait(200);
    auto a = Engine().Connect();
    auto b = Engine().Connect();
    Params none;
    a->Execute(kLogTable, none);
    a->Execute("CREATE SEQUENCE KODRU.SQ_TESTE_LOG START WITH 1 INCREMENT BY 1", none);
    Log(*a, 1, "A");
    const char* select = "SELECT * FROM KODRU.TESTE_LOG ORDER BY ID";
    const char* insert = "INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (KODRU.SQ_TESTE_LOG.NEXTVAL + 1, :form)";
    a->StartTransaction();
    for (const char* sql : {select, insert, "SELECT KODRU.SQ_TESTE_LOG.NEXTVAL FROM DUAL",
                            "UPDATE KODRU.TESTE_LOG SET FORM = :f WHERE ID = :id", "DELETE KODRU.TESTE_LOG WHERE ID = :id",
                            "BEGIN DELETE KODRU.TESTE_LOG; INSERT INTO KODRU.TESTE_LOG (ID, FORM) VALUES (9, 'B'); COMMIT; END;",
                            "LOCK TABLE KODRU.TESTE_LOG IN EXCLUSIVE MODE", "COMMIT", "DROP TABLE KODRU.TESTE_LOG"})
        a->Prepare(sql);
    // another session writes at once: nothing holds a lock
    EXPECT_EQ(OraCode([&] { Log(*b, 2, "B"); }), 0);
    a->Rollback();
    EXPECT_EQ(CountLog(*b), 2);

    auto run = [&] {
        auto c = a->OpenCursor(select, {});
        std::string out;
        for (const auto& col : c->Columns()) out += col.name + " ";
        std::vector<Variant> row;
        while (c->Fetch(row))
            for (const Variant& v : row) out += "=" + VarToStr(v);
        return out;
    };
    b->Execute("ALTER TABLE KODRU.TESTE_LOG ADD (VALOR NUMBER(15,2))", none);
    EXPECT_EQ(run(), "ID FORM VALOR =1=A==2=B=");
    // the sequence was never drawn: its first value makes the row 2 again
    Params form{{"form", Variant(std::string("C"))}};
    EXPECT_EQ(OraCode([&] { a->Execute(insert, form); }), 1);  // ORA-00001: the key is taken
    EXPECT_EQ(a->Execute(insert, form), 1);
    EXPECT_EQ(run(), "ID FORM VALOR =1=A==2=B==3=C=");

    // made ready again after another session made the table anew, it reads the new one
    b->Execute("DROP TABLE KODRU.TESTE_LOG", none);
    b->Execute("CREATE TABLE KODRU.TESTE_LOG (ID VARCHAR2(5))", none);
    b->Execute("INSERT INTO KODRU.TESTE_LOG (ID) VALUES ('x')", none);
    a->Prepare(select);
    EXPECT_EQ(run(), "ID =x");
    EXPECT_NE(OraCode([&] { a->Prepare("SELEC ID FROM KODRU.TESTE_LOG"); }), 0);
    // the embedded engine prepares it; the server, at its first run with the binds' types
    if (std::string(GetParam()) == "embedded") {
        EXPECT_EQ(OraCode([&] { a->Prepare("SELECT * FROM KODRU.TESTE_NENHUMA"); }), 942);
        EXPECT_EQ(OraCode([&] { a->Prepare("SELECT NADA FROM KODRU.TESTE_LOG"); }), 904);
    }
    b->Execute("DROP TABLE KODRU.TESTE_LOG", none);
    b->Execute("DROP SEQUENCE KODRU.SQ_TESTE_LOG", none);
}

// A long result read a window at a time and ordered by the database gives its rows in the order a
// grid sorts them: Null first (last when descending), numbers and dates by value, texts by the
// platform's collation (letters by their base letter, case aside, signs before digits before
// letters), ties in the keys' order.
TEST_P(BothEngines, RowsReadByWindowsOrderedByTheDatabaseAsAGridSortsThem) {
    auto s = Engine().Connect();
    Params none;
    s->Execute("CREATE TABLE KODRU.TESTE_ORDEM_LISTA (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(20),"
               " VALOR NUMBER(12,2), DATA DATE)",
               none);
    struct Linha {
        const char* nome;
        Variant valor;
        int dia;
    };
    const Linha linhas[] = {
        {"b", 50.0, 3},    {"Á", Variant::Null(), 5}, {"a", 50.0, 3},  {"A", 7.25, 20},   {"", 50.0, 5},
        {"ab", -3.0, 3},   {"_x", 7.25, 8},           {"1", Variant::Null(), 20}, {"é", 1000.0, 1}, {"E", 0.0, 8},
        {"Ab", 50.0, 5},   {"a b", 7.25, 3},          {"ÇA", -3.0, 1}, {"ca", 0.0, 0},
    };
    std::vector<std::vector<Variant>> rows;  // ID, NOME, VALOR, DATA in the keys' order
    int id = 0;
    for (const Linha& l : linhas) {
        ++id;
        const Variant data = l.dia == 0 ? Variant::Null() : Variant(TDateTime(EncodeDate(2024, 3, l.dia)));
        Params p{{"I", Variant(id)}, {"N", Variant(std::string(l.nome))}, {"V", l.valor}, {"D", data}};
        s->Execute("INSERT INTO KODRU.TESTE_ORDEM_LISTA (ID, NOME, VALOR, DATA) VALUES (:I, :N, :V, :D)", p);
        rows.push_back({Variant(id), *l.nome ? Variant(std::string(l.nome)) : Variant::Null(), l.valor, data});
    }
    std::unique_ptr<TDatabase, TComponentFree> db(new TDatabase(nullptr));
    db->SetDatabaseName("Data_Base_Ordem");
    db->SetHandle(s.get());
    TQuery q;
    q.DatabaseName = "Data_Base_Ordem";
    q.SQL.Add("SELECT ID, NOME, VALOR, DATA FROM KODRU.TESTE_ORDEM_LISTA");
    q.KeySQL.Add("SELECT ID FROM KODRU.TESTE_ORDEM_LISTA ORDER BY ID");
    q.KeyField = "ID";
    q.WindowSize = 1;  // ten keys a page: two pages
    // the grid's order: Null first, numbers and dates by value, texts as the platform collates them
    auto compare = [](const Variant& a, const Variant& b) {
        const bool na = a.IsNullOrEmpty(), nb = b.IsNullOrEmpty();
        if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
        if (a.Type() == varString) return AnsiCompareText(a.AsString(), b.AsString());
        return a.AsFloat() < b.AsFloat() ? -1 : (a.AsFloat() > b.AsFloat() ? 1 : 0);
    };
    const std::pair<const char*, std::size_t> columns[] = {{"NOME", 1}, {"VALOR", 2}, {"DATA", 3}};
    for (const auto& [column, at] : columns)
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(column) + (descending ? " descending" : ""));
            std::vector<std::vector<Variant>> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [&, at = at](const auto& x, const auto& y) {
                const int c = compare(x[at], y[at]);
                return descending ? c > 0 : c < 0;
            });
            std::string wanted, got;
            for (const auto& r : expected) wanted += VarToStr(r[0]) + " ";
            q.Open();
            ASSERT_EQ(q.RecordCount(), 14);
            ASSERT_TRUE(q.OrderRows({{q.FieldByName(column), descending}}));
            for (q.First(); !q.Eof(); q.Next()) got += q.FieldByName("ID")->AsString() + " ";
            EXPECT_EQ(got, wanted);
            q.Close();
        }
}

TEST(ErpdbPostgres, TheSchemaLoadsOnANewServerDatabase) {
    ServerDb db;
    auto owner = db.Connect();
    EXPECT_FALSE(vs::erpdb::pg::SchemaLoaded(*owner));
    std::vector<std::string> left = vs::erpdb::pg::LoadSchema(*owner);
    EXPECT_TRUE(vs::erpdb::pg::SchemaLoaded(*owner));
    // Everything loads: the global temporary tables and the views over the database's routines too.
    EXPECT_TRUE(left.empty()) << left.front();
    // A global temporary table's rows are the session's own, and go with it.
    {
        auto a = db.Connect();
        auto b = db.Connect();
        Params row{{"NAME", Variant("*BDE*LANGUAGE")}, {"N", Variant(2)}};
        a->Execute("INSERT INTO KODRU.KODRU_SESSION (NAME, N_VALUE) VALUES (:NAME, :N)", row);
        EXPECT_EQ(Value(*a, "SELECT N_VALUE FROM KODRU.KODRU_SESSION WHERE NAME = '*BDE*LANGUAGE'").AsInteger(), 2);
        EXPECT_EQ(Value(*b, "SELECT COUNT(*) FROM KODRU.KODRU_SESSION").AsInteger(), 0);
    }
    EXPECT_EQ(owner->ExecuteServer("SELECT count(*) FROM \"KODRU\".\"vs_gtt_KODRU_SESSION\""), "0");
    Params none;
    auto c = owner->OpenCursor("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA", none);
    std::vector<Variant> row;
    ASSERT_TRUE(c->Fetch(row));
    EXPECT_EQ(row[0].AsInteger(), 0);
}

TEST(ErpdbPostgres, UsersLogInWithTheirPasswords) {
    ServerDb db;
    auto dba = db.Connect();
    dba->CreateUser("maria", "S3nha-da-Maria");
    auto maria = dba->Connect("ERP", "MARIA", "S3nha-da-Maria");
    EXPECT_EQ(maria->UserName(), "MARIA");
    EXPECT_EQ(dynamic_cast<ServerSession&>(*maria).State().user, "MARIA");  // what the packages see
    EXPECT_EQ(maria->ServerName(), "ERP");
    std::vector<Variant> row;
    auto c = maria->OpenCursor("SELECT USER FROM DUAL", {});
    ASSERT_TRUE(c->Fetch(row));
    EXPECT_EQ(VarToStr(row[0]), "MARIA");
    for (auto [user, password] : {std::pair<const char*, const char*>{"MARIA", "s3nha-da-maria"}, {"MARIA", ""},
                                  {"JOSE", "S3nha-da-Maria"}})
        EXPECT_EQ(OraCode([&] { dba->Connect("ERP", user, password); }), 1017) << user << "/" << password;
}

// A login by where the database is (a libpq URI or keyword string) and a password kept apart:
// the user the URI names, else the one given; further sessions of it reach the same database
// as their own users.
TEST(ErpdbPostgres, ALoginByUriOrKeywordsReachesTheDatabase) {
    auto& pg = PgCluster::Instance();
    ServerDb db;
    auto dba = db.Connect();
    dba->CreateUser("joana", "S3nha-da-Joana");
    dba->CreateUser("pedro", "S3nha-do-Pedro");
    const std::string database = dba->ExecuteServer("SELECT current_database()");
    const std::string uri = "postgresql:///" + database + "?host=" + pg.Folder();
    struct Case {
        std::string where, user, password;
        const char* expect;  // USER, or the ORA code
    } cases[] = {
        {uri, "JOANA", "S3nha-da-Joana", "JOANA"},
        {"postgresql://PEDRO@/" + database + "?host=" + pg.Folder(), "JOANA", "S3nha-do-Pedro", "PEDRO"},
        {"host='" + pg.Folder() + "' dbname='" + database + "'", "JOANA", "S3nha-da-Joana", "JOANA"},
        {uri, "JOANA", "errada", "1017"},
        {uri, "NINGUEM", "S3nha-da-Joana", "1017"},
        {"postgresql:///" + database + "?host=" + pg.Folder() + "/nenhuma", "JOANA", "S3nha-da-Joana", "12154"},
        {"postgresql://[", "JOANA", "S3nha-da-Joana", "12154"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where + " " + c.user);
        std::unique_ptr<ServerSession> s;
        int code = OraCode([&] { s = ServerSession::Login("ERP", c.where, c.user, c.password); });
        if (!s) {
            EXPECT_EQ(std::to_string(code), c.expect);
            continue;
        }
        EXPECT_EQ(s->UserName(), c.expect);
        EXPECT_EQ(s->ExecuteServer("SELECT current_database()"), database);
        auto other = s->Driver().Connect("ERP", "PEDRO", "S3nha-do-Pedro");
        EXPECT_EQ(other->UserName(), "PEDRO");
        EXPECT_EQ(dynamic_cast<ServerSession&>(*other).ExecuteServer("SELECT current_database()"), database);
        EXPECT_EQ(OraCode([&] { s->Driver().Connect("ERP", "PEDRO", c.password + "x"); }), 1017);
    }
}

namespace {

using vs::data::DbType;
using vs::data::ParamDir;

// One value of an argument's type, as a screen would pass it.
Variant Sample(DbType type) {
    switch (type) {
        case DbType::String:
        case DbType::Memo: return Variant("1");
        case DbType::DateTime: return Variant(EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
        default: return Variant(1);
    }
}

// What a registered package member answers when called with one value of each argument's type,
// inside a transaction undone after it: "ok" with the result and the OUT values, or the Oracle
// error; a row-returning function is counted with TABLE().
std::string CallMember(vs::data::ISession& s, const vs::erpdb::ProcDef& def) {
    std::string out;
    try {
        s.StartTransaction();
        if (def.ReturnsRows()) {
            Params p;
            std::string args;
            for (std::size_t i = 0; i < def.params.size(); ++i) {
                const std::string name = "A" + std::to_string(i);
                args += (i ? ", :" : ":") + name;
                p.push_back({name, Sample(def.params[i].type)});
            }
            auto c = s.OpenCursor("SELECT COUNT(*) FROM TABLE(" + def.name + "(" + args + ")) T", p);
            std::vector<Variant> row;
            out = c->Fetch(row) ? "ok " + VarToStr(row.at(0)) : "ok";
        } else {
            Params p = s.DescribeProcedure(def.name);
            for (auto& x : p)
                if (x.dir == ParamDir::In || x.dir == ParamDir::InOut) x.value = Sample(x.type);
            s.CallProcedure(def.name, p);
            out = "ok";
            for (const auto& x : p)
                if (x.dir != ParamDir::In) out += " " + (x.value.IsNullOrEmpty() ? std::string("NULL") : VarToStr(x.value));
        }
    } catch (const vs::data::EOraError& e) {
        out = e.Message.substr(0, 9);
    }
    try {
        s.Rollback();
    } catch (const vs::data::EOraError&) {
    }
    return out;
}

// The server database with the schema and the demo company, on which every member is called.
class DemoServer {
public:
    DemoServer() {
        auto owner = db_.Connect();
        vs::erpdb::pg::LoadSchema(*owner);
        vs::erpdb::demo::Carrega(*owner);
    }
    std::unique_ptr<ServerSession> Connect() { return db_.Connect(); }

private:
    ServerDb db_;
};

}  // namespace

// The plans the server module keeps for the packages' SQL are planned again by the server when
// their tables change (ANALYZE, as autovacuum runs it, an index made or dropped, a reset of the
// plans): every member that runs SQL answers as before, on a session that kept its plans through
// all of it and on one opened after it, and the server goes on.
TEST(ErpdbPostgres, TheModulesKeptPlansOutliveTheServerPlanningThemAgain) {
    DemoServer db;
    auto dba = db.Connect();
    auto kept = db.Connect();
    auto& registry = vs::erpdb::Engine::Instance().Packages();
    std::vector<std::string> names = registry.Names();
    auto round = [&](vs::data::ISession& s) {
        std::map<std::string, std::string> answers;
        for (const std::string& name : names) {
            std::string a = CallMember(s, *registry.Find(name));
            answers[name] = a.rfind("ok", 0) == 0 ? "ok" : a;
        }
        return answers;
    };
    const std::map<std::string, std::string> first = round(*kept);
    const std::string database = dba->ExecuteServer("SELECT current_database()");
    const std::vector<std::string> tables = PgCluster::Instance().Column(
        database, "SELECT format('%I.%I', table_schema, table_name) FROM information_schema.tables"
                  " WHERE table_type = 'BASE TABLE' AND table_schema LIKE 'KODRU%'");
    ASSERT_FALSE(tables.empty());
    const std::function<void()> changes[] = {
        [&] { dba->ExecuteServer("ANALYZE"); },
        [&] {
            std::string sql;
            int i = 0;
            for (const std::string& t : tables)
                sql += "CREATE INDEX vs_teste_" + std::to_string(++i) + " ON " + t + " ((1));";
            dba->ExecuteServer(sql);
        },
        [&] {
            PgCluster::Instance().Exec(database, "DO $$ DECLARE r record; BEGIN FOR r IN SELECT schemaname, indexname FROM pg_indexes"
                                                 " WHERE indexname LIKE 'vs_teste_%' LOOP EXECUTE format('DROP INDEX %I.%I',"
                                                 " r.schemaname, r.indexname); END LOOP; END $$");
        },
        [&] { kept->ExecuteServer("DISCARD PLANS"); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(round(*kept), first);
    }
    auto fresh = db.Connect();
    EXPECT_EQ(round(*fresh), first);
    dba->ExecuteServer("ANALYZE");
    EXPECT_EQ(round(*fresh), first);
    EXPECT_EQ(round(*kept), first);
}

// The packages' SQL inside the server reads a relation's columns as they are now: made anew by
// another session with other columns, the view of the companies a user may work with answers as
// Oracle compares its company, kept as text ('01'), with the number the routine is given; before
// it, changes that leave every column as it was (ANALYZE, as autovacuum runs it, an index made
// and dropped) change no answer.
TEST(ErpdbPostgres, ThePackagesSqlReadsItsRelationsColumnsAsTheyAreNow) {
    DemoServer db;
    auto dba = db.Connect();
    auto s = db.Connect();
    Params none;
    dba->Execute("INSERT INTO KODRU.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('" + s->UserName() + "', 1)", none);
    auto allowed = [&] {
        std::string out;
        for (int company : {1, 2})
            out += VarToStr(s->QueryValue("SELECT KODRU.PERMISSAO_EMPRESA(:E) FROM DUAL", {{"E", Variant(company)}}));
        return out;
    };
    EXPECT_EQ(allowed(), "10");
    const std::function<void()> changes[] = {
        [&] { dba->ExecuteServer("ANALYZE"); },
        [&] { dba->ExecuteServer("CREATE INDEX vs_teste_usuario ON \"KODRU\".\"USUARIO_EMPRESA\" (\"USUARIO\")"); },
        [&] { dba->ExecuteServer("DROP INDEX \"KODRU\".vs_teste_usuario"); },
        [&] {
            dba->Execute("DROP VIEW KODRU.EMPRESAS_PERMITIDAS", none);
            dba->Execute("CREATE VIEW KODRU.EMPRESAS_PERMITIDAS AS SELECT LPAD(CODIGO_EMPRESA, 2, '0') CODIGO_EMPRESA"
                         " FROM KODRU.USUARIO_EMPRESA WHERE UPPER(USUARIO) = USER",
                         none);
        },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(allowed(), "10");
    }
    EXPECT_EQ(VarToStr(s->QueryValue("SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS", {})), "01");
}

namespace {

// The demo company on each engine, and a session of the same user on both, prepared as the
// library prepares its connection (NLS, company 1; the role where the engine has roles).
void Prepared(vs::data::ISession& s) {
    Params none;
    s.Execute("BEGIN KODRU.SET_NLS_PARAMETERS; KODRU.PKG_KODRU.SET_EMPRESA(1); END;", none);
}

class DemoEngines {
public:
    DemoEngines() {
        vs::erpdb::demo::Carrega(erp_.Db());
        const auto& user = vs::test::TestSettings();
        auto dba = server_.Connect();
        static bool made = false;  // (a role is the cluster's)
        if (!made) {
            dba->CreateUser(user.user, user.password);
            dba->ExecuteServer("ALTER ROLE \"" + UpperCase(user.user) + "\" SUPERUSER");
            made = true;
        }
        where_ = "postgresql:///" + dba->ExecuteServer("SELECT current_database()") + "?host=" + PgCluster::Instance().Folder();
    }
    std::unique_ptr<vs::data::ISession> Embedded() { return erp_.ConnectPrepared(1); }
    std::unique_ptr<vs::data::ISession> Server() {
        const auto& user = vs::test::TestSettings();
        std::unique_ptr<vs::data::ISession> s = ServerSession::Login("ERP", where_, user.user, user.password);
        Prepared(*s);
        return s;
    }

private:
    vs::test::ErpDb erp_;
    DemoServer server_;
    std::string where_;
};

}  // namespace

// Every package member the engines register, called on the demo company with one value of each
// argument's type, answers the same on the embedded engine and on the server: its result and OUT
// values, or its Oracle error.
TEST(ErpdbPostgres, EveryPackageMemberAnswersAlikeOnBothEngines) {
    DemoEngines db;
    auto embedded = db.Embedded();
    auto server = db.Server();
    auto& registry = vs::erpdb::Engine::Instance().Packages();
    int members = 0;
    for (const std::string& name : registry.Names()) {
        const vs::erpdb::ProcDef& def = *registry.Find(name);
        const std::string e = CallMember(*embedded, def), s = CallMember(*server, def);
        EXPECT_EQ(s, e) << name;
        ++members;
    }
    EXPECT_GT(members, 100);
}

// The NF-e number generator (GREATEST over the series) and the payable installment split (UID
// and USER written with the rows) run on the server as on the embedded engine.
TEST(ErpdbPostgres, TheNumberGeneratorAndTheInstallmentSplitRunOnTheServer) {
    DemoEngines db;
    for (const char* engine : {"embedded", "server"}) {
        SCOPED_TRACE(engine);
        auto s = std::string(engine) == "embedded" ? db.Embedded() : db.Server();
        Params number{{"Result", Variant::Null(), ParamDir::Result, DbType::Float}, {"", Variant(1)}, {"", Variant("NE")}};
        s->CallProcedure("KODRU_MAT.GERAR_NUMERO_NFE", number);
        EXPECT_EQ(VarToStr(number[0].value), "1");
        EXPECT_EQ(VarToStr(Value(*s, "SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'NE') FROM DUAL")), "1");
        EXPECT_EQ(OraCode([&] { Value(*s, "SELECT KODRU_MAT.GERAR_NUMERO_NFE(1, 'XX') FROM DUAL"); }), 20001);
        // an installment copied from its title carries the user's number and name, as the split writes it
        Params none;
        s->Execute("INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_EMPRESA, OBSERVACAO)"
                   " VALUES (990001, 300, 1, 'origem')",
                   none);
        Params parcela{{"K", Variant(990002)}, {"D", Variant(EncodeDate(2024, 4, 15))}, {"V", Variant(150.0)},
                       {"N", Variant("123/1")}, {"O", Variant("M")}, {"S", Variant(990001)}};
        EXPECT_EQ(s->Execute("INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_VENCIMENTO_ORIGINAL,"
                             " DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM, CODIGO_USUARIO, USUARIO_CRIACAO, DATA_CRIACAO,"
                             " CODIGO_EMPRESA, OBSERVACAO) SELECT :K, :D, :D, :V, :N, :O, UID, USER, SYSDATE, CODIGO_EMPRESA,"
                             " OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S",
                             parcela),
                  1);
        EXPECT_EQ(VarToStr(Value(*s, "SELECT SIGN(CODIGO_USUARIO) || USUARIO_CRIACAO || TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY')"
                                     " || VALOR || OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 990002")),
                  "1" + UpperCase(vs::test::TestSettings().user) + "15/04/2024150origem");
    }
}

// A company's database may sort texts by a language's rules; Oracle (and the embedded engine)
// sorts and compares them by their bytes: a table made through the front end does so there too.
TEST(ErpdbPostgres, TextsSortByTheirBytesWhateverTheDatabasesCollation) {
    auto& pg = PgCluster::Instance();
    const std::string database = "vs_icu_" + std::to_string(getpid());
    pg.Exec("postgres", "CREATE DATABASE " + database +
                            " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'pt-BR' LOCALE 'C.UTF-8'");
    pg.Exec(database, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU"));
    auto s = ServerSession::Connect("ERP", pg.ConnInfo(database));
    Params none;
    s->Execute("CREATE TABLE KODRU.TESTE_ORDEM (NOME VARCHAR2(10), SIGLA CHAR(2), TEXTO CLOB)", none);
    for (const char* nome : {"a", "B", "á", "b"}) {
        Params p{{"N", Variant(nome)}};
        s->Execute("INSERT INTO KODRU.TESTE_ORDEM (NOME, SIGLA, TEXTO) VALUES (:N, :N, :N)", p);
    }
    for (const char* column : {"NOME", "SIGLA", "TEXTO"}) {
        std::string rows;
        auto c = s->OpenCursor(std::string("SELECT TRIM(") + column + ") FROM KODRU.TESTE_ORDEM ORDER BY " + column, {});
        std::vector<Variant> row;
        while (c->Fetch(row)) rows += VarToStr(row[0]) + ";";
        EXPECT_EQ(rows, "B;a;b;á;") << column;
        EXPECT_EQ(VarToStr(Value(*s, std::string("SELECT COUNT(*) FROM KODRU.TESTE_ORDEM WHERE ") + column + " < 'a'")), "1")
            << column;
    }
}

// A document kept whole (an NF-e's XML in a CLOB) is compressed with lz4, cheaper to write and
// read than the server's default, and comes back byte for byte; a reconnected session does so too.
TEST(ErpdbPostgres, ADocumentKeptWholeIsStoredWithLz4) {
    ServerDb db;
    auto s = db.Connect();
    Params none;
    s->Execute("CREATE TABLE KODRU_MAT.TESTE_XML (ID NUMBER(10) NOT NULL PRIMARY KEY, ARQUIVO_XML CLOB)", none);
    std::string xml = "<nfeProc versao=\"4.00\">";
    for (int i = 1; i <= 400; ++i) xml += "<det nItem=\"" + std::to_string(i) + "\"><prod><xProd>CARNE BOVINA ção</xProd></prod></det>";
    xml += "</nfeProc>";
    auto store = [&](int id) {
        Params p{{"ID", Variant(id)}, {"X", Variant(xml)}};
        s->Execute("INSERT INTO KODRU_MAT.TESTE_XML (ID, ARQUIVO_XML) VALUES (:ID, :X)", p);
        return s->ExecuteServer("SELECT pg_column_compression(\"ARQUIVO_XML\") FROM \"KODRU_MAT\".\"TESTE_XML\" WHERE \"ID\" = " +
                                std::to_string(id));
    };
    EXPECT_EQ(store(1), "lz4");
    // the session ends on the server; the next statement opens it again
    EXPECT_EQ(OraCode([&] { s->ExecuteServer("SELECT pg_terminate_backend(pg_backend_pid())"); }), 3113);
    EXPECT_EQ(store(2), "lz4");
    Params two{{"ID", Variant(2)}};
    EXPECT_EQ(VarToStr(s->QueryValue("SELECT ARQUIVO_XML FROM KODRU_MAT.TESTE_XML WHERE ID = :ID", two)), xml);
}
