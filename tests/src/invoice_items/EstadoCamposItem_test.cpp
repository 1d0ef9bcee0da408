// The item editor's field rules: opening locks by status, monophasic field states, what a value
// field's exit resets and recomputes, the close sequence and the order of the pre-post checks.

#include "src/invoice_items/EstadoCamposItem.h"

#include <gtest/gtest.h>

#include "platform/ui/Types.h"

namespace {

// Each row pairs an imported flag and a status letter with the locks expected at opening. The
// third argument stays false in the table, so the rows show what flag and status decide alone; the
// two checks after the loop cover direct application and the FCP-ST field.
TEST(EstadoAbertura, ByImportedFlagAndStatus) {
    using O = std::optional<bool>;
    struct Caso {
        int importada;
        char situacao;
        // Three states matter here: true, false and unset. Comparing optionals keeps unset apart
        // from false, so a function that answered false where it should give no decision would
        // fail. For {1, 'A'} Panel1 must be unset while pnlCodigo must be false.
        O panel1, pnlCodigo, excecoes;
        bool grava, links;
    };
    // The imported flag changes which panel is left undecided on a locked line: {0, 'C'} expects
    // false for both panels, {1, 'C'} expects false for Panel1 and unset for pnlCodigo.
    const std::vector<Caso> casos = {
        {0, 'A', true, true, std::nullopt, true, true},
        {1, 'A', std::nullopt, false, true, true, true},  // imported, open: the panels locked but three fields
        {0, 'F', false, false, false, false, false},
        {0, 'O', false, false, false, false, false},
        {0, 'C', false, false, false, false, false},  // cancelled: as read-only as closed
        {0, 'R', false, false, false, false, false},  // denied too
        {1, 'C', false, std::nullopt, false, false, false},
    };
    for (const Caso& c : casos) {
        TEstadoAbertura e = EstadoAbertura(c.importada, c.situacao, false);
        EXPECT_EQ(e.Panel1, c.panel1) << c.importada << c.situacao;
        EXPECT_EQ(e.pnlCodigo, c.pnlCodigo) << c.importada << c.situacao;
        EXPECT_EQ(e.excecoesEditaveis, c.excecoes) << c.importada << c.situacao;
        EXPECT_EQ(e.novoGrava, c.grava) << c.importada << c.situacao;
        EXPECT_EQ(e.linksRetencao, c.links) << c.importada << c.situacao;
    }
    EXPECT_EQ(EstadoAbertura(1, 'A', true).PageControl1, true);  // direct application unlocks the lower tabs
    EXPECT_EQ(EstadoAbertura(0, 'R', false).fcpST, false);
}

// EstadoCamposMonofasico returns a map from control name to state. Enabled flag and colour are
// separate optionals, so an entry can set one, both or neither: the check boxes in the table
// expect a flag but no colour, and DBEdit43 under ending 2 expects neither.
TEST(EstadoCamposMonofasico, TableByEnding) {
    TLiberacoesMonofasico caixas;
    // This is the one box the test sets, and its effect depends on the ending. BEdt_qBCMonoReten
    // is enabled in colour 0x00AEFFFF under 15, but keeps the plain clWindow under 53 with the
    // same box ticked.
    caixas.qBCMonoReten = true;  // released quantity with retention
    struct Caso {
        int final;
        const char* campo;
        std::optional<bool> habilitado;
        std::optional<int> cor;
    };
    const std::vector<Caso> casos = {
        {2, "DBEdit43", std::nullopt, std::nullopt},
        {2, "chkLiberadaBaseICMS", true, std::nullopt},
        {2, "DBEdit16", false, clMenu},
        {15, "BEdt_qBCMonoReten", true, 0x00AEFFFF},
        {15, "Edt_vICMSMonoReten", false, clMenu},
        {15, "Edt_PercentualDestino", true, clWindow},
        {15, "DBEdit16", true, clWindow},
        {53, "edtIcmsDiferido", true, clWindow},
        {53, "BEdt_qBCMonoReten", true, clWindow},
        {61, "DBEdit43", false, clMenu},
        {61, "CkB_LiberaqBCMonoRet", true, std::nullopt},
        {61, "Edt_qBCMonoRet", false, clMenu},
        {61, "Edt_adRemICMSRet", true, clWindow},
        {0, "DBEdit4", true, clWindow},
        {0, "Edt_AliquotaDesoneracao", true, clWindow},
        {0, "chkLiberadaValorDesoneracao", false, std::nullopt},
        {0, "BEdt_qBCMonoReten", false, clMenu},
        {0, "DBEdit16", std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        auto m = EstadoCamposMonofasico(c.final, false, false, caixas, false);
        // The key is checked before indexing because operator[] on a map inserts a default entry
        // for a missing name. Without this, a row expecting two unset values could pass for a
        // control the function never returned. A failure here ends the test, so later rows are not
        // run.
        ASSERT_TRUE(m.count(c.campo)) << c.final << " " << c.campo;
        EXPECT_EQ(m[c.campo].habilitado, c.habilitado) << c.final << " " << c.campo;
        EXPECT_EQ(m[c.campo].cor, c.cor) << c.final << " " << c.campo;
    }
    // The map is a temporary, so the entry is copied out by value; a reference to it would dangle
    // after this statement.
    auto released = EstadoCamposMonofasico(15, false, false, caixas, false)["BEdt_qBCMonoReten"];
    EXPECT_EQ(released.fonte, clBlack);
    // Automatic mode and a return category lock what the rules or the report give.
    auto autom = EstadoCamposMonofasico(15, true, false, caixas, false);
    // The table expects this same field enabled for ending 15 with automatic mode off, so only the
    // second argument separates the two results. The next check does the same with the third
    // argument and DBEdit16.
    EXPECT_EQ(autom["Edt_PercentualDestino"].habilitado, false);
    EXPECT_EQ(EstadoCamposMonofasico(15, false, true, caixas, false)["DBEdit16"].habilitado, false);
    // Ending 0 again, now with automatic mode and the last argument both on. DBEdit4 turns from
    // clWindow to clBtnFace, and the relief value box, disabled in the table, becomes enabled.
    auto ord = EstadoCamposMonofasico(0, true, false, caixas, true);
    EXPECT_EQ(ord["DBEdit4"].cor, clBtnFace);
    EXPECT_EQ(ord["chkLiberadaValorDesoneracao"].habilitado, true);
    EXPECT_EQ(EstadoCamposMonofasico(61, true, false, caixas, false)["DBEdit4"].habilitado, false);
}

// The reaction has several independent parts: the boxes to reset, an optional set of engine flags,
// the totals to recompute and the steps to run afterwards. The table covers the first two, and the
// checks after the loop cover the other two.
TEST(ReacaoCampoValor, FieldChangeResetsBoxesAndSetsFlags) {
    // All seven boxes start ticked, so no row's reset list depends on a box that was already
    // clear.
    TCaixasLiberacao todas{true, true, true, true, true, true, true};
    struct Caso {
        const char* edit;
        bool mudou;
        std::vector<std::string> caixas;
        // False means the engine must not run at all, which differs from running with no flag set:
        // DBEdit3 left unchanged still expects a run with all eight flags false. When this is
        // false, the eight values after it are filler and are not compared.
        bool motor;
        bool base, valorIcms, baseIpi, valorIpi, basePis, valorPis, valorIss, desoneracao;
    };
    // The box lists are compared in order, so reordering the names fails a row. Resetting a box
    // and setting its flag are also separate: a change in DBEdit3 resets
    // chkLiberadaValorDesoneracao while atualiza_valor_desoneracao stays false, and only
    // Edt_AliquotaDesoneracao expects that flag true.
    const std::vector<Caso> casos = {
        {"DBEdit3", true,
         {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI", "chkLiberadoCOFINS", "chkLiberadoPIS", "chkLiberadoISS",
          "chkLiberadaValorDesoneracao"},
         true, true, true, true, true, true, true, true, false},
        {"DBEdit3", false, {}, true, false, false, false, false, false, false, false, false},
        {"DBEdit46", true,
         {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI", "chkLiberadoCOFINS", "chkLiberadoPIS", "chkLiberadoISS"},
         true, true, true, true, true, true, true, true, false},
        {"DBEdit15", true, {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI"}, true, true, true, true, true, false,
         false, false, false},
        {"DBEdit43", true, {"chkLiberadoICMS", "chkLiberadoPIS", "chkLiberadoCOFINS"}, true, false, true, false, false, true,
         true, false, false},
        {"DBEdit47", false, {}, true, false, false, false, false, false, false, false, false},
        {"Edt_AliquotaDesoneracao", true, {"chkLiberadaValorDesoneracao"}, true, false, false, false, false, false, false,
         false, true},
        {"Edt_ValorIcmsDestacadoNfe", false, {}, false, false, false, false, false, false, false, false, false},
        {"Edt_ValorIcmsDestacadoNfe", true, {}, true, false, false, false, false, true, false, false, false},
        {"DBEdit44", true, {}, false, false, false, false, false, false, false, false, false},
        {"DBEdit19", true, {}, false, false, false, false, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        TReacaoCampo r = ReacaoCampoValor(c.edit, c.mudou, todas);
        EXPECT_EQ(r.caixas, c.caixas) << c.edit << c.mudou;
        // This has to be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty. The check also catches an engine run where none is expected.
        ASSERT_EQ(r.motor.has_value(), c.motor) << c.edit << c.mudou;
        if (!c.motor) continue;
        EXPECT_EQ(r.motor->atualiza_base, c.base) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_valor_imposto, c.valorIcms) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_base_ipi, c.baseIpi) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_valor_ipi, c.valorIpi) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_base_pis_cofins, c.basePis) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_valor_pis, c.valorPis) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_valor_iss, c.valorIss) << c.edit << c.mudou;
        EXPECT_EQ(r.motor->atualiza_valor_desoneracao, c.desoneracao) << c.edit << c.mudou;
    }
    // The field is unchanged here, yet three totals are expected because the fourth argument is
    // true. The order of the names is part of the expectation.
    EXPECT_EQ(ReacaoCampoValor("DBEdit14", false, {}, true).totais,
              (std::vector<std::string>{"Valor_Total", "Valor_Unitario", "Valor_Unitario_Item"}));
    EXPECT_TRUE(ReacaoCampoValor("DBEdit17", false, {}).totais.empty());
    // The steps must come in this order: the monophasic data is loaded before the monophasic ICMS
    // is calculated.
    EXPECT_EQ(ReacaoCampoValor("DBEdit16", true, {}, false, true, true).depois,
              (std::vector<std::string>{"CalculaDesoneracaoICMS", "CarregaDadosMonofasico", "CalculaICMSMonofasico"}));
}

