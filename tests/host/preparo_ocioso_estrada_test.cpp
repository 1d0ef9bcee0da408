// The statements the library makes ready while its person is idle are copies, byte for byte, of
// what the supplier's NF-e import runs the first time. A statement of the import changed by as
// much as a space leaves its copy a wasted step and the first import paying again: here the
// import runs once in this process, as bench_demo runs it, and its texts are held against the list.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/demo/EstradaBench.h"
#include "bench/demo/SessaoCronometrada.h"
#include "tests/support/fakes/DocumentoAssinado.h"

// The list (src/core/PreparoOcioso_Textos.cpp) from vs_core; the plug-in keeps its own copy to itself.
extern const char* const kTextosPreparoOcioso[];
extern const std::size_t kQuantidadeTextosPreparoOcioso;

namespace {

namespace fs = std::filesystem;

const char* const kComoRefazer =
    "regenerate the list: VS_DEMO_SQL_TEXTS=/tmp/textos.txt build/bench/demo/bench_demo 2 0; "
    "bench/demo/preparo_ocioso.py /tmp/textos.txt > src/core/PreparoOcioso_Textos.cpp";

// What the list leaves out, as preparo_ocioso.py does: what nothing makes ready (table locks, the
// transaction's end) and the texts with one bind per item, which differ with the document.
bool FicaForaDaLista(const std::string& sql) {
    static const std::regex umPorItem(R"(:M1\s*,)", std::regex::icase);
    std::string cabeca = sql.substr(std::min(sql.size(), sql.find_first_not_of(" \t\r\n\f\v")));
    for (char& c : cabeca) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return cabeca.rfind("LOCK TABLE", 0) == 0 || cabeca == "COMMIT" || cabeca == "ROLLBACK" ||
           std::regex_search(sql, umPorItem);
}

// One text a line, written as the list's literals write it.
std::string Linhas(const std::vector<std::string>& textos) {
    std::string s;
    for (const std::string& t : textos) s += "  \"" + vs::bench::EscapaLinha(t, true) + "\"\n";
    return s;
}

TEST(IdlePreparedStatements, AreWhatTheFirstImportOfTheDemoNFeRuns) {
    const fs::path home = fs::temp_directory_path() / ("vs_preparo_ocioso_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "docs");
    const char* homeAntes = std::getenv("VELMORRA_HOME");
    const std::string homeSalvo = homeAntes ? homeAntes : "";
    ::setenv("VELMORRA_HOME", home.c_str(), 1);
    struct Fim {
        fs::path home;
        bool tinha;
        std::string antes;
        ~Fim() {
            if (tinha)
                ::setenv("VELMORRA_HOME", antes.c_str(), 1);
            else
                ::unsetenv("VELMORRA_HOME");
            fs::remove_all(home);
        }
    } fim{home, homeAntes != nullptr, homeSalvo};

    // The bench's road: the demo company's file database, the fake services, the user's session
    // handed to the plug-in through a session that counts every text it runs.
    std::unordered_map<std::string, int> chamadas;
    {
        using namespace vs::host;
        Settings settings = LoadSettings();
        auto db = vs::bench::BancoDemo(settings, home);
        vs::fakes::CadastraItensRepetidos(*db->OpenSession("KODRU"));
        FakeAuthority autoridade;
        autoridade.Start(*db, (home / "sefaz").string(), false);
        ManagerService gerenciador;
        gerenciador.Start(*db);
        auto sessao = vs::bench::SessaoDoUsuario(*db, settings);
        vs::bench::Cronometro banco;
        banco.chamadas = &chamadas;
        vs::bench::SessaoCronometrada sessaoDoPlugin(*sessao, banco);
        Plugin plugin(VS_PLUGIN_SO);
        plugin.DBSync(nullptr, &sessaoDoPlugin, nullptr);
        double cpuDoHost = 0;
        Estrada e = vs::bench::EstradaDoBench(plugin, sessao.get(), autoridade, gerenciador, home, cpuDoHost);
        vs::bench::OciosoAposLogin(e);

        // The first import's texts alone (the idle steps only prepare, and their count goes too).
        chamadas.clear();
        std::string chave;
        const std::string nota = vs::fakes::NotaDemo(40000, 0, chave);  // (the key is known after it)
        const std::string xml = vs::fakes::AssinaDocumento(nota, "NFe" + chave);
        const fs::path arquivo = home / "docs" / "nfe-40000.xml";
        std::ofstream(arquivo, std::ios::binary) << xml;
        ::testing::internal::CaptureStdout();
        const Resultado r = Importa(e, arquivo.string(), false);
        const std::string relato = ::testing::internal::GetCapturedStdout();
        banco.chamadas = nullptr;
        plugin.LibExit();
        ASSERT_EQ(r.desfecho, Desfecho::Importada) << r.mensagem << "\n" << r.falha << "\n" << relato;
        ASSERT_EQ(r.falha, "") << relato;
    }

    std::set<std::string> daEstrada;
    for (const auto& [chamada, vezes] : chamadas) {
        for (const char* tipo : {"open: ", "execute: "}) {
            if (chamada.rfind(tipo, 0) != 0) continue;
            std::string sql = chamada.substr(std::string(tipo).size());
            if (!FicaForaDaLista(sql)) daEstrada.insert(std::move(sql));
        }
    }
    ASSERT_GT(daEstrada.size(), 50u) << "the import ran too few statements to be the whole road";

    std::set<std::string> listados;
    std::vector<std::string> naoRodados;
    for (std::size_t i = 0; i < kQuantidadeTextosPreparoOcioso; ++i) {
        listados.insert(kTextosPreparoOcioso[i]);
        if (!daEstrada.count(kTextosPreparoOcioso[i])) naoRodados.push_back(kTextosPreparoOcioso[i]);
    }
    std::vector<std::string> foraDaLista;
    for (const std::string& t : daEstrada)
        if (!listados.count(t)) foraDaLista.push_back(t);

    std::printf("first import: %zu statements, %zu of them not made ready while idle; %zu made ready\n", daEstrada.size(),
                foraDaLista.size(), listados.size());
    EXPECT_TRUE(naoRodados.empty()) << naoRodados.size() << " of the " << kQuantidadeTextosPreparoOcioso
                                    << " texts made ready while idle are not run by the first import (" << kComoRefazer
                                    << "):\n"
                                    << Linhas(naoRodados);
    // A few new statements only cost the first import their preparation; more than one in ten is
    // a list left behind by the road.
    EXPECT_LE(foraDaLista.size() * 10, daEstrada.size())
        << foraDaLista.size() << " of the " << daEstrada.size()
        << " statements of the first import are not made ready while idle (" << kComoRefazer << "):\n"
        << Linhas(foraDaLista);
}

}  // namespace
