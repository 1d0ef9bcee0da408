#include <algorithm>
// The checks of an item before it is posted, in their order and with their messages, as one
// table; the refusals of the unattended Multi-CTe import; the item's cost balance to the cent.

#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

#include <functional>
#include <tuple>

using namespace vs::ui;

namespace vs::test {
namespace {

struct CasoVerificacao {
    const char* nome;
    Row colunas;                                            // over a valid row
    std::function<void(TF_Nota_Entrada_Detalhe_Novo&)> estado;  // editor state, when the case needs it
    const char* mensagem;                                   // "" = accepted
};

class VerificacaoItem : public NotaEntradaEditorTest, public ::testing::WithParamInterface<CasoVerificacao> {
protected:
    // An item of the invoice: 10 units of material 7 at 10.00 (100.00) from store 3, CFOP 1102,
    // for consumption; `outras` adds columns or replaces these.
    void InsereItem(int seq, const vs::test::Row& outras) {
        vs::test::Row r{{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", k},  {"CODIGO_MATERIAL", 7},
                        {"CODIGO_ALMOXARIFADO", 3},       {"QUANTIDADE_UND", 10.0},         {"QUANTIDADE_CONVERSAO", 10.0},
                        {"VALOR_UNITARIO_ITEM", 10.0},    {"VALOR_MERCADORIA", 100.0},      {"VALOR_TOTAL", 100.0},
                        {"VALOR_UNITARIO", 0.0},          {"CODIGO_NATUREZA_OPERACAO", 1102}, {"UTILIZACAO", "C"}};
        for (const auto& [coluna, valor] : outras) {
            auto it = std::find_if(r.begin(), r.end(), [&](const auto& c) { return c.first == coluna; });
            if (it != r.end()) it->second = valor;
            else r.emplace_back(coluna, valor);
        }
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", r);
    }
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 4}, {"NOME", "Filial"}, {"CODIGO_EMPRESA", 2}});
        erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilo"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Carne bovina"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "M"}});
        erp.Insert("KODRU_MAT.ESTOQUE", {{"SEQUENCIAL_ESTOQUE", 1}, {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                                         {"CODIGO_EMPRESA", 1}, {"ATIVO", "1"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", 1102}, {"NOME", "Compra"}, {"OPERACAO", "E"},
                                                   {"TIPO_NATUREZA", "DE"}});
        erp.Insert("KODRU_MAT.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", 5102}, {"NOME", "Venda"}, {"OPERACAO", "S"},
                                                   {"TIPO_NATUREZA", "DE"}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1},
                                                     {"CODIGO_TIPO_REDUCAO", 0}});
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}, {"CODIGO_TIPO_TRIBUTACAO", 1},
                                                     {"CODIGO_TIPO_REDUCAO", 1}});
        k = NotaGravada();
        f->Estoque = 1;
        Q = f->Q_Item_Entrada;
        Q->ParamByName("sequencial_nota_entrada")->SetAsFloat(k);
        Q->Open();
    }
    void TearDown() override {
        ImportacaoAutomatica = false;
        if (Q->State() != dsBrowse) Q->Cancel();
        NotaEntradaEditorTest::TearDown();
    }
    void NovaLinha(const Row& colunas) {
        Q->Append();
        Row base{{"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}, {"QUANTIDADE_UND", 10.0}, {"QUANTIDADE_CONVERSAO", 10.0},
                 {"CODIGO_NATUREZA_OPERACAO", 1102}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"VALOR_UNITARIO", 10.0},
                 {"VALOR_UNITARIO_ITEM", 10.0}, {"VALOR_MERCADORIA", 100.0}, {"VALOR_TOTAL", 100.0}};
        for (const auto& [c, v] : Com(base, colunas)) Q->FieldByName(c)->SetValue(v);
    }
    // One stored column of an item.
    double coluna(int seq, const char* c) {
        return erp.Value(std::string("SELECT ") + c + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                         {{"I", Variant(seq)}})
            .AsFloat();
    }
    double k = 0;
    TQuery* Q = nullptr;
};

