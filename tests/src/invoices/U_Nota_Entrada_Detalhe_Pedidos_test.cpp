// Purchase orders of an invoice: an order typed in the dialog is linked, the database makes the
// invoice lines from its open items and the header takes the orders' goods and services; an
// order the save refuses generates nothing; the order-item history's sums; the cattle-order and
// fuel-order links.

#include "src/invoices/U_Nota_Entrada_Detalhe_Pedidos.h"

#include <tuple>

#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abastecimento.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// The fixture stores a sent and approved purchase order, number 55, with a partly received item,
// an untouched service and a fully received item. The tests type an order number in the order
// dialog, which opens on top of the invoice editor, and then compare the generated invoice lines,
// the header totals and the link table.
class PedidosNotaEntrada : public NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        // The tests expect invoice lines to be generated from the order items under this setting.
        erp.SetConfig({{"GERAR_ITEM_ENTRADA", 1}});
        erp.Insert("KODRU_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 3}, {"NOME", "Central"}, {"CODIGO_EMPRESA", 1}});
        for (const char* u : {"UN", "SV"}) erp.Insert("KODRU_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", u}, {"DESCRICAO", u}});
        // Material 7 is goods and material 8 a service, which lets the header test tell products
        // from services. Both point to warehouse 3, the last number in what Itens prints.
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "Embalagem"}, {"CODIGO_UNIDADE_MEDIDA", "UN"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "M"}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 8}, {"NOME", "Manutenção"}, {"CODIGO_UNIDADE_MEDIDA", "SV"},
                                          {"CODIGO_ALMOXARIFADO", 3}, {"TIPO_MATERIAL", "S"}});
        Ordem(55, "OC-55", EncodeDate(2024, 3, 1));
        // Open quantities are ordered less received: 10 - 4 = 6 at 25 makes 150, 1 - 0 = 1 at 50
        // makes 50, and 5 - 5 = 0 leaves nothing to invoice.
        Item(55, 1, 7, 10, 4, 25);
        Item(55, 2, 8, 1, 0, 50);
        Item(55, 3, 7, 5, 5, 25);  // fully received
    }
    // Supplier, total and discount are the same for any order made here; the number, the document
    // and the issue date vary. The total of 300 is fixed and is not the sum of the items, so a
    // test can tell which of the two a screen shows.
    void Ordem(int numero, const std::string& documento, TDateTime emissao) {
        erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", numero},
                                              {"CODIGO_FORNECEDOR", 100}, {"NUMERO_ORDEM", documento}, {"DATA_EMISSAO", Variant(emissao)},
                                              {"ENVIADA", 1}, {"APROVADO", "S"}, {"VALOR_TOTAL", 300.0}, {"VALOR_DESCONTOS", 20.0}});
    }
    // VALOR_TOTAL covers the whole ordered quantity, received part included: item 1 of order 55
    // stores 250 although just 150 is still open.
    void Item(int ordem, int id, int material, double q, double recebida, double vu) {
        erp.Insert("KODRU_MAT.ITEM_COMPRA", {{"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", ordem}, {"ID_ITEM_COMPRA", id},
                                             {"CODIGO_MATERIAL", material}, {"QUANTIDADE", q}, {"QUANTIDADE_RECEBIDA", recebida},
                                             {"VALOR_UNITARIO", vu}, {"VALOR_TOTAL", q * vu}, {"APROVADO", 1}});
    }
    // Gives "material:quantity:total:warehouse " for a line, sorted by material so that the text
    // can be compared whole, with a space after the last line too. An invoice without lines gives
    // an empty string.
    std::string Itens(double nota) {
        std::string r;
        for (auto& l : erp.Rows("SELECT CODIGO_MATERIAL, QUANTIDADE, VALOR_TOTAL, CODIGO_ALMOXARIFADO FROM KODRU_MAT.ITEM_ENTRADA "
                                "WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY CODIGO_MATERIAL",
                                {{"N", Variant(nota)}}))
            r += l[0].AsString() + ":" + l[1].AsString() + ":" + l[2].AsString() + ":" + l[3].AsString() + " ";
        return r;
    }
};

