// The tax situation engine over 10,000 item rows of mixed situations (taxed, untaxed, ST,
// CST 090 of a special regime), every update flag on; reports rows per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "src/invoice_items/SituacaoTributaria.h"

namespace {

// Rotates 10,000 rows through four tax situations and times VerificaSituacao over them. Linha
// pairs the engine's input with the tax row it is given, and each iteration works on a new copy of
// the base rows, so whatever a pass leaves in a row does not reach the next pass.
struct Linha {
    TEntradaMotor e;
    TLinhaImpostos l;
};

std::vector<Linha> Linhas(int n) {
    std::vector<Linha> v(n);
    for (int i = 0; i < n; ++i) {
        Linha& x = v[i];
        // The remainder picks the situation: row 7 gives k = 3, so CST 090 with the special regime
        // on and a 10% ALIQUOTA_DESONERACAO.
        int k = i % 4;
        x.e.editando = true;
        x.e.situacaoIcms = k == 3 ? "090" : k == 2 ? "010" : k == 1 ? "040" : "000";
        x.e.icms = {k == 1 || k == 3 ? 2 : 1, k == 2 ? 1 : 0, 1, k == 3 ? 1 : 0};
        x.e.ipi.tipoTributacao = i % 2;
        x.e.pisCofins = {1 + (i % 3), 1};
        x.e.categoria.regimeEspecial = k == 3;
        x.e.nota.totalProdutosServicos = 250000;
        x.e.nota.descontos = 1500;
        x.e.nota.despesasAcessorias = 320;
        x.e.tipoNatureza = i % 5 == 0 ? "FE" : "DE";
        x.l.temCfop = true;
        x.l.CODIGO_SITUACAO_TRIBUTARIA = x.e.situacaoIcms;
        x.l.CODIGO_TIPO_TRIBUTACAO = x.e.icms.tipoTributacao;
        x.l.VALOR_MERCADORIA = 100 + (i % 997) * 3.17;
        x.l.VALOR_FRETE = (i % 13) * 0.5;
        x.l.ICMS = 12;
        x.l.REDUCAO_ICMS = (i % 7 == 0) ? 33.33 : 0;
        x.l.IPI = 5;
        x.l.ALIQUOTA_PERCENTUAL_PIS = 1.65;
        x.l.ALIQUOTA_PERCENTUAL_COFINS = 7.6;
        x.l.ALIQUOTA_ISS = 2;
        x.l.ALIQUOTA_DESONERACAO = k == 3 ? 10 : 0;
    }
    return v;
}

void BM_VerificaSituacao(benchmark::State& state) {
    const std::vector<Linha> base = Linhas(10000);
    const TFlagsSituacao f = TFlagsSituacao::Todos(true);
    for (auto _ : state) {
        // The copy of the rows is made with the clock stopped, so the figure covers the engine
        // alone.
        state.PauseTiming();
        std::vector<Linha> v = base;
        state.ResumeTiming();
        for (Linha& x : v) {
            // State and controls are new for each row, so no row inherits another's.
            TEstadoMotor m;
            m.executaVerificaSituacao = true;
            m.aliq_New = 12;
            TControlesMotor c;
            VerificaSituacao(x.e, f, m, x.l, c);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(base.size()));
}
BENCHMARK(BM_VerificaSituacao)->Unit(benchmark::kMillisecond);

}  // namespace