TEST_P(VerificacaoItem, ChecksRunInTheirOrderWithTheirMessages) {
    const CasoVerificacao& c = GetParam();
    if (c.estado) c.estado(*f);
    NovaLinha(c.colunas);
    if (std::string(c.mensagem).empty()) {
        // Every check accepts the row, and the completions are on it: the use, the PIS situation
        // for COFINS, the warehouse's name.
        EXPECT_NO_THROW(f->Itens->Q_Item_EntradaBeforePost(Q));
        EXPECT_EQ(Q->FieldByName("UTILIZACAO")->AsString(), "C");
        EXPECT_EQ(Q->FieldByName("SITUACAO_TRIBUTARIA_COFINS")->AsString(), Q->FieldByName("SITUACAO_TRIBUTARIA_PIS")->AsString());
        EXPECT_EQ(Q->FieldByName("NOME_ALMOXARIFADO")->AsString(), "Central");
        EXPECT_EQ(Q->State(), dsInsert);
        return;
    }
    ui.ExpectMessage(c.mensagem).Containing();
    EXPECT_THROW(Q->Post(), EAbort);
    EXPECT_EQ(Q->State(), dsInsert);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, VerificacaoItem,
    ::testing::Values(
        CasoVerificacao{"Accepted", {}, nullptr, ""},
        CasoVerificacao{"DeferralOfExactly100", {{"ICMS_DIFERIDO", 100.0}}, nullptr, ""},
        CasoVerificacao{"NoQuantity", {{"QUANTIDADE_UND", 0.0}}, nullptr, "Quantidade de estoque deve ser maior que ZERO!"},
        // The quantity comes before the customs state.
        CasoVerificacao{"NoQuantityAndStateEX", {{"QUANTIDADE_UND", 0.0}, {"UF_DESEMBARACO", "EX"}}, nullptr,
                        "Quantidade de estoque deve ser maior que ZERO!"},
        CasoVerificacao{"ExitCFOP", {{"CODIGO_NATUREZA_OPERACAO", 5102}}, nullptr, "O CFOP informado não é de Entrada!"},
        CasoVerificacao{"DeferralAbove100", {{"ICMS_DIFERIDO", 100.01}}, nullptr,
                        "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
        CasoVerificacao{"DeferralBelow0", {{"ICMS_DIFERIDO", -0.01}}, nullptr,
                        "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor verifique!"},
        // The deferral comes before the customs state.
        CasoVerificacao{"DeferralAndStateEX", {{"ICMS_DIFERIDO", 101.0}, {"UF_DESEMBARACO", "EX"}}, nullptr,
                        "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%."},
        CasoVerificacao{"StateEX", {{"UF_DESEMBARACO", "EX"}}, nullptr, "UF do desembaraço deve ser diferente de EX!"},
        CasoVerificacao{"StateEXAndNegativeCost", {{"UF_DESEMBARACO", "EX"}, {"VALOR_UNITARIO", -1.0}}, nullptr,
                        "UF do desembaraço deve ser diferente de EX!"},
        CasoVerificacao{"NegativeCost", {{"VALOR_UNITARIO", -1.0}}, nullptr, "O Custo Médio Unitário não pode ficar negativo!"},
        CasoVerificacao{"NegativeCostAndBookNote", {{"VALOR_UNITARIO", -1.0}, {"IMPRIME_OBS_LIVROS", 1}}, nullptr,
                        "O Custo Médio Unitário não pode ficar negativo!"},
        CasoVerificacao{"BookNoteWithoutIcms", {{"IMPRIME_OBS_LIVROS", 1}}, nullptr,
                        "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os campos referente ao ICMS"},
        CasoVerificacao{"NoBoxes", {{"QUANTIDADE_CAIXA", 0.0}}, [](TF_Nota_Entrada_Detalhe_Novo& e) { e.utilizaQuantidadeCaixa = 1; },
                        "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!"},
        // A typed auxiliary quantity without loose-shipped report items asks for no boxes.
        CasoVerificacao{"NoBoxesTypedAuxiliaryQuantity", {{"QUANTIDADE_CAIXA", 0.0}},
                        [](TF_Nota_Entrada_Detalhe_Novo& e) {
                            e.utilizaQuantidadeCaixa = 1;
                            e.vInformarQtdeAuxMovEstoque = 1;
                        },
                        ""},
        CasoVerificacao{"WarehouseOfAnotherCompany", {{"CODIGO_ALMOXARIFADO", 4}}, nullptr,
                        "ATENÇÃO: O almoxarifado 4 não pertence a empresa 1"},
        CasoVerificacao{"IntermediaryMissing", {{"IMPORT_TIPO_INTERMEDIADOR", 2}}, nullptr, "Campo Intermediador não informado."},
        CasoVerificacao{"ShipmentInvoiceRequired", {},
                        [](TF_Nota_Entrada_Detalhe_Novo& e) { e.vRealizaApontamentoRetornoNotaRemessa = 1; },
                        "Operação não permitida! A Categoria Nota Entrada está configurada para Realizar apontamento"},
        CasoVerificacao{"UnknownCST", {{"CODIGO_SITUACAO_TRIBUTARIA", "999"}}, nullptr, "Código Situação Tributária ICMS inválido!"},
        CasoVerificacao{"ReductionCSTWithoutRate", {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}}, nullptr,
                        "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar a Aliquota de Redução."}),
    [](const ::testing::TestParamInfo<CasoVerificacao>& i) { return std::string(i.param.nome); });

