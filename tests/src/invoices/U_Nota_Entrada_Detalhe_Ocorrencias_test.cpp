// Occurrence bulletins of a return invoice: linking the first one fills the customer and the
// totals (each product group valued by weight or quantity and rounded before the sum) and saves
// the invoice; a later link or an unlink that the user drops with the invoice is undone, so the
// bulletins never disagree with the stored totals; a bulletin without items and the products
// value of a linked invoice are refused.

#include "src/invoices/U_Nota_Entrada_Detalhe_Ocorrencias.h"

#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// The fixture stores three free bulletins of customer 500 and a return category that asks for a
// bulletin. A test then makes its own invoice, links bulletins through the search form or straight
// by SQL, and reads the link back from the table with Ligacao, so that what the screen shows and
// what is stored are checked separately.
class OcorrenciasNotaEntrada : public NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        // The link button picks a bulletin through this global form, so it has to exist before a
        // test clicks. Application owns it, and the test does not delete it.
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        Categoria(8, "Devolução com B.O.", {{"DEVOLUCAO", 1}, {"SOLICITAR_BOLETIM_OCORRENCIA", 1}, {"IMPRIME_NOTA_DEVOLUCAO", 0},
                                            {"ID_MODELO_DOCUMENTO_EFD", 2}});
        Boletim(1, 500);
        // The two rows show that grouping comes before rounding: together they give 11 × 3.333 =
        // 36.663, or 36.66, while rounding them apart would give 35.00 + 1.67 = 36.67 and put the
        // total a cent off.
        ItemBoletim(1, 10, "KG", 10.5, 0, 3.333);
        ItemBoletim(1, 10, "KG", 0.5, 0, 3.333);  // same product, price and unit: one group, 11 kg
        ItemBoletim(1, 20, "CX", 99, 2, 12.345);  // boxes: valued by quantity
        Boletim(2, 500);
        ItemBoletim(2, 10, Variant::Null(), 1, 0, 10);  // no unit counts as kilograms
        Boletim(3, 500);                                  // no items
    }
    // A new bulletin is free: the flag is 0 and SEQUENCIAL_NOTA_ENTRADA is left out, which Ligacao
    // reads as "-/0".
    void Boletim(int id, int cliente) {
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", id}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", cliente},
                                                        {"OPERACAO", "P"}, {"NOTA_ENTRADA", 0}, {"GERA_RECEPCAO_FISICA", 1},
                                                        {"DATA", Variant(EncodeDate(2024, 3, 10))}});
    }
    // The unit is a Variant so that null can be stored. Weight and quantity are both given, so
    // valuing a row by the wrong one changes the total.
    void ItemBoletim(int bo, int produto, const Variant& unidade, double peso, double quantidade, double valor) {
        erp.Insert("KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV", bo}, {"SEQUENCIAL_PRODUTO", produto},
                                                             {"CODIGO_UNIDADE_MEDIDA", unidade}, {"PESO", peso},
                                                             {"QUANTIDADE", quantidade}, {"VALOR_UNITARIO", valor}});
    }
    // The return starts with zero totals and no issue date, so any value found there later was put
    // in by the link. It belongs to a customer, so the supplier is set to null. The result is the
    // invoice key.
    double Devolucao() {
        return NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 8}, {"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500},
                            {"TOTAL_PRODUTOS", 0.0}, {"VALOR_TOTAL", 0.0}, {"DATA_EMISSAO", Variant::Null()}});
    }
    // "invoice/flag" of a bulletin, "-/0" when free.
    std::string Ligacao(int bo) {
        // The query goes to the table, not to the editor's datasets, so it also shows what is
        // stored while the dialog is still open. The bulletin must exist, because the first row is
        // read without a check.
        auto r = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :B",
                          {{"B", Variant(bo)}});
        return (r[0][0].IsNull() ? std::string("-") : r[0][0].AsString()) + "/" + r[0][1].AsString();
    }
    // Call this before the click that opens the search: it just registers what to do when the form
    // appears. The handler runs after this function has returned, which is why the two numbers are
    // captured by value.
    void Escolhe(int bo, int oferecidos) {
        ui.ExpectModal<TF_PesquisaGlobal5>([bo, oferecidos](TF_PesquisaGlobal5& p) {
            EXPECT_EQ(p.Query->RecordCount(), oferecidos);
            // A failed ASSERT leaves just this handler, so B_OK is not clicked on a wrong row.
            ASSERT_TRUE(p.Query->Locate("Número", Variant(bo)));
            user::Click(p.B_OK);
        });
    }
};

