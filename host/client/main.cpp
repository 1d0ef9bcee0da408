// velmorra-host: the stand-in of the ERP's desktop client. It owns the login and the open
// database session, hands them to the plug-in as the client does (session rows, DBSync), then
// opens the plug-in's screens or print routines and releases it (LibExit).
//
//   velmorra-host [--db FILE] [--company N] [--language N] [--library FILE] COMMAND
//     demo                      the session hand-off and the main entry (modal)
//     nota-entrada [--modeless] the inbound-invoice list
//     print EXPORT KEY          a customer print entry for the invoice SEQUENCIAL_NOTA_ENTRADA = KEY
//
// The database is FILE, or erp.db in the data folder ($VELMORRA_HOME, else
// ~/.local/share/velmorra); it is created with the ERP schema when missing. Passwords come
// from the settings (host/client/Settings.h) and are never printed.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "host/client/Settings.h"
#include "platform/os/Files.h"
#include "platform/print/RDprint.h"

namespace {

using vs::data::EOraError;

struct Options {
    std::string db;
    std::string company = "1";
    std::string language = "1";
    std::string library;
    std::string command;
    std::vector<std::string> args;
};

[[noreturn]] void Usage(int rc) {
    std::fprintf(rc ? stderr : stdout,
                 "usage: velmorra-host [--db FILE] [--company N] [--language N] [--library FILE] COMMAND\n"
                 "  demo                       session hand-off and the inbound-invoice list (modal)\n"
                 "  nota-entrada [--modeless]  the inbound-invoice list\n"
                 "  print EXPORT KEY           a customer print entry for one invoice\n");
    std::exit(rc);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(2);
            return argv[++i];
        };
        if (a == "--help" || a == "-h") Usage(0);
        if (o.command.empty() && a == "--db") o.db = value();
        else if (o.command.empty() && a == "--company") o.company = value();
        else if (o.command.empty() && a == "--language") o.language = value();
        else if (o.command.empty() && a == "--library") o.library = value();
        else if (o.command.empty()) o.command = a;
        else o.args.push_back(a);
    }
    if (o.command.empty()) Usage(2);
    return o;
}

std::string HostFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "." : exe.parent_path().string();
}

// The plug-in, loaded with dlopen and reached only through its exports.
class Plugin {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using NotaEntradaFn = void (*)(void*, bool);
    using LibExitFn = void (*)();
    using PrintFn = void (*)(void*, void*, double);
    using DiagnosticFn = void (*)(double*, int*);

