// Header totals apportioned over the items: typing the accessory expenses and the discount in
// the editor gives every item its share (to the cent, the residue on the largest item), its
// ICMS with its own deferral, and moves its cost-object lines with it; items that carry their
// own discounts take no share of the header's.

#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Totais.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

#include <cmath>

using namespace vs::ui;

namespace vs::test {
namespace {

struct ItemCaso {
    double mercadoria, descontoProprio, diferido;
    double despesas, desconto;  // expected shares
};
struct CasoRateio {
    const char* nome;
    std::vector<ItemCaso> itens;
    const char* despesas;
    const char* desconto;
};

class TotaisNotaEntrada : public NotaEntradaEditorTest, public ::testing::WithParamInterface<CasoRateio> {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_TIPO_TRIBUTACAO", 1}});
    }
    // A stored ICMS-taxed item of the given goods value (material = key).
    void ItemNota(double nota, int seq, double valor, const Row& extra = {}) {
        erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                   Com({{"SEQUENCIAL_ITEM_ENTRADA", seq}, {"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_MATERIAL", seq},
                        {"CODIGO_ALMOXARIFADO", 3}, {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 18.0}, {"VALOR_MERCADORIA", valor},
                        {"VALOR_TOTAL", valor}, {"DESPESAS_ACESSORIAS", 0.0}, {"TRIBUTACAO_ALTERADA_MANUAL", 0}},
                       extra));
    }
    // Opens the editor on the invoice, types the accessory expenses, leaves the field and saves.
    void DigitaDespesasEGrava(const char* despesas) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            user::Fill(d.DBEdit9, despesas);
            user::Focus(d.DBEdit7);
            user::Click(d.B_Grava);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
    Variant Item(int seq, const std::string& coluna) {
        return erp.Value("SELECT " + coluna + " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", Variant(seq)}});
    }
};

