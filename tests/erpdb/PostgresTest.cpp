// The Oracle built-ins on a PostgreSQL server: the server module runs the embedded engine's own
// functions, so each case answers alike on the server and on SQLite, also for every row of a
// WHERE.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>

#include "erpdb/postgres/Functions.h"
#include "platform/sql/Builtins.h"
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
        Value("SET search_path TO \"KODRU\"");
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

class Embedded {
public:
    Embedded() {
        sqlite3_open(":memory:", &db_);
        vs::sql::RegisterBuiltins(db_, &session_);
    }
    ~Embedded() { sqlite3_close(db_); }
    std::string Value(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return OraLine(sqlite3_errmsg(db_));
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            out = OraLine(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    vs::sql::SessionContext session_;  // pt-BR NLS
};

}  // namespace

TEST(ErpdbPostgres, BuiltinsAnswerAsOracleOnBothEngines) {
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"vs_upper('ação é ñ')", "AÇÃO É Ñ"},
        {"vs_lower('AÇÃO ÉÊ')", "ação éê"},
        {"vs_initcap('joão da SILVA')", "João Da Silva"},
        {"vs_substr('Nota Fiscal', -6, 3)", "Fis"},
        {"vs_substr('abc', 5)", "NULL"},
        {"vs_instr('a,b,c', ',', 1, 2)", "4"},
        {"vs_length('Ângelo')", "6"},
        {"vs_length('')", "NULL"},
        {"vs_lpad('7', 3, '0')", "007"},
        {"vs_rpad('ab', 5, '*.')", "ab*.*"},
        {"vs_translate('12.345-6', '0123456789.-', '0123456789')", "123456"},
        {"vs_concat('a', NULL, 1.5)", "a1,5"},
        {"vs_mod(11, 4)", "3"},
        {"vs_round(2.5)", "3"},
        {"vs_trunc(-2.7)", "-2"},
        {"vs_to_char(1234.5, 'FM9G990D00')", "1.234,50"},
        {"vs_to_char(1234567.891, '999G999G990D00')", "   1.234.567,89"},
        {"vs_to_number('1.234,56', '9G999D99')", "1234.56"},
        {"vs_to_char(vs_add_months(vs_to_date('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY', 'D')", "29/02/2024"},
        {"vs_to_char(vs_last_day(vs_to_date('10/02/2023', 'DD/MM/YYYY')), 'DD/MM/YYYY', 'D')", "28/02/2023"},
        {"vs_to_char(vs_to_date('15/03/2024 14:30', 'DD/MM/YYYY HH24:MI'), 'FMDD \"de\" Month HH24:MI', 'D')",
         "15 de Março 14:30"},
        {"vs_div(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"vs_to_number('abc')", "ORA-01722: invalid number"},
        {"vs_to_date('31/02/2024', 'DD/MM/YYYY')", "ORA-01839: date not valid for month specified"},
    };
    Server server;
    Embedded embedded;
    for (const Case& c : cases) {
        std::string sql = std::string("SELECT ") + c.expr;
        EXPECT_EQ(server.Value(sql), c.expected) << "server: " << c.expr;
        EXPECT_EQ(embedded.Value(sql), c.expected) << "embedded: " << c.expr;
    }
}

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