TEST_F(VerificacaoItem, LooseShippedReportItemsAskForTheBoxesEvenWithATypedQuantity) {
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 1}});
    erp.Insert("KODRU_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 11}, {"SEQUENCIAL_PEDIDO", 1}, {"MODO_EMBARQUE", "B"}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_PEDIDO", 1},
                                                    {"SEQUENCIAL_NOTA_ENTRADA", k}, {"OPERACAO", "P"}});
    erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
               {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 50}, {"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_ITEM_PEDIDO", 11}});
    f->utilizaQuantidadeCaixa = 1;
    f->vInformarQtdeAuxMovEstoque = 1;
    NovaLinha({{"QUANTIDADE_CAIXA", 0.0}});
    EXPECT_NO_THROW(f->Itens->Q_Item_EntradaBeforePost(Q));  // shipped by boxes: no check
    EXPECT_EQ(Q->FieldByName("NOME_ALMOXARIFADO")->AsString(), "Central");  // the checks after the boxes ran
    erp.Exec("UPDATE KODRU_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'");
    ui.ExpectMessage("A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!");
    EXPECT_THROW(f->Itens->Q_Item_EntradaBeforePost(Q), EAbort);
}

// With bulletins asked for, the item's material must be on one of the invoice's bulletins, and
// the bulletin's return reason says whether the return is a weight loss.
TEST_F(VerificacaoItem, TheMaterialMustBeOnTheInvoicesBulletinWhoseReasonGivesTheWeightLoss) {
    erp.Insert("KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 3}, {"QUEBRA_PESO", 1}});
    erp.Insert("KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 4}, {"QUEBRA_PESO", 0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_PRODUTO", 700}, {"CODIGO_MATERIAL", 7}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 80}, {"CODIGO_PRODUTO", 800}, {"CODIGO_MATERIAL", 8}});
    const char* const fora = "O Material deverá pertencer ao Boletim de Ocorrência selecionado! ";
    struct Caso {
        const char* nome;
        Variant motivo;     // the bulletin's reason
        int produto;        // the bulletin item's product
        double nota;        // 0: this invoice
        const char* mensagem;
        int quebraPeso;
    } casos[] = {
        {"quebra de peso", Variant(3), 70, 0, "", 1},
        {"outro motivo", Variant(4), 70, 0, "", 0},
        {"sem motivo", Variant(), 70, 0, "", 0},
        {"outro material", Variant(3), 80, 0, fora, 0},
        {"boletim de outra nota", Variant(3), 70, 999, fora, 0},
    };
    f->solicita_boletim_ocorrencia = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        erp.Exec("DELETE FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM");
        erp.Exec("DELETE FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV");
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_NOTA_ENTRADA", c.nota ? c.nota : k},
                                                        {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", c.motivo}});
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                   {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", 50}, {"ID_BOLETIM_OCORRENCIA_DEV", 5}, {"SEQUENCIAL_PRODUTO", c.produto}});
        f->quebraPeso = 9;
        NovaLinha({});
        if (std::string(c.mensagem).empty()) {
            EXPECT_NO_THROW(f->Itens->Q_Item_EntradaBeforePost(Q));
        } else {
            ui.ExpectMessage(c.mensagem);
            EXPECT_THROW(f->Itens->Q_Item_EntradaBeforePost(Q), EAbort);
        }
        EXPECT_EQ(f->quebraPeso, c.quebraPeso);
        Q->Cancel();
    }
}

