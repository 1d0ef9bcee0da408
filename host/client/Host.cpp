#include "host/client/Host.h"

#include "host/client/Settings.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/os/IniFiles.h"
#include "tests/support/fakes/ManagerApiFake.h"
#include "tests/support/fakes/CieloCheckoutFake.h"
#include "tests/support/fakes/PixItauFake.h"
#include "tests/support/fakes/PlugBoletoFake.h"
#include "tests/support/fakes/RavexSoapFake.h"

namespace vs::host {

using vs::data::EOraError;

std::string HostFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "." : exe.parent_path().string();
}

// The plug-in, loaded with dlopen and reached only through its exports.
Plugin::Plugin(const std::string& path) : path_(path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    DBSync = Need<DBSyncFn>("DBSync");
    Ex_F_Nota_Entrada_Novo = Need<NotaEntradaFn>("Ex_F_Nota_Entrada_Novo");
    LibExit = Need<LibExitFn>("LibExit");
    Diagnostic = reinterpret_cast<DiagnosticFn>(dlsym(handle_, "VS_DiagnosticoSessao"));
    Automation = reinterpret_cast<AutomationFn>(dlsym(handle_, "VS_AutomacaoUI"));
}

Plugin::~Plugin() {
    if (handle_) dlclose(handle_);
}

void* Plugin::Find(const std::string& name) { return dlsym(handle_, name.c_str()); }

void* Plugin::NeedSymbol(const std::string& name) {
    void* p = dlsym(handle_, name.c_str());
    if (!p) throw std::runtime_error("the plug-in " + path_ + " does not export " + name);
    return p;
}

void EnsureRole(vs::erpdb::Database& db, const std::string& password) {
    try {
        db.CreateRole("KODRU_USER", password);
    } catch (const EOraError& e) {
        if (e.Code() != 1921) throw;  // the role exists already
    }
}

