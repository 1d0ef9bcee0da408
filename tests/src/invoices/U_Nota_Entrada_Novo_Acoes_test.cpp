// The list's actions on its current invoice: the print dispatch by the configured layout, the
// cancellation and its refusal, the e-document manager without an NF-e, the receipt after a
// supervisor's confirmation and the single-invoice report's destination company.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/print/RDprint.h"
#include "src/core/U_Login_Confirmacao.h"
#include "src/edoc/U_GeraNFe.h"
#include "src/print_layouts/U_Nota_Entrada_Impressao.h"
#include "src/print_layouts/U_Rel_Nota_Entrada_Unica.h"
#include "tests/src/invoices/NotaEntradaListaFixture.h"

namespace vs::test {
namespace {

namespace user = vs::ui::user;
namespace fs = std::filesystem;

// Every test starts from invoice key 1, number 1001, with one item, and a home directory of its
// own where printed files can be read back. Tests set parameters and configuration first and then
// call Abre(), so the list opens with them in place.
class Acoes : public NotaEntradaListaTest {
protected:
    void SetUp() override {
        NotaEntradaListaTest::SetUp();
        // The process id keeps test processes running at the same time apart; remove_all then
        // clears what an earlier process with the same id may have left.
        home = fs::temp_directory_path() / ("vs-acoes-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ::setenv("VELMORRA_HOME", home.c_str(), 1);
        // Key and number differ on purpose in the checks: the output file name and the NF-e call
        // use 1, the report shows 1001.
        Nota(1, 1001, {{"CODIGO_CLIENTE", 500}});
        erp.Insert("KODRU_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7}, {"NOME", "SAL GROSSO"}});
        // The amounts agree with each other: 10 KG at 10.05 give the total of 100.5.
        erp.Insert("KODRU_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
                                             {"CODIGO_MATERIAL", 7}, {"QUANTIDADE_UND", 10}, {"UNIDADE_ENTRADA", "KG"},
                                             {"VALOR_UNITARIO", 10.05}, {"VALOR_UNITARIO_ITEM", 10.05}, {"VALOR_TOTAL", 100.5},
                                             {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"CODIGO_NATUREZA_OPERACAO", 1102}});
    }
    void TearDown() override {
        // The base tears down first, while the variable and the directory still exist.
        NotaEntradaListaTest::TearDown();
        ::unsetenv("VELMORRA_HOME");
        fs::remove_all(home);
    }
    // Queues the answer to the layout dialog, so it has to be called before the click that opens
    // it.
    void ConfirmaImpressao() {
        ui.ExpectModal<TF_Nota_Entrada_Impressao>([](TF_Nota_Entrada_Impressao& f) { user::Click(f.B_OK); });
    }
    // If the file was not written, the stream stays closed and the result is an empty string, so a
    // search in it fails the test instead of throwing.
    std::string Impresso() {
        std::ifstream in(home / "impressoes" / "nota-entrada-1.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the stored state from the database, not what the list displays.
    std::string Situacao() {
        return erp.Value("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1").AsString();
    }
    void Ambiente(int utilizaNfe, int ambiente, int emissor = 0) {
        // There is no WHERE, so every parameter row changes; leaving out emissor writes 0 to
        // TIPO_EMISSOR.
        erp.Exec("UPDATE KODRU_VEN.PARAMETROS SET UTILIZA_NFE = " + std::to_string(utilizaNfe) +
                 ", IDENTIFICACAO_AMBIENTE_NFE = " + std::to_string(ambiente) + ", TIPO_EMISSOR = " + std::to_string(emissor));
    }
    fs::path home;
};

TEST_F(Acoes, PrintReachesOnlyAKnownPrintEntry) {
    Ambiente(0, 2);
    // Empty, blank, unknown and merely program-like names must all end in the same error, with
    // nothing printed.
    for (const char* nome : {"", "  ", "ex_nao_existe", "DBSync", "Ex_F_Nota_Entrada_Novo"}) {
        SCOPED_TRACE(nome);
        erp.SetConfig({{"IMPRIME_NOTA_ENTRADA", nome}});
        Abre();
        // The dialog comes before the layout name is rejected, so each pass has to answer it.
        ConfirmaImpressao();
        ui.ExpectMessage("Não foi possível executar a impressão da nota!").Type(mtError);
        user::ClickMenu(lista->ImprimeNota1);
        EXPECT_EQ(lista->RDprint->Impressoes(), 0);
        // Each pass needs a new list opened under the next configured name; clearing the pointer
        // keeps the freed form from being used again.
        lista->Free();
        lista = nullptr;
    }
}

TEST_F(Acoes, PrintOnTheConfiguredLayoutAfterTheDialog) {
    Ambiente(0, 2);
    // Blanks around the name and its lower case must not keep the layout from being found.
    erp.SetConfig({{"IMPRIME_NOTA_ENTRADA", " ex_imprime_nota_entrada_wensil "}});
    Abre();
    // Cancelling the dialog prints nothing.
    ui.ExpectModal<TF_Nota_Entrada_Impressao>([](TF_Nota_Entrada_Impressao& f) { user::Click(f.B_Cancela); });
    user::ClickMenu(lista->ImprimeNota1);
    EXPECT_EQ(lista->RDprint->Impressoes(), 0);

    // The tool bar's button prints as the menu item does, on the invoice tab only.
    user::SelectPage(lista->pgPrincipal, lista->tsImportacaoXML);
    for (TSpeedButton* b : {lista->b_imprime_nota, lista->b_recibo, lista->BtnImprime1, lista->b_cancela_nota})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    // The buttons are disabled on the other tab, so the page must be switched back before the
    // click can print.
    user::SelectPage(lista->pgPrincipal, lista->tsNotasEntrada);
    ConfirmaImpressao();
    ui.ExpectPrintDialog();
    ui.ExpectPrintDialog();  // this layout offers its own set-up beside the first-run one
    user::Click(lista->b_imprime_nota);
    // Two print dialogs appear, yet only one printing is counted.
    EXPECT_EQ(lista->RDprint->Impressoes(), 1);
    EXPECT_NE(Impresso().find("SAL GROSSO"), std::string::npos) << Impresso();
    EXPECT_TRUE(fs::exists(home / "impressoes" / "nota-entrada-1.pdf"));
}

TEST_F(Acoes, WithNfeInProductionOnlyTheNfeIsAskedFor) {
    erp.SetConfig({{"IMPRIME_NOTA_ENTRADA", "ex_imprime_nota_entrada_wensil"}});
    // Homologation: the category does not print notes, so the warning, then the layout too.
    Ambiente(1, 2);
    Abre();
    ConfirmaImpressao();
    ui.ExpectMessage("Não foi possível gerar o arquivo NF-e!\rA opção Imprime notas do cadastro de Categoria de nota de "
                     "entrada, codigo 1, deve ser marcada.")
        .Type(mtWarning);
    ui.ExpectPrintDialog();
    ui.ExpectPrintDialog();
    user::ClickMenu(lista->ImprimeNota1);
    // The warning does not stop the run: the configured layout still prints once.
    EXPECT_EQ(lista->RDprint->Impressoes(), 1);
    // The second half needs a fresh list, opened under the new parameters.
    lista->Free();
    lista = nullptr;

    // Production with a category that prints notes: the NF-e generator, no customer layout.
    Ambiente(1, 1);
    erp.Exec("UPDATE KODRU_MAT.CATEGORIA_NOTA_ENTRADA SET IMPRIME_NOTA_DEVOLUCAO = 1");
    std::vector<double> chaves;
    std::string funcao;
    // The replaced generator only records its arguments. It captures the local variables by
    // reference, so it is reset below before they go out of scope.
    GeraNFe = [&](TComponent*, const std::vector<double>& c, int, int, int, const std::string& f) {
        chaves = c;
        funcao = f;
    };
    Abre();
    ConfirmaImpressao();
    user::ClickMenu(lista->ImprimeNota1);
    GeraNFe = nullptr;
    // The generator receives the invoice's key, 1, and not its number, 1001.
    EXPECT_EQ(chaves, std::vector<double>{1});
    EXPECT_EQ(funcao, "ES");
    EXPECT_EQ(lista->RDprint->Impressoes(), 0);
}

TEST_F(Acoes, CancellationAsksRefusesTheIssuersNotesAndRefreshes) {
    Abre();
    // Answering no must leave the state at A; the same click answered with yes below turns it to
    // C.
    ui.ExpectMessage("Confirma o cancelamento da Nota de Entrada? ").Answer(mrNo);
    user::ClickMenu(lista->CancelaNota1);
    EXPECT_EQ(Situacao(), "A");

    ui.ExpectMessage("Confirma o cancelamento da Nota de Entrada? ").Answer(mrYes);
    user::ClickMenu(lista->CancelaNota1);
    EXPECT_EQ(Situacao(), "C");
    lista->Free();
    lista = nullptr;

    // The e-document issuer's own note in production is cancelled there, not here.
    erp.Exec("UPDATE KODRU_MAT.NOTA_ENTRADA SET SITUACAO = 'A'");
    // SEQUENCIAL_NOTA 1 ties this e-document to the invoice under test.
    erp.Insert("KODRU_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 50}, {"SEQUENCIAL_NOTA", 1}, {"EMITENTE", 0}});
    Ambiente(1, 1, 1);
    Abre();
    // Here the notice takes the place of the confirmation question, and the state stays A.
    ui.ExpectMessage("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kodru.");
    user::ClickMenu(lista->CancelaNota1);
    EXPECT_EQ(Situacao(), "A");
}

TEST_F(Acoes, EdocWithoutTheInvoicesOwnNfeOpensNothing) {
    Abre();
    ui.ExpectMessage("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!");
    user::Click(lista->BtneDoc);
}

TEST_F(Acoes, ReceiptOnlyAfterTheSupervisorAndThePrintDialog) {
    Abre();
    ui.ExpectModal<TF_Login_Confirmacao>([](TF_Login_Confirmacao& f) {
        EXPECT_FALSE(f.Usuario->Enabled());
        // Cancelling ends the action before any print dialog, so none is expected and no job
        // appears.
        f.SetModalResult(mrCancel);
    });
    user::ClickMenu(lista->Recibo1);
    EXPECT_TRUE(ui.PrintJobs().empty());

    ui.ExpectModal<TF_Login_Confirmacao>([](TF_Login_Confirmacao& f) {
        // The handler sets the outcome of the login directly instead of typing credentials; the
        // name given here must turn up on the receipt.
        f.conectou = true;
        f.current_user = "SUPERVISOR";
        f.SetModalResult(mrOk);
    });
    ui.ExpectPrintDialog();
    user::ClickMenu(lista->Recibo1);
    // ASSERT stops the test here, since the next lines index the first job.
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_NE(ui.PrintJobs()[0].Content.find("SUPERVISOR"), std::string::npos) << ui.PrintJobs()[0].Content;
    EXPECT_NE(ui.PrintJobs()[0].Content.find("SAL GROSSO"), std::string::npos);
}

TEST_F(Acoes, SingleInvoiceReportNeedsAnExistingDestinationCompany) {
    Abre();
    // The handler runs while the report form is open, so each expected message or print dialog is
    // queued just before the click that raises it.
    ui.ExpectModal<TF_Rel_Nota_Entrada_Unica>([this](TF_Rel_Nota_Entrada_Unica& f) {
        EXPECT_EQ(f.NotaEntradaID->Text(), "1001");
        EXPECT_EQ(f.EmpresaOrigemRazaoSocial->Text(), "FRIGORIFICO VELMORRA");
        ui.ExpectMessage("A empresa destino deve ser informada!").Type(mtError);
        user::Click(f.B_Imprime);
        user::Fill(f.EmpresaDestinoID, "9");
        // Moving the focus away triggers the lookup of the company name: 9 leaves it empty, 2
        // fills in VELMORRA FILIAL.
        user::Focus(f.EmpresaOrigemID);
        EXPECT_EQ(f.EmpresaDestinoRazaoSocial->Text(), "");
        ui.ExpectMessage("A empresa 9 não existe.").Type(mtWarning);
        user::Click(f.B_Imprime);
        user::Fill(f.EmpresaDestinoID, "2");
        user::Focus(f.EmpresaOrigemID);
        EXPECT_EQ(f.EmpresaDestinoRazaoSocial->Text(), "VELMORRA FILIAL");
        ui.ExpectPrintDialog();
        user::Click(f.B_Imprime);
        // A code typed and printed at once, the box never left, is checked as it stands.
        user::Fill(f.EmpresaDestinoID, "1");
        ui.ExpectPrintDialog();
        user::Click(f.B_Imprime);
        // The last printed company was 1, so this refusal shows that the typed code is checked
        // again at each print.
        user::Fill(f.EmpresaDestinoID, "9");
        ui.ExpectMessage("A empresa 9 não existe.").Type(mtWarning);
        user::Click(f.B_Imprime);
        user::Click(f.B_Sair);
    });
    // From the list's tool bar, as from its pop-up menu.
    user::Click(lista->BtnImprime1);
    // Of five print clicks, only those for companies 2 and 1 yield jobs; the empty code and the
    // two tries with 9 yield none.
    ASSERT_EQ(ui.PrintJobs().size(), 2u);
    EXPECT_NE(ui.PrintJobs()[0].Content.find("1001"), std::string::npos) << ui.PrintJobs()[0].Content;
}

}  // namespace
}  // namespace vs::test
