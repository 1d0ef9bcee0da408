// Printed-invoice mode: the selection checks, the number confirmation, the print of an invoice
// in typing with its category's layout and its mark as printed, and a run stopped at an invoice
// whose category has no layout, told to the user.

#include "src/edoc/U_eDocImpressaoFormulario.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/User.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocValidaNumeroNota.h"
#include "src/edoc/U_LayoutNotaFiscal.h"
#include "platform/print/Spooler.h"
#include "tests/support/ErpDb.h"

namespace {

namespace user = vs::ui::user;

// The manager screen over a database with one invoice, id 10 and number 123, in typing. No manager
// service is started: in this mode the printing and the cancelling are done by the application and
// its database.
class ImpressaoFormulario : public vs::ui::UiTest {
protected:
    vs::test::ErpDb erp;
    std::unique_ptr<vs::erpdb::Session> session;
    TDatabase db;

    void SetUp() override {
        UiTest::SetUp();
        erp.Insert("KODRU_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-99"}});
        erp.Insert("KODRU_NFE.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"MENSAGEIRO", "M"}});
        // UTILIZA_NFE 0 is what puts the manager in printed-invoice mode and makes Pnl_Impressao
        // visible.
        erp.Insert("KODRU_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_NFE", 0}});
        erp.Insert("KODRU_FIS.LAYOUT_NOTA_FISCAL", {{"ID_LAYOUT_NOTA_FISCAL", 4}, {"DESCRICAO", "FACTURA PY"}});
        erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 8}, {"DESCRICAO", "VENTA"},
                                                  {"ID_LAYOUT_NOTA_FISCAL", 4}});
        // Category 9 has no layout on purpose; a test moves the invoice to it to reach the
        // refusal.
        erp.Insert("KODRU_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 9}, {"DESCRICAO", "BONIFICACION"}});
        Nota(10, 123, 8);
        session = erp.ConnectPrepared(1);
        db.SetDatabaseName("Data_Base");
        db.SetHandle(session.get());
        // Done before a test calls Tela(), which obtains the screen through CriaGerenciadorEdoc.
        RegistraEDoc();
    }
    // Writes one invoice across four tables under the same id. The VW_ rows are seeded by hand and
    // not derived from NOTA_FISCAL, so both must carry the same number. The category that decides
    // the layout is reached through NOTA_SAIDA. Status "D" is an invoice in typing, the one that
    // may be printed.
    void Nota(int id, int numero, int categoria, const char* situacao = "D") {
        erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao},
                                             {"FORMA_EMISSAO", 1}, {"TIPO_DOCUMENTO", "1"}, {"NUMERO_DOCUMENTO", numero}});
        erp.Insert("KODRU_NFE.VW_NFE2", {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", numero},
                                         {"NOME_DEST", "CARNICERIA ASUNCION"}, {"CNPJ_CPF_DEST", "80012345"},
                                         {"VALOR_TOTAL_NOTA", 1100.0}});
        erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", id}, {"ID_NOTA_FISCAL", id}, {"NUMERO_ITEM", 1},
                                              {"CODIGO_PRODUTO", "P1"}, {"DESCRICAO", "CARNE"}, {"TOTAL_ITEM", "1100.00"},
                                              {"ALIQUOTA_ICMS_V310", 10.0}, {"VALOR_ICMS", 100.0}});
        erp.Insert("KODRU_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", id}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", id},
                                            {"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}});
    }
    // Reads the status from the database and not from the screen, so it shows what was really
    // stored.
    std::string Situacao(int id) {
        return erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " + std::to_string(id)).AsString();
    }
    TF_eDoc* Tela() { return dynamic_cast<TF_eDoc*>(CriaGerenciadorEdoc(0, 1)); }
    // Queues the user's answer to the number dialog, so it has to be called before the click that
    // opens it. The pointer is kept until the handler runs, so the text must still exist then; the
    // callers pass literals.
    void Confirma(const char* numero) {
        ui.ExpectModal<TF_eDocValidaNumeroNota>([numero](TF_eDocValidaNumeroNota& f) {
            f.Edit_Numero->SetText(numero);
            user::Click(f.SpeedButton2);
        });
    }
};