void EnsureUser(vs::erpdb::Database& db, const std::string& user, const std::string& password) {
    bool made = false;
    if (!db.HasUser(user)) {
        try {
            db.CreateUser(user, password);
            made = true;
        } catch (const EOraError& e) {
            if (e.Code() != 1920) throw;  // another host made the user meanwhile
        }
    }
    if (!made) {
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
void PrepareSession(vs::erpdb::PackageSession& s, const std::string& rolePassword, const std::string& company,
                    bool enableRole) {
    try {
        if (enableRole) s.Execute("SET ROLE KODRU_USER IDENTIFIED BY \"" + rolePassword + "\"");
    } catch (const EOraError& e) {
        if (e.Code() != 1979) throw;
        throw std::runtime_error("the database's role KODRU_USER has another password than the setting role_password "
                                 "(VS_ROLE_PASSWORD)");
    }
    s.Execute("BEGIN KODRU.SET_NLS_PARAMETERS; END;");
    vs::data::Params p{{"empresa", Variant(std::strtod(company.c_str(), nullptr))}};
    s.Execute("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;", p);
}

void WriteSessionRows(vs::erpdb::PackageSession& s, const std::vector<std::pair<std::string, std::string>>& rows) {
    int order = 0;
    for (const auto& [name, value] : rows) {
        vs::data::Params p{{"n", Variant("*BDE*" + name)}, {"o", Variant(int64_t(++order))}, {"v", Variant(value)}};
        s.Execute("INSERT INTO kodru.kodru_session (name, n_value, c_value) VALUES (:n, :o, :v)", p);
    }
}

void PrepareUserRows(vs::erpdb::Database& db, const std::string& user) { PrepareUserRows(*db.OpenSession("KODRU"), user); }

void PrepareExportFolder(vs::erpdb::PackageSession& dono, const std::string& Folder) {
    MakePrivateFolder(Folder);
    vs::data::Params p{{"c", Variant(Folder)}};
    dono.Execute("UPDATE KODRU_FIS.PARAMETRO_LIVROS SET CAMINHO_BASE = :c WHERE CODIGO_EMPRESA IN (1, 2) AND CAMINHO_BASE IS NULL", p);
}

void PrepareUserRows(vs::erpdb::PackageSession& dono, const std::string& user) {
    vs::data::Params u{{"u", Variant(user)}};
    // Each row written only where it is missing, in one statement: hosts starting at once on
    // one database write it once.
    // A new user works with the demo's plant and its branch.
    dono.Execute("INSERT INTO KODRU.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) SELECT UPPER(:u), E.CODIGO_EMPRESA "
                  "FROM KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (1, 2) "
                  "AND NOT EXISTS (SELECT 1 FROM KODRU.USUARIO_EMPRESA WHERE UPPER(USUARIO) = UPPER(:u))",
                  u);
    dono.Execute("INSERT INTO KODRU_RH.FUNCIONARIO (USERNAME, CODIGO_FUNCIONARIO, NOME, ATIVO, VISUALIZAR_TITULO_PAGAR) "
                  "SELECT UPPER(:u), 1, 'OPERADOR DE SUPRIMENTOS', 1, 1 FROM DUAL "
                  "WHERE NOT EXISTS (SELECT 1 FROM KODRU_RH.FUNCIONARIO WHERE UPPER(USERNAME) = UPPER(:u))",
                  u);
    // The title species of the company's entry categories.
    dono.Execute("INSERT INTO KODRU_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) "
                  "SELECT E.SEQUENCIAL_ESPECIE_TITULO, UPPER(:u) FROM KODRU_FIN.ESPECIE_TITULO E WHERE NOT EXISTS "
                  "(SELECT 1 FROM KODRU_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO "
                  "AND UPPER(U.USUARIO) = UPPER(:u))",
                  u);
    dono.Execute("INSERT INTO KODRU_FIN.PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO, CODIGO_EMPRESA_LOCAL) "
                  "SELECT 1, UPPER(:u), 1 FROM DUAL "
                  "WHERE NOT EXISTS (SELECT 1 FROM KODRU_FIN.PARAMETRO_LOCAL_COBRANCA WHERE UPPER(USUARIO) = UPPER(:u))",
                  u);
}

std::string RandomText(int n) {
    std::random_device rd;
    static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < n; ++i) s += digits[rd() % 36];
    return s;
}

bool SameSecret(const std::string& given, const std::string& expected) {
    return given.size() == expected.size() && !expected.empty() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

// The fake tax authority on loopback, and the company's certificate it trusts: made for this run
// (the password is kept only in the company's e-document settings), the NF-e component's
// configuration file beside the executable pointing at the fake.
FakeAuthority::FakeAuthority() = default;
FakeAuthority::~FakeAuthority() {
    if (fake) fake->Stop();
    std::error_code ec;
    if (!runConfig.empty()) std::filesystem::remove_all(runConfig, ec);
}

namespace {

// The company's certificate set the database's settings name, when its files are all there.
bool CertificatesOf(const std::string& pfx, const std::string& password, const std::string& cnpj,
                    vs::fakes::SefazCertificados& out) {
    if (pfx.empty() || password.empty()) return false;
    std::string folder = std::filesystem::path(pfx).parent_path().string();
    vs::fakes::SefazCertificados c;
    c.pasta = folder;
    c.caPem = folder + "/ac.pem";
    c.servidorCert = folder + "/sefaz.pem";
    c.servidorChave = folder + "/sefaz.key";
    c.clientePfx = pfx;
    c.senhaPfx = password;
    c.cnpj = cnpj;
    for (const std::string* f : {&c.caPem, &c.servidorCert, &c.servidorChave, &c.clientePfx})
        if (!std::filesystem::exists(*f)) return false;
    // a set that no longer holds (a database set up a year ago) is replaced as a missing one
    if (!c.ValidosAgora()) return false;
    out = c;
    return true;
}

// The demo company's certificate set, made once per build in a private folder beside the
// executable and copied into `folder`: its RSA key is most of a first start's cost. The cached
// set is made anew after 30 days (its certificates hold for a year), and whenever its certificates
// do not hold today (the clock moved since); where the executable's folder cannot keep it, the set
// is made for this run. The PFX's password is kept beside the cached set (owner only), as the
// company's settings keep it.
vs::fakes::SefazCertificados DemoCertificates(const std::string& folder, const std::string& cnpj) {
    namespace fs = std::filesystem;
    const fs::path cache = fs::path(HostFolder()) / "certificados-demo" / cnpj;
    const char* files[] = {"ac.pem", "sefaz.pem", "sefaz.key", "empresa.pfx", "senha"};
    auto passwordOf = [](const fs::path& dir) {
        std::FILE* f = std::fopen((dir / "senha").c_str(), "rb");
        if (!f) throw std::runtime_error("the demo certificate's password is not readable");
        char buf[64];
        std::string password(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
        return password;
    };
    auto fresh = [&](const fs::path& dir) {
        std::error_code ec;
        for (const char* f : files)
            if (!fs::is_regular_file(dir / f, ec)) return false;
        auto age = fs::file_time_type::clock::now() - fs::last_write_time(dir / "senha", ec);
        if (ec || age >= std::chrono::hours(24 * 30)) return false;
        vs::fakes::SefazCertificados c;
        c.caPem = (dir / "ac.pem").string();
        c.servidorCert = (dir / "sefaz.pem").string();
        c.clientePfx = (dir / "empresa.pfx").string();
        c.senhaPfx = passwordOf(dir);
        return c.ValidosAgora();
    };
    try {
        std::error_code ec;
        if (!fresh(cache)) {
            // made apart and put in place whole: a host starting at the same time sees a whole set or none
            fs::create_directories(cache.parent_path());
            fs::path made = cache.string() + ".novo-" + RandomText(8);
            std::string password = RandomText(20);
            vs::fakes::SefazCertificados::Gera(made.string(), cnpj, password);
            std::FILE* f = std::fopen((made / "senha").c_str(), "wb");
            if (!f) throw std::runtime_error("no room for the demo certificate's password");
            std::fwrite(password.data(), 1, password.size(), f);
            std::fclose(f);
            if (fs::exists(cache, ec) && !fresh(cache)) fs::rename(cache, cache.string() + ".velho-" + RandomText(8), ec);
            fs::rename(made, cache, ec);
            if (ec) fs::remove_all(made, ec);  // another host's set is in place
            for (const auto& e : fs::directory_iterator(cache.parent_path(), ec))
                if (e.path().filename().string().find(".velho-") != std::string::npos) fs::remove_all(e.path(), ec);
        }
        const std::string password = passwordOf(cache);
        fs::create_directories(folder);
        for (const char* f : {"ac.pem", "sefaz.pem", "sefaz.key", "empresa.pfx"})
            fs::copy_file(cache / f, fs::path(folder) / f, fs::copy_options::overwrite_existing);
        vs::fakes::SefazCertificados c;
        c.pasta = folder;
        c.caPem = folder + "/ac.pem";
        c.servidorCert = folder + "/sefaz.pem";
        c.servidorChave = folder + "/sefaz.key";
        c.clientePfx = folder + "/empresa.pfx";
        c.senhaPfx = password;
        c.cnpj = cnpj;
        return c;
    } catch (const std::exception&) {
        return vs::fakes::SefazCertificados::Gera(folder, cnpj, RandomText(20));
    }
}

// The run folders ("execucao-<pid>-...") of hosts that ended without removing theirs (killed):
// those of hosts still running on the data folder stay.
void RemoveRunsOfEndedHosts(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("execucao-", 0) != 0) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + 9));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code rm;
        fs::remove_all(e.path(), rm);
    }
}

}  // namespace

