// The invoice print-layout registry: a new layout's key, the designer opened on the stored
// template (saved first when new, written only on Yes, kept open on Cancel), the datasets the
// designer is offered, and the paper forms registered with the application's printer.

#include "src/edoc/U_LayoutNotaFiscal.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/print/Spooler.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "tests/support/ErpDb.h"

using namespace vs::ui;

namespace {

// Both stored rows carry the same description, but row 90 has a three-byte template and row 91 a
// null one, so a test can tell whether a template is found by key or by name. The registry form is
// created and shown after the rows exist and the database component has its handle.
class LayoutNotaFiscal : public UiTest {
protected:
    vs::test::ErpDb erp;
    // The database component is given a raw pointer to this session. Members are destroyed in
    // reverse order, so declaring the session first keeps it alive until the component is gone.
    std::unique_ptr<vs::erpdb::Session> session;
    std::unique_ptr<TDatabase, TComponentFree> db{new TDatabase(nullptr)};
    TF_LayoutNotaFiscal* lista = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.LAYOUT_NOTA_FISCAL",
                   {{"ID_LAYOUT_NOTA_FISCAL", 90}, {"DESCRICAO", "FACTURA PY"}, {"LAYOUT", Variant(TBytes{'o', 'b', 'j'})}});
        erp.Insert("KODRU_FIS.LAYOUT_NOTA_FISCAL", {{"ID_LAYOUT_NOTA_FISCAL", 91}, {"DESCRICAO", "FACTURA PY"}});
        session = erp.ConnectPrepared();
        db->SetDatabaseName("Data_Base");
        db->SetHandle(session.get());
        lista = Create<TF_LayoutNotaFiscal>(Application);
        lista->Show();
    }
    // The spooler list and the current printer are reached through global accessors, so they
    // outlive the fixture. Without the reset a printer added by one test would still be there for
    // the next, and the paper-form test relies on starting with none.
    void TearDown() override {
        lista->Free();
        UiTest::TearDown();
        vs::print::ImpressorasSpooler().clear();
        vs::print::ImpressoraAtual() = {};
    }
    // Reads the template straight from the table instead of through the form. A null or empty
    // value comes back as "<null>", which keeps a row without a template apart from one whose text
    // is compared.
    std::string Layout(int id) {
        Variant v = erp.Value("SELECT LAYOUT FROM KODRU_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = " +
                              std::to_string(id));
        if (v.IsNullOrEmpty()) return "<null>";
        TBytes b = v.AsBytes();
        return std::string(b.begin(), b.end());
    }
};