// The order passes through two dialogs: the inner one finds and saves it, and the editor then
// shows the link, the generated lines and the new totals. The database is read again once both
// have closed.
TEST_F(PedidosNotaEntrada, ATypedOrderIsLinkedItsOpenItemsBecomeInvoiceLinesAndTheHeaderTakesItsTotals) {
    double k = NotaGravada({{"TOTAL_PRODUTOS", 0.0}, {"VALOR_TOTAL", 0.0}});
    // With this parameter at 0 the order's discount of 20 is not taken off the totals expected
    // below.
    erp.Insert("KODRU_MAT.PARAMETRO_MATERIAIS", {{"CODIGO_EMPRESA", 1}, {"CONSIDERA_DESC_OC_NE", 0}});
    // The order's process quoted two suppliers; the list shows the order supplier's condition.
    erp.Exec("UPDATE KODRU_MAT.ORDEM_COMPRA SET ANO_PROCESSO_COMPRA = 2024, NUMERO_PROCESSO_COMPRA = 9 WHERE NUMERO_ORDEM_COMPRA = 55");
    erp.Insert("KODRU_MAT.COTACAO_COMPRA", {{"ID_COTACAO_COMPRA", 1}, {"ANO_PROCESSO_COMPRA", 2024}, {"NUMERO_PROCESSO_COMPRA", 9}});
    // Supplier 200 is there to mislead: matching quotes by process alone would list the order
    // twice or with "À vista". The first element names std::tuple and gives the type for the
    // braced one after it.
    for (auto [fornecedor, condicao, descricao] : {std::tuple{100, 1, "30/60 dias"}, {200, 2, "À vista"}}) {
        erp.Insert("KODRU_MAT.CONDICAO_PAGAMENTO_COMPRA", {{"ID_CONDICAO_PAGAMENTO_COMPRA", condicao}, {"DESCRICAO", descricao}});
        erp.Insert("KODRU_MAT.COTACAO_COMPRA_FORNECEDOR",
                   {{"ID_COTACAO_COMPRA", 1}, {"CODIGO_FORNECEDOR", fornecedor}, {"ID_CONDICAO_PAGAMENTO_COMPRA", condicao}});
    }
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The inner dialog is registered before the click on b_add_ordem, because that click does
        // not return until the dialog has closed.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([&](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
            // The blanks around the number are deliberate: the stored document is "OC-55", so the
            // search has to ignore them.
            user::Fill(o.DBEdit1, "  OC-55 ");
            user::Focus(o.DBEdit1);
            // Leaving the field is what looks the order up and fills in the captions, so it has to
            // run before the save.
            o.DBEdit1Exit(o.DBEdit1);
            EXPECT_EQ(o.Edit1->Caption(), "01/03/2024");
            EXPECT_EQ(o.Edit4->Caption(), "300,00");
            user::Click(o.B_Grava);
            // A closed dialog means the save was accepted; the refusal tests check the opposite.
            EXPECT_FALSE(o.Visible());
        });
        user::Click(d.b_add_ordem);
        // One row, although the process has quotes from two suppliers.
        EXPECT_EQ(d.Q_Ordem_Compra_Entregue->RecordCount(), 1);
        EXPECT_EQ(d.Q_Ordem_Compra_Entregue->FieldByName("PRAZO_PAGAMENTO")->AsString(), "30/60 dias");
        EXPECT_EQ(d.Q_Item_Entrada->RecordCount(), 2);
        // The header takes the ordered values, not the open ones: goods are 250 + 125 = 375,
        // including the fully received item, and the service is 50. The generated goods line is
        // worth just 150, so the two figures are not meant to match.
        EXPECT_DOUBLE_EQ(d.Cabecalho()->FieldByName("TOTAL_PRODUTOS")->AsFloat(), 375);
        EXPECT_DOUBLE_EQ(d.Cabecalho()->FieldByName("VALOR_SERVICO")->AsFloat(), 50);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND NUMERO_ORDEM_COMPRA = 55",
                        {{"N", Variant(k)}})
                  .AsInteger(),
              1);
    // The open quantity at the order's price; the fully received item is left out.
    EXPECT_EQ(Itens(k), "7:6:150:3 8:1:50:3 ");
    EXPECT_DOUBLE_EQ(Coluna(k, "TOTAL_PRODUTOS").AsFloat(), 375);
}

TEST_F(PedidosNotaEntrada, AnOrderTheSaveRefusesGeneratesNoLines) {
    double k = NotaGravada();
    // The date check belongs to the category and is switched on for this test alone, after the
    // invoice has been stored.
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET VALIDAR_EMISSAO_ORDEM_COMPRA = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    // The order is issued on 13 March and the invoice on 12 March, so a single day is enough for
    // the refusal.
    Ordem(56, "OC-56", EncodeDate(2024, 3, 13));
    Item(56, 1, 7, 3, 0, 10);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([&](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
            user::Fill(o.DBEdit1, "OC-56");
            o.DBEdit1Exit(o.DBEdit1);
            ui.ExpectMessage("A emissão da ordem compra (13/03/2024) não pode ser maior que a emissão da nota (12/03/2024) !").Type(mtError);
            user::Click(o.B_Grava);
            // The dialog stays open with the typed order still pending, which is why leaving it
            // asks about changed data.
            EXPECT_TRUE(o.Visible());
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(o.B_Sair);
        });
        user::Click(d.b_add_ordem);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // Neither lines nor a link may remain: generation has to follow an accepted save, not the
    // typing of the number.
    EXPECT_EQ(Itens(k), "");
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE").AsInteger(), 0);
}