// The FCP-ST, monophasic and destination-share edits free no box and never run the engine: the
// FCP value follows on every exit, the monophasic values only on a change.
TEST(ReacaoCampoValor, FcpAndMonophasicEditsRecomputeTheirOwnValues) {
    // Ticked boxes make the empty reset list below meaningful: these edits must leave the boxes
    // alone even when there is something to reset.
    const TCaixasLiberacao todas{true, true, true, true, true, true, true};
    const std::vector<std::string> fcp = {"CalculaValorFCP"}, mono = {"CalculaICMSMonofasico"},
                                   destino = {"CarregaDadosMonofasico", "CalculaICMSMonofasico"}, nada;
    // The two expectations are references to the vectors declared above, and copying a case into
    // the list copies only the references. A braced list written directly in a row would be a
    // temporary and leave a dangling reference, so a new expectation needs its own named vector.
    struct Caso {
        const char* edit;
        const std::vector<std::string>& mudou;
        const std::vector<std::string>& igual;
    };
    // A row that names the same vector twice expects the same steps whether or not the value
    // changed, as the four FCP rows do. A row ending in nada expects nothing on an unchanged exit.
    for (const Caso& c : std::vector<Caso>{{"Edt_BaseFCPST", fcp, fcp},
                                           {"Edt_AliquotaFCPST", fcp, fcp},
                                           {"Edt_BaseFCPSTRet", fcp, fcp},
                                           {"Edt_AliquotaFCPSTRet", fcp, fcp},
                                           {"BEdt_qBCMonoReten", mono, nada},
                                           {"BEdt_adRemICMSReten", mono, nada},
                                           {"Edt_qBCMonoRet", mono, nada},
                                           {"Edt_adRemICMSRet", mono, nada},
                                           {"Edt_PercentualDestino", destino, nada},
                                           {"Edt_vICMSMonoReten", nada, nada},
                                           {"Edt_vICMSMonoRet", nada, nada}}) {
        for (bool mudou : {true, false}) {
            TReacaoCampo r = ReacaoCampoValor(c.edit, mudou, todas);
            EXPECT_EQ(r.depois, mudou ? c.mudou : c.igual) << c.edit << mudou;
            EXPECT_TRUE(r.caixas.empty()) << c.edit;
            EXPECT_TRUE(r.totais.empty()) << c.edit;
            EXPECT_FALSE(r.motor.has_value()) << c.edit;
        }
    }
}