void FakeAuthority::Start(vs::erpdb::Database& db, const std::string& folder, bool tell) {
    Start(*db.OpenSession("KODRU"), folder, tell);
}

void FakeAuthority::Start(vs::erpdb::PackageSession& dono, const std::string& folder, bool tell) {
    std::string cnpj =
        dono.QueryValue("SELECT KODRU.SO_NUMERO(CGC) FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString();
    // The certificate is the company's, one for every host on the database: a host that finds
    // it set up trusts it for its own fake authority and leaves the settings as they are.
    auto Current = [&] {
        auto r = dono.Query("SELECT CAMINHO_CERTIFICADO, SENHA_CERTIFICADO FROM KODRU_NFE.PARAMETROS "
                             "WHERE CODIGO_EMPRESA = 1");
        std::pair<std::string, std::string> c;
        if (!r.empty()) c = {r[0][0].IsNullOrEmpty() ? "" : r[0][0].AsString(), r[0][1].IsNullOrEmpty() ? "" : r[0][1].AsString()};
        return c;
    };
    auto [pfx, senha] = Current();
    if (!CertificatesOf(pfx, senha, cnpj, certificates)) {
        mode_t old = umask(077);
        certificates = DemoCertificates(folder, cnpj);
        umask(old);
        vs::data::Params p{{"c", Variant(certificates.clientePfx)}, {"s", Variant(certificates.senhaPfx)},
                           {"x", Variant(RandomText(16))}, {"antes", pfx.empty() ? Variant::Null() : Variant(pfx)}};
        int64_t n = dono.Execute(
            "UPDATE KODRU_NFE.PARAMETROS SET CAMINHO_CERTIFICADO = :c, SENHA_CERTIFICADO = :s, "
            "XML_SENHA = NVL(XML_SENHA, :x) WHERE CODIGO_EMPRESA = 1 AND NVL(CAMINHO_CERTIFICADO, '-') = NVL(:antes, '-')",
            p);
        if (n == 0) {
            // Another host set the company's certificate up meanwhile: that one it is.
            auto [outro, outraSenha] = Current();
            if (!CertificatesOf(outro, outraSenha, cnpj, certificates))
                throw std::runtime_error("the company's certificate in KODRU_NFE.PARAMETROS is not where it says");
        }
    }
    fake = std::make_unique<vs::fakes::SefazFake>(certificates, "");
    fake->Servidor().KeepAliveTimeout(keepAliveSegundos);
    if (conexoes > 0) fake->Servidor().Connections(conexoes);
    fake->Start();
    // This run's own component settings, pointing at this run's fake: another host on the same
    // data folder keeps its own, and the shared files are never rewritten under it.
    namespace fs = std::filesystem;
    RemoveRunsOfEndedHosts(folder);
    runConfig = (fs::path(folder) / ("execucao-" + std::to_string(::getpid()) + "-" + RandomText(8))).string();
    {
        mode_t old = umask(077);
        fs::create_directories(runConfig);
        umask(old);
    }
    for (const char* nome : {"nfeConfig.ini", "cteConfig.ini"}) {
        fake->EscreveConfiguracao(runConfig + "/" + nome, certificates);
        // The plug-in configures a kind only where its file is beside the program: made once
        // when missing (whole, by a rename), left alone when there.
        const fs::path shared = fs::path(vs::os::ExecutableFolder()) / nome;
        std::error_code ec;
        if (!fs::exists(shared, ec)) {
            const fs::path made = shared.string() + ".novo-" + RandomText(8);
            fs::copy_file(fs::path(runConfig) / nome, made, ec);
            if (!ec) (void)::link(made.c_str(), shared.c_str());  // fails where another host made it meanwhile
            fs::remove(made, ec);
        }
    }
    setenv("VS_CONFIG_COMPONENTES", runConfig.c_str(), 1);
    if (tell)
        std::printf("velmorra-host: fake tax authority started on loopback (%s); this run's NF-e and CT-e component "
                    "settings in %s point at it, nothing leaves the machine\n",
                    fake->Url("NFeRecepcaoEvento").c_str(), runConfig.c_str());
}

void FakeAuthority::Report() {
    if (!fake) return;
    for (const auto& ev : fake->EventosRegistrados())
        std::printf("velmorra-host: the fake tax authority registered event %s\n", ev.c_str());
}

struct ManagerService::Impl {
    vs::fakes::ManagerApiFake fake;
};

ManagerService::ManagerService() : impl_(std::make_unique<Impl>()) {}
ManagerService::~ManagerService() { impl_->fake.Stop(); }

void ManagerService::Start(vs::erpdb::Database& db) { Start(*db.OpenSession("KODRU")); }

void ManagerService::Start(vs::erpdb::PackageSession& dono) {
    // The branch's certificate, kept by the service, runs another year.
    impl_->fake.VencimentoCertificado(FormatDateTime("dd/mm/yyyy hh:nn:ss", TDateTime(Now().Value + 365)));
    impl_->fake.Start();
    vs::data::Params p{{"h", Variant(std::string("http://127.0.0.1"))}, {"p", Variant(int64_t(impl_->fake.Port()))}};
    // The plant's XML store and the branch's manager service are this run's fake.
    dono.Execute("UPDATE KODRU_NFE.PARAMETROS SET XML_HOST = :h, XML_PORTA = :p WHERE CODIGO_EMPRESA IN (1, 2)", p);
    // The branch issues through the manager service: its address, and a password made up once.
    vs::data::Params e{{"h", Variant(std::string("http://127.0.0.1"))}, {"p", Variant(int64_t(impl_->fake.Port()))},
                       {"x", Variant(RandomText(16))}};
    dono.Execute("UPDATE KODRU_NFE.PARAMETROS SET EDOC_HOST = :h, EDOC_PORTA = :p, EDOC_SENHA = NVL(EDOC_SENHA, :x) "
                 "WHERE CODIGO_EMPRESA = 2 AND MENSAGEIRO = 'M'",
                 e);
}

void ManagerService::Publish(const std::string& key, const std::string& xml) {
    impl_->fake.Documento(key, xml);
    // The service prints what it keeps: an NF-e's DANFE is drawn from its XML, as the service's own,
    // when it is first asked for: on the department's server every upload comes here, and most
    // documents are imported without their DANFE ever being asked of the service.
    if (xml.find("<nfeProc") == std::string::npos) return;
    impl_->fake.Danfe(key, [key, xml] {
        // one at a time, as when they were drawn under the publishing's lock
        static std::mutex desenhando;
        std::lock_guard<std::mutex> vez(desenhando);
        const std::string arquivo = vs::os::TempFolder() + "/velmorra-danfe-" + RandomText(12) + ".pdf";
        struct Apaga {
            const std::string& arquivo;
            ~Apaga() {
                std::error_code ec;
                std::filesystem::remove(arquivo, ec);
            }
        } apaga{arquivo};
        try {
            TspdNFe().ExportarDanfe(xml, arquivo, "");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmorra-host: the DANFE of %s cannot be drawn: %s\n", key.c_str(), e.what());
            throw;
        }
        std::ifstream f(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    });
}

std::string ManagerService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->fake.Port()); }

