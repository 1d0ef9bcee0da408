/*
 * Each test gets a fresh SqlFixture whose SetUp opens a database, registers the built-ins against
 * the session, then builds the catalog and the translator and fills the tables. Oracle text goes
 * through Translator::Translate, and Run sends the result to RunBlock, to a fixed row count or to
 * Execute, which binds, steps and collects the rows. PL/SQL blocks come back into the same Execute
 * and Call through BlockRunner. What a statement does outside the database is left in
 * session.calls, events, locks and lastBlockBinds for the test to inspect.
 */
#pragma once
// A real in-memory SQLite with the built-ins, a few Oracle tables created through the front end,
// a session with a fixed clock, two sequences and a stored function, and a small executor for
// PL/SQL blocks. Rows come back as text: "1|abc|NULL" per row, rows joined by ";".

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/Builtins.h"
#include "platform/sql/PlSql.h"
#include "platform/sql/Sql.h"

namespace vs::sql::test {

using Binds = std::vector<std::pair<std::string, Variant>>;

// Adds the time as a fraction of a day to the date's day number: 14:30:05 is 52205 seconds, about
// 0.6042. The divisor must stay a double, since integer division would turn every time of day into
// 0.
inline double Day(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return EncodeDate(y, m, d).Value + (hh * 3600 + mi * 60 + ss) / 86400.0;
}

// Known sequences and functions are answered here; any other name goes to SessionContext, so a
// test sees the base class's behaviour for it.
class TestSession : public SessionContext {
public:
    double now = Day(2024, 3, 15, 14, 30, 5);
    // Each entry holds the last value handed out, not the next one: the first NextVal gives 101
    // for the first sequence and 1 for the second. Keys are matched exactly, in upper case with
    // their schema.
    std::map<std::string, std::int64_t> sequences{{"KODRU_MAT.SQ_NOTA_ENTRADA", 100}, {"KODRU.SQ_X", 0}};
    std::vector<std::string> calls;

