// velmorra-host: the stand-in of the ERP's desktop client. It owns the login and the open
// database session, hands them to the plug-in as the client does (session rows, DBSync), then
// opens the plug-in's screens or print routines and releases it (LibExit).
//
//   velmorra-host [--db FILE] [--company N] [--language N] [--library FILE] COMMAND
//     demo                      the main job on the demo company: its packaging maker's NF-e
//                               imported, closed, given its payables and printed
//     import FILE [--as-authorised]
//                               the same road for a supplier's NF-e or CT-e file; the fake tax
//                               authority knows the demo's documents, FILE only when asked
//     nota-entrada [--modeless] the inbound-invoice list
//     print EXPORT KEY          a customer print entry for the invoice SEQUENCIAL_NOTA_ENTRADA = KEY
//     serve [--as-authorised]   the department's server: a login page, one worker process per
//                               login (host/front/Front.h); serve-worker is that worker; the fake
//                               tax authority is told it authorised each document uploaded only
//                               with --as-authorised
//     serve --token             the inbound-invoice list in one person's web browser, on the demo
//                               company, reached with a one-time token (host/serve/Serve.h)
//
// The database is FILE, or erp.db in the data folder ($VELMORRA_HOME, else
// ~/.local/share/velmorra); it is created with the ERP schema when missing, and demo and
// import write the demo company into it on their first run. Passwords come from the settings
// (host/client/Settings.h) and are never printed. demo and import start the fake tax
// authority on 127.0.0.1 for the recipient's confirmation and point the NF-e component at it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "erpdb/engine/Links.h"
#include "host/client/Demo.h"
#include "host/client/DemoAutorizados.h"
#include "host/client/Host.h"
#include "host/client/Servidor.h"
#include "host/client/Settings.h"
#include "host/client/Usuario.h"
#include "host/front/Front.h"
#include "host/serve/Serve.h"
#include "platform/data/WriteTransactions.h"
#include "platform/os/Files.h"
#include "platform/print/RDprint.h"
#include "platform/ui/Automacao.h"

namespace {


struct Options {
    std::string db;
    std::string company = "1";
    std::string language = "1";
    std::string library;
    std::string command;
    std::vector<std::string> args;
    bool asAuthorised = false;  // import, serve: tell the fake authority it authorised the file, the uploads
};

[[noreturn]] void Usage(int rc) {
    std::fprintf(rc ? stderr : stdout,
                 "usage: velmorra-host [--db FILE] [--company N] [--language N] [--library FILE] COMMAND\n"
                 "  demo                       the main job on the demo company (import, close, payables, print)\n"
                 "  import FILE [--as-authorised]\n"
                 "                             the same road for a supplier's NF-e or CT-e XML file; the fake tax\n"
                 "                             authority knows the demo's documents, and FILE only with --as-authorised\n"
                 "  nota-entrada [--modeless]  the inbound-invoice list\n"
                 "  print EXPORT KEY           a customer print entry for one invoice\n"
                 "  serve [--as-authorised]    the department's server: logins, one worker per user session; the\n"
                 "                             fake tax authority knows the demo's documents, and each document\n"
                 "                             uploaded only with --as-authorised\n"
                 "  serve --token              the inbound-invoice list in one web browser (prints its address)\n");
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
        if (a == "--db") o.db = value();
        else if (a == "--as-authorised") o.asAuthorised = true;
        else if (o.command.empty() && a == "--company") o.company = value();
        else if (o.command.empty() && a == "--language") o.language = value();
        else if (o.command.empty() && a == "--library") o.library = value();
        else if (o.command.empty()) o.command = a;
        else o.args.push_back(a);
    }
    if (o.command.empty()) Usage(2);
    // serve is the department's server (its login page); with --token it serves one browser,
    // which trades the printed one-time token for its session (internally "serve").
    if (o.command == "serve") {
        if (o.args.size() == 1 && o.args[0] == "--token") o.args.clear();
        else if (o.args.empty()) o.command = "server";
        else Usage(2);
    }
    return o;
}

const char* LanguageName(int l) {
    switch (l) {
        case 1: return "Portuguese";
        case 2: return "Spanish";
        case 3: return "English";
        default: return "other";
    }
}

using namespace vs::host;

