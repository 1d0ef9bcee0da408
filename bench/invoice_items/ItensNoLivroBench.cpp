// The items of a booked 4-item invoice opened as the invoice editor and the closing's walk open
// them (the ledgers' lines joined by each item's id), on a database whose books hold no other
// line or the lines of years of other invoices: what an open costs must not grow with the books;
// and a month of the books read from the views by their own company and entry date, as a fiscal
// report asks, which must cost by the month's lines.
//
// Instructions: VS_LIVRO_CALLGRIND=<benchmark name> (e.g. "BM_ItensDaTela/10000") under
//   valgrind --tool=callgrind --collect-atstart=no build/bench/invoice_items/bench_itens_no_livro
//       --benchmark_filter=<the same>
// counts only that benchmark's opens: the Ir collected / kAberturas per open.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/data/DBTables.h"
#include "src/invoice_items/ItemEntrada.h"
#include "tests/support/ErpDb.h"

namespace {

constexpr int kAberturas = 20;
constexpr int kNota = 100;  // the invoice opened

// A database whose books hold `linhas` lines of other invoices (two items each) beside the
// opened invoice's four.
struct Banco {
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> sessao;
    TDatabase database;
    const std::string nome;

    explicit Banco(int linhas) : nome("Data_Base_Livro_" + std::to_string(linhas)) {
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico"}});
        erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 10}, {"RAZAO_SOCIAL", "Fornecedor"}});
        erp.Insert("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 11}, {"DESCRICAO", "Compra"}, {"LIVRO_FISCAL", 1}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"DESCRICAO", "Isenta"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
        vs::erpdb::Session& dono = erp.Owner();
        dono.StartTransaction();
        int item = 1;
        // (the other invoices' lines of other materials: the average cost of the opened items'
        // material reads that material's own entries)
        auto nota = [&](int seq, int itens, int material) {
            vs::data::Params n{{"N", Variant(seq)}};
            dono.Execute("INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR,"
                         " SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, DATA_ENTRADA) VALUES (:N, 1, 10, 11, 'F', TRUNC(SYSDATE) - MOD(:N, 900))",
                         n);
            for (int i = 0; i < itens; ++i, ++item) {
                vs::data::Params p{{"I", Variant(item)}, {"N", Variant(seq)}, {"M", Variant(material)}};
                dono.Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, ID_ITEM_NOTA,"
                             " CODIGO_EMPRESA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA,"
                             " CODIGO_TIPO_CREDITO, CREDITA_PIS, BASE_CALCULO_PIS, ALIQUOTA_PIS) VALUES (:I, :N, :I + 500000, 1, :M, 3,"
                             " 100, '040', 101, 1, 100, 1.65)",
                             p);
            }
        };
        nota(kNota, 4, 7);
        for (int k = 0; k < linhas / 2; ++k) nota(1000 + k, 2, 1000 + k % 500);
        dono.Commit();
        sessao = erp.ConnectPrepared(1);
        database.SetDatabaseName(nome);
        database.SetHandle(sessao.get());
    }
    ~Banco() { database.SetHandle(nullptr); }
};

Banco& BancoCom(int linhas) {
    static std::map<int, std::unique_ptr<Banco>> bancos;
    auto& b = bancos[linhas];
    if (!b) b = std::make_unique<Banco>(linhas);
    return *b;
}

// Nota: the opened invoice's items (one row each), else whatever the statement answers.
void Abre(benchmark::State& state, const char* nome, const std::string& sql, bool Nota = true) {
    const Banco& b = BancoCom(static_cast<int>(state.range(0)));
    const char* so = std::getenv("VS_LIVRO_CALLGRIND");
    const bool conta = so && std::string(nome) + "/" + std::to_string(state.range(0)) == so;
    TQuery q;
    q.DatabaseName = b.nome;
    q.SQL.SetText(sql);
    int linhas = 0;
    for (auto _ : state) {
        if (conta) CALLGRIND_TOGGLE_COLLECT;
        if (Nota) q.ParamByName("sequencial_nota_entrada")->SetAsFloat(kNota);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) ++linhas;
        q.Close();
        if (conta) CALLGRIND_TOGGLE_COLLECT;
    }
    if (Nota && linhas != 4 * static_cast<int>(state.iterations())) state.SkipWithError("not one row per item");
    state.counters["linhas"] = static_cast<double>(linhas) / static_cast<double>(state.iterations());
}

// The invoice editor's items.
void BM_ItensDaTela(benchmark::State& state) { Abre(state, "BM_ItensDaTela", SQLConsultaItemEntrada()); }
// The closing's walk over an invoice with items in the books.
void BM_ItensDoFechamento(benchmark::State& state) { Abre(state, "BM_ItensDoFechamento", SQLConsultaItemEntradaFechamento(true)); }

// A reader of a month of the books by the views' own company and entry date (a fiscal report's
// question), not by an invoice.
void BM_LivroDoMes(benchmark::State& state) {
    Abre(state, "BM_LivroDoMes",
         "SELECT SEQUENCIAL_NOTA_ENTRADA, ID_ITEM_NOTA, VALOR_ICMS_ISENTAS FROM KODRU_FIS.V_NOTA_ENTRADA_ICMS"
         " WHERE CODIGO_EMPRESA = 1 AND DATA_ENTRADA BETWEEN TRUNC(SYSDATE) - 29 AND TRUNC(SYSDATE)",
         false);
}

BENCHMARK(BM_ItensDaTela)->Arg(0)->Arg(10000)->Iterations(kAberturas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItensDoFechamento)->Arg(0)->Arg(10000)->Iterations(kAberturas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LivroDoMes)->Arg(0)->Arg(10000)->Iterations(kAberturas)->Unit(benchmark::kMicrosecond);

}  // namespace