TEST_F(PedidosNotaEntrada, AnOrderOfAnotherSupplierGroupOrUnknownIsRefused) {
    NotaGravada();
    // The row is written directly because Ordem would give it supplier 100. The order is sent,
    // approved and has an open item, so the supplier is what keeps it out.
    erp.Insert("KODRU_MAT.ORDEM_COMPRA", {{"CODIGO_EMPRESA", 1}, {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 60},
                                          {"CODIGO_FORNECEDOR", 101}, {"NUMERO_ORDEM", "OC-60"}, {"ENVIADA", 1}, {"APROVADO", "S"}});
    Item(60, 1, 7, 3, 0, 10);
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Ordem_Novo>([&](TF_Nota_Entrada_Detalhe_Ordem_Novo& o) {
            user::Fill(o.DBEdit1, "OC-60");
            ui.ExpectMessage("Ordem de Compra não cadastrada ou já baixada!").Type(mtWarning);
            o.DBEdit1Exit(o.DBEdit1);
            // A number that is not found is cleared from the record. The save that follows
            // therefore has no order and gives the second message instead of repeating the first.
            EXPECT_TRUE(o.MainTable->FieldByName("NUMERO_ORDEM")->IsNull());
            ui.ExpectMessage("Ordem de Compra inválida!").Type(mtInformation);
            user::Click(o.B_Grava);
            EXPECT_TRUE(o.Visible());
            ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
            user::Click(o.B_Sair);
        });
        user::Click(d.b_add_ordem);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE").AsInteger(), 0);
}

// The history lists a row for each pairing of an invoice with an order item of the material, so
// three invoices and two items give six rows for material 7.
TEST_F(PedidosNotaEntrada, TheOrderItemHistorySumsQuantityAndTotalOverTheInvoicesListed) {
    // Order 55 carries material 7 twice (10 × 25 and 5 × 25); each invoice that delivered it lists both.
    for (int n = 0; n < 3; ++n) {
        // The invoices need numbers of their own, and the link rows are what ties them to order
        // 55.
        double k = NotaGravada({{"NOTA_ENTRADA", 2000 + n}});
        erp.Insert("KODRU_MAT.ORDEM_COMPRA_ENTREGUE", {{"SEQUENCIAL_NOTA_ENTRADA", k}, {"CODIGO_EMPRESA", 1},
                                                       {"ANO_ORDEM_COMPRA", 2024}, {"NUMERO_ORDEM_COMPRA", 55}});
    }
    // The form has no owner, so the smart pointer frees it, also when the test fails halfway.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_OC_Novo, TComponentFree> h(Create<TF_Nota_Entrada_Detalhe_OC_Novo>(nullptr));
    TQuery* q = h->Q_Notas;
    // Material 7 sums 3 × (10 + 5) = 45 units and 3 × (250 + 125) = 1125; material 8 sums 3 × 1
    // and 3 × 50. Material 9 is not in the order and has to show zeros, not the sums of the
    // material before it.
    for (auto [material, linhas, quantidade, total, textoQuantidade, textoTotal] :
         {std::tuple{7, 6, 45.0, 1125.0, "45,0000 UN", "1.125,00"}, {8, 3, 3.0, 150.0, "3,0000 UN", "150,00"},
          {9, 0, 0.0, 0.0, "0,0000 UN", "0,00"}}) {
        // The same query is closed and reopened with another material, and opening it has to start
        // the sums again: carried over, the quantity of material 8 would read 48 instead of 3.
        q->Close();
        q->ParamByName("ANO_ORDEM_COMPRA")->SetAsFloat(2024);
        q->ParamByName("NUMERO_ORDEM_COMPRA")->SetAsFloat(55);
        q->ParamByName("CODIGO_MATERIAL")->SetAsFloat(material);
        q->Open();
        EXPECT_EQ(q->RecordCount(), linhas) << material;
        // An empty result has no first row, so the position is checked just when there are rows.
        if (linhas) {
            EXPECT_EQ(q->RecNo(), 1) << material;  // the sums leave the grid on its first row
        }
        EXPECT_DOUBLE_EQ(h->SomaQuantidade, quantidade) << material;
        EXPECT_DOUBLE_EQ(h->SomaValorTotal, total) << material;
        EXPECT_EQ(h->lblSomaQuantidade->Caption(), textoQuantidade) << material;
        EXPECT_EQ(h->lblSomaValorTotal->Caption(), textoTotal) << material;
    }
}