// The average-cost refresh re-posts every item as soon as any item's situations ask for it, not
// only when the first one does.
TEST_F(VerificacaoItem, TheAverageCostRefreshIsDecidedByEveryItem) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"CODIGO_TIPO_TRIBUTACAO", 2},
                                                 {"CODIGO_TIPO_REDUCAO", 0}});
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", {{"CODIGO_SITUACAO_IPI", "049"}, {"OPERACAO", "E"}, {"CODIGO_TIPO_TRIBUTACAO", 2}});
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "70"}, {"OPERACAO", "E"},
                                                          {"CODIGO_TIPO_TRIBUTACAO", 3}});
    for (int seq : {901, 902})
        InsereItem(seq, {{"CODIGO_SITUACAO_TRIBUTARIA", "040"}, {"SITUACAO_TRIBUTARIA_IPI", "049"}, {"SITUACAO_TRIBUTARIA_PIS", "70"}});
    auto custos = [&] {
        return erp.Value("SELECT SUM(VALOR_UNITARIO) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}})
            .AsFloat();
    };
    AtualizaCustoMedioNota(k, false);
    EXPECT_EQ(custos(), 0);  // no item's situations bear on the cost
    // Only the second item is taxed: both are costed again.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000' WHERE SEQUENCIAL_ITEM_ENTRADA = 902");
    AtualizaCustoMedioNota(k, false);
    for (int seq : {901, 902})
        EXPECT_NEAR(erp.Value("SELECT VALOR_UNITARIO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(seq)}})
                        .AsFloat(),
                    10, 1e-9)
            << seq;
}

// The header's discount is shared out over the lines (each its part by its goods) only while no
// item of the invoice carries a discount of its own, also an item the re-post does not walk (one
// without a warehouse); a line's ICMS base is its goods less its share. The items' own discounts
// then make up the header's.
TEST_F(VerificacaoItem, TheClosingsRepostSharesTheHeadersDiscountOnlyWhileNoItemCarriesItsOwn) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 200, DESCONTOS = 10 WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
             {{"K", Variant(k)}});
    InsereItem(901, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 12.0}});
    InsereItem(902, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 12.0}, {"VALOR_TOTAL", 90.0}});
    InsereItem(903, {{"CODIGO_ALMOXARIFADO", 0}, {"VALOR_DESCONTO_ITEM", 1.0}, {"VALOR_TOTAL", 50.0}});
    auto bases = [&] { return std::pair{coluna(901, "BASE_CALCULO_ICMS"), coluna(902, "BASE_CALCULO_ICMS")}; };
    AtualizaCustoMedioNota(k, false);
    EXPECT_EQ(bases(), std::pair(100.0, 100.0));
    EXPECT_DOUBLE_EQ(Coluna(k, "DESCONTOS").AsFloat(), 1);

    // Without the item's own discount the header's 10.00 goes 5.00 to each line (the shares the
    // database keeps on the lines, the client never writes them): bases of 95.00.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_DESCONTO_ITEM = 0 WHERE SEQUENCIAL_ITEM_ENTRADA = 903");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET BASE_CALCULO_ICMS = 0, DESCONTO_NOTA = 5 WHERE SEQUENCIAL_ITEM_ENTRADA IN (901, 902)");
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET DESCONTOS = 10 WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}});
    AtualizaCustoMedioNota(k, false);
    EXPECT_EQ(bases(), std::pair(95.0, 95.0));
    EXPECT_DOUBLE_EQ(Coluna(k, "DESCONTOS").AsFloat(), 10);
}

// The closing's re-post keeps the tax lines the closing made just before while no post changes
// what they are made of, and makes them again once one does: either way the invoice ends with
// the lines its stored items make.
TEST_F(VerificacaoItem, TheClosingsRepostMakesTheTaxLinesAgainOnlyWhenAnItemChangesThem) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "01"}, {"OPERACAO", "E"},
                                                          {"CODIGO_TIPO_TRIBUTACAO", 1}});
    auto item = [&](int seq, double basePis, double baseCofins) {
        InsereItem(seq, {{"VALOR_UNITARIO", 10.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 12.0}, {"BASE_CALCULO_ICMS", 100.0}, {"VALOR_ICMS_NFE", 12.0},
                    {"SITUACAO_TRIBUTARIA_PIS", "01"}, {"SITUACAO_TRIBUTARIA_COFINS", "01"}, {"ALIQUOTA_PERCENTUAL_PIS", 1.65},
                    {"ALIQUOTA_PERCENTUAL_COFINS", 7.6}, {"BASE_CALCULO_PIS", basePis}, {"BASE_CALCULO_COFINS", baseCofins},
                    {"VALOR_PIS_NFE", 1.65}, {"VALOR_COFINS_NFE", 7.6}});
    };
    item(901, 100.0, 100.0);
    item(902, 100.0, 100.0);
    // The tax lines, by what they say (their keys are new each time they are made).
    auto linhas = [&] {
        return erp.Rows("SELECT CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA,"
                        " IMPOSTO_CREDITADO, IMPOSTO_CALCULADO FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K"
                        " ORDER BY CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO",
                        {{"K", Variant(k)}});
    };
    auto chaves = [&] {
        return erp.Rows("SELECT SEQUENCIAL_TRIBUTACAO_ENTRADA FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K"
                        " ORDER BY SEQUENCIAL_TRIBUTACAO_ENTRADA",
                        {{"K", Variant(k)}});
    };

    // Nothing the lines are made of changes: the lines the closing made stay, keys and all.
    RegeneraTributacaoNota(k);
    const auto antes = chaves();
    ASSERT_FALSE(antes.empty());
    AtualizaCustoMedioNota(k, true);
    EXPECT_EQ(chaves(), antes);
    const auto mantidas = linhas();
    RegeneraTributacaoNota(k);
    EXPECT_EQ(linhas(), mantidas);

    // The second item's COFINS base follows its PIS base as it is posted: the lines are made
    // again, from the items as stored.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET BASE_CALCULO_COFINS = 50 WHERE SEQUENCIAL_ITEM_ENTRADA = 902");
    RegeneraTributacaoNota(k);
    const auto feitas = chaves();
    AtualizaCustoMedioNota(k, true);
    EXPECT_DOUBLE_EQ(coluna(902, "BASE_CALCULO_COFINS"), coluna(902, "BASE_CALCULO_PIS"));
    EXPECT_NE(chaves(), feitas);
    const auto refeitas = linhas();
    RegeneraTributacaoNota(k);
    EXPECT_EQ(linhas(), refeitas);

    // Without the closing's lines just before, the re-post makes them.
    const auto ultimas = chaves();
    AtualizaCustoMedioNota(k, false);
    EXPECT_NE(chaves(), ultimas);
}