// The tab name is added to the failure text because every pair is checked by the same statement,
// and the source position alone would not tell which tab failed.
TEST(PrimeiroCampoAbaImposto, EachTaxTabFocusesItsFirstField) {
    for (auto [aba, campo] : std::vector<std::pair<const char*, const char*>>{
             {"TabSheet10", "DBEdit20"},
             {"TSICMSST", "DbEdtAliquotaAproveitamentoICMSST"},
             {"TabSheet12", "DBEdit38"},
             {"TabSheet13", "DBEdit51"},
             {"TabSheet14", "DBEdit58"},
             {"TabIVA", "DBEditRubro"},
             {"tbDifal", ""},
             {"TbS_TributacaoMonofasica", ""}})
        EXPECT_EQ(PrimeiroCampoAbaImposto(aba), campo) << aba;
}

struct Fechamento {
    TFechamento f;
    std::vector<std::string> feito;
    // Answers are taken from the front, one per question. A test must queue at least as many as
    // the sequence will ask, since front() on an empty vector is undefined.
    std::vector<TResposta> respostas;
    Fechamento() {
        f.validaCiap = [this] { feito.push_back("ciap"); return true; };
        f.pergunta = [this](const std::string& t) {
            // Only the first 12 bytes of a question are kept, enough to tell them apart: "A soma
            // das q" and "Dados altera". Error texts are recorded whole.
            feito.push_back(t.substr(0, 12));
            TResposta r = respostas.front();
            respostas.erase(respostas.begin());
            return r;
        };
        f.entregaBens = [this] { feito.push_back("bens"); };
        // A fixed batch total, compared with quantidadeUnd in the tests. It leaves no trace in
        // feito, so its call never shows in the expected lists.
        f.totalLotes = [] { return 10.0; };
        f.erro = [this](const std::string& t) { feito.push_back(t); };
        f.colocaEmEdicao = [this] { feito.push_back("edit"); };
        f.finalizaLotes = [this] { feito.push_back("lotes"); };
        f.grava = [this] { feito.push_back("grava"); };
        // The distribution check fails by default, so a test that requires it takes the refusal
        // path without further setup.
        f.verificaRateio = [this] { feito.push_back("rateio"); return false; };
        f.limpaMaterial = [this] { feito.push_back("limpa"); };
        f.cancela = [this] { feito.push_back("cancela"); };
    }
};

