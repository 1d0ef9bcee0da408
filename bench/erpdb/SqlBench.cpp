// The embedded ERP database against raw SQLite, side by side in one run: an insert with binds and
// a select by key (each alone and inside a transaction) and an ERP-like three-table outer join,
// each through TQuery, through the driver's ISession and as hand-written SQLite prepared
// statements on the same database file; and a field found by name in a long field list.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"

namespace {

constexpr int kSuppliers = 200;
constexpr int kInvoices = 20000;
constexpr int kItemsPerInvoice = 3;

// One database file shared by every benchmark, with three tables and their rows.
struct Fixture {
    std::string path;
    std::shared_ptr<vs::erpdb::Database> db;
    std::unique_ptr<vs::erpdb::Session> session;
    sqlite3* raw = nullptr;
    TDatabase database;
    int64_t nextKey = 1000000;  // keys for inserted rows

    Fixture() {
        path = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
               "/vs-bench-sql-" + std::to_string(::getpid()) + ".db";
        for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path + ext);
        db = vs::erpdb::Engine::Instance().Open("BENCH_SQL", path);
        db->RunScript(
            "CREATE TABLE KODRU_MAT.BENCH_FORNECEDOR (CODIGO_FORNECEDOR NUMBER(10) NOT NULL PRIMARY KEY,"
            " RAZAO_SOCIAL VARCHAR2(60), UF VARCHAR2(2));\n"
            "CREATE TABLE KODRU_MAT.BENCH_NOTA (SEQUENCIAL NUMBER(10) NOT NULL PRIMARY KEY, CODIGO_FORNECEDOR NUMBER(10),"
            " NUMERO VARCHAR2(10), DATA_ENTRADA DATE, VALOR_TOTAL NUMBER(15,2));\n"
            "CREATE INDEX KODRU_MAT.BENCH_NOTA_DATA ON KODRU_MAT.BENCH_NOTA (DATA_ENTRADA);\n"
            "CREATE TABLE KODRU_MAT.BENCH_ITEM (SEQUENCIAL NUMBER(10) NOT NULL, ITEM NUMBER(5) NOT NULL,"
            " VALOR NUMBER(15,2), PRIMARY KEY (SEQUENCIAL, ITEM));\n");
        session = db->OpenSession("KODRU");
        session->StartTransaction();
        for (int f = 1; f <= kSuppliers; ++f) {
            vs::data::Params p{{"c", f}, {"n", "Fornecedor " + std::to_string(f)}, {"u", f % 2 ? "SP" : "RS"}};
            session->Execute("INSERT INTO KODRU_MAT.BENCH_FORNECEDOR VALUES (:c, :n, :u)", p);
        }
        for (int n = 1; n <= kInvoices; ++n) {
            vs::data::Params p{{"s", n}, {"f", n % kSuppliers + 1}, {"nu", std::to_string(n)},
                               {"d", TDateTime(45000.0 + n / 100)}, {"v", n * 1.25}};
            session->Execute("INSERT INTO KODRU_MAT.BENCH_NOTA VALUES (:s, :f, :nu, :d, :v)", p);
            for (int i = 1; i <= kItemsPerInvoice && n % 7 != 0; ++i) {
                vs::data::Params q{{"s", n}, {"i", i}, {"v", i * 2.5}};
                session->Execute("INSERT INTO KODRU_MAT.BENCH_ITEM VALUES (:s, :i, :v)", q);
            }
        }
        session->Commit();
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(raw, 500);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        database.SetDatabaseName("BENCH_SQL_DB");
        database.SetHandle(session.get());
    }
    ~Fixture() {
        database.SetHandle(nullptr);
        sqlite3_close(raw);
        session.reset();
        db.reset();
        for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path + ext);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(F().raw, sql, -1, &st, nullptr) != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(F().raw));
    return st;
}

// ------------------------------------------------------------------ insert

