// The embedded ERP database against raw SQLite, side by side in one run: an insert with binds and
// a select by key (each alone and inside a transaction) and an ERP-like three-table outer join,
// each as hand-written SQLite prepared statements, through a reused TQuery and through the
// driver's ISession on the same database file, the three taking turns (see Compare: each line
// gives every side's best time and instructions per iteration and its ratio to raw SQLite); and a
// field found by name in a long field list.

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// ------------------------------------------------------------------ the measure

// The machine is shared and its speed swings from one moment to the next, so the sides of a case
// are never timed at different moments: they run in turns, a short batch each (the order turned
// round every round), and each side's figure is its best batch over many rounds. Each batch is the
// same work on every side: the same statement with the same binds, the same rows read, and the
// same transaction begun and committed around it when the case runs in one.
struct Side {
    const char* name;
    std::function<void()> begin;  // before a batch (nothing, or a transaction's start)
    std::function<void()> step;   // one iteration
    std::function<void()> end;    // after a batch
};

// This thread's user-space instructions, when the kernel lets a process count its own.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr a{};
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Works() const { return fd_ >= 0; }
    std::uint64_t Read() const {
        std::uint64_t n = 0;
        if (fd_ < 0 || ::read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 0;
        return n;
    }

private:
    int fd_ = -1;
};

double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The side whose batches callgrind counts: VS_SQLBENCH_CALLGRIND=<case>/<side>, e.g. ByKeyTx/tquery,
// under valgrind --tool=callgrind --collect-atstart=no (Ir / the iterations the label gives).
bool CountedByCallgrind(const char* caseName, const char* side) {
    const char* only = std::getenv("VS_SQLBENCH_CALLGRIND");
    return only && std::string(only) == std::string(caseName) + "/" + side;
}

int Rounds() {
    const char* r = std::getenv("VS_SQLBENCH_ROUNDS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 60;
}

[[gnu::noinline]] void RunBatch(const Side& s, int batch) {
    s.begin();
    for (int i = 0; i < batch; ++i) s.step();
    s.end();
}

// Runs the sides of a case (the first one raw SQLite) in turns and reports, per side, its best
// batch's time per iteration (thread CPU time) and instructions per iteration, and each side's
// ratio to raw: the median, over the rounds, of its batch's time to raw's batch of the same round
// (next to each other in time), and the ratio of the best batches.
void Compare(benchmark::State& state, const char* caseName, int batch, std::vector<Side> sides) {
    static InstructionCounter counter;
    const int rounds = Rounds();
    const std::size_t n = sides.size();
    std::vector<double> bestNs(n, 1e300), bestIns(n, 1e300);
    std::vector<std::vector<double>> pairs(n);  // per side, its batch's time over raw's, round by round
    std::vector<double> roundNs(n);
    for (auto _ : state) {
        for (const Side& s : sides) RunBatch(s, batch);  // warm: statements prepared, pages read
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t k = 0; k < n; ++k) {
                std::size_t i = r % 2 ? n - 1 - k : k;
                const bool counted = CountedByCallgrind(caseName, sides[i].name);
                if (counted) CALLGRIND_TOGGLE_COLLECT;
                std::uint64_t ins0 = counter.Read();
                double t0 = ThreadCpuNs();
                RunBatch(sides[i], batch);
                double t1 = ThreadCpuNs();
                std::uint64_t ins1 = counter.Read();
                if (counted) CALLGRIND_TOGGLE_COLLECT;
                roundNs[i] = (t1 - t0) / batch;
                bestNs[i] = std::min(bestNs[i], roundNs[i]);
                bestIns[i] = std::min(bestIns[i], static_cast<double>(ins1 - ins0) / batch);
            }
            for (std::size_t i = 1; i < n; ++i) pairs[i].push_back(roundNs[i] / roundNs[0]);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::string label;
    for (std::size_t i = 0; i < n; ++i) {
        state.counters[std::string(sides[i].name) + "_ns"] = bestNs[i];
        if (counter.Works()) state.counters[std::string(sides[i].name) + "_ins"] = bestIns[i];
        if (i == 0) continue;
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s%s %.2fx raw (best %.2fx)", label.empty() ? "" : ", ", sides[i].name,
                      median(pairs[i]), bestNs[i] / bestNs[0]);
        label += buf;
        if (counter.Works()) {
            std::snprintf(buf, sizeof buf, " (%.2fx instr)", bestIns[i] / bestIns[0]);
            label += buf;
        }
    }
    char iterations[64];
    std::snprintf(iterations, sizeof iterations, "; best of %d batches of %d", rounds, batch);
    state.SetLabel(label + iterations);
}

// ------------------------------------------------------------------ insert

const char* kInsert =
    "INSERT INTO KODRU_MAT.BENCH_NOTA (SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL) "
    "VALUES (:SEQ, :FORN, :NUM, :DATA, :VALOR)";