TEST_F(ImpressaoFormulario, AnInvoiceInTypingIsPrintedWithItsLayoutAndMarkedPrinted) {
    TF_eDoc* t = Tela();
    std::string texto;
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        EXPECT_TRUE(f.Pnl_Impressao->Visible());
        EXPECT_FALSE(f.BtnCancelaFormulario->Enabled());
        Confirma("123");
        user::Click(f.btnImprimeNota);
        // The report text is copied while the screen is still open and compared after it has
        // closed.
        texto = f.ImpressaoFormulario->CurrentReport->Text();
        // printed: a second print is refused
        ui.ExpectMessage("Atenção! Somente é permitido imprimir Notas em Digitação!").Type(mtWarning);
        user::Click(f.btnImprimeNota);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // Printing moved the invoice from D to A, which is why the second click above was refused.
    EXPECT_EQ(Situacao(10), "A");
    // Still one job after two clicks: the refused print sent nothing to the printer.
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    // The layout formats what was seeded: 80012345 is printed with its last digit set apart,
    // 8001234-5, and the amounts with a decimal comma and no thousands separator, 1100.0 as
    // 1100,00.
    for (const char* parte : {"CARNICERIA ASUNCION", "8001234-5", "CARNE", "100,00", "1100,00"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
}

// Before the number is confirmed the manager registers its paper form, 18 by 18 cm, with the
// application's printer and selects it, through a layout list that lives only for that step.
TEST_F(ImpressaoFormulario, TheInvoicesArePrintedOnTheCustomPaperFormOfTheApplicationsPrinter) {
    // Form sizes are in thousandths of a millimetre: A4 is 210000 by 297000, and the 18 cm of the
    // custom form become 180000.
    vs::print::ImpressorasSpooler().push_back({"Epson LX-300", "EPSON", "LPT1:", {{"A4", 210000, 297000}}, {}});
    // The application's printer must bear the name of the one in the spooler, because that is
    // where the form is added.
    vs::print::ImpressoraAtual() = {"Epson LX-300", "EPSON", "LPT1:", vs::print::ModoDispositivo{}};
    // The spooler's printers and the current printer are global, so they are reset by a
    // destructor, which also runs when a test ends early.
    struct Limpa {
        ~Limpa() {
            vs::print::ImpressorasSpooler().clear();
            vs::print::ImpressoraAtual() = {};
        }
    } limpa;
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // The checks sit in the handler of the number dialog because the form has to be registered
        // and selected by the time that dialog appears.
        ui.ExpectModal<TF_eDocValidaNumeroNota>([](TF_eDocValidaNumeroNota& d) {
            const auto& formas = vs::print::AbreImpressora("Epson LX-300")->Formas;
            // One form, A4, was there before; the second was added by the manager. An ASSERT,
            // since the next lines read the last element.
            ASSERT_EQ(formas.size(), 2u);
            EXPECT_EQ(formas.back().Nome, "Custom");
            EXPECT_EQ(formas.back().Largura, 180000);
            EXPECT_EQ(vs::print::ImpressoraAtual().Modo->FormName, "Custom");
            EXPECT_EQ(vs::print::ImpressoraAtual().Modo->PaperSize, 2);
            EXPECT_EQ(F_LayoutNotaFiscal, nullptr);  // the list was freed again
            // Giving up at the number leaves the invoice unprinted, so its status is still D at
            // the end.
            d.SetModalResult(mrCancel);
        });
        user::Click(f.btnImprimeNota);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    EXPECT_EQ(Situacao(10), "D");
}

TEST_F(ImpressaoFormulario, AWrongNumberOrAMissingLayoutPrintsNothing) {
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 9 WHERE ID_NOTA_FISCAL = 10");
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // the confirmation refuses another number; the user gives up
        ui.ExpectModal<TF_eDocValidaNumeroNota>([&](TF_eDocValidaNumeroNota& d) {
            // The invoice is number 123, so 124 is refused. The dialog stays open after the
            // message, and SpeedButton1 then gives up.
            d.Edit_Numero->SetText("124");
            ui.ExpectMessage("O Número de Documento informado (124) não corresponde com a Sequencia correta de Numeração "
                             "das Notas (123). Por favor, verifique!");
            user::Click(d.SpeedButton2);
            user::Click(d.SpeedButton1);
        });
        user::Click(f.btnImprimeNota);
        // With the right number the run passes the confirmation and stops at the next obstacle,
        // category 9 without a layout.
        Confirma("123");
        ui.ExpectMessage("Layout não cadastrado na Categoria BONIFICACION! Por favor, verifique!").Type(mtError);
        user::Click(f.btnImprimeNota);
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // Neither the abandoned confirmation nor the missing layout may mark the invoice as printed.
    EXPECT_EQ(Situacao(10), "D");
    EXPECT_TRUE(ui.PrintJobs().empty());
}

TEST_F(ImpressaoFormulario, APrintedInvoiceIsCancelledInTheDatabaseOnly) {
    // Status A stands for an invoice already printed, set directly to spare the test a print.
    erp.Exec("UPDATE KODRU_NFE.NOTA_FISCAL SET SITUACAO = 'A'");
    // Replaces the cancellation dialog with one that hands over its reason at once through
    // dadosCancelamento, so no window has to be driven.
    RegistraDialogoCancelamentoEdoc(
        [](TF_eDoc& tela, const std::string&) { tela.dadosCancelamento("Anulada por error", "", true, 0, 0, 0); });
    TF_eDoc* t = Tela();
    ui.ExpectModal<TF_eDoc>([&](TF_eDoc& f) {
        // The first click is answered with No and must leave the reason empty; the second,
        // answered with Yes, stores it.
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) Nota(s)?").Answer(mrNo);
        user::Click(f.BtnCancelaIntegral);
        EXPECT_TRUE(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL").IsNullOrEmpty());
        ui.ExpectMessage("Deseja realmente Cancelar esta(s) Nota(s)?").Answer(mrYes);
        user::Click(f.BtnCancelaIntegral);
        EXPECT_TRUE(f.BtnCancelaIntegral->Enabled());
        user::Click(f.B_Sair);
    });
    t->gerenciarNFe(10);
    // The registration is global, so it is emptied again or later tests would cancel through this
    // dialog.
    RegistraDialogoCancelamentoEdoc({});
    EXPECT_EQ(erp.Value("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KODRU_NFE.NOTA_FISCAL").AsString(), "Anulada por error");
    EXPECT_EQ(erp.Value("SELECT SITUACAO FROM KODRU_NFE.NOTA_FISCAL").AsString(), "C");
}

TEST_F(ImpressaoFormulario, SelectionChecks) {
    // The checks need a query alone, so they are called directly, without the manager screen.
    TImpressaoFormularioEdoc f(nullptr);
    TQuery sel(nullptr);
    sel.DatabaseName = "Data_Base";
    sel.SQL.SetText("SELECT numero id_nota_fiscal FROM kodru.clausula_in WHERE chave = 1");
    LimpaClausulaIn(1);
    sel.Open();
    ui.ExpectMessage("Atenção! Selecione uma nota para prosseguir! ");
    EXPECT_FALSE(f.verificarNotasParaImpressao(&sel));
    // One above the limit of 50. The ids 1001 to 1051 belong to no invoice: the check goes by the
    // number of rows selected.
    for (int i = 1; i <= 51; ++i) InsereClausulaIn(1, 1000 + i);
    // An open query keeps the rows it had, so it is reopened to see the new list.
    sel.Close();
    sel.Open();
    ui.ExpectMessage("Atenção! Envio não permitido, selecione no máximo 50 Notas");
    EXPECT_FALSE(f.verificarNotasParaImpressao(&sel));
    LimpaClausulaIn(1);
    // Exactly 50 is accepted, which fixes the limit as inclusive.
    for (int i = 1; i <= 50; ++i) InsereClausulaIn(1, 1000 + i);
    sel.Close();
    sel.Open();
    EXPECT_TRUE(f.verificarNotasParaImpressao(&sel));
}

// What the layouts print of an exit: the sale's condition and term, the VAT of both rates, the
// total in Spanish and English words in the order's currency, the shipment footer; items sold
// by the kilo weigh their quantity and count their volumes.
TEST_F(ImpressaoFormulario, TheInvoiceDataCarriesConditionVatWordsAndShipment) {
    erp.Insert("KODRU_FIN.INDICE", {{"CODIGO_INDICE", 3}, {"DESCRICAO", "GUARANIES"}});
    erp.Insert("KODRU_VEN.CONDICAO_PAGAMENTO", {{"CODIGO_CONDICAO_PAGAMENTO", 20}, {"TIPO", 1}});
    // Two installments, number 1 at 30 days and number 2 at 60. PRAZO below is 60, the longer term
    // and not the sum of 90.
    for (int dias : {30, 60})
        erp.Insert("KODRU_VEN.PARCELA_CONDICAO", {{"CODIGO_CONDICAO_PAGAMENTO", 20}, {"NUMERO_PARCELA", dias / 30},
                                                  {"QUANTIDADE_DIAS", dias}});
    erp.Insert("KODRU_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 70}, {"CODIGO_CONDICAO_PAGAMENTO", 20}, {"CODIGO_INDICE", 3}});
    erp.Exec("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 70, SEQUENCIAL_ROMANEIO = 40");
    // Has no WHERE, so it must run before item 11 is inserted or that item would turn into kilos
    // as well. The figures agree with the item's total: 250 x 4.4 = 1100.
    erp.Exec("UPDATE KODRU_NFE.VW_ITEM_NFE2 SET UNIDADE_COMERCIAL = 'KG', QTD_SEMFORMATAR = 250, VALOR_UNITSEMFORMATAR = 4.4");
    erp.Insert("KODRU_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", 10}, {"ID_NOTA_FISCAL", 10}, {"QUANTIDADE_VOLUMES", 12}});
    // The VAT is contained in the total: 21.00 at 5% holds 21 x 5 / 105 = 1.00, as 1100.00 at 10%
    // holds 100.00.
    erp.Insert("KODRU_NFE.VW_ITEM_NFE2", {{"ID_ITEM_NOTA", 11}, {"ID_NOTA_FISCAL", 10}, {"NUMERO_ITEM", 2},
                                          {"UNIDADE_COMERCIAL", "UN"}, {"QTD_SEMFORMATAR", 3}, {"TOTAL_ITEM", "21.00"},
                                          {"ALIQUOTA_ICMS_V310", 5.0}, {"VALOR_ICMS", 1.0}});
    std::unique_ptr<TImpressaoFormularioEdoc, TComponentFree> f(new TImpressaoFormularioEdoc(nullptr));
    TQuery* n = f->Q_NotaFiscal;
    n->ParamByName("id_nota_fiscal")->SetAsInteger(10);
    n->Open();
    EXPECT_EQ(n->FieldByName("CONDICAO_VENDA")->AsString(), "CREDITO");
    EXPECT_EQ(n->FieldByName("PRAZO")->AsInteger(), 60);
    // The VAT of both items, 100 + 1. FormatFloat builds the expected text so that the decimal
    // separator matches the one in use.
    EXPECT_EQ(n->FieldByName("VALOR_IVA")->AsString(), FormatFloat("0.00", 101.0));
    // The words come from the invoice's own total, 1100, which the added item of 21.00 did not
    // change.
    EXPECT_EQ(n->FieldByName("EXTENSO")->AsString(), "mil cien GUARANIES");
    EXPECT_EQ(n->FieldByName("EXTENSO_INGLES")->AsString(), "one thousand one hundred GUARANIES");
    EXPECT_EQ(n->FieldByName("RODAPE")->AsString(), "EMBARQUE No.: 40 Pedido: 70 NF: 123");
    // TIPO 1 gave CREDITO and 0 gives CONTADO; the query is reopened so the field is worked out
    // again.
    erp.Exec("UPDATE KODRU_VEN.CONDICAO_PAGAMENTO SET TIPO = 0");
    n->Close();
    n->Open();
    EXPECT_EQ(n->FieldByName("CONDICAO_VENDA")->AsString(), "CONTADO");
    // the items follow the invoice
    TQuery* i = f->Q_ItemNota;
    ASSERT_TRUE(i->Active());
    // For the item in KG the weight is its quantity, 250, and the quantity is the 12 volumes taken
    // from ITEM_NOTA.
    EXPECT_EQ(i->FieldByName("PESO")->AsFloat(), 250.0);
    EXPECT_EQ(i->FieldByName("QUANTIDADE")->AsFloat(), 12.0);
    EXPECT_EQ(i->FieldByName("TOTAL")->AsString(), FormatFloat("0.00000", 1100.0));
    // The totals cover the whole invoice and are complete on its first item: 1100 at 10%, 21 at
    // 5%, and 12 + 3 = 15 in quantity.
    EXPECT_EQ(i->FieldByName("TOTAL_BASE_10")->AsFloat(), 1100.0);
    EXPECT_EQ(i->FieldByName("TOTAL_BASE_5")->AsFloat(), 21.0);
    EXPECT_EQ(i->FieldByName("TOTAL_QUANTIDADE")->AsFloat(), 15.0);
    i->Next();
    EXPECT_EQ(i->FieldByName("QUANTIDADE")->AsFloat(), 3.0);
    // An item sold by the unit keeps its own quantity, 3, and its weight is null, not zero.
    EXPECT_TRUE(i->FieldByName("PESO")->IsNull());
}

}  // namespace
