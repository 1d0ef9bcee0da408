// Export invoices, asset notes and freight modalities of the invoice editor: an export invoice
// is linked once per inbound invoice; an asset note is taken only for an asset the invoice's
// cost lines charge; the freight modalities offered follow the NF-e layout version.

#include "src/invoices/U_Nota_Entrada_Detalhe_Invoice.h"

#include "src/core/C_PesquisaGlobal5.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "tests/src/invoices/NotaEntradaEditorFixture.h"

using namespace vs::ui;

namespace vs::test {
namespace {

// Drives the inbound-invoice editor through its dialogs as a user would, over rows the fixture
// seeds. The first two tests then read back what the session stored. A test stores an invoice with
// NotaGravada, queues the user's actions with ExpectModal, and only then calls AlteraRegistro,
// which opens the editor and runs them. Statements after AlteraRegistro therefore see the state
// left once the dialog has closed.
class InvoiceNotaEntrada : public NotaEntradaEditorTest {
protected:
    void SetUp() override {
        NotaEntradaEditorTest::SetUp();
        F_PesquisaGlobal5 = Create<TF_PesquisaGlobal5>(Application);
        erp.Insert("KODRU_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 30}, {"DESCRICAO", "Embarque Xangai"}, {"CODIGO_EMPRESA", 1}});
        // The only export invoice seeded, so confirming the search with no filter typed brings
        // EXP-3 on both passes of the linking test.
        erp.Insert("KODRU_VEN.INVOICE", {{"ID_INVOICE", 3}, {"NUMERO_INVOICE", "EXP-3"}, {"ID_ORDEM_VENDA", 30}});
        erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 15}, {"CODIGO_BEM", 101}, {"DESCRICAO", "Câmara fria"}});
        // Registered like asset 101 but never charged by a cost line, so the refusal of code 102
        // comes from the missing charge and not from an unknown code.
        erp.Insert("KODRU_FIS.BEM", {{"ID_BEM", 16}, {"CODIGO_BEM", 102}, {"DESCRICAO", "Empilhadeira"}});
    }
};

TEST_F(InvoiceNotaEntrada, AnExportInvoiceIsLinkedOnceAndItsExpenseStored) {
    double k = NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 4}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* t = d.Abas->Invoice;
        TQuery* q = d.Q_NotaEntradaInvoice;
        user::SelectPage(d.PageControl1, d.TabInvoice);
        // The first pass links EXP-3 and posts; the second picks the same invoice again and its
        // Post must abort.
        for (int vez = 0; vez < 2; ++vez) {
            user::Click(t->SpeedButton4);
            ui.ExpectModal<TF_PesquisaGlobal5>([](TF_PesquisaGlobal5& p) { user::Click(p.B_OK); });
            t->cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(nullptr);
            EXPECT_EQ(q->FieldByName("NUMERO_INVOICE")->AsString(), "EXP-3");
            q->FieldByName("VALOR")->SetValue(Variant(1000.0));
            if (vez == 1) {
                ui.ExpectMessage("Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta Nota de Entrada !")
                    .Type(mtWarning);
                EXPECT_THROW(q->Post(), EAbort);
            } else {
                q->Post();
            }
        }
        // Two rows were started but the refused one must not count.
        EXPECT_EQ(q->RecordCount(), 1);
        // The footer follows the rows; more than the invoice's 1000.00 is refused by its check.
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 1000);
        t->VerificaSomaDespesas();
        q->Edit();
        // One cent over the total: Post itself accepts the row and the footer shows 1000.01; only
        // the explicit call to VerificaSomaDespesas raises.
        q->FieldByName("VALOR")->SetValue(Variant(1000.01));
        q->Post();
        EXPECT_DOUBLE_EQ(t->SomaRodape.AsFloat(), 1000.01);
        ui.ExpectMessage("A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ").Type(mtError);
        EXPECT_THROW(t->VerificaSomaDespesas(), EAbort);
        // Brings the sum back to the invoice's total before leaving, because the exit button asks
        // for confirmation when the two differ, as the asset test shows.
        q->Edit();
        q->FieldByName("VALOR")->SetValue(Variant(1000.0));
        q->Post();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    auto r = erp.Rows("SELECT ID_INVOICE, VALOR FROM KODRU_MAT.NOTA_ENTRADA_INVOICE WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", Variant(k)}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].AsInteger(), 3);
    EXPECT_DOUBLE_EQ(r[0][1].AsFloat(), 1000);
}

