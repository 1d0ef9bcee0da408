// bench_erpdb_import [--statements FILE] [N]: the steady import of the demo's regular-regime NF-e (4 items, 2
// installments) through the plug-in's list, document inbox and import form, on each engine side
// by side: the embedded engine on a file, and a private PostgreSQL server over a Unix socket
// with the schema and the demo company made as `velmorra-host --db` makes them. Each engine runs
// in a process of its own (the plug-in is loaded once per process): N imports (default 20), each
// with its own number and key; the plug-in's idle steps after the login apart (VS_BENCH_SEM_OCIOSO=1
// leaves them to the first import), the first import apart, then imports 2..N as mean and median of wall
// time and of the plug-in thread's CPU (the host's own steps on that thread kept apart), the
// part of it spent in the ERP database's calls, and on the server the backend's own CPU (another
// process's, not the plug-in's). The server plans each statement anew for its first few runs
// before it keeps one plan, so its first imports stand above the median. An engine whose import
// does not run through is reported with its error. With --statements the server also counts
// every statement per import (pg_stat_statements, the ones its functions run included) and writes
// the counts and the last import's statements, the most called first, to FILE (statements that
// differ only in their literals are one line there, shown by the first text), followed by the
// plug-in's own calls of the last import with the ones it made more than once, by their very
// text; FILE.plans holds the server's log of the last import (every statement's bind and execution
// times and every plan as it ran, with its rows, times, buffers and the columns each node hands up). The server's times of that
// run include the counting, and those of the last import the logging.
//
// Instructions of the plug-in's thread (the session's client side included, the server's backend
// not): VS_IMPORT_CALLGRIND=1 counts the steady imports 2..N of one engine's process run alone,
// the host's own steps left out, e.g.
//   VS_IMPORT_CALLGRIND=1 valgrind --tool=callgrind --collect-atstart=no
//       build/bench/erpdb_server/bench_erpdb_import --engine server 8 /tmp/figures.txt
// then "Collected" divided by N - 1.
//
// Instructions of the server's backend: the private server started under callgrind too, each
// server process counting only inside PostgresMain (a backend's own work; the postmaster and the
// server's helpers count 0), into a folder the server's user may write (it is not root), with
// vgdb off (its pipes go to /tmp as that user and fail):
//   mkdir -m 777 /tmp/b8 && valgrind --tool=callgrind --vgdb=no --trace-children=yes
//       --trace-children-skip='*initdb*' --toggle-collect=PostgresMain --callgrind-out-file=/tmp/b8/cg.%p
//       build/bench/erpdb_server/bench_erpdb_import --engine server 8 /tmp/b8/figures.txt
// The imports' backend is the second largest file (the largest is the owner's, which made the
// schema and the demo company); run it again with 3 imports into another folder and divide the
// difference of the two backends' totals by 5: the steady import's, without the session's start,
// the first import and the plans made once.

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/demo/EstradaBench.h"
#include "bench/demo/SessaoCronometrada.h"
#include "erpdb/demo/DemoData.h"
#include "erpdb/postgres/ServerSession.h"
#include "host/client/Demo.h"
#include "host/client/Host.h"
#include "host/client/Servidor.h"
#include "host/client/Settings.h"
#include "tests/support/PgCluster.h"
#include "tests/support/fakes/DocumentoAssinado.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using vs::bench::CpuFio;