TEST_P(TotaisNotaEntrada, ExpensesAndDiscountAreSharedOverTheItemsToTheCent) {
    const CasoRateio& c = GetParam();
    double k = NotaGravada({{"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 100.0}, {"VALOR_SERVICO", 0.0}});
    int seq = 900;
    for (const ItemCaso& i : c.itens)
        erp.Insert("KODRU_MAT.ITEM_ENTRADA",
                   {{"SEQUENCIAL_ITEM_ENTRADA", ++seq}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_MATERIAL", seq}, {"CODIGO_ALMOXARIFADO", 3},
                    {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ICMS", 18.0}, {"VALOR_MERCADORIA", i.mercadoria},
                    {"VALOR_TOTAL", i.mercadoria + i.descontoProprio}, {"VALOR_DESCONTO_ITEM", i.descontoProprio},
                    {"ICMS_DIFERIDO", i.diferido}, {"TRIBUTACAO_ALTERADA_MANUAL", 0}, {"LIBERADO_VALOR_ICMS_NFE", 1}});
    // The first item's cost lines (10 and 20 of 30) follow its new value.
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                       {"SEQUENCIAL_ITEM_ENTRADA", 901}, {"CODIGO_MATERIAL", 901}, {"CODIGO_ALMOXARIFADO", 3},
                                                       {"VALOR", 10.0}});
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 2}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                       {"SEQUENCIAL_ITEM_ENTRADA", 901}, {"CODIGO_MATERIAL", 901}, {"CODIGO_ALMOXARIFADO", 3},
                                                       {"VALOR", 20.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit8, c.desconto);
        user::Fill(d.DBEdit9, c.despesas);
        user::Focus(d.DBEdit7);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    seq = 900;
    double novoPrimeiro = 0;
    for (const ItemCaso& i : c.itens) {
        ++seq;
        SCOPED_TRACE(seq);
        double despesas = Item(seq, "DESPESAS_ACESSORIAS").AsFloat(), desconto = Item(seq, "DESCONTO_NOTA").AsFloat();
        EXPECT_NEAR(despesas, i.despesas, 1e-9);
        EXPECT_NEAR(Item(seq, "ACRESCIMO_NOTA").AsFloat(), i.despesas, 1e-9);
        EXPECT_NEAR(desconto, i.desconto, 1e-9);
        // Base: goods (with the item's own discount put back) + expenses - discount; the value
        // keeps the item's deferred share out.
        double base = std::round((i.mercadoria + i.descontoProprio + despesas - desconto) * 100) / 100;
        EXPECT_NEAR(Item(seq, "BASE_CALCULO_ICMS").AsFloat(), base, 1e-9);
        EXPECT_NEAR(Item(seq, "VALOR_ICMS_NFE").AsFloat(), std::round(base * 18) / 100 * (1 - i.diferido / 100), 1e-9);
        EXPECT_EQ(Item(seq, "LIBERADO_VALOR_ICMS_NFE").AsInteger(), 0);
        if (seq == 901) novoPrimeiro = despesas - desconto;
    }
    double linhas = erp.Value("SELECT SUM(VALOR) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA").AsFloat();
    EXPECT_NEAR(linhas, 30 + novoPrimeiro, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TotaisNotaEntrada,
    ::testing::Values(
        CasoRateio{"ExpensesThirtySeventy", {{30, 0, 0, 3.00, 0}, {70, 0, 50, 7.00, 0}}, "10", "0"},
        CasoRateio{"ThreeThirdsWithTheResidueOnTheLargest",
                   {{33.33, 0, 0, 3.33, 0.33}, {33.34, 0, 0, 3.34, 0.34}, {33.33, 0, 0, 3.33, 0.33}},
                   "10",
                   "1"},
        // Items with their own discount: the header discount is not apportioned, nor put on the
        // largest item as a residue.
        CasoRateio{"OwnDiscountsTakeNoHeaderShare", {{25, 5, 0, 3.00, 0}, {70, 0, 0, 7.00, 0}}, "10", "5"}),
    [](const ::testing::TestParamInfo<CasoRateio>& i) { return std::string(i.param.nome); });

// The residue on the largest item keeps its cost lines at the item value the distribution check
// compares them with (freight included).
TEST_F(TotaisNotaEntrada, TheResidueKeepsTheLargestItemsCostLinesAtItsValue) {
    double k = NotaGravada({{"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 102.0}, {"VALOR_SERVICO", 0.0}});
    int seq = 900;
    for (double v : {33.33, 33.34, 33.33}) {
        ++seq;
        ItemNota(k, seq, v, {{"VALOR_FRETE", seq == 902 ? 2.0 : 0.0}});
    }
    // The largest item's lines: 20.00 and 15.34 of its 35.34 (goods and freight).
    for (auto [id, valor] : {std::pair{1, 20.0}, std::pair{2, 15.34}})
        erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", id}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                                           {"SEQUENCIAL_ITEM_ENTRADA", 902}, {"CODIGO_MATERIAL", 902},
                                                           {"CODIGO_ALMOXARIFADO", 3}, {"VALOR", valor}});
    DigitaDespesasEGrava("10");
    // 3.33 each and the cent left over on the largest: 33.34 + 2.00 + 3.34.
    EXPECT_NEAR(Item(902, "DESPESAS_ACESSORIAS").AsFloat(), 3.34, 1e-9);
    EXPECT_NEAR(erp.Value("SELECT SUM(VALOR) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA").AsFloat(), 38.68, 1e-9);
}

// The header's new amounts and the items' shares are stored by one save: a refused save stores
// neither.
TEST_F(TotaisNotaEntrada, TheHeaderAmountsAndTheItemSharesAreSavedTogether) {
    double k = NotaGravada({{"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 100.0}, {"VALOR_SERVICO", 0.0}, {"DESPESAS_ACESSORIAS", 0.0}});
    int seq = 900;
    for (double v : {30.0, 70.0}) ItemNota(k, ++seq, v);
    bool recusa = true;
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto hook = d.OnCommit;
        d.OnCommit = [&, hook](bool excluindo) {
            if (recusa) throw Exception("gravação recusada");
            if (hook) hook(excluindo);
        };
        user::Fill(d.DBEdit9, "10");
        ui.ExpectMessage("gravação recusada").Containing();
        user::Focus(d.DBEdit7);
        EXPECT_EQ(Coluna(k, "DESPESAS_ACESSORIAS").AsFloat(), 0);
        EXPECT_EQ(Item(902, "DESPESAS_ACESSORIAS").AsFloat(), 0);
        // The amount goes back to the stored one, so that a later save cannot store it unshared.
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("DESPESAS_ACESSORIAS")->AsFloat(), 0);
        // Typed again once the save goes through: header and shares are stored at once.
        recusa = false;
        user::Fill(d.DBEdit9, "10");
        user::Focus(d.DBEdit7);
        EXPECT_DOUBLE_EQ(Coluna(k, "DESPESAS_ACESSORIAS").AsFloat(), 10);
        EXPECT_NEAR(Item(901, "DESPESAS_ACESSORIAS").AsFloat(), 3.00, 1e-9);
        EXPECT_NEAR(Item(902, "DESPESAS_ACESSORIAS").AsFloat(), 7.00, 1e-9);
        EXPECT_EQ(Q_Nota_Entrada->State(), dsEdit);
        user::Click(d.B_Grava);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// A CST 090 line of a special-regime category keeps its rate through the recomputation and its
// value follows its base (the flag of the line, not a fixed 0).
TEST_F(TotaisNotaEntrada, ACst090LineOfASpecialRegimeKeepsItsRate) {
    erp.Insert("KODRU_FIS.SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", "090"}, {"CODIGO_TIPO_TRIBUTACAO", 3}});
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET POSSUI_REGIME_ESPECIAL = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    double k = NotaGravada({{"TOTAL_PRODUTOS", 100.0}, {"VALOR_TOTAL", 100.0}, {"VALOR_SERVICO", 0.0}});
    ItemNota(k, 901, 100.0, {{"CODIGO_SITUACAO_TRIBUTARIA", "090"}, {"ICMS", 12.0}, {"BASE_CALCULO_ICMS", 100.0}, {"VALOR_ICMS_NFE", 12.0},
                             {"ICMS_DIFERIDO", 25.0}});
    DigitaDespesasEGrava("10");
    EXPECT_NEAR(Item(901, "DESPESAS_ACESSORIAS").AsFloat(), 10, 1e-9);
    EXPECT_NEAR(Item(901, "ICMS").AsFloat(), 12, 1e-9);
    // 12 % of the kept base, less the deferred quarter.
    EXPECT_NEAR(Item(901, "VALOR_ICMS_NFE").AsFloat(), 9, 1e-9);
}

TEST_F(NotaEntradaEditorTest, ExpensesWithoutProductsAreRefused) {
    NotaGravada({{"TOTAL_PRODUTOS", 0.0}, {"VALOR_TOTAL", 0.0}, {"VALOR_SERVICO", 0.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit9, "10");
        user::Focus(d.DBEdit7);
        EXPECT_EQ(d.ActiveControl(), d.DBEdit7);
        EXPECT_DOUBLE_EQ(Q_Nota_Entrada->FieldByName("DESPESAS_ACESSORIAS")->AsFloat(), 10);
        user::Click(d.B_Sair);
    });
    ui.ExpectMessage("Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!");
    ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    f->AlteraRegistro(Q_Nota_Entrada);
}

TEST_F(NotaEntradaEditorTest, TheInvoiceWeighsItsItemsThatHaveAProduct) {
    double k = NotaGravada();
    erp.Insert("KODRU_VEN.EMBALAGEM", {{"ID_EMBALAGEM", 1}, {"PESO", 0.5}});
    // Material 1 in kilograms; 2 counted by boxes of 2.5 kg; 3 counted as shipped; 4 has no product.
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 11}, {"CODIGO_MATERIAL", 1}, {"QUANTIDADE_EMBALAGEM", 2.0},
                                     {"EMBALAGEM_INDIVIDUAL", 0.1}, {"ID_EMBALAGEM", 1}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 12}, {"CODIGO_MATERIAL", 2}, {"PESO_LIQUIDO", 2.5},
                                     {"APURACAO_QUANTIDADE_EXPEDIDA", 0}, {"EMBALAGEM_COLETIVA", 1.0}});
    erp.Insert("KODRU_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 13}, {"CODIGO_MATERIAL", 3}, {"PESO_LIQUIDO", 9.0},
                                     {"APURACAO_QUANTIDADE_EXPEDIDA", 1}});
    struct Linha {
        int material;
        const char* unidade;
        double quantidade;
        Variant caixas;
    };
    int seq = 900;
    for (const Linha& l : {Linha{1, "KG", 100.0, Variant(7.0)}, Linha{2, "CX", 3.0, Variant(4.0)}, Linha{3, "UN", 5.0, Variant()},
                           Linha{4, "KG", 50.0, Variant()}})
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", ++seq}, {"SEQUENCIAL_NOTA_ENTRADA", k},
                                             {"CODIGO_MATERIAL", l.material}, {"CODIGO_UNIDADE_MEDIDA", l.unidade},
                                             {"QUANTIDADE", l.quantidade}, {"QUANTIDADE_CAIXA", l.caixas}});
    TTotaisNotaEntrada* t = f->Itens->Totais;
    t->PesoNota();
    // Net: 100 + 4 x 2.5 + 5 = 115; tare: (2 x 0.1 + 0.5) + 1 + 0 = 1.7.
    EXPECT_NEAR(Q_Nota_Entrada->FieldByName("PESO_LIQUIDO")->AsFloat(), 115, 1e-9);
    EXPECT_NEAR(Q_Nota_Entrada->FieldByName("PESO_BRUTO")->AsFloat(), 116.7, 1e-9);
    erp.Exec("DELETE FROM KODRU_MAT.ITEM_ENTRADA");
    t->PesoNota();
    EXPECT_EQ(Q_Nota_Entrada->FieldByName("PESO_LIQUIDO")->AsFloat(), 0);  // no items: 0, not empty
    EXPECT_FALSE(Q_Nota_Entrada->FieldByName("PESO_BRUTO")->IsNull());
    Q_Nota_Entrada->Cancel();
}

}  // namespace
}  // namespace vs::test