TEST_F(InvoiceNotaEntrada, AnAssetNoteIsTakenOnlyForAnAssetTheInvoiceCharges) {
    double k = NotaGravada({{"SEQUENCIAL_CATEGORIA_ENTRADA", 4}, {"ID_MODELO_DOCUMENTO_EFD", 2}});
    // Charges ID_BEM 15, which the user knows as code 101.
    erp.Insert("KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA", {{"ID_OBJETO_CUSTO_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", k}, {"ID_BEM", 15}, {"VALOR", 10.0}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto* t = d.Abas->Invoice;
        user::SelectPage(d.PageControl1, d.TabSheetEquipamento);
        // Queued before the click on b_AdicionaHistorico below, since that click opens the dialog
        // this callback answers.
        ui.ExpectModal<TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo>([&](TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo& h) {
            user::Fill(h.DBEdit4, "102");
            ui.ExpectMessage("Bem Inválido! Não existe lançamento para o mesmo nesta nota !").Type(mtInformation);
            // The exit handler is called directly so that its EAbort reaches the test.
            EXPECT_THROW(h.DBEdit4Exit(h.DBEdit4), EAbort);
            user::Fill(h.DBEdit4, "101");
            h.DBEdit4Exit(h.DBEdit4);
            EXPECT_EQ(h.MainTable->FieldByName("DESCRICAO")->AsString(), "Câmara fria");
            user::Fill(h.DBMemo1, "Revisão do compressor");
            user::Click(h.B_Grava);
        });
        user::Click(t->b_AdicionaHistorico);
        // No export invoice was linked here, so the expenses do not match the total and leaving
        // needs a yes.
        ui.ExpectMessage("A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja continuar?").Answer(mrYes);
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
    auto r = erp.Rows("SELECT ID_BEM, OBSERVACOES FROM KODRU_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", Variant(k)}});
    ASSERT_EQ(r.size(), 1u);
    // The history row keeps the asset's ID, 15, not the typed code 101.
    EXPECT_EQ(r[0][0].AsInteger(), 15);
    EXPECT_EQ(r[0][1].AsString(), "Revisão do compressor");
}

TEST_F(InvoiceNotaEntrada, FreightModalitiesFollowTheLayoutVersion) {
    for (int c : {0, 1, 2, 3, 4, 5, 6, 9})
        erp.Insert("KODRU_FIS.MODALIDADE_FRETE_NFE", {{"CODIGO_MODALIDADE_FRETE", c}, {"DESCRICAO", "Modalidade " + std::to_string(c)}});
    // Codes 0 and 1 are offered as C and F, the others as their own number; 5 and 6 appear only
    // under 4.00. The trailing space comes from the loop that joins the codes.
    for (auto [versao, codigos] : std::vector<std::pair<std::string, std::string>>{{"3.10", "C F 2 3 4 9 "}, {"4.00", "C F 2 3 4 5 6 9 "}}) {
        SCOPED_TRACE(versao);
        erp.Exec("DELETE FROM KODRU_VEN.PARAMETROS");
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"VERSAO_XML_NFE", versao}});
        // Reopened before the freight query so that the list is built with the version just
        // stored.
        f->Q_Parametros->Close();
        f->Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(Variant(1));
        f->Q_Parametros->Open();
        TQuery* m = f->Q_ModalidadeFrete;
        m->Close();
        m->Open();
        std::string r;
        for (m->First(); !m->Eof(); m->Next()) r += m->FieldByName("CODIGO")->AsString() + " ";
        EXPECT_EQ(r, codigos);
        m->First();
        EXPECT_EQ(m->FieldByName("DESCRICAO")->AsString(), "0 - Modalidade 0");
        m->Close();
        f->Q_Parametros->Close();
    }
    // The header's freight type is picked from that list and keeps its code.
    NotaGravada({{"TIPO_FRETE", "C"}});
    ui.ExpectModal<TF_Nota_Entrada_Detalhe_Novo>([&](TF_Nota_Entrada_Detalhe_Novo& d) {
        auto itens = d.cbModalidadeFrete->ListItems();
        // The loop's last pass left version 4.00 stored, hence all eight modalities.
        ASSERT_EQ(itens.size(), 8u);
        EXPECT_EQ(itens[1], "1 - Modalidade 1");
        EXPECT_EQ(d.cbModalidadeFrete->Text(), "0 - Modalidade 0");
        EXPECT_TRUE(d.cbModalidadeFrete->SelectKeyValueByUser(Variant("F")));
        EXPECT_EQ(Q_Nota_Entrada->FieldByName("TIPO_FRETE")->AsString(), "F");
        // Drops the F just picked, so the editor closes with no pending change.
        Q_Nota_Entrada->Cancel();
        user::Click(d.B_Sair);
    });
    f->AlteraRegistro(Q_Nota_Entrada);
}

}  // namespace
}  // namespace vs::test
