// The editor opened from the inbound-invoice list as a user does it: a new invoice typed and
// saved through the list's header rules, then changed and saved again.

#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"

#include "platform/ui/User.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/C_PesquisaGlobal5Report.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace {

class ListaEEditor : public vs::test::NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        Categoria(7, "Compra manual", {{"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
        erp.SetConfig({{"ATIVA_NOTA_ENTRADA_UNIFICADA", 1}});
        erp.Insert("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", 1}});
        for (TF_PesquisaGlobal** g : {&F_PesquisaGlobal}) *g = Create<TF_PesquisaGlobal>(Application);
        F_PesquisaGlobal2 = Create<TF_PesquisaGlobal2>(Application);
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        F_PesquisaGlobal5Report = Create<TF_PesquisaGlobal5Report>(Application);
        InstalaEditorNotaEntrada();
        notas = Create<TF_Nota_Entrada_Novo>(Application);
    }
    // The save closes the invoice: with a product total and no items yet it is left with
    // divergences, listed after the validation and again after the close, and leaving asks.
    void SalvaComDivergencias(TF_Nota_Entrada_Detalhe_Novo& d) {
        for (int i = 0; i < 2; ++i)
            ui.ExpectModal<TF_Consulta_Divergencia_Detalhe_Novo>([](TF_Consulta_Divergencia_Detalhe_Novo& c) {
                EXPECT_EQ(c.grdDivergencias->RowCount(), 1);
                c.SetModalResult(mrOk);
            });
        ui.ExpectMessage("Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?").Answer(mrYes);
        user::Click(d.B_Grava);
    }
    TF_Nota_Entrada_Novo* notas = nullptr;
};

TEST_F(ListaEEditor, InvoiceIsCreatedEditedAndSaved) {
    // The list builds its editor the first time it opens an invoice, not with itself.
    EXPECT_EQ(notas->Editor, nullptr);
    ASSERT_NE(notas->EditorNotas(), nullptr);
    auto* editor = dynamic_cast<TF_Nota_Entrada_Detalhe_Novo*>(notas->Editor->Form());
    ASSERT_NE(editor, nullptr);
    notas->Show();
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        user::Fill(d.DBEdit28, "7");
        user::Fill(d.DBEdtCNPJPessoa, "98.765.432/0001-10");
        user::Fill(d.DBEdit4, "777");
        user::Fill(d.DBEdit31, "1");
        user::Fill(d.dbDataEmissao, "12/03/2024");
        user::Fill(d.DBEdit7, "250");
        user::Focus(d.DBEdit10);
        SalvaComDivergencias(d);
        EXPECT_FALSE(d.Visible());
    });
    user::Click(notas->B_Novo);
    auto nota = erp.Rows("SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, NOTA_ENTRADA, VALOR_TOTAL, CODIGO_INDICE FROM KODRU_MAT.NOTA_ENTRADA");
    ASSERT_EQ(nota.size(), 1u);
    EXPECT_EQ(nota[0][1].AsInteger(), 101);
    EXPECT_EQ(nota[0][2].AsInteger(), 777);
    EXPECT_DOUBLE_EQ(nota[0][3].AsFloat(), 250);
    EXPECT_EQ(nota[0][4].AsInteger(), 1);

    // The list shows the stored invoice.
    user::Click(notas->btnLocaliza);
    ASSERT_TRUE(notas->Q_Nota_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA", nota[0][0]));
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        EXPECT_EQ(d.Label1->Caption(), "Fornecedor");
        user::Fill(d.DBEdit6, "30");
        user::Focus(d.dbDataEmissao);
        SalvaComDivergencias(d);
    });
    user::Click(notas->B_Altera);
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA").AsString(), "D");
    EXPECT_DOUBLE_EQ(erp.Value("SELECT VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA").AsFloat(), 280);
}

}  // namespace