// CPU seconds a process of this machine has run (the server's backend), 0 when unknown.
double ProcessCpu(long pid) {
    if (pid <= 0) return 0;
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    if (sched >> ns) return ns * 1e-9;
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Runs f with the standard output (every import's account) sent to `log`.
template <class F>
auto Quiet(const std::string& log, F f) {
    std::fflush(stdout);
    int saved = dup(1);
    int to = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(to, 1);
    close(to);
    struct Back {
        int s;
        ~Back() {
            std::fflush(stdout);
            dup2(s, 1);
            close(s);
        }
    } back{saved};
    return f();
}

// The plug-in's calls of the last import: how many, and the ones made more than once, the most
// made first, each text on one line.
void WriteCalls(std::ostream& out, const std::unordered_map<std::string, int>& counted) {
    int total = 0;
    std::vector<std::pair<int, std::string>> again;
    for (const auto& [text, n] : counted) {
        total += n;
        if (n < 2) continue;
        std::string line;
        for (char c : text)
            if (!std::isspace(static_cast<unsigned char>(c)) || (!line.empty() && line.back() != ' ')) line += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
        again.emplace_back(n, line.substr(0, 200));
    }
    std::sort(again.begin(), again.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    out << "the plug-in's calls in the last import: " << total << " (statements, routines, transaction calls); "
        << again.size() << " made more than once:\ncalls\tcall\n";
    for (const auto& [n, text] : again) out << n << "\t" << text << "\n";
}

// What one engine's run measured: per import, seconds.
struct Series {
    std::vector<double> wall, cpu, db, backend;
    double idle = 0;      // the plug-in's idle steps after the login, before the first import
    std::string stopped;  // why the imports stopped, when they did
};

// The steady imports on the host's session `sql` (the plug-in given `plugin`, timed where it
// crosses into the ERP database), the fake services started for the engine.
Series Imports(int n, const fs::path& home, vs::erpdb::PackageSession& sql, vs::data::ISession& plugin,
               vs::host::FakeAuthority& authority, vs::host::ManagerService& manager, long backendPid,
               const std::function<void(int, bool)>& around = {}, std::ostream* calls = nullptr) {
    using namespace vs::host;
    vs::bench::Cronometro db;
    std::unordered_map<std::string, int> counted;
    if (calls) db.chamadas = &counted;
    vs::bench::SessaoCronometrada timed(plugin, db);
    Plugin lib(VS_PLUGIN_SO);
    lib.DBSync(nullptr, &timed, nullptr);
    double hostCpu = 0;
    Estrada e = vs::bench::EstradaDoBench(lib, &sql, authority, manager, home, hostCpu);
    const std::string log = (home / "imports.log").string();
    Series s;
    s.idle = vs::bench::OciosoAposLogin(e).cpu;
    const char* counting = std::getenv("VS_IMPORT_CALLGRIND");
    const bool instructions = counting && *counting && *counting != '0';
    for (int i = 0; i < n; ++i) {
        const int number = 40000 + i;
        std::string key;
        const std::string xml = vs::fakes::NotaDemo(number, 0, key);
        const fs::path file = home / ("nfe-" + std::to_string(number) + ".xml");
        std::ofstream(file, std::ios::binary) << vs::fakes::AssinaDocumento(xml, "NFe" + key);
        counted.clear();
        if (around) around(i, true);
        const double h0 = hostCpu, d0 = db.Segundos(), b0 = ProcessCpu(backendPid), c0 = CpuFio();
        const auto w0 = Clock::now();
        const bool count = instructions && i > 0;
        if (count) {
            vs::bench::ContandoInstrucoes() = true;
            CALLGRIND_TOGGLE_COLLECT;
        }
        Resultado r = Quiet(log, [&] { return Importa(e, file.string(), false); });
        if (count) {
            CALLGRIND_TOGGLE_COLLECT;
            vs::bench::ContandoInstrucoes() = false;
        }
        const auto w1 = Clock::now();
        const double c1 = CpuFio(), b1 = ProcessCpu(backendPid), d1 = db.Segundos(), h1 = hostCpu;
        if (around) around(i, false);
        if (r.desfecho != Desfecho::Importada) {
            s.stopped = r.mensagem.empty() ? "the import did not run through" : r.mensagem;
            break;
        }
        // An import counts only when it left its 4 items in a closed invoice.
        vs::data::Params invoice{{"S", Variant(r.sequencial)}};
        const Variant items =
            sql.QueryValue("SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S", invoice);
        const Variant status =
            sql.QueryValue("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S", invoice);
        if (items.AsInteger() != 4 || status.AsString() != "F") {
            char what[96];
            std::snprintf(what, sizeof what, "invoice %.0f: status %s, %lld items", r.sequencial, status.AsString().c_str(),
                          static_cast<long long>(items.AsInteger()));
            s.stopped = what;
            break;
        }
        s.wall.push_back(std::chrono::duration<double>(w1 - w0).count());
        s.cpu.push_back((c1 - c0) - (h1 - h0));
        s.db.push_back(d1 - d0);
        s.backend.push_back(b1 - b0);
    }
    if (calls && !counted.empty()) WriteCalls(*calls, counted);
    lib.LibExit();
    authority.Report();
    return s;
}

// Imports on the embedded engine: a file database with the demo company, as `velmorra-host demo`.
Series Embedded(int n, const fs::path& home) {
    using namespace vs::host;
    Settings settings = LoadSettings();
    auto db = vs::bench::BancoDemo(settings, home);
    FakeAuthority authority;
    authority.Start(*db, (home / "sefaz").string(), false);
    ManagerService manager;
    manager.Start(*db);
    auto session = vs::bench::SessaoDoUsuario(*db, settings);
    return Imports(n, home, *session, *session, authority, manager, 0);
}

// Imports on a new database of a private server: the company's login makes the schema and the
// demo company there, as `velmorra-host --db postgresql://...` does.
Series Server(int n, const fs::path& home, const std::string& statements) {
    using namespace vs::host;
    auto& pg = vs::test::PgCluster::Instance();
    if (!statements.empty()) {
        // Every statement counted, the ones the server's functions run too.
        pg.Exec("postgres", "ALTER SYSTEM SET shared_preload_libraries = 'pg_stat_statements', 'auto_explain'");
        pg.Restart(false);
        pg.Exec("postgres", "ALTER SYSTEM SET pg_stat_statements.track = 'all'");
        pg.Exec("postgres", "SELECT pg_reload_conf()");
    }
    const std::string password = RandomText(20);
    pg.Exec("postgres", "CREATE ROLE \"VELMORRA\" LOGIN SUPERUSER PASSWORD '" + password + "'");
    const std::string database = pg.CreateDatabase();
    std::ofstream(home / "velmorra.ini") << "[database]\nengine=postgresql\nhost=" << pg.Folder()
                                         << "\ndatabase=" << database << "\nmodule=" << pg.ServerReadable(VS_PG_MODULE)
                                         << "\n";
    setenv("VS_ERP_PASSWORD", password.c_str(), 1);
    Settings settings = LoadSettings();
    bool made = false;
    auto owner = OpenServer(settings, "", made);
    auto& ownerSql = dynamic_cast<vs::erpdb::PackageSession&>(*owner);
    vs::erpdb::demo::Carrega(*owner);
    PrepareUserRows(ownerSql, settings.user);
    FakeAuthority authority;
    authority.Start(ownerSql, (home / "sefaz").string(), false);
    ManagerService manager;
    manager.Start(ownerSql);
    auto session = owner->Driver().Connect(settings.server, settings.user, settings.password);
    auto& sql = dynamic_cast<vs::erpdb::PackageSession&>(*session);
    PrepareSession(sql, settings.rolePassword, "1", false);
    WriteSessionRows(sql, {{"SERVER NAME", settings.server}, {"USER NAME", settings.user},
                           {"PASSWORD", settings.password}, {"DEFAULT COMPANY", "1"}, {"LANGUAGE", "1"}});
    const long pid = std::atol(dynamic_cast<vs::erpdb::pg::ServerSession&>(*session).ExecuteServer(
                                   "SELECT pg_backend_pid()").c_str());
    if (statements.empty()) return Imports(n, home, sql, *session, authority, manager, pid);
    pg.Exec(database, "CREATE EXTENSION pg_stat_statements");
    std::ofstream out(statements);
    // Sessions begun on the database, each counter's own connection among them.
    auto sessions = [&] {
        const auto v = pg.Column(database, "SELECT sessions FROM pg_stat_database WHERE datname = current_database()");
        return v.empty() ? 0L : std::atol(v[0].c_str());
    };
    long began = 0;
    const std::string log = pg.Folder() + "/server.log";
    std::uintmax_t logFrom = 0;
    // The server's log of the last import: each statement's bind (its plan taken and its executor
    // set up) and execution, and each plan as it ran (EXPLAIN ANALYZE, BUFFERS, VERBOSE: the columns
    // each node hands up), the functions' too.
    auto logEverything = [&](bool on) {
        for (const char* setting : {"log_min_duration_statement = ", "auto_explain.log_min_duration = "})
            pg.Exec("postgres", std::string("ALTER SYSTEM SET ") + setting + (on ? "0" : "-1"));
        for (const char* setting : {"auto_explain.log_analyze", "auto_explain.log_buffers", "auto_explain.log_nested_statements",
                                    "auto_explain.log_verbose"})
            pg.Exec("postgres", std::string("ALTER SYSTEM SET ") + setting + " = " + (on ? "on" : "off"));
        pg.Exec("postgres", "SELECT pg_reload_conf()");
    };
    auto around = [&](int i, bool before) {
        if (before) {
            if (i + 1 == n) {
                logEverything(true);
                logFrom = fs::exists(log) ? fs::file_size(log) : 0;
            }
            pg.Exec(database, "SELECT pg_stat_statements_reset()");
            began = sessions();
            return;
        }
        const long opened = sessions() - began - 1;
        const std::string totals =
            "SELECT coalesce(sum(calls) FILTER (WHERE toplevel), 0) || ' from the client, ' || "
            "coalesce(sum(calls) FILTER (WHERE NOT toplevel), 0) || ' inside the server, ' || "
            "round(coalesce(sum(total_exec_time) FILTER (WHERE toplevel), 0)::numeric, 1) || ' ms executing' "
            "FROM pg_stat_statements WHERE query NOT LIKE '%pg_stat_%'";
        out << "import " << i + 1 << ": " << pg.Column(database, totals)[0] << ", " << opened << " sessions opened\n";
        if (i + 1 < n) return;
        logEverything(false);
        {
            std::ifstream in(log, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(logFrom));
            std::ofstream(statements + ".plans", std::ios::binary) << in.rdbuf();
        }
        // The last import's statements, the most called first.
        out << "calls\ttop\tms\trows\tstatement\n";
        for (const std::string& line : pg.Column(
                 database, "SELECT calls || E'\\t' || toplevel || E'\\t' || round(total_exec_time::numeric, 2) || "
                           "E'\\t' || rows || E'\\t' || left(regexp_replace(query, '\\s+', ' ', 'g'), 300) "
                           "FROM pg_stat_statements WHERE query NOT LIKE '%pg_stat_%' ORDER BY calls DESC, total_exec_time DESC"))
            out << line << "\n";
    };
    return Imports(n, home, sql, *session, authority, manager, pid, around, &out);
}

// One engine's run in this process: its figures written to `out`, one value a line.
int Child(const std::string& engine, int n, const std::string& out, const std::string& statements) {
    const fs::path home = fs::temp_directory_path() / ("vs_bench_import_" + engine + "_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("VELMORRA_HOME", home.c_str(), 1);
    for (const char* v : {"VS_ROLE_PASSWORD", "VS_ERP_USER", "VS_ERP_PASSWORD", "VELMORRA_CHAVE_CRIPTOGRAFA"}) unsetenv(v);
    Series s;
    try {
        s = engine == "server" ? Server(n, home, statements) : Embedded(n, home);
    } catch (const std::exception& e) {
        s.stopped = e.what();
    }
    std::ofstream f(out);
    f << s.wall.size() << "\n" << s.idle << "\n";
    for (const auto* v : {&s.wall, &s.cpu, &s.db, &s.backend})
        for (double x : *v) f << x << "\n";
    std::string why = s.stopped;
    std::replace(why.begin(), why.end(), '\n', ' ');
    f << why << "\n";
    f.close();
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}

struct Figures {
    Series s;
    std::string failed;  // the run's own failure (the process), apart from the imports' stop
};

Figures Run(const char* self, const std::string& engine, int n, const std::string& statements = "") {
    Figures r;
    const std::string out = (fs::temp_directory_path() / ("vs_bench_import_" + engine + "_" + std::to_string(getpid()) + ".txt")).string();
    const std::string cmd = "'" + std::string(self) + "' --engine " + engine + " " + std::to_string(n) + " '" + out + "'" +
                            (statements.empty() ? "" : " '" + statements + "'") + " > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream f(out);
    std::size_t count = 0;
    if (!(f >> count >> r.s.idle)) {
        r.failed = "the run ended with status " + std::to_string(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1) + " and no figures";
        return r;
    }
    for (auto* v : {&r.s.wall, &r.s.cpu, &r.s.db, &r.s.backend}) {
        v->resize(count);
        for (double& x : *v) f >> x;
    }
    f >> std::ws;
    std::getline(f, r.s.stopped);
    f.close();
    fs::remove(out);
    return r;
}

// The steady imports: every one after the first.
std::vector<double> Steady(const std::vector<double>& v) {
    return v.size() > 1 ? std::vector<double>(v.begin() + 1, v.end()) : std::vector<double>{};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--engine")
        return Child(argv[2], std::max(2, std::atoi(argv[3])), argv[4], argc > 5 ? argv[5] : "");
    // --statements FILE: the server's run also counts its statements per import (pg_stat_statements),
    // written to FILE with the last import's statements; its times then include the counting.
    const char* self = argv[0];
    std::string statements;
    if (argc > 2 && std::string(argv[1]) == "--statements") {
        statements = argv[2];
        argv += 2;
        argc -= 2;
    }
    const int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const Figures e = Run(self, "embedded", n), s = Run(self, "server", n, statements);
    std::printf("bench_erpdb_import: the demo NF-e (4 items, 2 installments) imported %d times through the plug-in's "
                "screens, one thread; embedded engine on a file | PostgreSQL server over a Unix socket\n",
                n);
    auto ms = [](double v) { return v * 1000; };
    auto line = [&](const char* what, double ev, double sv, bool ratio) {
        std::printf("  %-38s %9.1f ms | %9.1f ms", what, ms(ev), ms(sv));
        if (ratio && ev > 0) std::printf(" | %5.2fx", sv / ev);
        std::printf("\n");
    };
    const bool both = Steady(e.s.wall).size() > 0 && Steady(s.s.wall).size() > 0;
    if (both) {
        line("idle at login, plug-in CPU", e.s.idle, s.s.idle, true);
        line("first import, wall", e.s.wall[0], s.s.wall[0], true);
        line("first import, plug-in CPU", e.s.cpu[0], s.s.cpu[0], true);
        line("steady, wall (mean)", Mean(Steady(e.s.wall)), Mean(Steady(s.s.wall)), true);
        line("steady, plug-in CPU (mean)", Mean(Steady(e.s.cpu)), Mean(Steady(s.s.cpu)), true);
        line("steady, wall (median)", Median(Steady(e.s.wall)), Median(Steady(s.s.wall)), true);
        line("steady, plug-in CPU (median)", Median(Steady(e.s.cpu)), Median(Steady(s.s.cpu)), true);
        line("steady, in the ERP database's calls", Median(Steady(e.s.db)), Median(Steady(s.s.db)), true);
        std::printf("  %-38s %12s | %9.1f ms  (the server's own process, not the plug-in's)\n",
                    "steady, server backend CPU (median)", "-", ms(Median(Steady(s.s.backend))));
    }
    if (!statements.empty()) {
        std::ifstream counted(statements);
        std::string last;
        for (std::string l; std::getline(counted, l) && l.rfind("import ", 0) == 0;) last = l;
        if (!last.empty()) std::printf("  server statements, %s (all in %s)\n", last.c_str(), statements.c_str());
    }
    for (const auto& [name, f] : {std::pair<const char*, const Figures*>{"embedded", &e}, {"server", &s}}) {
        if (!both && Steady(f->s.wall).size() > 0) {
            std::printf("  %s: first import %.1f ms wall, %.1f ms plug-in CPU; steady %.1f ms wall, %.1f ms plug-in CPU "
                        "(medians, imports 2..%zu), %.1f ms in the ERP database's calls\n",
                        name, ms(f->s.wall[0]), ms(f->s.cpu[0]), ms(Median(Steady(f->s.wall))),
                        ms(Median(Steady(f->s.cpu))), f->s.wall.size(), ms(Median(Steady(f->s.db))));
        }
        if (!f->failed.empty()) std::printf("  %s: not measured: %s\n", name, f->failed.c_str());
        else if (!f->s.stopped.empty())
            std::printf("  %s: %s after %zu imports: %s\n", name, f->s.wall.empty() ? "not running yet" : "stopped",
                        f->s.wall.size(), f->s.stopped.c_str());
    }
    return 0;
}