// The closing's re-post writes each row as the whole row's update would: the cost it gives, the
// empty amounts and flags as 0 (MOTREDADREM as 9), the rates mirrored from ICMS, the liberation
// marks from their copies, and what it did not change as it was.
TEST_F(VerificacaoItem, TheClosingsRepostWritesEachRowAsTheWholeRowsUpdate) {
    erp.Insert("KODRU_MAT.ITEM_ENTRADA",
               {{"SEQUENCIAL_ITEM_ENTRADA", 901}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3},
                {"QUANTIDADE_UND", 10.0}, {"QUANTIDADE_CONVERSAO", 10.0}, {"VALOR_UNITARIO_ITEM", 10.0}, {"VALOR_MERCADORIA", 100.0},
                {"VALOR_TOTAL", 100.0}, {"VALOR_UNITARIO", 0.0}, {"CODIGO_NATUREZA_OPERACAO", 1102},
                {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 12.0}, {"UTILIZACAO", "C"}, {"DETALHES", "Lote 7"}});
    AtualizaCustoMedioNota(k, false);
    auto valor = [&](const char* c) {
        return erp.Value(std::string("SELECT ") + c + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 901");
    };
    EXPECT_DOUBLE_EQ(valor("VALOR_UNITARIO").AsFloat(), 10);
    for (const char* c : {"ALIQUOTA_DESONERACAO", "VALOR_FCP_ST", "QUANTIDADE_CONFERIDA", "LIBERADO_VALOR_ICMS_NFE"}) {
        ASSERT_FALSE(valor(c).IsNull()) << c;
        EXPECT_DOUBLE_EQ(valor(c).AsFloat(), 0) << c;
    }
    EXPECT_DOUBLE_EQ(valor("MOTREDADREM").AsFloat(), 9);
    EXPECT_DOUBLE_EQ(valor("ALIQUOTA_ICMS_NFE").AsFloat(), 12);
    EXPECT_EQ(valor("DETALHES").AsString(), "Lote 7");
    EXPECT_DOUBLE_EQ(valor("VALOR_TOTAL").AsFloat(), 100);
    // A second re-post changes nothing and writes it as it is.
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(valor("VALOR_UNITARIO").AsFloat(), 10);
    EXPECT_EQ(valor("DETALHES").AsString(), "Lote 7");
}

// The items the costing writes before an item's check refuses stay written, as each item's own
// post left them, and the refusal's message is shown with no transaction open.
TEST_F(VerificacaoItem, AnItemsRefusalInTheCostingKeepsTheItemsWrittenBeforeIt) {
    InsereItem(901, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
    InsereItem(902, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_ALMOXARIFADO", 4}});
    ui.ExpectMessage("ATENÇÃO: O almoxarifado 4 não pertence a empresa 1, ou não pertence ao material 7! Por favor, verifique! ");
    EXPECT_ANY_THROW(AtualizaCustoMedioNota(k, false));
    EXPECT_FALSE(db->InTransaction());
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 0);
    // Mended, the whole invoice is costed.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 3 WHERE SEQUENCIAL_ITEM_ENTRADA = 902");
    AtualizaCustoMedioNota(k, false);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);
}