struct TripMonitoringService::Impl {
    std::string senha = RandomText(16);
    vs::fakes::RavexSoapFake fake{"campoalto", senha};
};

TripMonitoringService::TripMonitoringService() : impl_(std::make_unique<Impl>()) {}
TripMonitoringService::~TripMonitoringService() { impl_->fake.Stop(); }

void TripMonitoringService::Start(vs::erpdb::PackageSession& dono) {
    impl_->fake.Start();
    vs::data::Params p{{"u", Variant(impl_->fake.Url())}, {"s", Variant(impl_->senha)}};
    dono.Execute("UPDATE KODRU_VEN.PARAMETROS SET WEB_SERVICE_URL = :u, WEB_SERVICE_USUARIO = 'campoalto', "
                 "WEB_SERVICE_SENHA = :s WHERE CODIGO_EMPRESA = 1 AND LAYOUT_INTEGRACAO = 'R'",
                 p);
}

std::string TripMonitoringService::Url() const { return impl_->fake.Url(); }

struct CardCheckoutService::Impl {
    std::string segredo = RandomText(24);
    vs::fakes::CieloCheckoutFake fake{"campoalto-checkout", segredo};
};

CardCheckoutService::CardCheckoutService() : impl_(std::make_unique<Impl>()) {}
CardCheckoutService::~CardCheckoutService() { impl_->fake.Stop(); }

