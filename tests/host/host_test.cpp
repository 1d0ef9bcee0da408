// The plug-in as the ERP client uses it: velmorra-host's demo run as a program on a database of
// its own, and libvelmorra_suprimentos.so loaded with dlopen onto a session of a test database.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/print/RDprint.h"
#include "tests/support/ErpDb.h"
#include "tests/host/HostProgram.h"

namespace {

namespace fs = std::filesystem;
using vs::test::Roda;
using vs::test::Saida;
using vs::test::Tem;
using vs::test::Termina;

// What the headless screens report when the error dialog comes up.
// As the library's headless screens tell a modal form ("modal form ...") and as the host's person
// at the keyboard does ("screen ...").
const char* const kDialogoErro = "F_Erro (TF_Erro)";
const char* const kListaNotas = "F_Nota_Entrada_Novo (TF_Nota_Entrada_Novo) \"Notas Entrada\"";
const char* const kAvisoRelogio = "Data/hora do servidor é muito diferente do computador local.";

// Runs the host with a home folder of its own and none of the password or key variables.
Saida Host(const fs::path& home, const std::string& args, const std::string& env = "") {
    std::string cmd =
        "env -u VS_ROLE_PASSWORD -u VS_ERP_USER -u VS_ERP_PASSWORD -u VELMORRA_CHAVE_CRIPTOGRAFA VELMORRA_HOME='" +
        home.string() + "' " + env + " '" VS_HOST_EXE "' " + args + " 2>&1";
    return Roda(cmd);
}

std::string Valor(const fs::path& ini, const std::string& chave) {
    std::ifstream in(ini);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(chave + "=", 0) == 0) return l.substr(chave.size() + 1);
    return "";
}

class HostDemo : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("vs_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path home;
};

TEST_F(HostDemo, TheListHandsTheSessionToThePluginAndNeverShowsAPassword) {
    Saida primeira = Host(home, "--company 3 --language 2 nota-entrada");
    ASSERT_EQ(primeira.rc, 0) << primeira.texto;
    EXPECT_NE(primeira.texto.find("DBSync took DEFAULT COMPANY=3 and LANGUAGE=2 (Spanish); 0 session rows left"),
              std::string::npos)
        << primeira.texto;
    // The inbound-invoice list opens modally, and nothing goes wrong on the way.
    EXPECT_NE(primeira.texto.find(kListaNotas), std::string::npos) << primeira.texto;
    EXPECT_EQ(primeira.texto.find(kDialogoErro), std::string::npos) << primeira.texto;
    EXPECT_NE(primeira.texto.find("LibExit"), std::string::npos) << primeira.texto;
    EXPECT_TRUE(fs::exists(home / "erp.db"));

    // The passwords were made up, kept private in the settings file, and appear nowhere else.
    fs::path ini = home / "velmorra.ini";
    std::string senha = Valor(ini, "password"), papel = Valor(ini, "role_password");
    std::string chave = Valor(ini, "chave_criptografia");
    ASSERT_FALSE(senha.empty());
    ASSERT_FALSE(papel.empty());
    EXPECT_EQ(chave.size(), 47u);
    EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The second run opens the same database with the same settings.
    Saida segunda = Host(home, "nota-entrada");
    ASSERT_EQ(segunda.rc, 0) << segunda.texto;
    EXPECT_NE(segunda.texto.find("DEFAULT COMPANY=1 and LANGUAGE=1 (Portuguese)"), std::string::npos) << segunda.texto;
    EXPECT_EQ(segunda.texto.find("new passwords"), std::string::npos) << segunda.texto;
    EXPECT_EQ(Valor(ini, "password"), senha);
    EXPECT_EQ(Valor(ini, "chave_criptografia"), chave);

    // A role password setting the database does not know: a clear refusal.
    Saida outra = Host(home, "nota-entrada", "VS_ROLE_PASSWORD=Outra.Senha7");
    EXPECT_EQ(outra.rc, 1) << outra.texto;
    EXPECT_NE(outra.texto.find("another password than the setting role_password"), std::string::npos) << outra.texto;

    for (const Saida* s : {&primeira, &segunda, &outra}) {
        EXPECT_EQ(s->texto.find(senha), std::string::npos);
        EXPECT_EQ(s->texto.find(papel), std::string::npos);
        EXPECT_EQ(s->texto.find(chave), std::string::npos);
        EXPECT_EQ(s->texto.find("Outra.Senha7"), std::string::npos);
    }
}