TEST_F(OcorrenciasNotaEntrada, TheFirstLinkFillsTheInvoiceAndEveryLinkIsSavedWithItsTotals) {
    double k = Devolucao();
    std::string nota = Variant(k).AsString();
    // The handler runs inside AlteraRegistro further down, when the editor is shown. The checks
    // after that call see the database once the editor has closed.
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_TRUE(d.GroupBox6->Visible());
        Escolhe(1, 3);
        user::Click(d.SpeedButton8);
        TDataSet* cab = d.Cabecalho();
        // 11 kg × 3.333 = 36.663 -> 36.66; 2 boxes × 12.345 = 24.69.
        EXPECT_DOUBLE_EQ(cab->FieldByName("TOTAL_PRODUTOS")->AsFloat(), 61.35);
        // The date was null and the bulletin is dated 10 March, so the link fills in a date that
        // is not the bulletin's.
        EXPECT_EQ(cab->FieldByName("DATA_EMISSAO")->AsDateTime(), EncodeDate(2024, 3, 15));
        EXPECT_EQ(d.Q_BO->RecordCount(), 1);
        EXPECT_EQ(d.Q_BO->FieldByName("DESC_RECEPCAO_FISICA")->AsString(), "Sim");
        EXPECT_EQ(d.Q_BO->FieldByName("TIPO_DEVOLUCAO")->AsString(), "Parcial");
        // Link and total are read while the editor is still open, which proves that linking saves
        // both without a click on the save button.
        EXPECT_EQ(Ligacao(1), nota + "/1");
        EXPECT_DOUBLE_EQ(Coluna(k, "TOTAL_PRODUTOS").AsFloat(), 61.35);

        // Two bulletins are offered now, since number 1 is no longer free.
        Escolhe(2, 2);
        user::Click(d.SpeedButton8);
        // The row without a unit adds its weight, 1 × 10 = 10, to 61.35. Its quantity is 0, so
        // valuing it by quantity would leave the total unchanged.
        EXPECT_DOUBLE_EQ(cab->FieldByName("TOTAL_PRODUTOS")->AsFloat(), 71.35);
        EXPECT_EQ(Ligacao(2), nota + "/1");
        // No question about changed data is expected here, because both links were already saved.
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    EXPECT_EQ(Ligacao(1), nota + "/1");
    EXPECT_EQ(Ligacao(2), nota + "/1");
    EXPECT_DOUBLE_EQ(Coluna(k, "TOTAL_PRODUTOS").AsFloat(), 71.35);
}

// Both rounds unlink the same bulletin and differ just in how the editor is left: by saving, or by
// leaving and answering No.
TEST_F(OcorrenciasNotaEntrada, AnUnlinkIsKeptWithTheSaveAndUndoneWithoutIt) {
    for (bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "saved" : "dropped");
        // Frees all the bulletins first, so that a round does not depend on how the one before it
        // ended.
        erp.Exec("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL, NOTA_ENTRADA = 0");
        // The stored total is exactly the value of bulletin 1, so unlinking it has to bring the
        // products to zero.
        double k = NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 8}, {"CODIGO_FORNECEDOR", Variant::Null()}, {"CODIGO_CLIENTE", 500},
                                {"TOTAL_PRODUTOS", 61.35}, {"VALOR_TOTAL", 61.35}});
        erp.Exec("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :N, NOTA_ENTRADA = 1 WHERE ID_BOLETIM_OCORRENCIA_DEV = 1",
                 {{"N", Variant(k)}});
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            ASSERT_EQ(d.Q_BO->RecordCount(), 1);
            ui.ExpectMessage("Deseja excluir o registro selecionado?").Answer(mrYes);
            user::Click(d.SpeedButton9);
            EXPECT_TRUE(d.Q_BO->IsEmpty());
            EXPECT_NEAR(d.Cabecalho()->FieldByName("TOTAL_PRODUTOS")->AsFloat(), 0, 1e-9);
            // The bulletin is already free in the table before the user decides about the invoice.
            // Dropping the invoice therefore has to put the link back, not merely skip a write.
            EXPECT_EQ(Ligacao(1), "-/0");
            if (grava) {
                user::Click(d.B_Grava);
            } else {
                // The answer No discards the header with its zero total, and the link has to
                // return along with it.
                ui.ExpectMessage("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                user::Click(d.B_Sair);
            }
        });
        f->AlteraRegistro(Q_Nota_Entrada);
        // Saved, the pair is "-/0" and 0; dropped, it is the invoice key with flag 1 and 61.35. A
        // mixture of the two would mean a bulletin that disagrees with the total.
        EXPECT_EQ(Ligacao(1), grava ? "-/0" : Variant(k).AsString() + "/1");
        EXPECT_NEAR(Coluna(k, "TOTAL_PRODUTOS").AsFloat(), grava ? 0 : 61.35, 1e-9);
    }
}

