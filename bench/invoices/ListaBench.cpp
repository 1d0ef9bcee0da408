// bench_lista [SIZES...]: the inbound-invoice list's first drawing with many open invoices in its
// filter, on each engine side by side: the embedded engine on a file, and a private PostgreSQL
// server over a Unix socket (when the build has one), each in a process of its own. For each size
// (by default 100, 10,000 and 100,000 open invoices of the last 60 days, the demo company's), the
// list is made as the main export makes it, shown (its first search) and drawn as the browser's
// first request draws it; then the grid scrolled to the middle and drawn again, and the list
// sorted by a column. Medians of a few runs, wall time. A whole-program run, not a Google
// Benchmark. With VS_LISTA_INTEIRA=1 in the environment the list is read whole at its search (the
// rows' windows off), for the figures before and after.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "host/client/Host.h"
#include "platform/data/DBTables.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/web/WebRender.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXml.h"
#if VS_LISTA_PG
#include "erpdb/postgres/ServerSession.h"
#include "host/client/Servidor.h"
#include "host/client/Settings.h"
#include "tests/support/PgCluster.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Open invoices of the demo company, numbered from `from` to `to`, entered over the last 50 days
// (all inside the list's period of 60), of the demo's packaging maker and purchase category.
void Notas(vs::data::ISession& dono, int from, int to) {
    dono.StartTransaction();
    std::unique_ptr<vs::data::IKeptStatement> kept;
    const std::string sql =
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NOTA_ENTRADA,"
        " SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SITUACAO, ORIGEM, SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_INDICE,"
        " VALOR_TOTAL, TOTAL_PRODUTOS, CHAVE_ACESSO_NFE, IMPORTADA) VALUES (:K, 1, 201, :I, '1', 'NFE',"
        " TRUNC(SYSDATE) - MOD(:I, 50), TRUNC(SYSDATE) - MOD(:I, 50), 'A', 'M', 1, 1, :V, :V,"
        " '4126' || LPAD(:I, 40, '0'), MOD(:I, 2))";
    for (int i = from; i <= to; ++i) {
        vs::data::Params p{{"K", Variant(static_cast<double>(20000000 + i))}, {"I", Variant(i)},
                           {"V", Variant(100.0 + i % 997 * 1.25)}};
        dono.ExecuteKept(sql, p, kept);
    }
    dono.Commit();
}

struct Figures {
    int rows = 0;          // the list's rows, as the drawing counts them
    double first = 0;      // made, shown and drawn
    double shown = 0;      // of which made and shown (the search)
    double scroll = 0;     // the middle of the list drawn
    double sorted = 0;     // a column's header clicked and drawn
};

// One measure of the list on the plug-in's session: made, shown, drawn; scrolled; sorted.
Figures Measure() {
    Figures f;
    const auto t0 = Clock::now();
    auto* lista = Create<TF_Nota_Entrada_Novo>(Application);
    // VS_LISTA_INTEIRA=1: the list read whole at its search, as it was before it read by windows
    if (std::getenv("VS_LISTA_INTEIRA")) lista->Q_Nota_Entrada->KeyField.clear();
    lista->Show();
    const auto t1 = Clock::now();
    vs::ui::web::TRenderer r;
    nlohmann::json full = r.Full();
    const auto t2 = Clock::now();
    auto* grid = dynamic_cast<TComponent*>(lista->FindComponent("grdNotasEntrada"));
    const int id = r.IdOf(grid);
    for (const auto& n : full["nodes"])
        if (n.value("id", 0) == id) f.rows = n.value("count", 0);
    f.first = Ms(t2 - t0);
    f.shown = Ms(t1 - t0);
    const auto t3 = Clock::now();
    r.SetWindow(id, f.rows / 2, vs::ui::web::TRenderer::kDefaultWindow);
    r.Update();
    const auto t4 = Clock::now();
    f.scroll = Ms(t4 - t3);
    auto* view = dynamic_cast<TcxGridTableView*>(lista->FindComponent("view_NotasEntrada"));
    const auto t5 = Clock::now();
    if (view) {
        for (int c = 0; c < view->VisibleColumnCount(); ++c)
            if (view->VisibleColumns(c)->DataBinding()->FieldName() == "VALOR_TOTAL") {
                vs::ui::user::ClickHeader(view, c);
                break;
            }
        r.Update();
    }
    f.sorted = Ms(Clock::now() - t5);
    lista->Free();
    return f;
}