void CardCheckoutService::Start(vs::erpdb::PackageSession& dono) {
    // the butcher's order: its card pre-authorised for R$ 1.512,00 at the checkout
    impl_->fake.Pagamento("CK-8813", "Authorized", 151200);
    impl_->fake.Start();
    vs::data::Params p{{"u", Variant(impl_->fake.Url() + "/")}, {"s", Variant(impl_->segredo)}};
    dono.Execute("UPDATE KODRU_MAT.INTEGRACAO_API SET URL = :u, USUARIO = 'campoalto-checkout', SENHA = :s, "
                 "TOKEN = NULL, VALIDADE_TOKEN = NULL WHERE ID_INTEGRACAO_API = 1 AND NOME = 'CIELO CHECKOUT'",
                 p);
}

std::string CardCheckoutService::Url() const { return impl_->fake.Url(); }

void TraceabilityService::Start(vs::erpdb::PackageSession& dono) {
    // The library is looked up in the data folder: the stand-in built beside the host goes there
    // for the run, put in place whole, writable by the user alone.
    namespace fs = std::filesystem;
    const fs::path origem = fs::read_symlink("/proc/self/exe").parent_path() / "libSafeTraceDemo.so";
    const fs::path destino = fs::path(DataFolder()) / "libSafeTraceDemo.so";
    const fs::path novo = fs::path(DataFolder()) / (".libSafeTraceDemo.so." + RandomText(8));
    fs::copy_file(origem, novo, fs::copy_options::overwrite_existing);
    fs::permissions(novo, fs::perms::owner_all, fs::perm_options::replace);
    fs::rename(novo, destino);
    const std::string senha = RandomText(16);
    setenv("VS_SAFETRACE_BIBLIOTECA", "libSafeTraceDemo.so", 1);
    setenv("VS_SAFETRACE_DEMO_SENHA", senha.c_str(), 1);
    vs::data::Params p{{"s", Variant(senha)}};
    dono.Execute("UPDATE KODRU_VEN.PARAMETROS SET URL_SAFE_TRACE = 'https://safetrace.demo.invalid/LeitorCarnesWS', "
                 "USUARIO_SAFE_TRACE = 'campoalto', SENHA_SAFE_TRACE = :s WHERE CODIGO_EMPRESA = 1 AND INTEGRA_SAFE_TRACE = 1",
                 p);
}
struct PixService::Impl {
    std::unique_ptr<vs::fakes::PixItauFake> fake;
};