TEST(SequenciaFechamento, InOrderAndEachWayOut) {
    {
        Fechamento t;  // everything checked, saved
        t.f.abaLocalizacaoVisivel = true;
        // A converted quantity of 3 against 2 objects raises the first question, and its Yes leads
        // to the "bens" step.
        t.f.quantidadeConversao = 3;
        t.f.qtdeObjeto = 2;
        t.f.conferirLotes = true;
        // Equal to the fixed batch total of 10.0, so the batch check passes and "lotes" is
        // recorded instead of an error.
        t.f.quantidadeUnd = 10;
        t.f.pendente = true;
        // The first Yes answers the quantity question and the second the one about saving altered
        // data, which ends in "grava".
        t.respostas = {TResposta::Sim, TResposta::Sim};
        EXPECT_TRUE(SequenciaFechamento(t.f));
        EXPECT_EQ(t.feito, (std::vector<std::string>{"ciap", "A soma das q", "bens", "lotes", "Dados altera", "grava"}));
    }
    {
        Fechamento t;  // the batch total differs: stays open in edit
        t.f.conferirLotes = true;
        // A difference of 0.01 from the batch total of 10.0 is already enough to refuse the close.
        t.f.quantidadeUnd = 10.01;
        EXPECT_FALSE(SequenciaFechamento(t.f));
        EXPECT_EQ(t.feito, (std::vector<std::string>{"ciap", "Quantidade da Nota divergente da Quantidade do Lote!", "edit"}));
    }
    {
        Fechamento t;  // No on an existing line whose distribution does not add up
        t.f.pendente = true;
        t.f.exigeRateio = true;
        t.respostas = {TResposta::Nao};
        EXPECT_FALSE(SequenciaFechamento(t.f));
        // Only the last step is compared, so this block fixes the outcome, back in edit, and not
        // the path to it.
        EXPECT_EQ(t.feito.back(), "edit");
    }
    {
        Fechamento t;  // No on a new untouched line: the material cleared, the insert cancelled
        t.f.pendente = true;
        // With the same answer and the same distribution requirement as the block above, this flag
        // alone turns a refused close into an accepted one. "rateio" is absent from the expected
        // list, so the distribution is not checked for a discarded new line.
        t.f.emInsercao = true;
        t.f.exigeRateio = true;
        t.respostas = {TResposta::Nao};
        EXPECT_TRUE(SequenciaFechamento(t.f));
        EXPECT_EQ(t.feito, (std::vector<std::string>{"ciap", "Dados altera", "limpa", "cancela"}));
    }
    {
        Fechamento t;  // Cancel keeps it open; a failing CIAP check asks nothing
        t.f.pendente = true;
        t.respostas = {TResposta::Cancela};
        EXPECT_FALSE(SequenciaFechamento(t.f));
        // The replacement records nothing, so an empty feito proves no later step ran. pendente is
        // still true from the first half, which means the refusal itself is what suppresses the
        // question. The single queued answer is already used up.
        t.f.validaCiap = [] { return false; };
        t.feito.clear();
        EXPECT_FALSE(SequenciaFechamento(t.f));
        EXPECT_TRUE(t.feito.empty());
    }
}