int Run(const Options& o) {
    if (o.command != "demo" && o.command != "nota-entrada" && o.command != "print" && o.command != "import" &&
        o.command != "serve" && o.command != "server" && o.command != "serve-worker")
        Usage(2);
    // A worker of the department's server: the login it serves comes from the front.
    bool worker = o.command == "serve-worker";
    vs::host::WorkerHandOff hand;
    if (worker && !vs::host::ReadHandOff(hand)) throw std::runtime_error("serve-worker is started by velmorra-host serve");
    if (o.command == "print" && o.args.size() != 2) Usage(2);
    if (o.command == "import" && o.args.size() != 1) Usage(2);
    if (o.asAuthorised && o.command != "import" && o.command != "server") Usage(2);
    bool road = o.command == "demo" || o.command == "import" || o.command == "serve" || o.command == "server";

    vs::host::Settings settings = vs::host::LoadSettings(o.db, !worker);
    // The plug-in checks a supplier's signer against the same folder, whatever the command.
    setenv("VS_AC_CONFIAVEIS", settings.trustedCaFolder.c_str(), 1);
    if (settings.generated) std::printf("velmorra-host: new passwords or keys made up and kept in %s\n", settings.file.c_str());

    const bool onServer = vs::host::OnServer(settings, o.db);
    std::shared_ptr<vs::erpdb::Database> db;
    std::unique_ptr<vs::data::ISession> dono;  // on a server: the schema owner's session
    std::string path;
    if (onServer && !worker) {
        vs::host::TakeServerLogin(settings, o.db);
        bool made = false;
        dono = vs::host::OpenServer(settings, o.db, made);
        path = vs::host::ServerDescription(*dono);
        if (made)
            std::printf("velmorra-host: the ERP schema created on the database %s; its functions are served by the server "
                        "module %s\n",
                        path.c_str(), settings.module.c_str());
    } else if (!onServer) {
        path = o.db.empty() ? vs::host::DataFolder() + "/erp.db" : o.db;
        // The database holds the certificate's password and the password hashes: its folder is
        // private (the file itself is made 0600 by the engine).
        if (o.db.empty()) vs::host::MakePrivateFolder(vs::host::DataFolder());
        else std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
        db = vs::erpdb::Engine::Instance().Open(settings.server, path);
        if (settings.lockWaitSeconds >= 0) db->SetLockWait(static_cast<int>(settings.lockWaitSeconds * 1000));
        db->LoadSchema();
        if (!settings.master.empty()) {
            // sales orders of the master database, over the link the box transfer reads
            auto master = vs::erpdb::Engine::Instance().Open(settings.server + "_MASTER", settings.master);
            if (settings.lockWaitSeconds >= 0) master->SetLockWait(static_cast<int>(settings.lockWaitSeconds * 1000));
            master->LoadSchema();
            vs::erpdb::CreateDatabaseLink(*db, "MASTER", master);
        }
        if (!worker) {
            EnsureRole(*db, settings.rolePassword);
            EnsureUser(*db, settings.user, settings.password);
        }
    }
    if (worker) {
        settings.user = hand.user;
        settings.password = hand.password;
        // The role's password came through the pipe; the plug-in reads it where the settings are.
        if (!hand.rolePassword.empty()) {
            settings.rolePassword = hand.rolePassword;
            setenv("VS_ROLE_PASSWORD", hand.rolePassword.c_str(), 1);
        }
    }
    std::unique_ptr<vs::erpdb::Session> donoEmbutido;
    auto owner = [&]() -> vs::erpdb::PackageSession& {
        if (dono) return dynamic_cast<vs::erpdb::PackageSession&>(*dono);
        if (!donoEmbutido) donoEmbutido = db->OpenSession("KODRU");
        return *donoEmbutido;
    };
    FakeAuthority authority;
    ManagerService manager;
    TripMonitoringService monitoring;
    CardCheckoutService checkout;
    PixService pix;
    BoletoService boletos;
    std::set<std::string> authorised;  // keys the fake authority was told it authorised
    if (road) {
        vs::erpdb::demo::Carga carga = dono ? vs::erpdb::demo::Carrega(*dono) : vs::erpdb::demo::Carrega(*db);
        if (carga.carregada) {
            std::printf("velmorra-host: demo company written (%d rows): FRIGORIFICO CAMPO ALTO LTDA, its suppliers, "
                        "materials, entry categories, tax rules and bank\n",
                        carga.linhas);
            for (const auto& t : carga.tabelasAusentes)
                std::printf("velmorra-host: the database has no table %s; its demo rows are left out\n", t.c_str());
        }
        PrepareUserRows(owner(), settings.user);
        PrepareExportFolder(owner(), vs::host::DataFolder() + "/xml-exportado");
        // The suppliers' demo documents are signed under the demo's own CA: kept in the demo's own
        // data folder and trusted by this run beside the configured folder, which is left as it is.
        const std::string demoCa = vs::host::DataFolder() + "/ac-demo";
        vs::host::MakePrivateFolder(demoCa);
        {
            // Put in place whole: another host on the data folder may be reading it.
            const std::string novo = demoCa + "/.ac-demo.pem." + vs::host::RandomText(8);
            std::ofstream(novo, std::ios::binary) << vs::erpdb::demo::CertificadoAC();
            std::filesystem::rename(novo, demoCa + "/ac-demo.pem");
        }
        setenv("VS_AC_CONFIAVEIS", (settings.trustedCaFolder + ":" + demoCa).c_str(), 1);
        // On the department's server every session's worker keeps its connection to the authority.
        if (o.command == "server") authority.conexoes = vs::host::LoadFrontSettings(settings.file).maxSessions + 8;
        authority.Start(owner(), vs::host::DataFolder() + "/sefaz");
        // The company's own authorised CT-e, manifest and NF-e keep their XML, signed with the certificate just set up.
        if (vs::host::GravaXmlAutorizadosDemo(owner(), authority.certificates.clientePfx, authority.certificates.senhaPfx) > 0)
            std::printf("velmorra-host: the XML of the demo's authorised CT-e 512, MDF-e 88 and NF-e 1201, 1202 and 307 built, signed and kept with their protocols\n");
        // The authority authorised the demo's documents: their consultation by key finds them.
        for (const char* nome : {vs::erpdb::demo::kNFeRegular, vs::erpdb::demo::kNFeSimples, vs::erpdb::demo::kCTeFrete})
            authorised.insert(authority.fake->AutorizaDocumento(vs::erpdb::demo::Documento(nome)->texto));
        manager.Start(owner());
        // The branch's own authorised NF-e are in its manager service's store, which prints them.
        for (const auto& [chave, xml] : vs::host::XmlAutorizadosGerenciadorDemo(owner())) manager.Publish(chave, xml);
        std::printf("velmorra-host: the e-document manager service's XML store started on loopback (%s); the supplier's "
                    "NF-e is fetched from there by its access key\n",
                    manager.BaseUrl().c_str());
        monitoring.Start(owner());
        std::printf("velmorra-host: the trip-monitoring service started on loopback (%s)\n", monitoring.Url().c_str());
        // The load page's send: the card checkout and the traceability export of the load.
        checkout.Start(owner());
        std::printf("velmorra-host: the card checkout service started on loopback (%s)\n", checkout.Url().c_str());
        TraceabilityService().Start(owner());
        std::printf("velmorra-host: the traceability service's library is the demo's stand-in beside the host\n");
        pix.Start(owner(), authority);
        std::printf("velmorra-host: Itaú's Pix API started on loopback (%s); the boletos of the Itaú account carry its "
                    "QR code\n",
                    pix.Url().c_str());
        boletos.Start(authority);
        std::printf("velmorra-host: the boleto service started on loopback (%s); the Banco do Brasil account registers "
                    "its boletos there\n",
                    boletos.Url().c_str());
    }
    // The tax authority authorised the document and the manager service's store received it.
    // The manager service's store holds the NF-e the company received; the authority knows
    // what it authorised: the demo's documents, and the file only when the user says so.
    // (the server's uploads come on the front's threads at once)
    std::mutex publicando;
    auto publica = [&](const std::string& k, const std::string& x) {
        std::lock_guard<std::mutex> l(publicando);
        bool cte = x.find("<cteProc") != std::string::npos;
        if (!cte) manager.Publish(k, x);
        if (!authority.fake) return;
        if (o.asAuthorised) {
            try {
                authorised.insert(authority.fake->AutorizaDocumento(x));
            } catch (const std::exception& ex) {
                std::printf("velmorra-host: --as-authorised: %s; the fake tax authority does not know the document\n",
                            ex.what());
            }
        }
        // The distribution holds only what was authorised.
        if (!authorised.count(k)) return;
        if (cte) authority.fake->PublicaCTe(k, x);
        else authority.fake->PublicaNFe(k, x);
    };

    if (o.command == "server") {
        vs::host::FrontRun front;
        front.settings = vs::host::LoadFrontSettings(settings.file);
        if (dono) vs::host::EnsureServerLogins(*dono);
        for (const auto& [user, password] : front.settings.demoUsers) {
            if (dono) vs::host::EnsureServerLogins(*dono, user, password);
            else EnsureUser(*db, user, password);
            PrepareUserRows(owner(), user);
        }
        std::string docs = vs::host::DataFolder() + "/documentos";
        // The tax authority authorised the demo's documents and the manager service's store received them.
        vs::host::WriteDemoDocuments(docs, publica);
        std::printf("velmorra-host: the suppliers' documents to upload are in %s\n", docs.c_str());
        // The logins are the database's: the embedded engine's salted hashes, or the server's own.
        // (on the server by the database's URI without a login, which would go before the one proved)
        if (dono)
            front.proveLogin = [&, where = vs::host::ServerUri(*dono)](const std::string& user, const std::string& password) {
                vs::host::OpenServerSession(settings, where, user, password);
            };
        else
            front.proveLogin = [&](const std::string& user, const std::string& password) { db->Connect(user, password); };
        front.dbPath = dono ? vs::host::ServerUri(*dono) : std::filesystem::absolute(path).string();
        front.company = o.company;
        front.staticFolder = HostFolder() + "/web-front";
        front.dataFolder = vs::host::DataFolder();
        front.rolePassword = settings.rolePassword;
        if (o.asAuthorised) {
            std::printf("velmorra-host: --as-authorised: the fake tax authority is told it authorised each document "
                        "uploaded\n");
            front.uploaded = [&](const std::string& x) {
                if (std::string k = vs::host::DocumentKey(x); !k.empty()) publica(k, x);
            };
        }
        return vs::host::RunFront(front);
    }
    std::unique_ptr<vs::data::ISession> session =
        onServer ? vs::host::OpenServerSession(settings, o.db, settings.user, settings.password)
                 : std::unique_ptr<vs::data::ISession>(db->Connect(settings.user, settings.password));
    if (onServer && worker) path = vs::host::ServerDescription(*session);
    auto& sessionSql = dynamic_cast<vs::erpdb::PackageSession&>(*session);
    PrepareSession(sessionSql, settings.rolePassword, o.company, !onServer);
    std::printf("velmorra-host: database %s (server %s), user %s\n", path.c_str(), settings.server.c_str(),
                settings.user.c_str());

    WriteSessionRows(sessionSql, {{"SERVER NAME", settings.server},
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
    int64_t left = sessionSql.QueryValue("SELECT COUNT(*) FROM kodru.kodru_session WHERE name LIKE '*BDE*%'").AsInteger();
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

    int rc = 0;
    if (o.command == "serve" || worker) {
        std::string docs = vs::host::DataFolder() + "/documentos";
        if (!worker) {
            vs::host::WriteDemoDocuments(docs, publica);
            std::printf("velmorra-host: the suppliers' documents to upload are in %s\n", docs.c_str());
        }
        vs::host::ServeRun run;
        run.hands = plugin.Automation ? plugin.Automation() : nullptr;
        run.openList = [&] { plugin.Ex_F_Nota_Entrada_Novo(nullptr, true); };
        if (auto outside = reinterpret_cast<long long (*)()>(plugin.Find("VS_ChamadasExternasNs")))
            run.outsideCallNs = [outside] { return static_cast<std::int64_t>(outside()); };
        run.language = std::atoi(o.language.c_str());
        run.sessionFolder = vs::host::DataFolder() + "/web/" + RandomText(16);
        run.web = vs::host::LoadWebSettings(settings.file);
        // Without [web] pastas a folder dialog still offers somewhere to write: the home's own
        // folders of prints, of the suppliers' documents and of the XML export.
        if (run.web.folders.empty())
            for (const char* f : {"impressoes", "documentos", "xml-exportado"}) {
                const std::string pasta = vs::host::DataFolder() + "/" + f;
                std::error_code ec;
                std::filesystem::create_directories(pasta, ec);
                if (!ec) run.web.folders.push_back(pasta);
            }
        if (worker) {
            run.sessionFolder = hand.folder;
            run.workerSecret = hand.secret;
            run.web.address = "127.0.0.1";
            run.web.port = 0;
            run.listening = vs::host::TellPort;
        }
        rc = vs::host::Serve(run);
    } else if (road) {
        std::vector<std::string> files;
        if (o.command == "demo") {
            // The documents as the suppliers sent them, where the user can look at them: the
            // packaging maker's NF-e, the cleaning supplier's (Simples Nacional) and the freight
            // of the first one.
            std::string folder = vs::host::DataFolder() + "/documentos";
            std::filesystem::create_directories(folder);
            for (const char* nome : {vs::erpdb::demo::kNFeRegular, vs::erpdb::demo::kNFeSimples, vs::erpdb::demo::kCTeFrete}) {
                const auto* doc = vs::erpdb::demo::Documento(nome);
                files.push_back(folder + "/" + doc->nome);
                std::ofstream(files.back(), std::ios::binary) << doc->texto;
            }
        } else {
            files.push_back(std::filesystem::absolute(o.args[0]).string());
        }
        vs::host::Estrada e;
        e.sessao = &sessionSql;
        e.maos = plugin.Automation ? plugin.Automation() : nullptr;
        e.abreListaNotas = [&](void* owner, bool modal) { plugin.Ex_F_Nota_Entrada_Novo(owner, modal); };
        e.exportacao = [&](const std::string& name) { return plugin.Find(name); };
        if (o.asAuthorised)
            std::printf("velmorra-host: --as-authorised: the fake tax authority is told it authorised %s\n",
                        files.front().c_str());
        e.publica = publica;
        e.pastaSaida = vs::host::DataFolder() + "/impressoes";
        e.tamanhoMaximoXml = settings.maxXmlBytes;
        e.empresa = std::strtod(o.company.c_str(), nullptr);
        for (const std::string& file : files) {
            vs::host::Resultado r = vs::host::Importa(e, file, o.command == "demo");
            // A step that met the library's error dialog failed: the run says so and does not end as a success.
            if (!r.falha.empty()) {
                std::fprintf(stderr, "velmorra-host: the road of %s failed: %s\n", std::filesystem::path(file).filename().c_str(),
                             r.falha.c_str());
                rc = 1;
            } else if (o.command == "import" && r.desfecho == vs::host::Desfecho::Recusada) {
                std::fprintf(stderr, "velmorra-host: the document was refused: %s\n", r.mensagem.c_str());
                rc = 1;
            } else if (o.command == "import" && r.desfecho == vs::host::Desfecho::Indisponivel) {
                std::fprintf(stderr, "velmorra-host: not available: %s\n", r.mensagem.c_str());
                rc = 3;
            }
        }
        authority.Report();
    } else if (o.command == "nota-entrada") {
        bool modal = !(!o.args.empty() && o.args[0] == "--modeless");
        std::printf("velmorra-host: Ex_F_Nota_Entrada_Novo (%s)\n", modal ? "modal" : "modeless");
        std::fflush(stdout);
        for (const std::string& erro : vs::host::ErrosDoPasso(plugin.Automation ? plugin.Automation() : nullptr,
                                                              [&] { plugin.Ex_F_Nota_Entrada_Novo(nullptr, modal); })) {
            std::fprintf(stderr, "velmorra-host: the inbound-invoice list failed: %s\n", erro.c_str());
            rc = 1;
        }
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
        const std::vector<std::string> erros = vs::host::ErrosDoPasso(
            plugin.Automation ? plugin.Automation() : nullptr,
            [&] { entry(nullptr, &printer, std::strtod(o.args[1].c_str(), nullptr)); });
        for (const std::string& erro : erros) std::fprintf(stderr, "velmorra-host: the print failed: %s\n", erro.c_str());
        if (!erros.empty())
            rc = 1;
        else if (printer.Impressoes() > 0)
            std::printf("velmorra-host: printed %d page(s) to %s.txt and %s.pdf\n", printer.PaginaAtual(), base.c_str(),
                        base.c_str());
        else
            std::printf("velmorra-host: nothing printed\n");
    }
    std::fflush(stdout);
    plugin.LibExit();
    std::printf("velmorra-host: LibExit\n");
    // The debug check found a dialog or an outside call inside a write transaction (told as it
    // happened): the run is not clean.
    if (!vs::data::TakeWriteTransactionFindings().empty() && rc == 0) rc = 4;
    return rc;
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