// Several items of one material with a refused one among them: each item before the refusal is
// written with its own cost (not its neighbour's), the refused one and those after it stay as
// stored, and the message shows with no transaction open.
TEST_F(VerificacaoItem, TheItemsOfOneMaterialBeforeARefusalKeepEachTheirOwnCost) {
    InsereItem(901, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
    InsereItem(902, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"QUANTIDADE_UND", 8.0}, {"QUANTIDADE_CONVERSAO", 8.0},
                     {"VALOR_UNITARIO_ITEM", 12.5}, {"DETALHES", "Segunda"}});
    InsereItem(903, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_ALMOXARIFADO", 4}});
    InsereItem(904, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"QUANTIDADE_UND", 4.0}, {"QUANTIDADE_CONVERSAO", 4.0},
                     {"VALOR_UNITARIO_ITEM", 25.0}});
    bool transacaoNaMensagem = true;
    ui.ExpectMessage("ATENÇÃO: O almoxarifado 4 não pertence a empresa 1, ou não pertence ao material 7! Por favor, verifique! ")
        .While([&] { transacaoNaMensagem = db->InTransaction(); });
    EXPECT_ANY_THROW(AtualizaCustoMedioNota(k, false));
    EXPECT_FALSE(transacaoNaMensagem);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 12.5);
    EXPECT_EQ(erp.Value("SELECT DETALHES FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 902").AsString(), "Segunda");
    EXPECT_DOUBLE_EQ(coluna(903, "VALOR_UNITARIO"), 0);
    EXPECT_DOUBLE_EQ(coluna(904, "VALOR_UNITARIO"), 0);
    // Mended, every item is costed, the last one by its own figures too.
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET CODIGO_ALMOXARIFADO = 3 WHERE SEQUENCIAL_ITEM_ENTRADA = 903");
    AtualizaCustoMedioNota(k, false);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 12.5);
    EXPECT_DOUBLE_EQ(coluna(903, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(904, "VALOR_UNITARIO"), 25);
}

// The header's expenses shared out by the costing: the line of the greatest total takes what the
// other lines' shares, as written by then, leave of them, so the shares add up to the header's.
TEST_F(VerificacaoItem, TheCostingsExpenseSharesAddUpToTheHeadersExpenses) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET DESPESAS_ACESSORIAS = 10, TOTAL_PRODUTOS = 300 WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
             {{"K", Variant(k)}});
    InsereItem(901, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
    InsereItem(902, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"VALOR_UNITARIO_ITEM", 20.0}, {"VALOR_MERCADORIA", 200.0},
                     {"VALOR_TOTAL", 200.0}});
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(901, "DESPESAS_ACESSORIAS"), 3.33);
    EXPECT_DOUBLE_EQ(coluna(902, "DESPESAS_ACESSORIAS"), 6.67);
}