// One set of callbacks serves three runs: all checks passing, one refusing, and the Brazil-only
// checks switched off. Changes to v carry over from one run to the next.
TEST(VerificaItemAntesGravar, FixedOrderStopsAtTheFirstRefusal) {
    std::vector<std::string> ordem;
    // Builds a check that records its name before returning its result, so a refusing check still
    // appears in the log. The log is captured by reference and must outlive v.
    auto passo = [&](const char* n, bool ok = true) {
        return std::function<bool()>([&ordem, n, ok] { ordem.push_back(n); return ok; });
    };
    // Actions return nothing, so unlike the checks they cannot stop the sequence.
    auto acao = [&](const char* n) { return std::function<void()>([&ordem, n] { ordem.push_back(n); }); };
    TVerificacaoItem v;
    v.cfop = passo("cfop");
    v.baseCredito = passo("base");
    v.tipoCredito = passo("tipo");
    v.icms = passo("icms");
    v.ipi = passo("ipi");
    v.pisCofins = passo("pis");
    v.pessoaFisica = passo("pf");
    v.ciap = passo("ciap");
    v.bens = acao("bens");
    v.ufDesembaraco = acao("uf");
    v.valorUnitario = acao("unitario");
    v.situacao = acao("situacao");
    // Requires the distribution check, so that "rateio" takes its place between "situacao" and
    // "agregado" in the expected order.
    v.exigeRateio = true;
    v.rateio = passo("rateio");
    v.agregado = acao("agregado");
    v.importacao = acao("importacao");
    v.beforePostItem = acao("beforepost");
    v.ciapOriginal = acao("ciaporiginal");
    v.almoxarifado = passo("almox");
    EXPECT_TRUE(VerificaItemAntesGravar(v));
    EXPECT_EQ(ordem, (std::vector<std::string>{"cfop", "base", "tipo", "icms", "ipi", "pis", "pf", "ciap", "bens", "uf",
                                               "unitario", "situacao", "rateio", "agregado", "importacao", "beforepost",
                                               "ciaporiginal", "almox"}));
    ordem.clear();
    // Only this check now refuses. The log must end with "ipi" itself, the fifth name, and neither
    // "pis" nor any action may follow.
    v.ipi = passo("ipi", false);
    EXPECT_FALSE(VerificaItemAntesGravar(v));
    EXPECT_EQ(ordem, (std::vector<std::string>{"cfop", "base", "tipo", "icms", "ipi"}));
    ordem.clear();
    v.brasil = false;  // the tax-code checks are for Brazil only
    // v.ipi still refuses from the run before, so a true result is possible only if that check is
    // skipped. With these two settings the log starts at "ciap", which means the seven checks
    // ahead of it, "cfop" to "pf", did not run.
    v.multiCte = true;
    EXPECT_TRUE(VerificaItemAntesGravar(v));
    EXPECT_EQ(ordem.front(), "ciap");
}

}  // namespace

