// bench_erpdb_server [N]: the ERP database on a private PostgreSQL server over a Unix socket
// beside the embedded engine on a file, side by side: the schema created on a new database
// (best of 3, wall time), and N (default 2000) of each of an insert with binds, a transaction of
// one such insert, a select by key, and a select by key inside a transaction that has written,
// through the same ISession calls, and a query whose built-ins run for each row it reads (time per
// row)
// the data layer makes (time per statement: wall, and the calling thread's CPU, which is what
// the plug-in spends; the server's own CPU is another process's).

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/postgres/Functions.h"
#include "erpdb/postgres/Schema.h"
#include "erpdb/postgres/ServerSession.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/PgCluster.h"

namespace {

using vs::data::Params;
using Clock = std::chrono::steady_clock;

double Cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
    double wall = 0, cpu = 0;
};

Timing Time(const std::function<void()>& work) {
    double c0 = Cpu();
    auto w0 = Clock::now();
    work();
    return {std::chrono::duration<double>(Clock::now() - w0).count(), Cpu() - c0};
}

const char* kTable =
    "CREATE TABLE KODRU_MAT.BENCH_NOTA (SEQUENCIAL NUMBER(10) NOT NULL PRIMARY KEY, CODIGO_FORNECEDOR NUMBER(10),"
    " NUMERO VARCHAR2(10), DATA_ENTRADA DATE, VALOR_TOTAL NUMBER(15,2))";
const char* kInsert =
    "INSERT INTO KODRU_MAT.BENCH_NOTA (SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL) "
    "VALUES (:SEQ, :FORN, :NUM, :DATA, :VALOR)";
const char* kByKey =
    "SELECT SEQUENCIAL, CODIGO_FORNECEDOR, NUMERO, DATA_ENTRADA, VALOR_TOTAL FROM KODRU_MAT.BENCH_NOTA "
    "WHERE SEQUENCIAL = :SEQ";
const char* kTouch = "UPDATE KODRU_MAT.BENCH_NOTA SET NUMERO = NUMERO WHERE SEQUENCIAL = 1";

// Built-ins for every row a query reads: the rows of the table, read 20 times.
const char* kScan =
    "SELECT COUNT(*) FROM KODRU_MAT.BENCH_NOTA WHERE UPPER(NUMERO) LIKE '%1%' AND TO_CHAR(DATA_ENTRADA, 'YYYY') = '2024'"
    " AND SUBSTR(NUMERO, 2, 3) <> 'x' AND DATA_ENTRADA + 1 > DATA_ENTRADA";
constexpr int kScans = 20;
// A package function for each row a query reads: one of C++ alone, one that runs a query of its own.
const char* kPackageScan = "SELECT COUNT(*) FROM KODRU_MAT.BENCH_NOTA WHERE KODRU.SO_NUMERO(NUMERO) IS NOT NULL";
const char* kPackageSqlScan =
    "SELECT COUNT(*) FROM KODRU_MAT.BENCH_NOTA WHERE KODRU_MAT.CUSTO_MEDIO(CODIGO_FORNECEDOR, DATA_ENTRADA, 1) >= 0";

// The statement cases on one session; per statement, microseconds.
struct Figures {
    Timing insert, shortTx, byKey, byKeyTx, scan, packages, packageSql;
};

Figures Statements(vs::data::ISession& s, int n) {
    Params none;
    s.Execute(kTable, none);
    Figures f;
    Params p{{"SEQ", Variant(0)}, {"FORN", Variant(7)}, {"NUM", Variant("000123")},
             {"DATA", Variant(EncodeDate(2024, 3, 15))}, {"VALOR", Variant(1234.56)}};
    f.insert = Time([&] {
        for (int i = 1; i <= n; ++i) {
            p[0].value = Variant(i);
            s.Execute(kInsert, p);
        }
    });
    f.shortTx = Time([&] {
        for (int i = 1; i <= n; ++i) {
            p[0].value = Variant(n + i);
            s.StartTransaction();
            s.Execute(kInsert, p);
            s.Commit();
        }
    });
    Params k{{"SEQ", Variant(0)}};
    std::vector<Variant> row;
    auto read = [&](int i) {
        k[0].value = Variant(i % n + 1);
        auto c = s.OpenCursor(kByKey, k);
        while (c->Fetch(row)) {
        }
    };
    f.byKey = Time([&] {
        for (int i = 0; i < n; ++i) read(i);
    });
    f.byKeyTx = Time([&] {
        s.StartTransaction();
        s.Execute(kTouch, none);
        for (int i = 0; i < n; ++i) read(i);
        s.Commit();
    });
    auto scan = [&](const char* sql, int times) {
        return Time([&] {
            for (int i = 0; i < times; ++i) {
                auto c = s.OpenCursor(sql, none);
                while (c->Fetch(row)) {
                }
            }
        });
    };
    f.scan = scan(kScan, kScans);
    f.packages = scan(kPackageScan, 1);
    f.packageSql = scan(kPackageSqlScan, 1);
    return f;
}

void Line(const char* what, const Timing& e, const Timing& s, int n) {
    double k = 1e6 / n;
    std::printf("%-34s embedded %8.1f us wall %8.1f us cpu | server %8.1f us wall %8.1f us cpu | %5.1fx wall %5.1fx cpu\n",
                what, e.wall * k, e.cpu * k, s.wall * k, s.cpu * k, s.wall / e.wall, s.cpu / e.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    auto& pg = vs::test::PgCluster::Instance();
    const std::string module = pg.ServerReadable(VS_PG_MODULE);
    const std::string folder = std::filesystem::temp_directory_path() / ("vs-bench-server-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    double embeddedSchema = 1e9, serverSchema = 1e9;
    std::string lastServer;
    for (int round = 0; round < 3; ++round) {
        std::string file = folder + "/erp" + std::to_string(round) + ".db";
        embeddedSchema = std::min(embeddedSchema, Time([&] {
                                                      auto db = vs::erpdb::Engine::Instance().Open("BENCH_" + std::to_string(round), file);
                                                      db->LoadSchema();
                                                  }).wall);
        std::string database = pg.CreateDatabase();
        serverSchema = std::min(serverSchema, Time([&] {
                                                  auto s = vs::erpdb::pg::ServerSession::Connect("ERP", pg.ConnInfo(database));
                                                  s->ExecuteServer(vs::erpdb::pg::InstallScript(module, "KODRU"));
                                                  vs::erpdb::pg::LoadSchema(*s);
                                              }).wall);
        lastServer = database;
    }
    std::printf("schema on a new database (best of 3): embedded %.2f s (a file; a template of this build is copied "
                "when one is kept) | server %.2f s\n",
                embeddedSchema, serverSchema);

    auto db = vs::erpdb::Engine::Instance().Open("BENCH_STATEMENTS", folder + "/statements.db");
    db->LoadSchema();
    auto embedded = db->OpenSession("KODRU");
    auto server = vs::erpdb::pg::ServerSession::Connect("ERP", pg.ConnInfo(lastServer));
    Figures e = Statements(*embedded, n), s = Statements(*server, n);
    Line("insert with binds (autocommit)", e.insert, s.insert, n);
    Line("a transaction of one insert", e.shortTx, s.shortTx, n);
    Line("select by key", e.byKey, s.byKey, n);
    Line("select by key in a writing tx", e.byKeyTx, s.byKeyTx, n);
    Line("built-ins for each row read", e.scan, s.scan, 2 * n * kScans);
    Line("a package function for each row", e.packages, s.packages, 2 * n);
    Line("... one that runs a query", e.packageSql, s.packageSql, 2 * n);
    embedded.reset();
    db.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