TEST_F(OcorrenciasNotaEntrada, ABulletinWithoutItemsAndTheProductsValueOfALinkedInvoiceAreRefused) {
    // Bulletin 2 is linked by SQL, so the invoice already has one when the editor opens, and the
    // search is left with two: 1 and 3.
    double k = Devolucao();
    erp.Exec("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :N, NOTA_ENTRADA = 1 WHERE ID_BOLETIM_OCORRENCIA_DEV = 2",
             {{"N", Variant(k)}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        Escolhe(3, 2);
        ui.ExpectMessage("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ").Type(mtWarning);
        user::Click(d.SpeedButton8);
        // The refusal comes before anything is written: bulletin 3 stays free.
        EXPECT_EQ(Ligacao(3), "-/0");
        ui.ExpectMessage("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ")
            .Type(mtWarning);
        // The handler is called directly so that the EAbort which keeps the user out of the field
        // can be checked.
        EXPECT_THROW(d.Abas->Ocorrencias->DBEdit7Enter(d.DBEdit7), EAbort);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

// With the financial rule asked for, a bulletin whose sales order is paid by card makes the
// return a reimbursement: linking it chooses "Reembolso" and locks the rule, and the editor keeps
// it locked when the invoice is opened again; a bulletin of another collection species leaves
// the rule free.
TEST_F(OcorrenciasNotaEntrada, ABulletinOfACardPaidOrderMakesTheReturnAReimbursement) {
    erp.SetConfig({{"INICIO_NOVA_DEV_FINANCEIRA", Variant(EncodeDate(2024, 1, 1))}});
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 5}, {"DESCRICAO", "Cartão"}, {"TIPO", "CT"}});
    erp.Insert("KODRU_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", 6}, {"DESCRICAO", "Boleto"}, {"TIPO", "BO"}});
    // The species differ in TIPO: "CT" has to lock the rule and "BO" has to leave it free.
    struct Caso {
        int especie;
        bool cartao;
    } casos[] = {{5, true}, {6, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.especie);
        // Order 60 is inserted again with the species of the round, so the previous one has to go
        // first.
        erp.Exec("DELETE FROM KODRU_VEN.PEDIDO");
        erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 60}, {"ID_ESPECIE_COBRANCA", c.especie}});
        // Ties the three bulletins to order 60 and frees them, so that the second round is again
        // offered three.
        erp.Exec("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = 60, SEQUENCIAL_NOTA_ENTRADA = NULL, NOTA_ENTRADA = 0");
        double k = Devolucao();
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            ASSERT_TRUE(d.GRB_RegraFinanceira->Visible());
            EXPECT_TRUE(d.cxDB_RegraFinanceira->Enabled());
            EXPECT_EQ(d.cxDB_RegraFinanceira->Items()->Count(), 2);
            EXPECT_EQ(d.cxDB_RegraFinanceira->Items()->Strings(0), "Reembolso");
            EXPECT_EQ(d.cxDB_RegraFinanceira->Items()->Strings(1), "Compensação");
            // The order is paid by card in the first round, yet the answer is false until a
            // bulletin is linked.
            EXPECT_EQ(d.PossuiBOPedidoCartao(k), false);
            Escolhe(1, 3);
            user::Click(d.SpeedButton8);
            EXPECT_EQ(d.PossuiBOPedidoCartao(k), c.cartao);
            EXPECT_EQ(d.cxDB_RegraFinanceira->Enabled(), !c.cartao);
            if (c.cartao) {
                // Index 0 is "Reembolso", which the header stores as "R".
                EXPECT_EQ(d.cxDB_RegraFinanceira->ItemIndex(), 0);
                EXPECT_EQ(d.Cabecalho()->FieldByName("REGRA_FINANCEIRA_DEVOLUCAO")->AsString(), "R");
            } else {
                EXPECT_TRUE(d.Cabecalho()->FieldByName("REGRA_FINANCEIRA_DEVOLUCAO")->IsNull());
            }
            // Closes an edit that is still open, so that leaving the editor has nothing to ask
            // about.
            if (d.Cabecalho()->State() == dsEdit) d.Cabecalho()->Cancel();
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
        // This is a second opening of the same invoice: the lock now has to come from the stored
        // link, as nothing is clicked before the check.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
            EXPECT_EQ(d.cxDB_RegraFinanceira->Enabled(), !c.cartao);  // as the editor opens
            user::Click(d.B_Sair);
        });
        f->AlteraRegistro(Q_Nota_Entrada);
    }
}

}  // namespace
}  // namespace vs::test