const char* kInsertRaw =
    "INSERT INTO \"KODRU_MAT__BENCH_NOTA\" (\"SEQUENCIAL\", \"CODIGO_FORNECEDOR\", \"NUMERO\", \"DATA_ENTRADA\", "
    "\"VALOR_TOTAL\") VALUES (?1, ?2, ?3, ?4, ?5)";

void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(F().raw, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        std::abort();
    }
}

// One row: the same values on every side, the key the next one free.
void InsereRaw(sqlite3_stmt* st) {
    int64_t k = F().nextKey++;
    sqlite3_bind_int64(st, 1, k);
    sqlite3_bind_int64(st, 2, k % kSuppliers + 1);
    std::string n = std::to_string(k);
    sqlite3_bind_text(st, 3, n.c_str(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 4, 45100.0);
    sqlite3_bind_double(st, 5, 10.5);
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(F().raw));
        std::abort();
    }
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

void InsereSession(vs::data::Params& p) {
    int64_t k = F().nextKey++;
    p[0].value = Variant(k);
    p[1].value = Variant(k % kSuppliers + 1);
    p[2].value = Variant(std::to_string(k));
    F().session->Execute(kInsert, p);
}

// Alone (each row its own commit), or inside one transaction per batch of 1,000 rows, as a
// screen's save writes its rows: the commit is then paid once per batch, and what is measured is
// each layer's own cost per row.
void InsertCase(benchmark::State& state, const char* name, bool inTx) {
    sqlite3_stmt* st = Prepare(kInsertRaw);
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kInsert);
    vs::data::Params p{{"SEQ", 0}, {"FORN", 0}, {"NUM", ""}, {"DATA", TDateTime(45100.0)}, {"VALOR", 10.5}};
    TDatabase& db = F().database;
    auto nothing = [] {};
    Compare(state, name, inTx ? 1000 : 40,
            {{"raw", inTx ? std::function<void()>([] { Exec("BEGIN"); }) : nothing, [&] { InsereRaw(st); },
              inTx ? std::function<void()>([] { Exec("COMMIT"); }) : nothing},
             {"tquery", inTx ? std::function<void()>([&] { db.StartTransaction(); }) : nothing, [&] { InsereTQuery(q); },
              inTx ? std::function<void()>([&] { db.Commit(); }) : nothing},
             {"session", inTx ? std::function<void()>([] { F().session->StartTransaction(); }) : nothing,
              [&] { InsereSession(p); }, inTx ? std::function<void()>([] { F().session->Commit(); }) : nothing}});
    sqlite3_finalize(st);
}

void Insert(benchmark::State& state) { InsertCase(state, "Insert", false); }
void InsertTx(benchmark::State& state) { InsertCase(state, "InsertTx", true); }

// ------------------------------------------------------------------ select by key

const char* kByKey =
    "SELECT SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.BENCH_NOTA "
    "WHERE SEQUENCIAL = :SEQ";
const char* kByKeyRaw =
    "SELECT \"SEQUENCIAL\", \"CODIGO_FORNECEDOR\", \"NUMERO\", \"DATA_ENTRADA\", \"VALOR_TOTAL\" FROM "
    "\"KODRU_MAT__BENCH_NOTA\" WHERE \"SEQUENCIAL\" = ?1";

// Alone, or inside a transaction that has written (a screen's save reading what it checks): a
// batch of 1,000 reads, its transaction opened by the same one-row update on every side. Each read
// takes the row's five columns out of the database; the query's caller then reads one field.
const char* kTouch = "UPDATE KODRU_MAT.BENCH_FORNECEDOR SET UF = UF WHERE CODIGO_FORNECEDOR = 1";
const char* kTouchRaw = "BEGIN; UPDATE \"KODRU_MAT__BENCH_FORNECEDOR\" SET \"UF\" = \"UF\" WHERE \"CODIGO_FORNECEDOR\" = 1";