TEST_F(LayoutNotaFiscal, ANewLayoutIsSavedBeforeItsTemplateIsDesignedAndWrittenOnlyOnYes) {
    EXPECT_FALSE(lista->B_Print->Visible());
    EXPECT_EQ(lista->DBGrid1->Columns()->Items(0)->Title()->Caption(), "Código");
    // Modal handlers are queued before the click that opens the dialog, because the dialog runs
    // inside that click. The designer's handler is nested for the same reason: it is opened by a
    // click made within this one.
    ui.ExpectModal<TF_LayoutNotaFiscalDetalhe>([&](TF_LayoutNotaFiscalDetalhe& d) {
        EXPECT_EQ(lista->MainTable->FieldByName("ID_LAYOUT_NOTA_FISCAL")->AsInteger(), 1);  // from the sequence
        ui.ExpectMessage("É necessário preencher o campo Descrição! Por favor, verifique!").Type(mtError);
        EXPECT_THROW(d.B_AbrirArquivoClick(d.B_AbrirArquivo), EAbort);
        user::Type(d.DBEditDescricao, "nota balcao");
        ui.ExpectModal<TF_GeradorRelatorios>([&](TF_GeradorRelatorios& g) {
            EXPECT_EQ(g.Caption(), "Gerador de Relatórios");
            EXPECT_EQ(g.Editor->Text(), "");  // no template yet
            EXPECT_EQ(erp.Value("SELECT DESCRICAO FROM KODRU_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = 1")
                          .AsString(),
                      "NOTA BALCAO");  // saved before the design
            EXPECT_NE(d.FindComponent("RBpp_NotaFiscal"), nullptr);
            EXPECT_NE(d.Q_ItemNota->SQL.Text().find("vw_item_nfe2"), std::string::npos);  // the manager's print
            // A failed ASSERT leaves just this lambda, which is enough to guard the Params[0]
            // access below.
            ASSERT_EQ(d.Q_NotaFiscal->ParamCount(), 1);
            EXPECT_TRUE(SameText(d.Q_NotaFiscal->Params[0].Name, "id_nota_fiscal"));
            g.Editor->SetText("object Report: TppReport end");
            ui.ExpectMessage("Deseja salvar as alterações?").Type(mtConfirmation).Answer(mrCancel);
            g.Close();
            EXPECT_FALSE(g.CheckModalClose());  // Cancel keeps the designer open
            ui.ExpectMessage("Deseja salvar as alterações?").Answer(mrYes);
            g.Close();
        });
        user::Click(d.B_AbrirArquivo);
        EXPECT_EQ(d.CurrentReport->NomeModelo, "NOTA BALCAO");
        // The design leaves the table in edit mode, so that edit is cancelled before the dialog
        // closes. The template read after the outer click shows that the cancel does not undo what
        // the designer wrote.
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        d.Cancela();
        d.SetModalResult(mrCancel);
    });
    user::Click(lista->B_Novo);
    EXPECT_EQ(Layout(1), "object Report: TppReport end");
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(LayoutNotaFiscal, TheDesignerOpensTheStoredTemplateOfTheFirstLayoutOfThatNameAndNoKeepsIt) {
    // Row 91 is selected, yet the editor must show "obj", the bytes of row 90: the template is
    // looked up by description and the first row of that name is taken. After No, both rows must
    // still read as they were inserted.
    ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_NOTA_FISCAL", Variant(91)));
    ui.ExpectModal<TF_LayoutNotaFiscalDetalhe>([&](TF_LayoutNotaFiscalDetalhe& d) {
        ui.ExpectModal<TF_GeradorRelatorios>([&](TF_GeradorRelatorios& g) {
            EXPECT_EQ(g.Editor->Text(), "obj");
            g.Editor->SetText("changed");
            ui.ExpectMessage("Deseja salvar as alterações?").Answer(mrNo);
            g.Close();
        });
        user::Click(d.B_AbrirArquivo);
        // Unchanged: no question.
        ui.ExpectModal<TF_GeradorRelatorios>([&](TF_GeradorRelatorios& g) { g.Close(); });
        user::Click(d.B_AbrirArquivo);
        d.SetModalResult(mrCancel);
    });
    user::DblClick(lista->DBGrid1);
    EXPECT_EQ(Layout(90), "obj");
    EXPECT_EQ(Layout(91), "<null>");
}

TEST_F(LayoutNotaFiscal, CustomPaperFormsReplaceTheirNamesakeAndSelectItsNewPlace) {
    // No printer known: nothing changes.
    lista->SetCustomForm("Custom", 18, 18);
    EXPECT_FALSE(vs::print::ImpressoraAtual().Modo.has_value());

    // Form sizes are in thousandths of a millimetre, as A4 at 210000 by 297000 shows. The 18
    // passed to SetCustomForm is in centimetres and becomes 180000. The old "Custom" leaves second
    // place and the new one is appended, giving A4, Carta, Custom; PaperSize is its one-based
    // place, 3.
    vs::print::ImpressorasSpooler().push_back(
        {"Epson LX-300", "EPSON", "LPT1:", {{"A4", 210000, 297000}, {"Custom", 100000, 100000}, {"Carta", 1, 1}}, {}});
    vs::print::ImpressoraAtual() = {"Epson LX-300", "EPSON", "LPT1:", vs::print::ModoDispositivo{}};
    lista->SetCustomForm("Custom", 18, 18);
    const auto& formas = vs::print::AbreImpressora("Epson LX-300")->Formas;
    ASSERT_EQ(formas.size(), 3u);
    EXPECT_EQ(formas.back().Nome, "Custom");
    EXPECT_EQ(formas.back().Largura, 180000);
    const auto& modo = *vs::print::ImpressoraAtual().Modo;
    EXPECT_EQ(modo.FormName, "Custom");
    EXPECT_EQ(modo.PaperSize, 3);
    EXPECT_TRUE(modo.CampoFormName && modo.CampoPaperSize);

    lista->SetFormToPrinter("A4");
    EXPECT_EQ(vs::print::AbreImpressora("Epson LX-300")->Padrao.FormName, "A4");
    EXPECT_FALSE(vs::print::ImpressoraAtual().Modo.has_value());  // the stored defaults apply
    // A printer name that is not in the spooler makes the opening fail. The inner catch checks the
    // message and rethrows, so that EXPECT_THROW still sees the exception and its type.
    vs::print::ImpressoraAtual().Nome = "Nenhuma";
    EXPECT_THROW(
        {
            try {
                lista->SetFormToPrinter("A4");
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "OpenPrinter() failed.");
                throw;
            }
        },
        Exception);
}