PixService::PixService() : impl_(std::make_unique<Impl>()) {}
PixService::~PixService() {
    if (impl_->fake) impl_->fake->Stop();
}

namespace {

// This run's settings of the outside services, beside its component settings (and removed with
// them): velmorra.ini stays as it is, another host on the data folder keeps its own.
void ServiceSettings(const FakeAuthority& authority, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    const std::string file = authority.runConfig + "/servicos.ini";
    TMemIniFile ini(file);
    for (const auto& [key, value] : values) ini.WriteString(section, key, value);
    ini.UpdateFile();
    setenv("VS_CONFIG_SERVICOS", file.c_str(), 1);
}

// The company's certificate and key out of its PFX, as the PEM files the Pix client presents.
void PemDoPfx(const vs::fakes::SefazCertificados& c, const std::string& certificado, const std::string& chave) {
    std::FILE* f = std::fopen(c.clientePfx.c_str(), "rb");
    if (!f) throw std::runtime_error("the company's certificate is not readable: " + c.clientePfx);
    PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
    std::fclose(f);
    EVP_PKEY* k = nullptr;
    X509* x = nullptr;
    const bool ok = p12 && PKCS12_parse(p12, c.senhaPfx.c_str(), &k, &x, nullptr) == 1;
    PKCS12_free(p12);
    auto grava = [](const std::string& arquivo, auto&& escreve) {
        mode_t old = umask(077);
        std::FILE* o = std::fopen(arquivo.c_str(), "wb");
        umask(old);
        if (!o) throw std::runtime_error("no room for " + arquivo);
        const bool escrito = escreve(o);
        std::fclose(o);
        if (!escrito) throw std::runtime_error("cannot write " + arquivo);
    };
    try {
        if (!ok) throw std::runtime_error("the company's certificate does not open with its password");
        grava(certificado, [&](std::FILE* o) { return PEM_write_X509(o, x) == 1; });
        grava(chave, [&](std::FILE* o) { return PEM_write_PrivateKey(o, k, nullptr, nullptr, 0, nullptr, nullptr) == 1; });
    } catch (...) {
        X509_free(x);
        EVP_PKEY_free(k);
        throw;
    }
    X509_free(x);
    EVP_PKEY_free(k);
}

}  // namespace