const char* kInsert =
    "INSERT INTO KODRU_MAT.BENCH_NOTA (SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL) "
    "VALUES (:SEQ, :FORN, :NUM, :DATA, :VALOR)";

// One row of the insert benchmarks, through raw SQLite and through a reused TQuery.
void InsereRaw(benchmark::State& state, sqlite3_stmt* st) {
    int64_t k = F().nextKey++;
    sqlite3_bind_int64(st, 1, k);
    sqlite3_bind_int64(st, 2, k % kSuppliers + 1);
    std::string n = std::to_string(k);
    sqlite3_bind_text(st, 3, n.c_str(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 4, 45100.0);
    sqlite3_bind_double(st, 5, 10.5);
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(F().raw));
    sqlite3_reset(st);
}

void InsereTQuery(TQuery& q) {
    int64_t k = F().nextKey++;
    q.ParamByName("SEQ")->SetAsInteger(k);
    q.ParamByName("FORN")->SetAsInteger(k % kSuppliers + 1);
    q.ParamByName("NUM")->SetAsString(std::to_string(k));
    q.ParamByName("DATA")->SetAsDateTime(TDateTime(45100.0));
    q.ParamByName("VALOR")->SetAsFloat(10.5);
    q.ExecSQL();
}

void Insert_Raw(benchmark::State& state) {
    sqlite3_stmt* st = Prepare(
        "INSERT INTO \"KODRU_MAT__BENCH_NOTA\" (\"SEQUENCIAL\", \"CODIGO_FORNECEDOR\", \"NUMERO\", \"DATA_ENTRADA\", "
        "\"VALOR_TOTAL\") VALUES (?1, ?2, ?3, ?4, ?5)");
    for (auto _ : state) {
        InsereRaw(state, st);
    }
    sqlite3_finalize(st);
}

void Insert_Session(benchmark::State& state) {
    F();  // built outside the timed loop
    vs::data::Params p{{"SEQ", 0}, {"FORN", 0}, {"NUM", ""}, {"DATA", TDateTime(45100.0)}, {"VALOR", 10.5}};
    for (auto _ : state) {
        int64_t k = F().nextKey++;
        p[0].value = Variant(k);
        p[1].value = Variant(k % kSuppliers + 1);
        p[2].value = Variant(std::to_string(k));
        F().session->Execute(kInsert, p);
    }
}

void Insert_TQuery(benchmark::State& state) {
    F();  // the database alias exists once the fixture does
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kInsert);
    for (auto _ : state) {
        InsereTQuery(q);
    }
}

// Inside one transaction, as a screen's save writes its rows: the commit is paid once per batch,
// so what is measured is each layer's own cost per row.
constexpr int kBatch = 1000;