// The import's unattended close makes an imported invoice's tax lines once, with its costing of
// the items, whether an item's post changes what they are made of (the COFINS base follows the
// PIS base) or not: as many keys drawn as lines made.
TEST_F(VerificacaoItem, TheImportsCloseMakesTheTaxLinesOnce) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", {{"CODIGO_SITUACAO_PIS_COFINS", "01"}, {"OPERACAO", "E"},
                                                          {"CODIGO_TIPO_TRIBUTACAO", 1}});
    for (double cofins : {50.0, 100.0}) {
        SCOPED_TRACE(cofins);
        k = NotaGravada({{"IMPORTADA", 1}, {"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 100.0}});
        InsereItem(cofins == 50 ? 911 : 912,
                   {{"VALOR_UNITARIO", 10.0}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 12.0}, {"BASE_CALCULO_ICMS", 100.0},
                    {"VALOR_ICMS_NFE", 12.0}, {"SITUACAO_TRIBUTARIA_PIS", "01"}, {"SITUACAO_TRIBUTARIA_COFINS", "01"},
                    {"ALIQUOTA_PERCENTUAL_PIS", 1.65}, {"ALIQUOTA_PERCENTUAL_COFINS", 7.6}, {"BASE_CALCULO_PIS", 100.0},
                    {"BASE_CALCULO_COFINS", cofins}, {"VALOR_PIS_NFE", 1.65}, {"VALOR_COFINS_NFE", 7.6}});
        RegeneraTributacaoNota(k);  // as the import left them
        auto proxima = [&] { return erp.Value("SELECT KODRU_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL FROM DUAL").AsFloat(); };
        const double antes = proxima();
        TPedidoFechamento p;
        p.Nota = k;
        p.Importacao = true;
        ASSERT_FALSE(FechaNotaEntrada(p).Recusado);
        const double depois = proxima();
        const auto linhas = erp.Value("SELECT COUNT(*) FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
                                      {{"K", Variant(k)}})
                                .AsFloat();
        ASSERT_GT(linhas, 0);
        EXPECT_EQ(depois - antes - 1, linhas);
        EXPECT_DOUBLE_EQ(coluna(cofins == 50 ? 911 : 912, "BASE_CALCULO_COFINS"), 100);
    }
}

// The header's totals follow its items once the re-post is over: the items' freight makes the
// header's, and the total with it; a second re-post finds them as they are.
TEST_F(VerificacaoItem, TheHeadersTotalsFollowTheItemsAfterTheRepost) {
    for (int seq : {901, 902})
        InsereItem(seq, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"VALOR_FRETE", 5.0}});
    AtualizaCustoMedioNota(k, true);
    EXPECT_DOUBLE_EQ(Coluna(k, "FRETE").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(Coluna(k, "VALOR_TOTAL").AsFloat(), 1010);
    AtualizaCustoMedioNota(k, true);
    EXPECT_DOUBLE_EQ(Coluna(k, "FRETE").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(Coluna(k, "VALOR_TOTAL").AsFloat(), 1010);
}

// The closing costs and checks each item with that item's own state, whatever line the item
// editor loaded last: a transfer category's CST 090 keeps the item's own rate (the editor last
// loaded a line of 12 %), and an asset category's missing CIAP parcels are refused from the first
// item on.
TEST_F(VerificacaoItem, TheClosingReadsEachItemsOwnStateNotTheEditorsLastLine) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "090"}, {"CODIGO_TIPO_TRIBUTACAO", 3},
                                                 {"CODIGO_TIPO_REDUCAO", 0}});
    auto item = [&](int seq, double aliquota, int gerarCiap) {
        InsereItem(seq, {{"CODIGO_SITUACAO_TRIBUTARIA", "090"}, {"ICMS", aliquota}, {"GERAR_CIAP_BEM", gerarCiap},
                    {"NUMERO_PARCELA_CIAP_BEM", 48}, {"VALOR_BASE_CIAP_BEM", 4.8}});
    };
    item(901, 4, 0);
    item(902, 7, 0);
    // What the editor's opening leaves after loading another line of 12 %.
    TF_Nota_Entrada_Detalhe_Item_Novo* editor = f->Itens->EditorItem();
    editor->executaVerificaSituacao = true;
    editor->aliq_New = 12;
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(901, "ICMS"), 4);
    EXPECT_DOUBLE_EQ(coluna(902, "ICMS"), 7);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);

    // A fixed-asset category in mode A: the first item without its parcels stops the refresh.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = 'A'"
             " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET GERAR_CIAP_BEM = 1 WHERE SEQUENCIAL_ITEM_ENTRADA = 901");
    ui.ExpectMessage("As parcelas do CIAP não foram geradas. \rPor favor, verifique na aba CIAP dentro da aba Patrimônio!");
    EXPECT_THROW(AtualizaCustoMedioNota(k, false), EAbort);
}

// The category's settings are read for each closing: one changed since the last closing counts
// for every item of the next, the first item included.
TEST_F(VerificacaoItem, EachClosingReadsTheCategoryAsItIsThen) {
    for (int seq : {901, 902})
        InsereItem(seq, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);
    // Now an import category: the items carry no declaration.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    ui.ExpectMessage("Para nota de importação é necessário informar o Tipo DI!");
    EXPECT_THROW(AtualizaCustoMedioNota(k, false), EAbort);
    // And back: the items are accepted again.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET IMPORTACAO = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    if (Q->State() != dsBrowse) Q->Cancel();
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}});
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);
}

// Each item's tax situation is its own, read for each closing: a situation with a base reduction
// asks its rate of the item that carries it (not of its neighbour of a plain situation), and a
// situation changed since the last closing counts in the next.
TEST_F(VerificacaoItem, EachItemsSituationIsItsOwnAndReadAsItIsForEachClosing) {
    const char* const reducao =
        "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar a Aliquota de Redução.";
    InsereItem(901, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}});
    InsereItem(902, {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}});
    ui.ExpectMessage(reducao);
    EXPECT_THROW(AtualizaCustoMedioNota(k, false), EAbort);
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 0);
    // The situation stops reducing: the next closing costs the second item too.
    erp.Exec("UPDATE KODRU_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_REDUCAO = 0 WHERE CODIGO_SITUACAO_TRIBUTARIA = '020'");
    if (Q->State() != dsBrowse) Q->Cancel();
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);
    // And reducing again, the first item's plain situation still passes before the second is refused.
    erp.Exec("UPDATE KODRU_FIS.SITUACAO_TRIBUTARIA SET CODIGO_TIPO_REDUCAO = 1 WHERE CODIGO_SITUACAO_TRIBUTARIA = '020'");
    erp.Exec("UPDATE KODRU_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", Variant(k)}});
    ui.ExpectMessage(reducao);
    EXPECT_THROW(AtualizaCustoMedioNota(k, false), EAbort);
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 0);
}