void PixService::Start(vs::erpdb::PackageSession& dono, const FakeAuthority& authority) {
    const auto& c = authority.certificates;
    impl_->fake = std::make_unique<vs::fakes::PixItauFake>(vs::fakes::TlsOptions{c.servidorCert, c.servidorChave, c.caPem});
    impl_->fake->ClientId = "campoalto-" + RandomText(8);
    impl_->fake->ClientSecret = RandomText(24);
    impl_->fake->Servidor().KeepAliveTimeout(1);
    impl_->fake->Start();
    const std::string certificado = authority.runConfig + "/pix-certificado.pem";
    const std::string chave = authority.runConfig + "/pix-chave.pem";
    PemDoPfx(c, certificado, chave);
    vs::data::Params p{{"i", Variant(impl_->fake->ClientId)}, {"s", Variant(impl_->fake->ClientSecret)},
                       {"c", Variant(certificado)}, {"k", Variant(chave)}};
    dono.Execute("UPDATE KODRU_FIN.PARAMETROS_COBRANCA SET QR_CODE_CLIENT_ID = :i, QR_CODE_CLIENT_SECRET = :s, "
                 "QR_CODE_CAMINHO_CERTIFICADO = :c, QR_CODE_CAMINHO_ARQ_KEY = :k "
                 "WHERE CODIGO_EMPRESA = 1 AND SEQUENCIAL_CONTA_CORRENTE = 1 AND QR_CODE_GERAR = 1",
                 p);
    const std::string url = impl_->fake->BaseUrl();
    ServiceSettings(authority, "pix", {{"token", url}, {"sandbox", url}, {"producao", url}, {"ca", c.caPem}});
}

std::string PixService::Url() const { return impl_->fake ? impl_->fake->BaseUrl() : ""; }

struct BoletoService::Impl {
    vs::fakes::PlugBoletoFake fake;
};

BoletoService::BoletoService() : impl_(std::make_unique<Impl>()) {}
BoletoService::~BoletoService() { impl_->fake.Stop(); }

void BoletoService::Start(const FakeAuthority& authority) {
    impl_->fake.TokenSH = RandomText(32);
    impl_->fake.Servidor().KeepAliveTimeout(1);
    impl_->fake.Start();
    const std::string url = impl_->fake.BaseUrl();
    ServiceSettings(authority, "boletos",
                    {{"producao", url}, {"sandbox", url}, {"pdf_producao", url}, {"pdf_sandbox", url},
                     {"cnpj_sh", impl_->fake.CnpjSH}, {"token_sh", impl_->fake.TokenSH}});
}

std::string BoletoService::Url() const { return impl_->fake.BaseUrl(); }

}  // namespace vs::host