TEST_F(HostDemo, PrintCommandRunsTheRealExport) {
    // No invoice 42 in a new database: the layout prints nothing and the host says so.
    Saida s = Host(home, "print ex_imprime_nota_entrada_wensil 42");
    EXPECT_EQ(s.rc, 0) << s.texto;
    EXPECT_NE(s.texto.find("nothing printed"), std::string::npos) << s.texto;
    EXPECT_EQ(s.texto.find(kDialogoErro), std::string::npos) << s.texto;
    Saida errada = Host(home, "print ex_nao_existe 42");
    EXPECT_EQ(errada.rc, 1) << errada.texto;
    EXPECT_NE(errada.texto.find("does not export ex_nao_existe"), std::string::npos) << errada.texto;
}

// What the library's headless screens reported while f ran.
template <class F>
std::string Telas(F f) {
    ::testing::internal::CaptureStderr();
    f();
    std::clog.flush();
    return ::testing::internal::GetCapturedStderr();
}

TEST(LoadedPlugin, TakesTheHostSessionOpensTheListByTheClockAndReleases) {
    vs::test::ErpDb erp;
    auto host = erp.ConnectPrepared(9);
    erp.Insert(*host, "kodru.kodru_session", {{"NAME", "*BDE*LANGUAGE"}, {"C_VALUE", "3"}, {"N_VALUE", 2}});
    erp.Insert(*host, "kodru.kodru_session", {{"NAME", "*BDE*DEFAULT COMPANY"}, {"C_VALUE", "4"}, {"N_VALUE", 1}});

    void* lib = dlopen(VS_PLUGIN_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* nome :
         {"DBSync", "Ex_F_Nota_Entrada_Novo", "LibExit", "ex_ImpressaoNotaEntradaSotenmirave",
          "ex_imprime_nota_entrada_drumostal", "ex_ImpressaoNotaEntradaFenturinaOstravilenca",
          "ex_imprime_nota_entrada_tormeliza", "ex_ImprimeNotaEntradaTormelizaNovo", "ex_imprime_nota_entrada_quenvar",
          "ex_imprime_nota_entrada_quenvar_continuo", "ex_imprime_nota_entrada_quenvar_ustrev",
          "ex_imprime_nota_entrada_quenvar_cordavin", "ex_imprime_nota_entrada_quenvar_olmery",
          "ex_imprime_nota_entrada_quenvar_wastoren", "ex_imprime_nota_entrada_melvanKT",
          "ex_imprime_nota_entrada_zorbelinda", "ex_imprime_nota_entrada_parnotek", "ex_ImprimeNotaEntradaNimbe",
          "ex_imprime_nota_entrada_tolbrisk", "ex_imprime_nota_entrada_wensil", "ex_imprime_nota_entrada_quivelastro"})
        EXPECT_NE(dlsym(lib, nome), nullptr) << nome;
    // Nothing else of the library is visible to the host.
    for (const char* nome : {"_Z20InicializaBibliotecav", "Application", "_Z16DataHoraServidorv"})
        EXPECT_EQ(dlsym(lib, nome), nullptr) << nome;

    auto DBSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(lib, "DBSync"));
    auto Ex_F_Nota_Entrada_Novo = reinterpret_cast<void (*)(void*, bool)>(dlsym(lib, "Ex_F_Nota_Entrada_Novo"));
    auto LibExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
    auto Imprime = reinterpret_cast<void (*)(void*, void*, double)>(dlsym(lib, "ex_ImprimeNotaEntradaNimbe"));
    auto Diagnostico = reinterpret_cast<void (*)(double*, int*)>(dlsym(lib, "VS_DiagnosticoSessao"));
    ASSERT_TRUE(DBSync && Ex_F_Nota_Entrada_Novo && LibExit && Imprime && Diagnostico);

    vs::data::ISession* handle = host.get();
    DBSync(nullptr, handle, nullptr);
    double empresa = 0;
    int idioma = 0;
    Diagnostico(&empresa, &idioma);
    EXPECT_EQ(empresa, 4);
    EXPECT_EQ(idioma, 3);
    EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM kodru.kodru_session").AsInteger(), 0);
    EXPECT_EQ(host->State().company.AsFloat(), 9);  // adopting the session set nothing up

    // The library reads its own clock; this process's clock is the database's SYSDATE.
    vs::clock::Set(TDateTime(vs::clock::SystemNow().Value + 4.0 / 24));
    std::string tarde = Telas([&] { Ex_F_Nota_Entrada_Novo(nullptr, true); });
    EXPECT_NE(tarde.find(kAvisoRelogio), std::string::npos) << tarde;
    EXPECT_EQ(tarde.find(kDialogoErro), std::string::npos) << tarde;
    vs::clock::Set(TDateTime(vs::clock::SystemNow().Value + 1.0 / 24));
    std::string cedo = Telas([&] { Ex_F_Nota_Entrada_Novo(nullptr, true); });
    EXPECT_NE(cedo.find(kListaNotas), std::string::npos) << cedo;
    EXPECT_EQ(cedo.find(kDialogoErro), std::string::npos) << cedo;
    EXPECT_EQ(cedo.find(kAvisoRelogio), std::string::npos) << cedo;
    vs::clock::Reset();

    std::string impressao = Telas([&] { Imprime(nullptr, nullptr, 42); });
    EXPECT_NE(impressao.find(kDialogoErro), std::string::npos) << impressao;

    // An invoice printed through the export on a printer of the host's: text and PDF.
    erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORIFICO"}});
    erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"DESCRICAO", "COMPRA"}});
    erp.Insert("KODRU_VEN.ENTIDADE", {{"ID_ENTIDADE", 10}, {"CODIGO_ENTIDADE", 55}, {"NOME", "PECUARIA"}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 5}, {"ID_ENTIDADE", 10}});
    erp.Insert("KODRU_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 5},
                                          {"NOTA_ENTRADA", 4321}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 1}, {"VALOR_TOTAL", 10}});
    auto Zorbelinda = reinterpret_cast<void (*)(void*, void*, double)>(dlsym(lib, "ex_imprime_nota_entrada_zorbelinda"));
    std::string base = (fs::temp_directory_path() / ("vs_host_nota_" + std::to_string(::getpid()))).string();
    {
        TRDprint printer(nullptr);
        printer.SetSaida("txt+pdf:" + base + ".txt");
        printer.OfereceSetup = false;
        Zorbelinda(nullptr, &printer, 77);
        EXPECT_EQ(printer.Impressoes(), 1);
    }
    std::ifstream txt(base + ".txt");
    std::string texto((std::istreambuf_iterator<char>(txt)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("004321"), std::string::npos) << texto;
    EXPECT_NE(texto.find("00000055 - PECUARIA"), std::string::npos) << texto;
    EXPECT_TRUE(fs::exists(base + ".pdf"));
    EXPECT_EQ(erp.Value("SELECT USO_INTERNO FROM KODRU_MAT.NOTA_ENTRADA").AsString(), "I");
    fs::remove(base + ".txt");
    fs::remove(base + ".pdf");

    LibExit();
    LibExit();
    Diagnostico(&empresa, &idioma);
    EXPECT_EQ(idioma, 0);
    dlclose(lib);
}

}  // namespace