    explicit Plugin(const std::string& path) : path_(path) {
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
        DBSync = Need<DBSyncFn>("DBSync");
        Ex_F_Nota_Entrada_Novo = Need<NotaEntradaFn>("Ex_F_Nota_Entrada_Novo");
        LibExit = Need<LibExitFn>("LibExit");
        Diagnostic = reinterpret_cast<DiagnosticFn>(dlsym(handle_, "VS_DiagnosticoSessao"));
    }
    ~Plugin() {
        if (handle_) dlclose(handle_);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    template <class F>
    F Need(const std::string& name) {
        void* p = dlsym(handle_, name.c_str());
        if (!p) throw std::runtime_error("the plug-in " + path_ + " does not export " + name);
        return reinterpret_cast<F>(p);
    }

    DBSyncFn DBSync = nullptr;
    NotaEntradaFn Ex_F_Nota_Entrada_Novo = nullptr;
    LibExitFn LibExit = nullptr;
    DiagnosticFn Diagnostic = nullptr;

private:
    std::string path_;
    void* handle_ = nullptr;
};

void EnsureRole(vs::erpdb::Database& db, const std::string& password) {
    try {
        db.CreateRole("KODRU_USER", password);
    } catch (const EOraError& e) {
        if (e.Code() != 1921) throw;  // the role exists already
    }
}

void EnsureUser(vs::erpdb::Database& db, const std::string& user, const std::string& password) {
    if (!db.HasUser(user)) {
        db.CreateUser(user, password);
    } else {
        try {
            db.Connect(user, password);
        } catch (const EOraError& e) {
            if (e.Code() != 1017) throw;
            db.SetPassword(user, password);  // the settings hold the password now
        }
    }
    db.GrantRole("KODRU_USER", user);
}

// What the ERP client's login does to its own session.
void PrepareSession(vs::erpdb::Session& s, const std::string& rolePassword, const std::string& company) {
    try {
        s.Execute("SET ROLE KODRU_USER IDENTIFIED BY \"" + rolePassword + "\"");
    } catch (const EOraError& e) {
        if (e.Code() != 1979) throw;
        throw std::runtime_error("the database's role KODRU_USER has another password than the setting role_password "
                                 "(VS_ROLE_PASSWORD)");
    }
    s.Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    vs::data::Params p{{"empresa", Variant(std::strtod(company.c_str(), nullptr))}};
    s.Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;", p);
}

void WriteSessionRows(vs::erpdb::Session& s, const std::vector<std::pair<std::string, std::string>>& rows) {
    int order = 0;
    for (const auto& [name, value] : rows) {
        vs::data::Params p{{"n", Variant("*BDE*" + name)}, {"o", Variant(int64_t(++order))}, {"v", Variant(value)}};
        s.Execute("INSERT INTO kodru.kodru_session (name, n_value, c_value) VALUES (:n, :o, :v)", p);
    }
}

const char* LanguageName(int l) {
    switch (l) {
        case 1: return "Portuguese";
        case 2: return "Spanish";
        case 3: return "English";
        default: return "other";
    }
}

int Run(const Options& o) {
    if (o.command != "demo" && o.command != "nota-entrada" && o.command != "print") Usage(2);
    if (o.command == "print" && o.args.size() != 2) Usage(2);

    vs::host::Settings settings = vs::host::LoadSettings();
    if (settings.generated) std::printf("velmorra-host: new passwords or keys made up and kept in %s\n", settings.file.c_str());

    std::string path = o.db.empty() ? vs::host::DataFolder() + "/erp.db" : o.db;
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    auto db = vs::erpdb::Engine::Instance().Open(settings.server, path);
    db->LoadSchema();
    EnsureRole(*db, settings.rolePassword);
    EnsureUser(*db, settings.user, settings.password);
    std::unique_ptr<vs::erpdb::Session> session = db->Connect(settings.user, settings.password);
    PrepareSession(*session, settings.rolePassword, o.company);
    std::printf("velmorra-host: database %s (server %s), user %s\n", path.c_str(), settings.server.c_str(),
                settings.user.c_str());

    WriteSessionRows(*session, {{"SERVER NAME", settings.server},
                                {"USER NAME", settings.user},
                                {"PASSWORD", settings.password},
                                {"DEFAULT COMPANY", o.company},
                                {"LANGUAGE", o.language}});
    std::printf("velmorra-host: session rows written: SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY, LANGUAGE\n");

    std::string library = o.library;
    if (library.empty()) library = std::getenv("VELMORRA_LIBRARY") ? std::getenv("VELMORRA_LIBRARY") : "";
    if (library.empty()) library = HostFolder() + "/libvelmorra_suprimentos.so";
    Plugin plugin(library);

    vs::data::ISession* handle = session.get();
    plugin.DBSync(nullptr, handle, nullptr);
    int64_t left = session->QueryValue("SELECT COUNT(*) FROM kodru.kodru_session WHERE name LIKE '*BDE*%'").AsInteger();
    if (plugin.Diagnostic) {
        double company = 0;
        int language = 0;
        plugin.Diagnostic(&company, &language);
        std::printf("velmorra-host: DBSync took DEFAULT COMPANY=%g and LANGUAGE=%d (%s); %lld session rows left\n",
                    company, language, LanguageName(language), static_cast<long long>(left));
    } else {
        std::printf("velmorra-host: DBSync done; %lld session rows left\n", static_cast<long long>(left));
    }
    std::fflush(stdout);

    if (o.command == "demo" || o.command == "nota-entrada") {
        bool modal = !(o.command == "nota-entrada" && !o.args.empty() && o.args[0] == "--modeless");
        std::printf("velmorra-host: Ex_F_Nota_Entrada_Novo (%s)\n", modal ? "modal" : "modeless");
        std::fflush(stdout);
        plugin.Ex_F_Nota_Entrada_Novo(nullptr, modal);
        if (o.command == "demo")
            std::printf("velmorra-host: importing a supplier's NF-e (the main job) comes with the invoice screens\n");
    } else {
        auto entry = plugin.Need<Plugin::PrintFn>(o.args[0]);
        std::printf("velmorra-host: %s for invoice %s\n", o.args[0].c_str(), o.args[1].c_str());
        std::fflush(stdout);
        // The host's printer: the pages go to a text file and a PDF beside it, in the
        // current folder; the printer setting answers the set-up.
        std::string base = "nota-entrada-" + vs::os::SafeFileName(o.args[1]);
        TRDprint printer(nullptr);
        printer.SetSaida("txt+pdf:" + base + ".txt");
        printer.OfereceSetup = false;
        entry(nullptr, &printer, std::strtod(o.args[1].c_str(), nullptr));
        if (printer.Impressoes() > 0)
            std::printf("velmorra-host: printed %d page(s) to %s.txt and %s.pdf\n", printer.PaginaAtual(), base.c_str(),
                        base.c_str());
        else
            std::printf("velmorra-host: nothing printed\n");
    }
    std::fflush(stdout);
    plugin.LibExit();
    std::printf("velmorra-host: LibExit\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The plug-in's headless screens report on std::clog (the process's one C++ runtime);
    // unbuffered, its lines come out between the host's own.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::clog.setf(std::ios::unitbuf);
    Options o = Parse(argc, argv);
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "velmorra-host: %s\n", e.what());
        return 1;
    }
}