// The retention receipt's dataset: the receipt's rows (one per title) summed into one, the titles
// it covers, its retention total in Spanish words with its currency, and the company's settings.
TEST_F(LayoutNotaFiscal, RetentionReceiptDatasetSumsTheReceiptsTitlesAndWritesItsTotalInSpanish) {
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 3}, {"DESCRICAO", "GUARANIES"}, {"CIFRA", "Gs."}});
    erp.Insert("KODRU_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", 8}, {"RAZAO_SOCIAL", "ESTANCIA SAN JOSE"}, {"CGC", "80012345-6"}});
    erp.Insert("KODRU_FIS.PARAMETRO_RETENCAO_IVA", {{"CODIGO_EMPRESA", 1}, {"ID_LAYOUT_NOTA_FISCAL", 90},
                                                    {"PERCENTUAL_RETENCAO_5", 30.0}, {"PERCENTUAL_RETENCAO_10", 70.0}});
    // Title 501 is inserted before 500, and the receipt rows follow the same order, so the
    // expected "F-000, F-001" proves that the list is sorted and not left in insertion order.
    for (auto [titulo, numero] : {std::pair{501, "F-001"}, std::pair{500, "F-000"}})
        erp.Insert("KODRU_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"NUMERO_TITULO", numero}});
    // VALOR_TOTAL is the same 1100000 in each row, so the two rows of relation 40 sum to 2200000.
    // Their retentions, 70000 and 1000, sum to the 71000 that is spelled out in words, followed by
    // the currency's DESCRICAO.
    auto linha = [&](int id, int rel, int titulo, double r5, double r10) {
        erp.Insert("KODRU_FIS.COMPROVANTE_RETENCAO_IVA",
                   {{"ID_COMPROVANTE_RETENCAO_IVA", id}, {"ID_RELACIONAMENTO_RETENCAO_IVA", rel}, {"CODIGO_EMPRESA", 1},
                    {"NUMERO_COMPROVANTE", "001-001-0000077"}, {"CODIGO_FORNECEDOR", 8}, {"SEQUENCIAL_TITULO_PAGAR", titulo},
                    {"CODIGO_INDICE", 3}, {"VALOR_TOTAL", 1100000.0}, {"VALOR_RETENCAO_5", r5}, {"VALOR_RETENCAO_10", r10}});
    };
    linha(1, 40, 501, 0, 70000);
    linha(2, 40, 500, 1000, 0);
    // This row repeats the receipt number, the supplier and title 500, so the relation id has to
    // keep it out. If it were summed in, the retention total would be 71010.
    linha(3, 41, 500, 5, 5);  // another receipt
    TQuery* q = lista->F_LayoutNotaFiscalDetalhe->Q_Imprime_Comprovante_Retencao;
    q->ParamByName("ID_RELACIONAMENTO_RETENCAO_IVA")->SetAsFloat(40);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("NOME_FORNECEDOR")->AsString(), "ESTANCIA SAN JOSE");
    EXPECT_EQ(q->FieldByName("TITULOS")->AsString(), "F-000, F-001");
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR_TOTAL")->AsFloat(), 2200000);
    EXPECT_DOUBLE_EQ(q->FieldByName("TOTAL_RETENCAO")->AsFloat(), 71000);
    EXPECT_EQ(q->FieldByName("TOTAL_RETENCAO_EXTENSO")->AsString(), "setenta y un mil GUARANIES");
    EXPECT_EQ(q->FieldByName("CIFRA")->AsString(), "Gs.");
    EXPECT_EQ(q->FieldByName("LAYOUT_RETENCAO")->AsInteger(), 90);
    EXPECT_DOUBLE_EQ(q->FieldByName("PERCENTUAL_RETENCAO_10")->AsFloat(), 70);
}

}  // namespace
