// What the ERP client does before it opens the plug-in's screens: the database user and role,
// the session's role, NLS and company, the hand-off rows, the plug-in loaded by its exports;
// and, for the main job, the rows the administrator sets up for the user and the fake tax
// authority on loopback with the company's certificate made for the run.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "tests/support/fakes/SefazFake.h"

namespace vs::ui {
class IAutomacao;
}

namespace vs::host {

// The folder of the running executable.
std::string HostFolder();

// The plug-in, loaded with dlopen and reached only through its exports.
class Plugin {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using NotaEntradaFn = void (*)(void*, bool);
    using LibExitFn = void (*)();
    using PrintFn = void (*)(void*, void*, double);
    using DiagnosticFn = void (*)(double*, int*);
    using AutomationFn = vs::ui::IAutomacao* (*)();

    explicit Plugin(const std::string& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    template <class F>
    F Need(const std::string& name) {
        return reinterpret_cast<F>(NeedSymbol(name));
    }
    void* Find(const std::string& name);

    DBSyncFn DBSync = nullptr;
    NotaEntradaFn Ex_F_Nota_Entrada_Novo = nullptr;
    LibExitFn LibExit = nullptr;
    DiagnosticFn Diagnostic = nullptr;
    AutomationFn Automation = nullptr;

private:
    void* NeedSymbol(const std::string& name);
    std::string path_;
    void* handle_ = nullptr;
};

void EnsureRole(vs::erpdb::Database& db, const std::string& password);
void EnsureUser(vs::erpdb::Database& db, const std::string& user, const std::string& password);
// What the ERP client's login does to its own session.
// `enableRole` false: the server's own grants stand for the role (a PostgreSQL server database).
void PrepareSession(vs::erpdb::PackageSession& s, const std::string& rolePassword, const std::string& company,
                    bool enableRole = true);
void WriteSessionRows(vs::erpdb::PackageSession& s, const std::vector<std::pair<std::string, std::string>>& rows);
// The company the user may work in, its title species, employee record and local collection company.
void PrepareUserRows(vs::erpdb::Database& db, const std::string& user);
// The same through the schema owner's session `dono`, on either engine.
void PrepareUserRows(vs::erpdb::PackageSession& dono, const std::string& user);
// The demo companies' base folder of the XML export (the fiscal parameters' "Caminho Base"),
// where none is set: Folder, made private.
void PrepareExportFolder(vs::erpdb::PackageSession& dono, const std::string& Folder);
std::string RandomText(int n);
// Whether a secret given equals the one expected, in a time that does not tell how much of it
// matched; an empty secret never does.
bool SameSecret(const std::string& given, const std::string& expected);

// The fake tax authority on loopback and the company's certificate it trusts, made for this run
// (the password kept only in the company's e-document settings); this run's NF-e and CT-e
// component settings (a folder of its own, VS_CONFIG_COMPONENTES) point at it.
struct FakeAuthority {
    FakeAuthority();
    ~FakeAuthority();
    vs::fakes::SefazCertificados certificates;
    std::unique_ptr<vs::fakes::SefazFake> fake;
    std::string runConfig;  // this run's component settings (VS_CONFIG_COMPONENTES), removed at the end
    // How long the fake keeps an idle connection (set before Start; see FakeServer::KeepAliveTimeout).
    int keepAliveSegundos = 1;
    // How many connections the fake serves at once, each client's kept-alive one holding one
    // (set before Start; 0: its frame's default).
    int conexoes = 0;
    void Start(vs::erpdb::Database& db, const std::string& folder, bool tell = true);
    void Start(vs::erpdb::PackageSession& dono, const std::string& folder, bool tell = true);
    // Tells the events the fake registered. It stops with this object, after the plug-in's exit:
    // the plug-in's kept-alive connection is closed by then, and no worker of the fake waits for
    // its time-out.
    void Report();
};

// The e-document vendor's manager service on loopback, as far as the XML import fetches a
// received NF-e by its access key ("/ManagerAPIWeb/nfe/xml"): it holds the documents the host
// publishes and answers the others as the service does when it has none. The company's XML-store
// settings are pointed at it for the run.
class ManagerService {
public:
    ManagerService();
    ~ManagerService();
    void Start(vs::erpdb::Database& db);
    void Start(vs::erpdb::PackageSession& dono);
    void Publish(const std::string& key, const std::string& xml);
    std::string BaseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The trip-monitoring service (Ravex) on loopback: the plant's sales parameters are pointed at it
// for the run, with a login made up for it, so the NF-e page's "Monitoramento" sends the load.
class TripMonitoringService {
public:
    TripMonitoringService();
    ~TripMonitoringService();
    void Start(vs::erpdb::PackageSession& dono);
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The card checkout service on loopback: the demo's checkout connector row is pointed at it for
// the run, with a client secret made up for it, and it knows the card payment of the butcher's
// order, so the load page's "Envia" captures it.
class CardCheckoutService {
public:
    CardCheckoutService();
    ~CardCheckoutService();
    void Start(vs::erpdb::PackageSession& dono);
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Itaú's Pix API on loopback, over TLS with the demo's certificates: the server the fake tax
// authority's, the company's client certificate and key taken from its A1 PFX into the run's
// folder. The Itaú account's collection parameters get a client id and secret made up for the run,
// and this run's service settings (VS_CONFIG_SERVICOS, its [pix]) name the fake's hosts and the
// demo CA, so "Gerar Boleto" puts the boleto's Pix location and QR code there.
class PixService {
public:
    PixService();
    ~PixService();
    void Start(vs::erpdb::PackageSession& dono, const FakeAuthority& authority);
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The traceability service's library for the run: the demo's stand-in beside the host (named
// by VS_SAFETRACE_BIBLIOTECA for the run), which takes the plant's login made up here, and the
// plant's sales parameters pointed at it.
class TraceabilityService {
public:
    void Start(vs::erpdb::PackageSession& dono);
};

// The vendor's boleto service on loopback: the software house's token is made up for the run and
// this run's service settings (VS_CONFIG_SERVICOS, its [boletos]) name the fake, so the NF-e
// page's "Gerar Boleto" registers the titles of the account the service knows there.
class BoletoService {
public:
    BoletoService();
    ~BoletoService();
    void Start(const FakeAuthority& authority);
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::host