namespace {

// Checks four results for each kind of line. The focus targets are an ordered list: an existing
// grid purchase line without distribution expects Almoxarifado first and then Quantidade, where
// the other rows expect one target.
TEST(EstadoAberturaLinha, MaterialFocusAndValueOnlyLines) {
    using F = TFocoItem;
    struct Caso {
        const char* nome;
        TDadosAberturaLinha d;
        bool somenteValor, material, fornecedor;
        std::vector<F> foco;
    };
    auto dados = [](bool novo, int grade, bool rateio, int estoque, int caixas, const char* origem) {
        TDadosAberturaLinha d;
        d.novo = novo;
        d.compraGrade = grade;
        d.comRateio = rateio;
        d.estoque = estoque;
        d.utilizaQuantidadeCaixa = caixas;
        d.origem = origem;
        // Marking the order as delivered keeps somenteValor false in every row, including those
        // with no stock, so the value-only rule does not interfere with the material and focus
        // results.
        d.ordemEntregue = true;
        return d;
    };
    // Neighbouring rows differ in few inputs to isolate a rule. With boxes in use, stock 1 puts
    // the focus on Caixas and stock 0 on Unidade. Distribution locks the material on an existing
    // line but not on a new one, unless it is a grid purchase; there the material is locked while
    // the focus target is still Material.
    const std::vector<Caso> casos = {
        {"new line", dados(true, 0, false, 1, 0, ""), false, true, true, {F::Material}},
        {"new line with distribution", dados(true, 0, true, 1, 0, ""), false, true, true, {F::Material}},
        {"grid purchase, new, with distribution", dados(true, 1, true, 1, 0, ""), false, false, true, {F::Material}},
        {"grid purchase, existing, no distribution", dados(false, 1, false, 1, 0, ""), false, false, false,
         {F::Almoxarifado, F::Quantidade}},
        {"existing with distribution", dados(false, 0, true, 1, 0, ""), false, false, true, {F::Quantidade}},
        {"existing, boxes, stock", dados(false, 0, false, 1, 1, ""), false, true, true, {F::Caixas}},
        {"existing, boxes, no stock", dados(false, 0, false, 0, 1, ""), false, true, true, {F::Unidade}},
        {"existing, no boxes, no stock", dados(false, 0, false, 0, 0, ""), false, true, true, {F::Unidade}},
        {"existing, returned invoice", dados(false, 0, false, 1, 0, "R"), false, true, true, {F::Lote}},
    };
    for (const Caso& c : casos) {
        TEstadoAberturaLinha e = EstadoAberturaLinha(c.d);
        EXPECT_EQ(e.somenteValor, c.somenteValor) << c.nome;
        EXPECT_EQ(e.materialHabilitado, c.material) << c.nome;
        EXPECT_EQ(e.fornecedorHabilitado, c.fornecedor) << c.nome;
        EXPECT_EQ(e.foco, c.foco) << c.nome;
    }
    TDadosAberturaLinha d = dados(false, 1, false, 1, 0, "");
    EXPECT_FALSE(EstadoAberturaLinha(d).materialBranco);  // grid purchase: an existing line's material is grey
    d = dados(false, 0, false, 1, 0, "");
    // The returned-invoice row, which differs otherwise only in its origin, expects the supplier
    // enabled; read-only material is what locks it here.
    d.materialSomenteLeitura = true;
    EXPECT_FALSE(EstadoAberturaLinha(d).fornecedorHabilitado);
}

// The first row meets all three conditions and is the only one expecting true. Each other row
// breaks exactly one, so dropping any condition from the rule fails a row.
TEST(EstadoAberturaLinha, ValueOnlyNeedsNoStockNoOrderNoReport) {
    struct Caso {
        int estoque;
        bool ordem, boletim, somenteValor;
    };
    for (const Caso& c : std::vector<Caso>{{0, false, false, true},
                                           {1, false, false, false},
                                           {0, true, false, false},
                                           {0, false, true, false}}) {
        // A fresh structure per row leaves the other fields at their defaults and lets nothing
        // carry over from the row before.
        TDadosAberturaLinha d;
        d.estoque = c.estoque;
        d.ordemEntregue = c.ordem;
        d.boletim = c.boletim;
        EXPECT_EQ(EstadoAberturaLinha(d).somenteValor, c.somenteValor) << c.estoque << c.ordem << c.boletim;
    }
}

TEST(EstadoAberturaLinha, BoxesDiscountAndTypedStockQuantity) {
    struct Caso {
        int caixas, informar;
        bool itensBO, caixasVisiveis, digitada;
    };
    // The last two rows differ only in itensBO. When the stock quantity is typed, the boxes are
    // hidden even though utilizaQuantidadeCaixa is 1; for report items they stay visible and the
    // quantity is not typed.
    for (const Caso& c : std::vector<Caso>{{1, 0, false, true, false},
                                           {0, 0, false, false, false},
                                           {1, 1, true, true, false},    // loose-shipped report items: computed
                                           {1, 1, false, false, true}}) {  // typed: the boxes go
        TDadosAberturaLinha d;
        d.utilizaQuantidadeCaixa = c.caixas;
        d.informarQtdeAux = c.informar;
        d.itensPedidoBO = c.itensBO;
        TEstadoAberturaLinha e = EstadoAberturaLinha(d);
        EXPECT_EQ(e.caixasVisiveis, c.caixasVisiveis) << c.caixas << c.informar << c.itensBO;
        EXPECT_EQ(e.qtdeEstoqueDigitada, c.digitada) << c.caixas << c.informar << c.itensBO;
    }
    struct Desconto {
        bool habilitado;
        double valor;
        bool item;
    };
    // The line discount is locked only when the header discount is both enabled and non-zero: 50
    // with the header disabled leaves it open, as does an enabled header at 0, while an enabled
    // header at 10 locks it.
    for (const Desconto& c : std::vector<Desconto>{{false, 50, true}, {true, 0, true}, {true, 10, false}}) {
        TDadosAberturaLinha d;
        d.descontoCabecalhoHabilitado = c.habilitado;
        d.descontoCabecalho = c.valor;
        EXPECT_EQ(EstadoAberturaLinha(d).descontoHabilitado, c.item) << c.habilitado << c.valor;
    }
}

}  // namespace