// The list on the plug-in's side of `session`, as the library sets it up: its connection
// "Data_Base", the editor and the import forms registered, a driver answering every dialog.
std::vector<std::pair<int, Figures>> Sizes(vs::data::ISession& session, vs::data::ISession& dono,
                                           const std::vector<int>& sizes, int runs,
                                           const std::function<void()>& afterRows = {}) {
    std::unique_ptr<TDatabase, TComponentFree> db(new TDatabase(nullptr));
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&session);
    vs::ui::TScriptedDriver ui([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    vs::ui::SetDriver(&ui);
    InstalaEditorNotaEntrada();
    RegistraImportacaoXML();
    std::vector<std::pair<int, Figures>> out;
    int made = 0;
    for (int n : sizes) {
        if (n > made) {
            Notas(dono, made + 1, n);
            if (afterRows) afterRows();
        }
        made = std::max(made, n);
        Measure();  // statements prepared, pages read
        std::vector<Figures> all;
        for (int i = 0; i < runs; ++i) all.push_back(Measure());
        Figures m;
        auto med = [&](double Figures::*p) {
            std::vector<double> v;
            for (const Figures& f : all) v.push_back(f.*p);
            return Median(v);
        };
        m.rows = all.empty() ? 0 : all.back().rows;
        m.first = med(&Figures::first);
        m.shown = med(&Figures::shown);
        m.scroll = med(&Figures::scroll);
        m.sorted = med(&Figures::sorted);
        out.emplace_back(n, m);
    }
    vs::ui::SetDriver(nullptr);
    db.reset();
    return out;
}

std::vector<std::pair<int, Figures>> Embedded(const fs::path& home, const std::vector<int>& sizes, int runs) {
    auto banco = vs::erpdb::Engine::Instance().Open("BENCH_LISTA", (home / "erp.db").string());
    banco->LoadSchema();
    vs::host::EnsureRole(*banco, "benchrole");
    vs::host::EnsureUser(*banco, "BENCH", "bench-user");
    vs::erpdb::demo::Carrega(*banco);
    vs::host::PrepareUserRows(*banco, "BENCH");
    auto dono = banco->OpenSession("KODRU");
    auto sessao = banco->Connect("BENCH", "bench-user");
    vs::host::PrepareSession(*sessao, "benchrole", "1");
    return Sizes(*sessao, *dono, sizes, runs);
}

#if VS_LISTA_PG
std::vector<std::pair<int, Figures>> Server(const fs::path& home, const std::vector<int>& sizes, int runs) {
    using namespace vs::host;
    auto& pg = vs::test::PgCluster::Instance();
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
    auto session = owner->Driver().Connect(settings.server, settings.user, settings.password);
    auto& sql = dynamic_cast<vs::erpdb::PackageSession&>(*session);
    PrepareSession(sql, settings.rolePassword, "1", false);
    // The server's statistics and visibility map as its autovacuum keeps them after the rows came.
    auto& server = dynamic_cast<vs::erpdb::pg::ServerSession&>(*owner);
    return Sizes(*session, *owner, sizes, runs, [&server] { server.ExecuteServer("VACUUM ANALYZE"); });
}
#endif

// One engine's run in this process: its figures written to `out`.
int Child(const std::string& engine, const std::vector<int>& sizes, const std::string& out) {
    const fs::path home = fs::temp_directory_path() / ("vs_bench_lista_" + engine + "_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("VELMORRA_HOME", home.c_str(), 1);
    for (const char* v : {"VS_ROLE_PASSWORD", "VS_ERP_USER", "VS_ERP_PASSWORD", "VELMORRA_CHAVE_CRIPTOGRAFA"}) unsetenv(v);
    std::vector<std::pair<int, Figures>> r;
    std::string stopped;
    try {
#if VS_LISTA_PG
        r = engine == "server" ? Server(home, sizes, 3) : Embedded(home, sizes, 3);
#else
        r = Embedded(home, sizes, 3);
#endif
    } catch (const std::exception& e) {
        stopped = e.what();
    }
    std::ofstream f(out);
    f << r.size() << "\n";
    for (const auto& [n, m] : r) f << n << " " << m.rows << " " << m.first << " " << m.shown << " " << m.scroll << " " << m.sorted << "\n";
    std::replace(stopped.begin(), stopped.end(), '\n', ' ');
    f << stopped << "\n";
    f.close();
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}

struct Run {
    std::vector<std::pair<int, Figures>> sizes;
    std::string stopped;
};

Run Start(const char* self, const std::string& engine, const std::vector<int>& sizes) {
    Run r;
    const std::string out =
        (fs::temp_directory_path() / ("vs_bench_lista_" + engine + "_" + std::to_string(getpid()) + ".txt")).string();
    std::string cmd = "'" + std::string(self) + "' --engine " + engine + " '" + out + "'";
    for (int n : sizes) cmd += " " + std::to_string(n);
    cmd += " > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream f(out);
    std::size_t count = 0;
    if (!(f >> count)) {
        r.stopped = "the run ended with status " + std::to_string(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1) + " and no figures";
        return r;
    }
    for (std::size_t i = 0; i < count; ++i) {
        int n = 0;
        Figures m;
        f >> n >> m.rows >> m.first >> m.shown >> m.scroll >> m.sorted;
        r.sizes.emplace_back(n, m);
    }
    f >> std::ws;
    std::getline(f, r.stopped);
    f.close();
    fs::remove(out);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--engine") {
        std::vector<int> sizes;
        for (int i = 4; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
        return Child(argv[2], sizes, argv[3]);
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 10000, 100000};
    std::sort(sizes.begin(), sizes.end());
    std::printf("bench_lista: the inbound-invoice list made, shown and drawn with N open invoices in its filter "
                "(medians of 3, wall time)\n");
    std::vector<std::string> engines{"embedded"};
#if VS_LISTA_PG
    engines.push_back("server");
#endif
    for (const std::string& engine : engines) {
        Run r = Start(argv[0], engine, sizes);
        std::printf("  %s:\n", engine == "server" ? "PostgreSQL server over a Unix socket" : "embedded engine on a file");
        for (const auto& [n, m] : r.sizes)
            std::printf("    %7d invoices: first drawing %8.1f ms (search %8.1f ms), %7d rows; middle drawn %7.1f ms; "
                        "sorted by a column %8.1f ms\n",
                        n, m.first, m.shown, m.rows, m.scroll, m.sorted);
        if (!r.stopped.empty()) std::printf("    stopped: %s\n", r.stopped.c_str());
    }
    return 0;
}