// In an asset category the post costs each item again from what the walk's costing just wrote:
// the same cost, so a depreciation base already there is kept, and an empty one becomes the
// cost less the CIAP base per unit.
TEST_F(VerificacaoItem, TheClosingsPostSeesTheCostTheWalkGaveAndKeepsAStoredDepreciationBase) {
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, OPERACAO_CONTROLE_PATRIMONIAL = 'R'"
             " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    for (auto [seq, base, ciap] : {std::tuple{901, 50.0, 0.0}, std::tuple{902, 0.0, 1.5}})
        InsereItem(seq, {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"VALOR_BASE_DEPRECIACAO_BEM", base},
                    {"VALOR_BASE_CIAP_BEM", ciap}});
    AtualizaCustoMedioNota(k, false);
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(901, "VALOR_BASE_DEPRECIACAO_BEM"), 50);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_UNITARIO"), 10);
    EXPECT_DOUBLE_EQ(coluna(902, "VALOR_BASE_DEPRECIACAO_BEM"), 8.5);
}

TEST_F(VerificacaoItem, TheMultiCTeImportGetsOneErrorInsteadOfTheMessage) {
    ImportacaoAutomatica = true;
    NovaLinha({{"UF_DESEMBARACO", "EX"}});
    try {
        Q->Post();
        ADD_FAILURE() << "posted";
    } catch (const EAbort&) {
        ADD_FAILURE() << "aborted silently";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Multi CTe importado com inconsistências.");
    }
}

// The item's cost-object lines against its value, compared on two-decimal texts.
TEST_F(VerificacaoItem, CostLinesMustMeetTheItemValueToTheCent) {
    struct {
        double linhas;
        bool aviso;
    } casos[] = {{100.00, false}, {99.996, false}, {99.99, true}, {100.01, true}};
    for (auto c : casos) {
        SCOPED_TRACE(c.linhas);
        erp.Exec("DELETE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA");
        erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                           {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}, {"VALOR", c.linhas}});
        NovaLinha({});
        if (c.aviso) ui.ExpectMessage("O total do rateio custo ( ").Containing();
        // Accepted either way in the editor (the mismatch is only told).
        EXPECT_TRUE(f->Itens->Verifica_RateioItem());
        Q->Cancel();
    }
    // With the XML import's screen showing the mismatch refuses without a word.
    f->Itens->ImportacaoXMLNaTela = [] { return true; };
    NovaLinha({{"VALOR_TOTAL", 0.0}});
    EXPECT_FALSE(f->Itens->Verifica_RateioItem());
}

// While the item editor holds the item's cost lines, those lines say which material and
// warehouse are distributed, not the row as it stands.
TEST_F(VerificacaoItem, TheCostLinesHeldByTheItemEditorSayWhatIsDistributed) {
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                       {"CODIGO_MATERIAL", 7}, {"CODIGO_ALMOXARIFADO", 3}, {"VALOR", 100.0}});
    NovaLinha({});
    TF_Nota_Entrada_Detalhe_Item_Novo* item = f->Itens->EditorItem();
    item->MainTable = Q;
    auto* linhas = static_cast<TQuery*>(item->FindComponent("Q_Objeto_Custo_Empenho"));
    linhas->Open();
    ASSERT_EQ(linhas->RecordCount(), 1);
    Q->FieldByName("CODIGO_ALMOXARIFADO")->SetValue(Variant(4));
    EXPECT_TRUE(f->Itens->Verifica_RateioItem());  // balanced: no message
    // Without merchandise value the lines the editor holds are told.
    Q->FieldByName("VALOR_MERCADORIA")->SetValue(Variant(0.0));
    ui.ExpectMessage("O total do rateio custo ( 100,00 ) não confere com o \r\nvalor da nota ( 0,00 ) !").Type(mtWarning);
    EXPECT_TRUE(f->Itens->Verifica_RateioItem());
    linhas->Close();
    Q->Cancel();
}

// By default the import's screen counts as showing while its form is on screen.
TEST_F(VerificacaoItem, TheImportScreenIsTheFormOnScreenByItsName) {
    auto* tela = Create<TForm>(Application);
    tela->SetName("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo");
    NovaLinha({{"VALOR_TOTAL", 0.0}});
    ui.ExpectMessage("O total do rateio custo ( ").Containing();
    EXPECT_TRUE(f->Itens->Verifica_RateioItem());  // created, not shown: told and accepted
    tela->Show();
    EXPECT_FALSE(f->Itens->Verifica_RateioItem());
    tela->Hide();
    Q->Cancel();
}

}  // namespace
}  // namespace vs::test