void ByKeyCase(benchmark::State& state, const char* name, bool inTx) {
    sqlite3_stmt* st = Prepare(kByKeyRaw);
    int64_t kRaw = 0, kQuery = 0, kSession = 0;
    auto next = [](int64_t& k) { return k++ % kInvoices + 1; };
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kByKey);
    TQuery touch;
    touch.DatabaseName = "BENCH_SQL_DB";
    touch.SQL.SetText(kTouch);
    TDatabase& db = F().database;
    vs::data::Params p{{"SEQ", 0}};
    vs::data::Params none;
    auto& session = *F().session;
    std::vector<Variant> row;
    auto nothing = [] {};
    Side raw{"raw", inTx ? std::function<void()>([] { Exec(kTouchRaw); }) : nothing,
             [&] {
                 sqlite3_bind_int64(st, 1, next(kRaw));
                 while (sqlite3_step(st) == SQLITE_ROW) {
                     benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
                     benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
                     benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
                     benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
                     benchmark::DoNotOptimize(sqlite3_column_double(st, 4));
                 }
                 sqlite3_reset(st);
             },
             inTx ? std::function<void()>([] { Exec("COMMIT"); }) : nothing};
    Side query{"tquery",
               inTx ? std::function<void()>([&] {
                   db.StartTransaction();
                   touch.ExecSQL();
               })
                    : nothing,
               [&] {
                   q.Close();
                   q.ParamByName("SEQ")->SetAsInteger(next(kQuery));
                   q.Open();
                   benchmark::DoNotOptimize(q.FieldByName("NUMERO")->AsString());
               },
               inTx ? std::function<void()>([&] { db.Commit(); }) : nothing};
    Side ses{"session",
             inTx ? std::function<void()>([&] {
                 session.StartTransaction();
                 session.Execute(kTouch, none);
             })
                  : nothing,
             [&] {
                 p[0].value = Variant(next(kSession));
                 auto c = session.OpenCursor(kByKey, p);
                 while (c->Fetch(row)) benchmark::DoNotOptimize(row.data());
             },
             inTx ? std::function<void()>([&] { session.Commit(); }) : nothing};
    Compare(state, name, 1000, {raw, query, ses});
    sqlite3_finalize(st);
}

void ByKey(benchmark::State& state) { ByKeyCase(state, "ByKey", false); }
void ByKeyTx(benchmark::State& state) { ByKeyCase(state, "ByKeyTx", true); }

// ------------------------------------------------------------------ three-table outer join

const char* kJoin =
    "SELECT N.SEQUENCIAL, N.NUMERO, F.RAZAO_SOCIAL, NVL(I.VALOR, 0) VALOR "
    "FROM KODRU_MAT.BENCH_NOTA N, KODRU_MAT.BENCH_FORNECEDOR F, KODRU_MAT.BENCH_ITEM I "
    "WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND I.SEQUENCIAL(+) = N.SEQUENCIAL "
    "AND N.DATA_ENTRADA BETWEEN :INI AND :FIM ORDER BY N.SEQUENCIAL, I.ITEM";

// The hand-written twin keeps Oracle's order: the item of an invoice without items is NULL and
// sorts after the others (an ascending SQLite key puts NULL first); the invoice key is never NULL.
// Every side reads the 272 rows of one day's invoices.
const char* kJoinRaw =
    "SELECT N.SEQUENCIAL, N.NUMERO, F.RAZAO_SOCIAL, COALESCE(I.VALOR, 0) FROM \"KODRU_MAT__BENCH_NOTA\" N "
    "LEFT JOIN \"KODRU_MAT__BENCH_FORNECEDOR\" F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
    "LEFT JOIN \"KODRU_MAT__BENCH_ITEM\" I ON I.SEQUENCIAL = N.SEQUENCIAL "
    "WHERE N.DATA_ENTRADA BETWEEN ?1 AND ?2 ORDER BY N.SEQUENCIAL, I.ITEM NULLS LAST";

void Join(benchmark::State& state) {
    sqlite3_stmt* st = Prepare(kJoinRaw);
    TQuery q;
    q.DatabaseName = "BENCH_SQL_DB";
    q.SQL.SetText(kJoin);
    vs::data::Params p{{"INI", TDateTime(45050.0)}, {"FIM", TDateTime(45050.0)}};
    std::vector<Variant> row;
    int rowsRaw = 0, rowsQuery = 0, rowsSession = 0;
    auto nothing = [] {};
    Side raw{"raw", nothing,
             [&] {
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
                 rowsRaw = rows;
             },
             nothing};
    Side query{"tquery", nothing,
               [&] {
                   q.Close();
                   q.ParamByName("INI")->SetAsDateTime(TDateTime(45050.0));
                   q.ParamByName("FIM")->SetAsDateTime(TDateTime(45050.0));
                   q.Open();
                   rowsQuery = q.RecordCount();
               },
               nothing};
    Side ses{"session", nothing,
             [&] {
                 auto c = F().session->OpenCursor(kJoin, p);
                 int rows = 0;
                 while (c->Fetch(row)) ++rows;
                 rowsSession = rows;
             },
             nothing};
    Compare(state, "Join", 5, {raw, query, ses});
    if (rowsRaw != rowsQuery || rowsRaw != rowsSession) state.SkipWithError("the sides read different rows");
    state.counters["rows"] = rowsRaw;
    sqlite3_finalize(st);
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

// (each case measures itself: one run of many rounds)
BENCHMARK(Insert)->Iterations(1);
BENCHMARK(InsertTx)->Iterations(1);
BENCHMARK(ByKey)->Iterations(1);
BENCHMARK(ByKeyTx)->Iterations(1);
BENCHMARK(Join)->Iterations(1);
BENCHMARK(FieldByName_100)->Arg(0)->Arg(1);