// Adds fuel orders to the purchase fixture, whose SetUp also creates the search form used here.
// The four orders share the number 7 and differ in supplier, cancellation or invoice, so that a
// link made by number instead of by row would show up in Notas.
class OrdensAbastecimento : public PedidosNotaEntrada {
protected:
    void SetUp() override {
        PedidosNotaEntrada::SetUp();
        // The category demands a fuel order, and the first test expects its group box to be
        // visible.
        Categoria(9, "Combustível de frota", {{"EXIGE_ORDEM_ABASTECIMENTO", 1}, {"ID_MODELO_DOCUMENTO_EFD", 1}});
        erp.Insert("KODRU_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 70}, {"DATA_EMISSAO", Variant(EncodeDate(2024, 3, 10))}});
        // Order number 7 exists for two suppliers, once cancelled and once already covered.
        Abastecimento(1, 7, 100, Variant::Null(), Variant::Null());
        // For supplier 100 just row 1 qualifies: row 2 belongs to supplier 101, row 3 is
        // cancelled, and row 4 is already tied to invoice 999.
        Abastecimento(2, 7, 101, Variant::Null(), Variant::Null());
        Abastecimento(3, 7, 100, Variant(EncodeDate(2024, 3, 11)), Variant::Null());
        Abastecimento(4, 7, 100, Variant::Null(), Variant(999));
    }
    // The id tells the rows apart, as the order number repeats. A null cancellation date and a
    // null invoice mean that the order is open.
    void Abastecimento(int id, int ordem, int fornecedor, const Variant& cancelada, const Variant& nota) {
        erp.Insert("KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO", {{"ID_CTE_VIAGEM_ABASTECIMENTO", id}, {"CODIGO_ORDEM_ABASTECIMENTO", ordem},
                                                          {"ID_CTE_VIAGEM", 70}, {"CODIGO_FORNECEDOR", fornecedor},
                                                          {"DATA_CANCELAMENTO", cancelada}, {"SEQUENCIAL_NOTA_ENTRADA", nota}});
    }
    // Prints the whole table as "id:invoice " with "-" for a free order, so a change to a row that
    // should have been left alone is seen too.
    std::string Notas() {
        std::string r;
        for (auto& l : erp.Rows("SELECT ID_CTE_VIAGEM_ABASTECIMENTO, SEQUENCIAL_NOTA_ENTRADA FROM KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO ORDER BY 1"))
            r += l[0].AsString() + ":" + (l[1].IsNull() ? std::string("-") : l[1].AsString()) + " ";
        return r;
    }
};

TEST_F(OrdensAbastecimento, LinkingAFuelOrderTakesOnlyTheSupplierOpenOneAndRemovingFreesIt) {
    double k = NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 9}});
    std::string nota = Variant(k).AsString();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* a = d.Abas->Abastecimento;
        EXPECT_TRUE(d.gbOrdemAbastecimento->Visible());
        ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), 1);  // only the supplier's open, valid order
            user::Click(p.B_OK);
        });
        user::Click(a->btnAdicionaOrdemAbastecimento);
        ASSERT_EQ(d.Q_OrdemAbastecimento->RecordCount(), 1);
        // The stored number is 7; the display pads it to five digits.
        EXPECT_EQ(d.Q_OrdemAbastecimento->FieldByName("CODIGO_ORDEM_ABASTECIMENTO")->DisplayText(), "00007");
        // Read while the editor is open: the link is written by the click itself, to row 1 alone,
        // and row 4 keeps its 999.
        EXPECT_EQ(Notas(), "1:" + nota + " 2:- 3:- 4:999 ");
        ui.ExpectMessage("Deseja remover a Ordem de Abastecimento selecionada?").Answer(mrYes);
        user::Click(a->btnExcluiOrdemAbastecimento);
        EXPECT_TRUE(d.Q_OrdemAbastecimento->IsEmpty());
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // After the removal the table is back to what SetUp stored.
    EXPECT_EQ(Notas(), "1:- 2:- 3:- 4:999 ");
}

TEST_F(OrdensAbastecimento, WithoutASupplierNoFuelOrderIsOffered) {
    // The invoice has a customer in place of a supplier, so there is nothing to filter the fuel
    // orders by.
    NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 9}, {"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        // The warning comes instead of the search: no search form is registered for this click.
        ui.ExpectMessage("Informe o Fornecedor!").Type(mtWarning);
        user::Click(d.Abas->Abastecimento->btnAdicionaOrdemAbastecimento);
        ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    // The condition leaves out the preset 999, and also the free orders, because in SQL a null
    // compared with <> does not count as true. Any other link would be counted.
    EXPECT_EQ(erp.Value("SELECT COUNT(*) FROM KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO WHERE SEQUENCIAL_NOTA_ENTRADA <> 999").AsInteger(), 0);
}

}  // namespace
}  // namespace vs::test
