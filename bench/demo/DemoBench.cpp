// bench_demo [N [M]]: N end-to-end imports (default 20) of the demo's regular-regime NF-e, each
// with its own number and access key, through the plug-in's list, its document inbox and the
// import form into a file database, on one thread; then M (default N/4, at least 8; 0 for none)
// of a 100-item one and three of the most items the layout allows, then M pairs of a 4- and a
// 100-item one, then M (at least 8) 4-item ones once the database holds years of other rows;
// then `velmorra-host demo` timed on a fresh data folder. Prints the first import, the steady
// state (imports 2..N) as imports per second per core, how much of the plug-in thread's CPU the
// ERP database took (the host's own steps on that thread kept apart), the 100-item import
// against the 4-item one, the largest one's CPU per further item, the import with the stored
// rows against the empty database, and the demo's wall time.
//
// Instructions: under callgrind, VS_DEMO_CALLGRIND=4 runs only the N 4-item imports and
// VS_DEMO_CALLGRIND=990 only three of the most items; the plug-in's thread is counted during the
// steady imports (2..N, or 2..3), the host's own steps left out; VS_DEMO_CALLGRIND=1 counts the
// first 4-item import alone (the one-time work a new session pays); VS_DEMO_CALLGRIND=10000 the N
// 4-item imports once the database holds years of other rows (counted as with 4):
//   VS_DEMO_CALLGRIND=4 valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes
//       build/bench/demo/bench_demo 12
// then the total Ir of the main thread's file over the imports the bench says it counted.
// VS_DEMO_SQL_LOG=file lists the calls into the ERP database, import by import (see
// SessaoCronometrada.h).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/demo/EstradaBench.h"
#include "bench/demo/SessaoCronometrada.h"
#include "erpdb/demo/DemoData.h"
#include "host/client/Demo.h"
#include "host/client/Host.h"
#include "host/client/Settings.h"
#include "tests/support/fakes/DocumentoAssinado.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Segundos(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU seconds of the calling thread: the plug-in runs on it, the fake authority on threads of its own.
double Cpu(clockid_t relogio) {
    timespec t{};
    clock_gettime(relogio, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
using vs::bench::CpuFio;
// The whole process: the plug-in's thread and the fake services' threads.
double CpuProcesso() { return Cpu(CLOCK_PROCESS_CPUTIME_ID); }

// The demo NF-e (or its first item repeated `itens` times) under another number, signed again
// by the supplier.
std::string Variante(int numero, int itens = 0) {
    std::string chave;
    std::string xml = vs::fakes::NotaDemo(numero, itens, chave);
    return vs::fakes::AssinaDocumento(xml, "NFe" + chave);
}

// The median of a non-empty set of figures.
double MedianaDe(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Runs f with the standard output thrown away (the account of every import).
template <class F>
auto Calado(F f) {
    std::fflush(stdout);
    int salvo = dup(1);
    int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    close(nulo);
    struct Volta {
        int s;
        ~Volta() {
            std::fflush(stdout);
            dup2(s, 1);
            close(s);
        }
    } volta{salvo};
    return f();
}

// What a packer's ERP holds after years, beside the demo's rows: postal codes, staff, suppliers
// with their entities, payables with their installments, purchase orders, returns, transfers,
// multi-CT-e items, and closed invoices of earlier days with their inbox documents and
// confirmations, each of the demo's booked purchase category with a line in the books (an item
// of a material of its own, its ledger id set). Keys lie far above the demo's and its sequences,
// and no row names the demo's suppliers, invoices, materials or documents, so the import takes
// the same road.
constexpr int kGuardados = 10000;
void GuardaHistorico(vs::erpdb::Session& dono) {
    dono.StartTransaction();
    for (int i = 1; i <= 5 * kGuardados; ++i) {
        char cep[16];
        std::snprintf(cep, sizeof cep, "%05d-%03d", 10000 + i / 1000, i % 1000);
        vs::data::Params p{{"C", Variant(std::string(cep))}, {"D", Variant(i % 5000)}, {"L", Variant("RUA " + std::to_string(i))}};
        dono.Execute("INSERT INTO KODRU_FIN.CEP (CEP, CODIGO_CIDADE, LOGRADOURO, BAIRRO) VALUES (:C, :D, :L, 'CENTRO')", p);
    }
    for (int i = 1; i <= kGuardados; ++i) {
        const double k = 10000000.0 + i, f = 1000000.0 + i;
        char doc[16];
        std::snprintf(doc, sizeof doc, "9%013d", i);
        vs::data::Params p{{"K", Variant(k)}, {"F", Variant(f)}, {"I", Variant(i)}, {"D", Variant(std::string(doc))}};
        dono.Execute("INSERT INTO KODRU_RH.FUNCIONARIO (USERNAME, CODIGO_FUNCIONARIO, NOME, ATIVO) VALUES ('U' || :I, :K, 'F', 1)", p);
        dono.Execute("INSERT INTO KODRU_VEN.ENTIDADE (ID_ENTIDADE, CPF_CNPJ, NOME) VALUES (:F, :D, 'ENTIDADE')", p);
        dono.Execute("INSERT INTO KODRU_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE) VALUES (:F, 'F', :D, :F)", p);
        dono.Execute("INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, ORIGEM, VALOR,"
                     " DATA_VENCIMENTO) VALUES (:K, 1, :F, DECODE(MOD(:I, 2), 0, 'A', 'M'), 100, SYSDATE + MOD(:I, 90))", p);
        dono.Execute("INSERT INTO KODRU_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR,"
                     " VALOR_PAGO) VALUES (:K, :K, :F, 100)", p);
        dono.Execute("INSERT INTO KODRU_MAT.ORDEM_COMPRA (CODIGO_EMPRESA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_FORNECEDOR)"
                     " VALUES (1, 2020 + MOD(:I, 6), :I, :F)", p);
        dono.Execute("INSERT INTO KODRU_VEN.DEVOLUCAO_CLIENTE (ID_DEVOLUCAO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA) VALUES (:K, :K)", p);
        dono.Execute("INSERT INTO KODRU_MAT.ENTRADA_TRANSFERENCIA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_NOTA_SAIDA) VALUES (:K, :I)", p);
        dono.Execute("INSERT INTO KODRU_VEN.ITEM_MULTICTE (ID_ITEM_MULTICTE, CTE_CHAVE_ACESSO) VALUES (:K, '9999' || LPAD(:I, 40, '0'))", p);
        // a closed invoice of an earlier day, its document in the inbox and its confirmation
        dono.Execute("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NOTA_ENTRADA,"
                     " SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SITUACAO, ORIGEM, CHAVE_ACESSO_NFE, SEQUENCIAL_CATEGORIA_ENTRADA)"
                     " VALUES (:K, 1, :F, :I, '1', 'NFE', TRUNC(SYSDATE) - 1 - MOD(:I, 900), TRUNC(SYSDATE) - 1 - MOD(:I, 900), 'F', 'M',"
                     " '8888' || LPAD(:I, 40, '0'), 1)",
                     p);
        dono.Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, ID_ITEM_NOTA, CODIGO_EMPRESA,"
                     " CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CODIGO_TIPO_CREDITO, CREDITA_PIS,"
                     " BASE_CALCULO_PIS, ALIQUOTA_PIS) VALUES (:K, :K, :K, 1, :F, 1, 1, 100, 100, 101, 1, 100, 1.65)",
                     p);
        dono.Execute("INSERT INTO KODRU_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, NSU, CHAVE, DHEMI,"
                     " TIPO_CONSULTA, SERIE, NNF, SITUACAO_NFE, VALOR_TOTAL, CNPJ_EMITENTE, XML_DOWNLOAD) VALUES (:K, 1, :K,"
                     " '8888' || LPAD(:I, 40, '0'), TRUNC(SYSDATE) - 1 - MOD(:I, 900), 'NFE', '1', :I, 'Autorizada', 100, :D, 'S')",
                     p);
        dono.Execute("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO, DATA_EVENTO, USUARIO,"
                     " CODIGO_EMPRESA, ESPECIE) VALUES (:K, '8888' || LPAD(:I, 40, '0'), '1', TRUNC(SYSDATE) - MOD(:I, 900), 'U', 1, 'NFE')",
                     p);
    }
    dono.Commit();
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    // Seven steady 100-item imports at least: the median of two moved with the machine's swings
    // alone from 2.4x to 3.7x the 4-item figure.
    int m = argc > 2 ? std::max(0, std::atoi(argv[2])) : std::max(8, n / 4);
    fs::path home = fs::temp_directory_path() / ("vs_bench_demo_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "docs");
    setenv("VELMORRA_HOME", home.c_str(), 1);

    using namespace vs::host;
    Settings settings = LoadSettings();
    auto db = vs::bench::BancoDemo(settings, home);
    vs::fakes::CadastraItensRepetidos(*db->OpenSession("KODRU"));
    const char* soContagem = std::getenv("VS_DEMO_CALLGRIND");
    const int contagem = soContagem ? std::atoi(soContagem) : 0;
    FakeAuthority autoridade;
    // Under callgrind an import takes seconds: the authority keeps the plug-in's connection between
    // them as a real one does, not the second a test's fake keeps it.
    if (contagem) autoridade.keepAliveSegundos = 600;
    autoridade.Start(*db, (home / "sefaz").string(), false);
    ManagerService gerenciador;
    gerenciador.Start(*db);
    auto sessao = vs::bench::SessaoDoUsuario(*db, settings);
    // The plug-in's session, timed where it crosses into the ERP database.
    vs::bench::Cronometro banco;
    vs::bench::SessaoCronometrada sessaoDoPlugin(*sessao, banco);
    Plugin plugin(VS_PLUGIN_SO);
    plugin.DBSync(nullptr, &sessaoDoPlugin, nullptr);

    // The host's own steps around the plug-in (the document made known to the fake services, the
    // account read back after the import) run on the plug-in's thread: their CPU is kept apart.
    double cpuDoHost = 0;
    Estrada e = vs::bench::EstradaDoBench(plugin, sessao.get(), autoridade, gerenciador, home, cpuDoHost);
    const vs::bench::Ocioso ocioso = vs::bench::OciosoAposLogin(e);

    // `vezes` imports of the document with `itens` items (0: the demo's own 4).
    struct Serie {
        std::vector<double> tempos, cpus, falsos, bancos, hosts;
        std::string falta;
        // The plug-in thread's CPU without the ERP database's calls.
        std::vector<double> Proprios() const {
            std::vector<double> p;
            for (size_t i = 0; i < cpus.size(); ++i) p.push_back(cpus[i] - bancos[i]);
            return p;
        }
        size_t Steady() const { return tempos.size() > 1 ? tempos.size() - 1 : 0; }
        double Media(const std::vector<double>& v) const {
            double soma = 0;
            for (size_t i = 1; i < v.size(); ++i) soma += v[i];
            return Steady() ? soma / static_cast<double>(Steady()) : 0;
        }
        // The machine's swings only ever add time: the median of the steady imports shows the
        // import's own cost beside the mean.
        double Mediana(const std::vector<double>& v) const {
            return Steady() ? MedianaDe(std::vector<double>(v.begin() + 1, v.end())) : 0;
        }
    };
    int contadas = 0;
    int numero = 40000;
    auto Mede = [&](int vezes, int itens) {
        Serie s;
        for (int i = 0; i < vezes; ++i) {
            fs::path f = home / "docs" / ("nfe-" + std::to_string(numero) + ".xml");
            std::ofstream(f, std::ios::binary) << Variante(numero++, itens);
            auto t0 = Clock::now();
            double p0 = CpuProcesso();
            double c0 = CpuFio();
            const double b0 = banco.Segundos();
            const double h0 = cpuDoHost;
            const bool conta = contagem && (contagem == 1 ? i == 0 : i > 0);
            if (conta) {
                vs::bench::ContandoInstrucoes() = true;
                CALLGRIND_TOGGLE_COLLECT;
            }
            vs::bench::AnotaChamada("#", "importação " + std::to_string(numero - 1), {});
            Resultado r = Calado([&] { return Importa(e, f.string(), false); });
            if (conta) {
                CALLGRIND_TOGGLE_COLLECT;
                vs::bench::ContandoInstrucoes() = false;
                ++contadas;
            }
            const double b1 = banco.Segundos();
            const double h1 = cpuDoHost;
            double c1 = CpuFio();
            double p1 = CpuProcesso();
            auto t1 = Clock::now();
            if (r.desfecho != Desfecho::Importada) {
                s.falta = r.mensagem;
                break;
            }
            // The figure counts only an import that left every item in a closed invoice.
            vs::data::Params nota{{"S", Variant(r.sequencial)}};
            const auto linhas = sessao->QueryValue(
                "SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S", nota);
            const auto situacao = sessao->QueryValue(
                "SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S", nota);
            if (linhas.AsInteger() != (itens ? itens : 4) || situacao.AsString() != "F") {
                s.falta = "invoice " + std::to_string(r.sequencial) + ": status " + situacao.AsString() + ", " +
                          std::to_string(linhas.AsInteger()) + " items";
                break;
            }
            s.tempos.push_back(Segundos(t0, t1));
            s.cpus.push_back((c1 - c0) - (h1 - h0));
            s.falsos.push_back((p1 - p0) - (c1 - c0));
            s.bancos.push_back(b1 - b0);
            s.hosts.push_back(h1 - h0);
        }
        return s;
    };
    if (contagem) {
        if (contagem == kGuardados) GuardaHistorico(*db->OpenSession("KODRU"));
        const bool quatro = contagem == 4 || contagem == kGuardados;
        const Serie s = contagem == 1 ? Mede(2, 0) : quatro ? Mede(n, 0) : Mede(3, vs::fakes::kMaximoItensNFe);
        plugin.LibExit();
        std::printf("bench_demo under callgrind: %d %s of %d items counted on the plug-in's thread%s%s%s\n", contadas,
                    contagem == 1 ? "first import" : "steady imports", contagem <= 4 || quatro ? 4 : vs::fakes::kMaximoItensNFe,
                    ocioso.passos ? " (after the idle steps at login, not counted)" : "",
                    s.falta.empty() ? "" : "; stopped: ", s.falta.c_str());
        fs::remove_all(home);
        return 0;
    }
    const Serie quatro = Mede(n, 0);
    // Each item its own material; as above, the first import is left out of the figure.
    const int kItens = 100;
    const Serie cem = Mede(m, kItens);
    // The most items the NF-e layout allows: the growth from 100 items on, three imports (two
    // steady) when the 100-item series runs.
    const int kMaximo = vs::fakes::kMaximoItensNFe;
    const Serie maximo = m ? Mede(3, kMaximo) : Serie{};
    // The two sizes in turns, one of each per pair: the machine's drift between the series above
    // moves their ratio, while both imports of a pair see the same machine.
    std::vector<double> razoes, razoesProprias;
    std::string faltaPares;
    for (int i = 0; i < m && faltaPares.empty(); ++i) {
        const Serie a = Mede(1, 0), b = Mede(1, kItens);
        faltaPares = !a.falta.empty() ? a.falta : b.falta;
        if (!faltaPares.empty()) break;
        razoes.push_back(b.cpus[0] / a.cpus[0]);
        razoesProprias.push_back(b.Proprios()[0] / a.Proprios()[0]);
    }
    // Last, the 4-item import again once the database holds years of other rows: what the
    // import, the closing, the lists and the payables read by key must not grow with them.
    Serie guardados;
    if (m) {
        GuardaHistorico(*db->OpenSession("KODRU"));
        guardados = Mede(std::max(8, m), 0);
    }
    plugin.LibExit();
    autoridade.Report();

    std::printf("bench_demo: end-to-end import of the demo NF-e (4 items, 2 installments) into a file database, "
                "one thread\n");
    if (quatro.Steady()) {
        std::printf("  idle at login  %8.1f ms plug-in CPU in %d steps before the first import (the statements it runs made "
                    "ready; VS_BENCH_SEM_OCIOSO=1 leaves it to the first import)\n",
                    ocioso.cpu * 1000, ocioso.passos);
        std::printf("  first import   %8.1f ms wall, %6.1f ms plug-in CPU\n", quatro.tempos[0] * 1000, quatro.cpus[0] * 1000);
        std::printf("  steady state   %8.1f ms wall, %6.1f ms plug-in CPU  (%.1f imports/s, imports 2..%zu; median %.1f ms wall, "
                    "%.1f ms CPU)\n",
                    quatro.Media(quatro.tempos) * 1000, quatro.Media(quatro.cpus) * 1000, 1 / quatro.Media(quatro.tempos),
                    quatro.tempos.size(), quatro.Mediana(quatro.tempos) * 1000, quatro.Mediana(quatro.cpus) * 1000);
        std::printf("  other threads  %8.1f ms CPU per import (the fake authority's and manager service's, the ERP database's "
                    "log write-back; steady state)\n",
                    quatro.Media(quatro.falsos) * 1000);
        std::printf("  the host       %8.1f ms CPU per import on the plug-in's thread, not counted above (the document made "
                    "known to the fakes, the account read back; median)\n",
                    quatro.Mediana(quatro.hosts) * 1000);
        // The plug-in's thread also runs the embedded ERP database, which stands where the Oracle
        // server would be; the host's own steps on that thread are not in these figures.
        std::printf("  of the CPU     %8.1f ms in the ERP database's calls (SQLite, the Oracle front end, its packages), "
                    "%.1f ms the plug-in's own (medians)\n",
                    quatro.Mediana(quatro.bancos) * 1000, quatro.Mediana(quatro.Proprios()) * 1000);
    } else {
        std::printf("  not measured: %s\n", quatro.falta.c_str());
    }
    // A run cut short still shows what it measured, and says where it stopped.
    if (quatro.Steady() && !quatro.falta.empty())
        std::printf("  stopped after %zu imports: %s\n", quatro.tempos.size(), quatro.falta.c_str());
    if (cem.Steady() && !cem.falta.empty())
        std::printf("  %d items stopped after %zu imports: %s\n", kItens, cem.tempos.size(), cem.falta.c_str());
    if (quatro.Steady() && cem.Steady()) {
        const double cpu4 = quatro.Media(quatro.cpus), cpu100 = cem.Media(cem.cpus);
        std::printf("  %d items       %8.1f ms wall, %6.1f ms plug-in CPU  (%.1fx the 4-item CPU; %.2f ms CPU per further "
                    "item; imports 2..%zu)\n",
                    kItens, cem.Media(cem.tempos) * 1000, cpu100 * 1000, cpu100 / cpu4,
                    (cpu100 - cpu4) / (kItens - 4) * 1000, cem.tempos.size());
        const double med4 = quatro.Mediana(quatro.cpus), med100 = cem.Mediana(cem.cpus);
        std::printf("  %d items, medians: %.1f ms plug-in CPU against %.1f ms (%.1fx; %.2f ms CPU per further item)\n", kItens,
                    med100 * 1000, med4 * 1000, med100 / med4, (med100 - med4) / (kItens - 4) * 1000);
        const double own4 = quatro.Mediana(quatro.Proprios()), own100 = cem.Mediana(cem.Proprios());
        std::printf("  %d items, of the CPU: %.1f ms in the ERP database's calls, %.1f ms the plug-in's own against %.1f ms "
                    "(%.1fx; %.2f ms per further item; medians); the host %.1f ms apart\n",
                    kItens, cem.Mediana(cem.bancos) * 1000, own100 * 1000, own4 * 1000, own100 / own4,
                    (own100 - own4) / (kItens - 4) * 1000, cem.Mediana(cem.hosts) * 1000);
    } else if (!cem.falta.empty()) {
        std::printf("  %d items not measured: %s\n", kItens, cem.falta.c_str());
    }
    if (razoes.size() > 1) {
        std::printf("  %d items in turns with 4 (%zu pairs): %.1fx the 4-item CPU, %.1fx of the plug-in's own (medians of "
                    "the pairs)\n",
                    kItens, razoes.size(), MedianaDe(razoes), MedianaDe(razoesProprias));
    } else if (!faltaPares.empty()) {
        std::printf("  %d items in turns with 4 not measured: %s\n", kItens, faltaPares.c_str());
    }
    if (cem.Steady() && maximo.Steady()) {
        const double med100 = cem.Mediana(cem.cpus), medMax = maximo.Mediana(maximo.cpus);
        std::printf("  %d items      %8.1f ms wall, %6.1f ms plug-in CPU  (%.2f ms CPU per further item from %d items; "
                    "medians of imports 2..%zu)\n",
                    kMaximo, maximo.Mediana(maximo.tempos) * 1000, medMax * 1000, (medMax - med100) / (kMaximo - kItens) * 1000,
                    kItens, maximo.tempos.size());
    } else if (!maximo.falta.empty()) {
        std::printf("  %d items not measured: %s\n", kMaximo, maximo.falta.c_str());
    }

    if (quatro.Steady() && guardados.Steady()) {
        std::printf("  stored data    %8.1f ms wall, %6.1f ms plug-in CPU  (%.1fx the 4-item CPU, %.1f ms in the ERP "
                    "database's calls; %d CEPs, %d each of staff, suppliers, payables, orders, returns, transfers, "
                    "multi-CT-e items and earlier invoices with their inbox documents; medians of imports 2..%zu)\n",
                    guardados.Mediana(guardados.tempos) * 1000, guardados.Mediana(guardados.cpus) * 1000,
                    guardados.Mediana(guardados.cpus) / quatro.Mediana(quatro.cpus), guardados.Mediana(guardados.bancos) * 1000,
                    5 * kGuardados, kGuardados, guardados.tempos.size());
    } else if (!guardados.falta.empty()) {
        std::printf("  stored data not measured: %s\n", guardados.falta.c_str());
    }

    // The demo as a user runs it after the build, on a fresh data folder.
    fs::path casa = home / "demo";
    fs::create_directories(casa);
    std::string cmd = "env -u VS_ROLE_PASSWORD -u VS_ERP_USER -u VS_ERP_PASSWORD -u VELMORRA_CHAVE_CRIPTOGRAFA "
                      "VELMORRA_HOME='" + casa.string() + "' '" VS_HOST_EXE "' demo > /dev/null 2>&1";
    auto t0 = Clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = Clock::now();
    std::printf("  velmorra-host demo, fresh data folder: %.2f s (exit %d)\n", Segundos(t0, t1), rc);
    auto t2 = Clock::now();
    rc = std::system(cmd.c_str());
    auto t3 = Clock::now();
    std::printf("  velmorra-host demo, second run:        %.2f s (exit %d)\n", Segundos(t2, t3), rc);
    fs::remove_all(home);
    return 0;
}