    std::string User() override { return "JOAO"; }
    std::int64_t Uid() override { return 42; }
    double Now() override { return now; }
    Variant NextVal(const std::string& seq) override {
        auto it = sequences.find(seq);
        if (it == sequences.end()) return SessionContext::NextVal(seq);
        return Variant(++it->second);
    }
    // Does not require an earlier NextVal: until then it answers the starting value, 100 or 0.
    Variant CurrVal(const std::string& seq) override {
        auto it = sequences.find(seq);
        if (it == sequences.end()) return SessionContext::CurrVal(seq);
        return Variant(it->second);
    }
    Variant CallFunction(const std::string& name, const std::vector<Variant>& args) override {
        std::string c = name + "(";
        // Logs the call as NAME(Type:value,Type:value), so that a test can check the type an
        // argument arrived with as well as its text. The entry is pushed before the name is looked
        // at, so calls that throw are logged too.
        for (std::size_t i = 0; i < args.size(); ++i) c += (i ? "," : "") + args[i].TypeName() + ":" + VarToStr(args[i]);
        calls.push_back(c + ")");
        if (name == "KODRU.PKG_KODRU.GET_EMPRESA") return Variant(7);
        if (name == "KODRU.PKG_KODRU.GET_NO_INSERT") return Variant::Null();
        if (name == "KODRU.SO_NUMERO") {
            std::string r;
            // Keeps the digits alone, and the result stays text: "12.345-6" gives "123456", and an
            // argument without digits gives an empty string.
            for (char ch : VarToStr(args.at(0)))
                if (ch >= '0' && ch <= '9') r += ch;
            return Variant(r);
        }
        if (name == "KODRU.PKG_ERRO.FALHA") throw ESqlError::Make(20001, "Falha do pacote");
        return SessionContext::CallFunction(name, args);
    }
    void SetNls(const Nls& n) { nls_ = n; }
};

class SqlFixture : public ::testing::Test {
public:
    // A raw handle, closed by TearDown while catalog and translator still exist, so neither may be
    // holding an open statement by then.
    sqlite3* db = nullptr;
    TestSession session;
    std::unique_ptr<SqliteCatalog> catalog;
    std::unique_ptr<Translator> translator;

    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Must come before the first script or insert, because translated statements call
        // functions registered here. SQLite is given the session's address, and the session
        // outlives the connection.
        RegisterBuiltins(db, &session);
        catalog = std::make_unique<SqliteCatalog>(db);
        translator = std::make_unique<Translator>(catalog.get());
        Script(R"(
            CREATE TABLE KODRU_MAT.NOTA_ENTRADA (
              SEQUENCIAL_NOTA_ENTRADA NUMBER(10) NOT NULL PRIMARY KEY,
              CODIGO_FORNECEDOR NUMBER(10),
              NOTA_ENTRADA VARCHAR2(10),
              SERIE VARCHAR2(3 CHAR),
              DATA_ENTRADA DATE,
              VALOR_TOTAL NUMBER(15,2) DEFAULT 0,
              SITUACAO CHAR(1) DEFAULT 'A',
              OBSERVACAO CLOB
            );
            CREATE TABLE KODRU_MAT.FORNECEDOR (
              CODIGO_FORNECEDOR NUMBER(10) PRIMARY KEY,
              RAZAO_SOCIAL VARCHAR2(60) NOT NULL,
              UF CHAR(2)
            );
            CREATE GLOBAL TEMPORARY TABLE KODRU.CLAUSULA_IN (
              CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000)
            ) ON COMMIT PRESERVE ROWS;
            CREATE TABLE KODRU.LOG_KODRU (USUARIO VARCHAR2(30), DATA DATE, FORM VARCHAR2(100),
              ACTION VARCHAR2(100), OBSERVACAO VARCHAR2(4000));
        )");
        // These rows are counted on by the tests. Supplier 3 has no UF, and note 12 has no series
        // or date and takes the defaults 0 and 'A', which gives null and default cases to query.
        Exec("INSERT INTO KODRU_MAT.FORNECEDOR VALUES (1, 'Frigorífico Ângelo', 'SP')");
        Exec("INSERT INTO KODRU_MAT.FORNECEDOR VALUES (2, 'Couros do Sul', 'RS')");
        Exec("INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (3, 'Sem UF')");
        Exec("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE,"
             " DATA_ENTRADA, VALOR_TOTAL) VALUES (10, 1, '123', '1', DATE '2024-03-01', 1500.5)");
        Exec("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE,"
             " DATA_ENTRADA, VALOR_TOTAL, SITUACAO) VALUES (11, 1, '124', '1', DATE '2024-03-10', 99.99, 'F')");
        Exec("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA)"
             " VALUES (12, 2, '7')");
    }

    // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is open, which turns a
    // leaked statement into a test failure.
    void TearDown() override { EXPECT_EQ(sqlite3_close(db), SQLITE_OK) << "a statement was left unfinalised"; }

    // A statement SQLite rejects is reported as a non-fatal failure and the rest still run,
    // whereas a translation error is thrown and ends the script.
    void Script(const std::string& script) {
        for (const auto& s : SplitScript(script)) {
            auto t = translator->Translate(s);
            // Some statements translate to no SQL at all, CREATE SEQUENCE for one, and are passed
            // over.
            if (!t->sql.empty()) {
                char* err = nullptr;
                if (sqlite3_exec(db, t->sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
                    std::string m = err ? err : "";
                    sqlite3_free(err);
                    ADD_FAILURE() << m << "\n" << t->sql;
                }
            }
        }
        // Empties the translator's cache, so that text translated before the script is translated
        // again against the new tables.
        translator->SchemaChanged();
    }

    static std::string Render(const Variant& v) {
        switch (v.Type()) {
            case varNull:
            case varEmpty: return "NULL";
            case varDate: {
                Word y, m, d, hh, mi, ss, ms;
                DecodeDateTime(v.AsDateTime(), y, m, d, hh, mi, ss, ms);
                char buf[40];
                // A date at midnight prints without its time: Day(2024, 3, 1) gives "2024-03-01".
                // Milliseconds are not printed and do not count as a time.
                if (hh || mi || ss)
                    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
                else
                    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
                return buf;
            }
            case varDouble: {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.15g", v.AsFloat());
                std::string s = buf;
                // Marks a whole double so that a test can tell it from an integer: 3.0 prints as
                // "3.0", while 1500.5 and 1e+20 stay as they are.
                return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
            }
            case varBytes: return "<blob>";
            default: return v.AsString();
        }
    }

    // Runs a statement; returns the rows (SELECT) or "rows=N" (DML and the rest).
    std::string Run(const std::string& oracle, const Binds& binds = {}) {
        TranslationPtr t = translator->Translate(oracle);
        if (t->kind == StatementKind::Block) {
            std::vector<Variant> values = Values(*t, binds);
            BlockRunner runner{*this};
            RunBlock(*t, runner, values);
            // Taken after the block has run, so values it wrote to its binds can be checked. If
            // the block throws, the previous block's values remain.
            lastBlockBinds = values;
            return "ok";
        }
        if (t->kind == StatementKind::Noop) return "rows=" + std::to_string(t->noopRowCount);
        // A SELECT is cut at 1000 rows without an error. One that finds nothing returns an empty
        // string, not "rows=0".
        ExecResult r = Execute(*t, Values(*t, binds), 1000);
        if (t->kind != StatementKind::Select) return "rows=" + std::to_string(r.rowsAffected);
        std::string out;
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            if (i) out += ";";
            for (std::size_t c = 0; c < r.rows[i].size(); ++c) out += (c ? "|" : "") + Render(r.rows[i][c]);
        }
        return out;
    }
    std::string Exec(const std::string& oracle, const Binds& binds = {}) { return Run(oracle, binds); }

    // The error text a statement raises ("" when it runs).
    std::string Error(const std::string& oracle, const Binds& binds = {}) {
        try {
            Run(oracle, binds);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::vector<std::string> Columns(const std::string& oracle) {
        TranslationPtr t = translator->Translate(oracle);
        sqlite3_stmt* st = nullptr;
        // The statement is prepared but never stepped, so no binds are needed. If preparing fails,
        // st stays null, the loop finds no columns and the list comes back empty.
        EXPECT_EQ(sqlite3_prepare_v2(db, t->sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::vector<std::string> names;
        for (int i = 0; i < sqlite3_column_count(st); ++i) names.push_back(sqlite3_column_name(st, i));
        sqlite3_finalize(st);
        return names;
    }

    // Puts the caller's named values into the order of t.binds, which Execute relies on. Names
    // match without regard to case, the last of two equal names wins, a missing one becomes null
    // and an unknown one is ignored: for binds uf and c, giving only C = 2 yields null, 2.
    static std::vector<Variant> Values(const Translation& t, const Binds& binds) {
        std::vector<Variant> v;
        for (const auto& name : t.binds) {
            Variant x = Variant::Null();
            for (const auto& [n, val] : binds)
                if (SameText(n, name)) x = val;
            v.push_back(x);
        }
        return v;
    }

    ExecResult Execute(const Translation& chosen, const std::vector<Variant>& binds, std::size_t maxRows) {
        // May pick a form folded for these values instead of the statement as written. Both number
        // their binds alike, so the same vector serves either.
        const Translation& t = ForBinds(chosen, binds);
        ExecResult r;
        // Nothing is run for LOCK TABLE; the table names are just recorded.
        if (t.kind == StatementKind::LockTable) {
            locks.insert(locks.end(), t.lockTables.begin(), t.lockTables.end());
            return r;
        }
        sqlite3_stmt* st = nullptr;
        if (PrepareTranslated(db, t, 0, &st) != SQLITE_OK) {
            std::string m = sqlite3_errmsg(db);
            throw ErrorFromSqlite(sqlite3_errcode(db), m);
        }
        // A value out of Oracle's range throws from a column read: the statement goes all the same
        // (one left open keeps the database from closing).
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(st, sqlite3_finalize);
        // SQLite numbers parameters from 1, so binds[0] goes to ?1.
        for (std::size_t i = 0; i < binds.size(); ++i) BindValue(st, static_cast<int>(i + 1), binds[i]);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Tested after the step, so with maxRows 2 a third row is fetched and dropped. The
            // loop then ends with rc still SQLITE_ROW, which is why the check below accepts it
            // beside SQLITE_DONE.
            if (r.rows.size() >= maxRows) break;
            std::vector<Variant> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                AppendColumnValue(st, c, ResultColumnType(st, c, &t), row);
            r.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw ErrorFromSqlite(rc, sqlite3_errmsg(db));
        guarda.reset();
        bool dml = t.kind == StatementKind::Insert || t.kind == StatementKind::Update || t.kind == StatementKind::Delete;
        // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so after any other
        // statement it would report an older one's rows.
        r.rowsAffected = dml ? sqlite3_changes(db) : 0;
        return r;
    }

    // Lets RunBlock work on the fixture's own database and logs. Commit and Rollback only add an
    // event and run no SQL.
    struct BlockRunner : Executor {
        SqlFixture& f;
        explicit BlockRunner(SqlFixture& fx) : f(fx) {}
        ExecResult Execute(const Translation& t, const std::vector<Variant>& b, std::size_t maxRows) override {
            // Zero stands for no limit given; passed on as it is, Execute would stop at the first
            // row and return none.
            return f.Execute(t, b, maxRows ? maxRows : 1000);
        }
        void Call(const std::string& name, std::vector<CallArg>& args) override { f.Call(name, args); }
        void Commit() override { f.events.push_back("commit"); }
        void Rollback() override { f.events.push_back("rollback"); }
    };

    // Test procedures: KODRU.PKG_TESTE.DOBRA(P_VALOR IN, P_RESULT OUT) and a failing one.
    void Call(const std::string& name, std::vector<CallArg>& args) {
        // Logged before anything is executed, so an OUT argument shows the value it came in with,
        // and a call that fails is still in events. Named arguments appear as NAME=>value.
        std::string c = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            c += (i ? "," : "") + (args[i].name.empty() ? "" : args[i].name + "=>") + VarToStr(args[i].value);
        events.push_back(c + ")");
        if (name == "KODRU.PKG_TESTE.DOBRA") {
            // Arguments are taken by position unless their names say otherwise: with P_RESULT
            // first and P_VALOR => 21 second, in becomes 1, out becomes 0 and the first argument
            // receives 42.
            std::size_t in = 0, out = 1;
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (args[i].name == "P_VALOR") in = i;
                if (args[i].name == "P_RESULT") out = i;
            }
            args.at(out).value = Variant(args.at(in).value.AsInteger() * 2);
        } else if (name == "KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA") {
            // Only a zero first argument raises the error. Other values, and procedures with other
            // names, return quietly after being logged.
            if (args.at(0).value.AsInteger() == 0) throw ESqlError::Make(20001, "Nota inválida");
        }
    }

    // Procedure calls, commits and rollbacks share this one list, so their relative order can be
    // checked.
    std::vector<std::string> events;
    std::vector<std::string> locks;
    std::vector<Variant> lastBlockBinds;
};

}  // namespace vs::sql::test
