// The translator's one corpus (Corpus.h) on the embedded engine and on a PostgreSQL server, with
// the same expected values: each section on a new database of each engine, its tables made by
// another session than the one that runs its cases (which opened first); and every registered
// built-in, each in a case of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Corpus.h"
#include "erpdb/engine/Engine.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/Builtins.h"
#include "platform/sql/Sql.h"

#ifdef VS_PG_MODULE
#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/ServerSession.h"
#include "tests/support/PgCluster.h"
#endif

namespace vs::sql::corpus {
namespace {

using vs::data::ISession;
using vs::data::Params;

// In capitals because the cases expect USER, and a column that defaults to USER, to answer exactly
// JOAO. The server's ALTER ROLE spells the name out and must follow any change here.
constexpr const char* kUser = "JOAO";
constexpr const char* kPassword = "Senha-do-Joao-1";

// Writes a value so that both engines give the same text for the same Oracle value, whichever
// Variant type they return it in. A date at midnight is written without a time, so 2024-03-20 in
// an expected answer also states that the time is zero; milliseconds are not shown.
std::string Render(const Variant& v) {
    switch (v.Type()) {
        case varNull:
        case varEmpty: return "NULL";
        case varDate: {
            Word y, m, d, hh, mi, ss, ms;
            DecodeDateTime(v.AsDateTime(), y, m, d, hh, mi, ss, ms);
            char buf[40];
            if (hh || mi || ss) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
            else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
            return buf;
        }
        case varInt64: return std::to_string(v.AsInteger());
        case varDouble: {
            // Oracle's NUMBER: a whole number is one, whichever way the engine keeps it
            const double d = v.AsFloat();
            char buf[40];
            // Whole floats below 1e15 print as integers, so a count kept as 3.0 by one engine
            // equals the other's 3. Negative zero equals zero but would print as "-0", so it is
            // replaced by 0.0 first.
            if (d == std::trunc(d) && std::fabs(d) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", d == 0 ? 0.0 : d);
            else std::snprintf(buf, sizeof buf, "%.15g", d);
            return buf;
        }
        case varBytes: return "<blob>";
        default: return v.AsString();
    }
}

// Skips opening parentheses as well as blanks, so "(SELECT 1 X FROM DUAL) UNION ..." is seen as a
// SELECT. When the statement is a single word, b is npos and the count b - a is huge, which substr
// cuts to the end of the text. A blank statement gives an empty word; the test on a comes before
// substr, which would throw for a start at npos.
std::string FirstWord(const std::string& sql) {
    std::size_t a = sql.find_first_not_of(" \n\t(");
    std::size_t b = sql.find_first_of(" \n\t(", a);
    return a == std::string::npos ? std::string() : UpperCase(sql.substr(a, b - a));
}

// A case on a session, its answer as Corpus.h writes it.
std::string Run(ISession& s, const Case& c) {
    Params p;
    for (const auto& [name, value] : c.binds) p.push_back({name, value});
    try {
        const std::string head = FirstWord(c.sql);
        // Only queries go through a cursor. The other statements go through Execute, which returns
        // the count shown after "rows="; DDL lands there too, which is why DROP VIEW expects
        // rows=0.
        if (head == "SELECT" || head == "WITH") {
            auto cursor = s.OpenCursor(c.sql, p);
            std::string out;
            std::vector<Variant> row;
            for (int n = 0; cursor->Fetch(row); ++n) {
                if (n) out += ";";
                for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + Render(row[i]);
            }
            return out;
        }
        // A block hands its results back through the binds, so after the call each one is written
        // in the order the case lists them: :r set to 'a' || 1.5 gives "ok|a1,5".
        if (head == "BEGIN" || head == "DECLARE") {
            s.Execute(c.sql, p);
            std::string out = "ok";
            for (const auto& x : p) out += "|" + Render(x.value);
            return out;
        }
        return "rows=" + std::to_string(s.Execute(c.sql, p));
    } catch (const std::exception& e) {
        // An error is an answer like any other, compared with its full message. One raised halfway
        // through fetching replaces the rows already gathered.
        return std::string("ERROR ") + e.what();
    }
}

// One engine: a new database for each section, the session that runs the cases (opened first)
// and the one that makes the section's tables.
class Engine {
public:
    virtual ~Engine() = default;
    // Has to be called before Runner or Maker, since both sessions are null until then. Each call
    // drops the old sessions and leaves two new ones on an empty database.
    virtual void Fresh() = 0;
    ISession& Runner() { return *runner_; }
    ISession& Maker() { return *maker_; }

protected:
    // Sets the company only in the session that runs the cases; GET_EMPRESA answers 7 there. It
    // needs runner_ to be connected, so Fresh calls it last.
    void Opened() {
        Params company{{"E", Variant(7)}};
        runner_->Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:E); END;", company);
    }
    std::unique_ptr<ISession> runner_, maker_;
};

class Embedded final : public Engine {
public:
    void Fresh() override {
        runner_.reset();
        maker_.reset();
        // Shared by all Embedded objects, because each test makes its own engine: a counter per
        // object would start again at CORPUS_1 and name a database already used in this process.
        static int n = 0;
        db_ = vs::erpdb::Engine::Instance().Open("CORPUS_" + std::to_string(++n));
        db_->CreateUser(kUser, kPassword, 64);
        runner_ = db_->Connect(kUser, kPassword);
        maker_ = db_->Connect(kUser, kPassword);
        Opened();
    }

private:
    std::shared_ptr<vs::erpdb::Database> db_;
};

#ifdef VS_PG_MODULE
using vs::test::PgCluster;

class Server final : public Engine {
public:
    void Fresh() override {
        runner_.reset();
        maker_.reset();
        auto& pg = PgCluster::Instance();
        const std::string where = "postgresql:///" + pg.CreateDatabase(Template()) + "?host=" + pg.Folder();
        runner_ = vs::erpdb::pg::ServerSession::Login("ERP", where, kUser, kPassword);
        maker_ = vs::erpdb::pg::ServerSession::Login("ERP", where, kUser, kPassword);
        Opened();
    }

private:
    // The built-ins and the schemas the sections write to, and the user who runs them.
    static const std::string& Template() {
        // Installed once per process; each section then asks for a database based on this one
        // instead of running the install script again.
        static const std::string t = [] {
            auto& pg = PgCluster::Instance();
            std::string db = pg.CreateDatabase();
            pg.Exec(db, vs::erpdb::pg::InstallScript(pg.ServerReadable(VS_PG_MODULE), "KODRU") +
                            "CREATE SCHEMA \"KODRU_MAT\"; CREATE SCHEMA \"KODRU_FIN\";");
            {
                // The inner block ends this session before the database is used as a template:
                // PostgreSQL refuses to copy a database while others are connected to it.
                auto dba = vs::erpdb::pg::ServerSession::Connect("ERP", pg.ConnInfo(db));
                dba->CreateUser(kUser, kPassword);
                // Roles belong to the whole PostgreSQL cluster, not to one database, so this user
                // can log in to each copy made later. As a superuser it can create the sections'
                // tables in schemas that it does not own.
                dba->ExecuteServer("ALTER ROLE \"JOAO\" SUPERUSER");
            }
            return db;
        }();
        return t;
    }
};
#endif

// Names and engines are filled side by side, so the same index serves both; the caller passes an
// empty names vector.
std::vector<std::unique_ptr<Engine>> Engines(std::vector<std::string>& names) {
    std::vector<std::unique_ptr<Engine>> engines;
    engines.push_back(std::make_unique<Embedded>());
    names.push_back("embedded");
#ifdef VS_PG_MODULE
    engines.push_back(std::make_unique<Server>());
    names.push_back("server");
#endif
    return engines;
}

// Runs a section on every engine: each case's answer must be the expected one on each.
void RunSection(const std::string& setup, const std::vector<Case>& cases) {
    std::vector<std::string> names;
    auto engines = Engines(names);
    for (std::size_t e = 0; e < engines.size(); ++e) {
        SCOPED_TRACE(names[e]);
        engines[e]->Fresh();
        for (const std::string& stmt : SplitScript(setup)) {
            Params none;
            try {
                engines[e]->Maker().Execute(stmt, none);
            } catch (const std::exception& x) {
                // A failed set-up statement is recorded and the rest still run, so one report
                // shows it together with the cases it upsets.
                ADD_FAILURE() << names[e] << " set-up: " << x.what() << "\n" << stmt;
            }
        }
        for (const Case& c : cases) EXPECT_EQ(Run(engines[e]->Runner(), c), c.rows) << names[e] << ": " << c.sql.substr(0, 300);
    }
}

class Corpus : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Corpus, AnswersAsOracleOnEveryEngine) {
    const Section& s = Sections()[GetParam()];
    RunSection(s.setup, s.cases);
}

// GoogleTest evaluates this range while it registers the parameterised tests, in InitGoogleTest,
// so the sections are built after static initialisation and before any test runs. A section added
// to the list becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Sections, Corpus, ::testing::Range<std::size_t>(0, Sections().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Sections()[info.param].name; });

// Every built-in the engines register, each in a case of its own: a built-in added without one
// fails here.
TEST(Builtins, EachRunsOnEveryEngineWithOraclesAnswer) {
    struct Use {
        const char* builtin;
        Case c;
    };
    const Variant null = Variant::Null();
    // The order matters in places: CURRVAL needs the NEXTVAL before it in the same session, and
    // the ROWNUM case counts 2 only because the four vs_store cases have put rows into GUARDA by
    // then.
    const std::vector<Use> uses = {
        {"vs_concat", {"SELECT 'a' || 1.5 || NULL FROM DUAL", {}, "a1,5"}},
        {"vs_substr", {"SELECT SUBSTR('ação', 2) || SUBSTR('ação', 2, 1) FROM DUAL", {}, "çãoç"}},
        {"vs_instr", {"SELECT INSTR('a,b,c', ',', 1, 2) FROM DUAL", {}, "4"}},
        {"vs_length", {"SELECT LENGTH('ação') FROM DUAL", {}, "4"}},
        {"vs_lpad", {"SELECT LPAD('7', 3, '0') FROM DUAL", {}, "007"}},
        {"vs_rpad", {"SELECT RPAD('ab', 5, '*.') FROM DUAL", {}, "ab*.*"}},
        {"vs_concat_pl", {"BEGIN :r := 'a' || 1.5; END;", {{"r", null}}, "ok|a1,5"}},
        {"vs_lpad_pl", {"BEGIN :r := LPAD('x', 5000, 'ab'); :r := LENGTH(:r); END;", {{"r", null}}, "ok|5000"}},
        {"vs_rpad_pl", {"BEGIN :r := RPAD('x', 4, '-'); END;", {{"r", null}}, "ok|x---"}},
        {"vs_replace_pl", {"BEGIN :r := REPLACE('a-b', '-', '+'); END;", {{"r", null}}, "ok|a+b"}},
        {"vs_translate", {"SELECT TRANSLATE('12.345-6', '0123456789.-', '0123456789') FROM DUAL", {}, "123456"}},
        {"vs_replace", {"SELECT REPLACE('a-b-c', '-') FROM DUAL", {}, "abc"}},
        {"vs_upper", {"SELECT UPPER('ação') FROM DUAL", {}, "AÇÃO"}},
        {"vs_lower", {"SELECT LOWER('AÇÃO') FROM DUAL", {}, "ação"}},
        {"vs_initcap", {"SELECT INITCAP('joão da SILVA') FROM DUAL", {}, "João Da Silva"}},
        {"vs_ltrim", {"SELECT LTRIM('xxyab', 'xy') FROM DUAL", {}, "ab"}},
        {"vs_rtrim", {"SELECT RTRIM('ab  ') || '|' FROM DUAL", {}, "ab|"}},
        {"vs_trim", {"SELECT TRIM(LEADING '0' FROM '00120') FROM DUAL", {}, "120"}},
        {"vs_chr", {"SELECT CHR(65) FROM DUAL", {}, "A"}},
        {"vs_ascii", {"SELECT ASCII('A') FROM DUAL", {}, "65"}},
        {"like", {"SELECT COUNT(*) FROM DUAL WHERE 'Ação' LIKE 'A_ão' AND 'a%b' LIKE 'a\\%b' ESCAPE '\\'", {}, "1"}},
        {"vs_eq", {"SELECT DECODE(2, 1, 'um', 2, 'dois') FROM DUAL", {}, "dois"}},
        {"vs_greatest", {"SELECT GREATEST(3, 10, 2), GREATEST('b', 'c') FROM DUAL", {}, "10|c"}},
        {"vs_least", {"SELECT LEAST(DATE '2024-03-20', DATE '2024-03-15') FROM DUAL", {}, "2024-03-15"}},
        {"vs_div", {"SELECT 7 / 2 FROM DUAL", {}, "3.5"}},
        {"vs_mod", {"SELECT MOD(-10, 3) FROM DUAL", {}, "-1"}},
        {"vs_round", {"SELECT ROUND(2.675, 2), ROUND(DATE '2024-03-15' + 0.6) FROM DUAL", {}, "2.68|2024-03-16"}},
        {"vs_trunc", {"SELECT TRUNC(-2.7), TRUNC(DATE '2024-03-15', 'MM') FROM DUAL", {}, "-2|2024-03-01"}},
        {"vs_power", {"SELECT POWER(2, 10) FROM DUAL", {}, "1024"}},
        {"vs_sqrt", {"SELECT SQRT(2.25) FROM DUAL", {}, "1.5"}},
        {"vs_exp", {"SELECT ROUND(EXP(2), 4) FROM DUAL", {}, "7.3891"}},
        {"vs_ln", {"SELECT ROUND(LN(2), 4) FROM DUAL", {}, "0.6931"}},
        {"vs_log", {"SELECT LOG(10, 100) FROM DUAL", {}, "2"}},
        {"vs_ceil", {"SELECT CEIL(2.1) FROM DUAL", {}, "3"}},
        {"vs_floor", {"SELECT FLOOR(-2.1) FROM DUAL", {}, "-3"}},
        {"vs_sign", {"SELECT SIGN(-4) FROM DUAL", {}, "-1"}},
        {"vs_to_char", {"SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM DUAL", {}, "1.234,50"}},
        {"vs_to_date", {"SELECT TO_DATE('15/03/2024 10:20', 'DD/MM/YYYY HH24:MI') FROM DUAL", {}, "2024-03-15 10:20:00"}},
        {"vs_to_number", {"SELECT TO_NUMBER('1.234,56', '9G999D99') FROM DUAL", {}, "1234.56"}},
        {"vs_store_num", {"INSERT INTO KODRU.GUARDA (NUM) VALUES ('1,255')", {}, "rows=1"}},
        {"vs_store_date", {"INSERT INTO KODRU.GUARDA (DIA) VALUES ('15/03/2024')", {}, "rows=1"}},
        {"vs_store_text", {"INSERT INTO KODRU.GUARDA (TEXTO) VALUES (12.5)", {}, "rows=1"}},
        {"vs_store_char", {"INSERT INTO KODRU.GUARDA (SIGLA) VALUES ('ab')", {}, "rows=1"}},
        {"vs_num", {"SELECT '2,5' * 2 FROM DUAL", {}, "5"}},
        {"vs_dec", {"SELECT COUNT(*) FROM DUAL WHERE 0.1 + 0.2 = 0.3", {}, "1"}},
        {"vs_add_months", {"SELECT ADD_MONTHS(DATE '2024-01-31', 1) FROM DUAL", {}, "2024-02-29"}},
        {"vs_last_day", {"SELECT LAST_DAY(DATE '2023-02-10') FROM DUAL", {}, "2023-02-28"}},
        {"vs_date", {"SELECT DATE '2024-01-31' + 1 FROM DUAL", {}, "2024-02-01"}},
        {"vs_add_days", {"SELECT DATE '2024-01-31' + 1.5, 2 + DATE '2024-01-31' FROM DUAL", {}, "2024-02-01 12:00:00|2024-02-02"}},
        {"vs_sub_days", {"SELECT DATE '2024-03-01' - 0.25 FROM DUAL", {}, "2024-02-29 18:00:00"}},
        {"vs_days_between", {"SELECT DATE '2024-03-01' - DATE '2024-02-28' FROM DUAL", {}, "2"}},
        {"vs_months_between", {"SELECT MONTHS_BETWEEN(DATE '2024-05-15', DATE '2024-03-15') FROM DUAL", {}, "2"}},
        {"vs_extract", {"SELECT EXTRACT(MONTH FROM DATE '2024-03-15') FROM DUAL", {}, "3"}},
        {"vs_rownum_limit", {"SELECT COUNT(*) FROM KODRU.GUARDA WHERE ROWNUM <= :n", {{"n", 2}}, "2"}},
        {"vs_sysdate", {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE - TRUNC(SYSDATE) BETWEEN 0 AND 1", {}, "1"}},
        {"vs_user", {"SELECT USER FROM DUAL", {}, "JOAO"}},
        {"vs_uid", {"SELECT SIGN(UID) FROM DUAL", {}, "1"}},
        {"vs_nextval", {"SELECT KODRU.SQ_GUARDA.NEXTVAL FROM DUAL", {}, "5"}},
        {"vs_currval", {"SELECT KODRU.SQ_GUARDA.CURRVAL FROM DUAL", {}, "5"}},
        {"vs_pkg", {"SELECT KODRU.SO_NUMERO('12.345-6') FROM DUAL", {}, "123456"}},
        {"vs_pkg_pl", {"BEGIN :r := KODRU.SO_NUMERO('a1b2') || 'x'; END;", {{"r", null}}, "ok|12x"}},
    };
    std::set<std::string> used;
    std::vector<Case> cases;
    for (const Use& u : uses) {
        used.insert(u.builtin);
        cases.push_back(u.c);
    }
    // Reads back what the four store cases wrote, for "rows=1" alone does not show the stored
    // value. '1,255' becomes 1.26 in NUMBER(4,2), the number 12.5 becomes the text 12,5, and 'ab'
    // is padded to three places in CHAR(3), which the bar appended to SIGLA makes visible. In the
    // other rows that bar stands alone after a NULL SIGLA, hence "NULL||". NULLs sort last, so the
    // rows come in the order of the column each one fills.
    cases.push_back({"SELECT NUM, DIA, TEXTO, SIGLA || '|' FROM KODRU.GUARDA ORDER BY NUM, DIA, TEXTO, SIGLA", {},
                     "1.26|NULL|NULL||;NULL|2024-03-15|NULL||;NULL|NULL|12,5||;NULL|NULL|NULL|ab |"});
    // Goes through the registry instead of the list above, so a newly registered built-in is
    // reported by name until a case claims it.
    for (const BuiltinInfo& b : vs::sql::Builtins()) EXPECT_TRUE(used.count(b.name)) << "no case runs " << b.name;
    RunSection("CREATE TABLE KODRU.GUARDA (NUM NUMBER(4,2), DIA DATE, TEXTO VARCHAR2(4), SIGLA CHAR(3));\n"
               "CREATE SEQUENCE KODRU.SQ_GUARDA START WITH 5;\n",
               cases);
}

}  // namespace
}  // namespace vs::sql::corpus