void InsertTx_Raw(benchmark::State& state) {
    sqlite3_stmt* st = Prepare(
        "INSERT INTO \"KODRU_MAT__BENCH_NOTA\" (\"SEQUENCIAL\", \"CODIGO_FORNECEDOR\", \"NUMERO\", \"DATA_ENTRADA\", "
        "\"VALOR_TOTAL\") VALUES (?1, ?2, ?3, ?4, ?5)");
    int n = 0;
    sqlite3_exec(F().raw, "BEGIN", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        InsereRaw(state, st);
        if (++n % kBatch == 0) {
            sqlite3_exec(F().raw, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(F().raw, "BEGIN", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(F().raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void InsertTx_TQuery(benchmark::State& state) {
    F();  // the database alias exists once the fixture does
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kInsert);
    TDatabase& db = F().database;
    int n = 0;
    db.StartTransaction();
    for (auto _ : state) {
        InsereTQuery(q);
        if (++n % kBatch == 0) {
            db.Commit();
            db.StartTransaction();
        }
    }
    db.Commit();
}

// ------------------------------------------------------------------ select by key

const char* kByKey =
    "SELECT SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.BENCH_NOTA "
    "WHERE SEQUENCIAL = :SEQ";

// Alone, or inside a transaction that has written (a screen's save reading what it checks):
// 1,000 reads per batch, each batch's transaction opened by the same one-row update.
const char* kTouch = "UPDATE KODRU_MAT.BENCH_FORNECEDOR SET UF = UF WHERE CODIGO_FORNECEDOR = 1";
void ByKeyRaw(benchmark::State& state, bool inTx) {
    sqlite3_stmt* st = Prepare(
        "SELECT \"SEQUENCIAL\", \"CODIGO_FORNECEDOR\", \"NUMERO\", \"DATA_ENTRADA\", \"VALOR_TOTAL\" FROM "
        "\"KODRU_MAT__BENCH_NOTA\" WHERE \"SEQUENCIAL\" = ?1");
    const char* touch = "BEGIN; UPDATE \"KODRU_MAT__BENCH_FORNECEDOR\" SET \"UF\" = \"UF\" WHERE \"CODIGO_FORNECEDOR\" = 1";
    int64_t k = 0;
    if (inTx) sqlite3_exec(F().raw, touch, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, k++ % kInvoices + 1);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 4));
        }
        sqlite3_reset(st);
        if (inTx && k % kBatch == 0) {
            sqlite3_exec(F().raw, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(F().raw, touch, nullptr, nullptr, nullptr);
        }
    }
    if (inTx) sqlite3_exec(F().raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void ByKey_Raw(benchmark::State& state) { ByKeyRaw(state, false); }
void ByKeyTx_Raw(benchmark::State& state) { ByKeyRaw(state, true); }

// The timed reads of key after key, each batch of kBatch inside a transaction opened by `begin`
// and closed by `commit` when inTx.
template <class Read, class Begin, class Commit>
void ByKeyLoop(benchmark::State& state, bool inTx, Read read, Begin begin, Commit commit) {
    int64_t k = 0;
    if (inTx) begin();
    for (auto _ : state) {
        read(k++ % kInvoices + 1);
        if (inTx && k % kBatch == 0) {
            commit();
            begin();
        }
    }
    if (inTx) commit();
}

void ByKeySession(benchmark::State& state, bool inTx) {
    F();  // built outside the timed loop
    vs::data::Params p{{"SEQ", 0}};
    vs::data::Params none;
    auto& session = *F().session;
    std::vector<Variant> row;
    ByKeyLoop(
        state, inTx,
        [&](int64_t key) {
            p[0].value = Variant(key);
            auto c = session.OpenCursor(kByKey, p);
            while (c->Fetch(row)) benchmark::DoNotOptimize(row.data());
        },
        [&] {
            session.StartTransaction();
            session.Execute(kTouch, none);
        },
        [&] { session.Commit(); });
}

void ByKey_Session(benchmark::State& state) { ByKeySession(state, false); }
void ByKeyTx_Session(benchmark::State& state) { ByKeySession(state, true); }

void ByKeyTQuery(benchmark::State& state, bool inTx) {
    F();  // the database alias exists once the fixture does
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kByKey);
    TDatabase& db = F().database;
    TQuery touch;
    touch.DatabaseName = "BENCH_SQL_DB";
    touch.SQL.SetText(kTouch);
    ByKeyLoop(
        state, inTx,
        [&](int64_t key) {
            q.Close();
            q.ParamByName("SEQ")->SetAsInteger(key);
            q.Open();
            benchmark::DoNotOptimize(q.FieldByName("NUMERO")->AsString());
        },
        [&] {
            db.StartTransaction();
            touch.ExecSQL();
        },
        [&] { db.Commit(); });
}

void ByKey_TQuery(benchmark::State& state) { ByKeyTQuery(state, false); }
void ByKeyTx_TQuery(benchmark::State& state) { ByKeyTQuery(state, true); }

// ------------------------------------------------------------------ three-table outer join

const char* kJoin =
    "SELECT N.SEQUENCIAL, N.NUMERO, F.RAZAO_SOCIAL, NVL(I.VALOR, 0) VALOR "
    "FROM KODRU_MAT.BENCH_NOTA N, KODRU_MAT.BENCH_FORNECEDOR F, KODRU_MAT.BENCH_ITEM I "
    "WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND I.SEQUENCIAL(+) = N.SEQUENCIAL "
    "AND N.DATA_ENTRADA BETWEEN :INI AND :FIM ORDER BY N.SEQUENCIAL, I.ITEM";

// The hand-written twin keeps Oracle's order: the item of an invoice without items is NULL and
// sorts after the others (an ascending SQLite key puts NULL first); the invoice key is never NULL.
void Join_Raw(benchmark::State& state) {
    sqlite3_stmt* st = Prepare(
        "SELECT N.SEQUENCIAL, N.NUMERO, F.RAZAO_SOCIAL, COALESCE(I.VALOR, 0) FROM \"KODRU_MAT__BENCH_NOTA\" N "
        "LEFT JOIN \"KODRU_MAT__BENCH_FORNECEDOR\" F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
        "LEFT JOIN \"KODRU_MAT__BENCH_ITEM\" I ON I.SEQUENCIAL = N.SEQUENCIAL "
        "WHERE N.DATA_ENTRADA BETWEEN ?1 AND ?2 ORDER BY N.SEQUENCIAL, I.ITEM NULLS LAST");
    for (auto _ : state) {
        sqlite3_bind_double(st, 1, 45050.0);
        sqlite3_bind_double(st, 2, 45050.0);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
        }
        sqlite3_reset(st);
        state.counters["rows"] = rows;
    }
    sqlite3_finalize(st);
}

void Join_Session(benchmark::State& state) {
    F();  // built outside the timed loop
    vs::data::Params p{{"INI", TDateTime(45050.0)}, {"FIM", TDateTime(45050.0)}};
    std::vector<Variant> row;
    for (auto _ : state) {
        auto c = F().session->OpenCursor(kJoin, p);
        int rows = 0;
        while (c->Fetch(row)) ++rows;
        state.counters["rows"] = rows;
    }
}

void Join_TQuery(benchmark::State& state) {
    F();  // the database alias exists once the fixture does
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kJoin);
    for (auto _ : state) {
        q.Close();
        q.ParamByName("INI")->SetAsDateTime(TDateTime(45050.0));
        q.ParamByName("FIM")->SetAsDateTime(TDateTime(45050.0));
        q.Open();
        state.counters["rows"] = static_cast<double>(q.RecordCount());
    }
}

// ------------------------------------------------------------------ fields by name

// A screen's items query has a hundred columns, and its update statement and the closing's
// rules ask for them by name a thousand times per item: written as the fields are named (0) or
// in small letters (1).
void FieldByName_100(benchmark::State& state) {
    TRxMemoryData t;
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
        names.push_back("VALOR_ITEM_COLUNA_" + std::to_string(i));
        t.FieldDefs.Add(names.back(), ftFloat);
    }
    t.Open();
    if (state.range(0))
        for (auto& n : names) n = LowerCase(n);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.FieldByName(names[i]));
        i = (i + 37) % names.size();
    }
}

}  // namespace

BENCHMARK(Insert_Raw);
BENCHMARK(Insert_Session);
BENCHMARK(Insert_TQuery);
BENCHMARK(InsertTx_Raw);
BENCHMARK(InsertTx_TQuery);
BENCHMARK(ByKey_Raw);
BENCHMARK(ByKey_Session);
BENCHMARK(ByKey_TQuery);
BENCHMARK(ByKeyTx_Raw);
BENCHMARK(ByKeyTx_Session);
BENCHMARK(ByKeyTx_TQuery);
BENCHMARK(Join_Raw);
BENCHMARK(Join_Session);
BENCHMARK(Join_TQuery);
BENCHMARK(FieldByName_100)->Arg(0)->Arg(1);
