// The main road as the benches drive it: the plug-in's list and automation on the host's session,
// each document made known to the fake services, and the host's own steps on the plug-in's thread
// timed apart from the plug-in's.
#pragma once

#include <time.h>
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "host/client/Demo.h"
#include "host/client/Host.h"
#include "host/client/Settings.h"
#include "platform/ui/Automacao.h"

namespace vs::bench {

// CPU seconds of the calling thread: the plug-in runs on it, the fake services on threads of their own.
inline double CpuFio() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// While set, callgrind counts the plug-in's thread (the bench toggles it around the imports it
// counts); the host's own steps are left out of the count as they are of the CPU figures.
inline bool& ContandoInstrucoes() {
    static bool contando = false;
    return contando;
}

// `cpuDoHost` gathers the CPU of the host's own steps; the plugin, services and it outlive the road.
inline vs::host::Estrada EstradaDoBench(vs::host::Plugin& plugin, vs::erpdb::PackageSession* sessao,
                                        vs::host::FakeAuthority& autoridade, vs::host::ManagerService& gerenciador,
                                        const std::filesystem::path& home, double& cpuDoHost) {
    vs::host::Estrada e;
    e.sessao = sessao;
    e.maos = plugin.Automation ? plugin.Automation() : nullptr;
    e.abreListaNotas = [&plugin](void* o, bool m) { plugin.Ex_F_Nota_Entrada_Novo(o, m); };
    e.exportacao = [&plugin](const std::string& nome) { return plugin.Find(nome); };
    e.publica = [&autoridade, &gerenciador](const std::string& k, const std::string& x) {
        gerenciador.Publish(k, x);
        if (!autoridade.fake) return;
        // The authority authorised the document: its consultation by key confirms it.
        autoridade.fake->AutorizaDocumento(x);
        autoridade.fake->PublicaNFe(k, x);
    };
    e.pastaSaida = (home / "impressoes").string();
    e.doHost = [&cpuDoHost, inicio = -1.0](bool comeca) mutable {
        if (ContandoInstrucoes()) CALLGRIND_TOGGLE_COLLECT;
        if (comeca) {
            inicio = CpuFio();
        } else if (inicio >= 0) {
            cpuDoHost += CpuFio() - inicio;
            inicio = -1;
        }
    };
    return e;
}

// What the plug-in does while its person does nothing after the login (the department server's
// worker runs it a step at a time between the person's events), run whole now as on a worker left
// idle long enough; its CPU seconds on this thread and its steps. VS_BENCH_SEM_OCIOSO=1 leaves it
// out: the first import then pays it, as on a session given no idle moment.
struct Ocioso {
    double cpu = 0;
    int passos = 0;
};
inline Ocioso OciosoAposLogin(vs::host::Estrada& e) {
    Ocioso o;
    const char* sem = std::getenv("VS_BENCH_SEM_OCIOSO");
    if (!e.maos || (sem && *sem && *sem != '0')) return o;
    const double c0 = CpuFio();
    while (e.maos->Ocioso()) ++o.passos;
    o.cpu = CpuFio() - c0;
    return o;
}

// The demo company's file database in `home`, made as `velmorra-host demo` makes it.
inline std::shared_ptr<vs::erpdb::Database> BancoDemo(const vs::host::Settings& settings, const std::filesystem::path& home) {
    auto db = vs::erpdb::Engine::Instance().Open(settings.server, (home / "erp.db").string());
    db->LoadSchema();
    vs::host::EnsureRole(*db, settings.rolePassword);
    vs::host::EnsureUser(*db, settings.user, settings.password);
    vs::erpdb::demo::Carrega(*db);
    vs::host::PrepareUserRows(*db, settings.user);
    return db;
}

// The user's session as the host hands it to the plug-in, on company 1.
inline auto SessaoDoUsuario(vs::erpdb::Database& db, const vs::host::Settings& settings) {
    auto s = db.Connect(settings.user, settings.password);
    vs::host::PrepareSession(*s, settings.rolePassword, "1");
    vs::host::WriteSessionRows(*s, {{"SERVER NAME", settings.server},
                                    {"USER NAME", settings.user},
                                    {"PASSWORD", settings.password},
                                    {"DEFAULT COMPANY", "1"},
                                    {"LANGUAGE", "1"}});
    return s;
}

}  // namespace vs::bench
