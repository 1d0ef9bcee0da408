// The print and export bases: guarded preview and print buttons, the exports of a query
// (XLSX with texts kept as texts) and of a report (PDF), opening the file, and the export
// dialog with its ".pdf" ending.

#include "src/core/C_Print_Form.h"

#include <gtest/gtest.h>

#include "platform/data/MemTable.h"
#include "platform/os/Files.h"
#include "platform/os/PdfMerge.h"
#include "platform/os/Zip.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/C_Print_Form5.h"
#include "src/core/U_RelatorioExportar.h"
#include "tests/platform/os/TempFolder.h"
#include "tests/platform/print/Listing.h"

namespace {

namespace user = vs::ui::user;
using vs::test::Listing;
using vs::test::TempFolder;

// A report dialog as the system derives them: a selection field, preview and print work.
template <class Base>
class TF_Dialogo : public Base {
public:
    // The `this->` before B_Visualiza is required: Base depends on the template parameter, so the
    // compiler does not look up its members by bare name.
    explicit TF_Dialogo(TComponent* AOwner) : Base(AOwner) {
        Edit1 = NovoComponente<TEdit>(this, this, "Edit1");
        Edit1->SetTabStop(true);
        Edit2 = NovoComponente<TEdit>(this, this, "Edit2");
        Edit2->SetTabStop(true);
        // The text is copied only when the field loses the focus, as dialogs do that check or
        // store a value on exit. A click handler that ran before the exit would still see the old
        // value.
        Edit1->OnExit = [this](TObject*) { digitado = Edit1->Text(); };
        this->B_Visualiza->OnClick = [this](TObject*) {
            ++previas;
            vistoAoClicar = digitado;
            // Without the guard this call would enter the handler again and again without end;
            // with it, previas stays at 1.
            this->B_Visualiza->Click();  // a second click while the first runs
        };
    }
    void B_ImprimeClick(TObject*) override {
        ++impressoes;
        // Only the first call fails, so a second click can show whether the button works again
        // after an exception. The message box expected in BotoesGuardados ends in a full stop that
        // this text lacks, because the application adds it when it shows the exception.
        if (impressoes == 1) throw Exception("Impressora indisponível");
    }
    TEdit* Edit1;
    TEdit* Edit2;
    std::string digitado, vistoAoClicar;
    int previas = 0, impressoes = 0;
};

class Impressao : public vs::ui::UiTest {
protected:
    // gtest builds a new fixture object for each test, so each test has its own folder member and
    // must write the files it wants to find.
    TempFolder t;
};

template <class F>
void BotoesGuardados(vs::ui::TGTestDriver& ui) {
    // The driver comes in as a parameter because this is a free function, with no access to the
    // fixture's protected members.
    auto* f = Create<F>(Application);
    f->Show();
    EXPECT_EQ(f->Caption(), "Relatorio");
    user::Fill(f->Edit1, "01/03/2024");
    // The focus is still in Edit1 at this point. The click has to take it away, and so run OnExit,
    // before the handler copies digitado.
    user::Click(f->B_Visualiza);
    EXPECT_EQ(f->previas, 1);                      // the second click was ignored
    EXPECT_EQ(f->vistoAoClicar, "01/03/2024");     // the typed value reached its place first
    EXPECT_FALSE(f->BotaoClicado());
    // One message is expected for the two print clicks that follow, since only the first one
    // throws.
    ui.ExpectMessage("Impressora indisponível.").Type(mtError);
    user::Click(f->B_Imprime);
    user::Click(f->B_Imprime);  // the failure cleared the guard
    EXPECT_EQ(f->impressoes, 2);
    // Enter moves to the next field.
    user::Focus(f->Edit1);
    user::Key(VK_RETURN);
    EXPECT_EQ(f->ActiveControl(), f->Edit2);
    f->Free();
}

TEST_F(Impressao, PreviewAndPrintRunOnceAtATime) {
    BotoesGuardados<TF_Dialogo<TF_Print_Form>>(ui);
    BotoesGuardados<TF_Dialogo<TF_Print_Form5>>(ui);
}

// Enter in a memo: the older dialogs move on as from any field, the newer ones leave it to the memo.
template <class F>
bool EnterFicaNoMemo() {
    auto* f = Create<F>(Application);
    // The memo is created before the edit, so the edit is the next stop in tab order when Enter
    // moves on.
    auto* memo = NovoComponente<TMemo>(f, f, "Memo1");
    memo->SetTabStop(true);
    auto* edit = NovoComponente<TEdit>(f, f, "Edit1");
    edit->SetTabStop(true);
    f->Show();
    user::Focus(memo);
    user::Key(VK_RETURN);
    bool noMemo = f->ActiveControl() == memo;
    // If the focus left the memo, it must have reached the edit and nothing else. The cast gives
    // both branches of the conditional one common pointer type.
    EXPECT_EQ(f->ActiveControl(), noMemo ? static_cast<TWinControl*>(memo) : edit);
    f->Free();
    return noMemo;
}

TEST_F(Impressao, EnterInAMemoMovesOnOnlyInTheOlderDialogs) {
    EXPECT_FALSE(EnterFicaNoMemo<TF_Print_Form>());
    EXPECT_TRUE(EnterFicaNoMemo<TF_Print_Form5>());
}

TEST_F(Impressao, PrintFormButtonsAndMenu) {
    auto* f = Create<TF_Print_Form>(Application);
    f->Show();
    EXPECT_TRUE(f->B_Imprime->Enabled());
    EXPECT_TRUE(f->B_Visualiza->Enabled());
    EXPECT_EQ(f->B_Visualiza->Hint(), "Exibe o relatório no vídeo");
    EXPECT_EQ(f->B_Sair->Hint(), "Fecha a tela");
    EXPECT_EQ(ShortCutToText(f->Visualiza1->ShortCut()), "Ctrl+L");
    EXPECT_EQ(ShortCutToText(f->Sair1->ShortCut()), "Esc");
    ui.ExpectPrintDialog().Cancel();
    // Calling the handler directly with a null sender works because the handler does not depend on
    // who raised it. The print dialog must be expected first, as it opens inside this call.
    f->B_ConfiguraClick(nullptr);
    user::Click(f->B_Sair);
    // Closing hides the form but does not destroy it, so the pointer is still valid for Free.
    EXPECT_FALSE(f->Visible());
    f->Free();
    auto* f5 = Create<TF_Print_Form5>(Application);
    EXPECT_FALSE(f5->B_Exportar->Visible());
    EXPECT_FALSE(f5->B_Envia->Visible());
    EXPECT_EQ(f5->B_Sair->Hint(), "Fechar a janela");
    f5->Free();
}

// Suppliers with a CNPJ and an access key of digits, an amount, a date and a Null.
TRxMemoryData* Fornecedores(TComponent* owner) {
    // The order of the definitions fixes the sheet's columns: CODIGO is A, CNPJ B, CHAVE C, VALOR
    // D and EMISSAO E. As numbers, the CNPJ would lose its leading zero and the 44-digit key would
    // lose most of its digits, since a double keeps about 15 to 17.
    auto* d = Create<TRxMemoryData>(owner);
    d->FieldDefs.Add("CODIGO", ftInteger);
    d->FieldDefs.Add("CNPJ", ftString, 14);
    d->FieldDefs.Add("CHAVE", ftString, 44);
    d->FieldDefs.Add("VALOR", ftFloat);
    d->FieldDefs.Add("EMISSAO", ftDateTime);
    d->Open();
    // The fields exist only once the dataset is open, so the label is set after Open. It becomes
    // the column's heading in the sheet.
    d->FieldByName("CNPJ")->DisplayLabel = "CNPJ do Fornecedor";
    d->AppendRecord({1, "01234567000189", "35240101234567000189550010000000011000000010", 1234.5, EncodeDate(2024, 3, 15)});
    d->AppendRecord({2, "00987654000110", "35240100987654000110550010000000021000000025", Variant::Null(), Variant::Null()});
    return d;
}

std::string CellOf(const std::string& sheet, const std::string& ref) {
    // The closing quote is part of the search, so asking for "B2" cannot find "B20".
    auto p = sheet.find("<c r=\"" + ref + "\"");
    if (p == std::string::npos) return "";
    auto e = sheet.find("</c>", p);
    auto s = sheet.find("/>", p);
    // A cell ends at "/>" when it is empty and at "</c>" when it has content, whichever comes
    // first. For a cell holding <v>1234.5</v> the "</c>" is nearer, and the 4 added takes in that
    // closing tag.
    return sheet.substr(p, (s < e ? s + 2 : e + 4) - p);
}

TEST_F(Impressao, XlsxExportKeepsDigitTextsAsTexts) {
    std::unique_ptr<TComponent, TComponentFree> dono(new TComponent(nullptr));
    auto* dados = Fornecedores(dono.get());
    // The export walks through all the records, so the cursor is put on record 2, neither the
    // first nor past the end, to show below that its place is restored.
    dados->Locate("CODIGO", 2);
    auto* f = Create<TF_Print_Form5>(Application);
    std::string arquivo = t / "fornecedores.xlsx";
    ui.ExpectMessage("Exportação concluída! \r\nDeseja visualizar a planilha?")
        .Type(mtConfirmation)
        .Caption(".:: Processo Concluído ::.")
        .Answer(mrYes);
    f->exportar_excel2(dados, arquivo);
    // An ASSERT, because the next lines read element 0 and must not run on an empty list.
    ASSERT_EQ(ui.ShellRequests().size(), 1u);
    EXPECT_EQ(ui.ShellRequests()[0].Operation, "open");
    EXPECT_EQ(ui.ShellRequests()[0].File, arquivo);
    EXPECT_EQ(dados->FieldByName("CODIGO")->AsInteger(), 2);  // left where it was

    vs::os::ZipReader zip(arquivo);
    std::string shared = zip.Read("xl/sharedStrings.xml");
    std::string sheet = zip.Read("xl/worksheets/sheet1.xml");
    EXPECT_NE(zip.Read("xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
    for (const char* texto : {"CNPJ do Fornecedor", "01234567000189", "35240101234567000189550010000000011000000010"})
        EXPECT_NE(shared.find(std::string("<t>") + texto + "</t>"), std::string::npos) << texto;
    // In the sheet's XML t="s" marks a cell whose value is an index into the shared strings, which
    // makes it text. Row 1 holds the headings, so the first record is in row 2 and the second in
    // row 3.
    EXPECT_NE(CellOf(sheet, "B2").find("t=\"s\""), std::string::npos);
    EXPECT_NE(CellOf(sheet, "C3").find("t=\"s\""), std::string::npos);
    EXPECT_NE(CellOf(sheet, "A2").find("<v>1</v>"), std::string::npos);
    EXPECT_NE(CellOf(sheet, "D2").find("<v>1234.5</v>"), std::string::npos);
    // Dates are stored as day numbers: 1 January 2024 is 45292, and 15 March is 74 days later,
    // 45366.
    EXPECT_NE(CellOf(sheet, "E2").find("<v>45366</v>"), std::string::npos);
    // An empty result means that no cell was written at all; a self-closed one would have returned
    // its own tag.
    EXPECT_EQ(CellOf(sheet, "D3"), "");  // a Null stays empty

    // No program takes the file: the warning.
    ui.ExpectMessage("Exportação concluída! \r\nDeseja visualizar a planilha?").Answer(mrYes);
    ui.ExpectMessage("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares "
                     "estão instalado!")
        .Type(mtWarning)
        .Caption(".:: Advertência ::.");
    ui.SetShellSucceeds(false);
    // The file exists by now, yet no overwrite question is expected: this export replaces it
    // silently, unlike exportar_excel.
    f->exportar_excel2(dados, arquivo);
    // A file that cannot be written.
    ui.ExpectMessage("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.")
        .Type(mtInformation);
    // The folder "sem" does not exist, so the write fails and the question about viewing the sheet
    // is not asked.
    f->exportar_excel2(dados, t / "sem/pasta.xlsx");
    f->Free();
}

TEST_F(Impressao, ExcelExportAsksBeforeOverwritingAndKeepsTexts) {
    std::unique_ptr<TComponent, TComponentFree> dono(new TComponent(nullptr));
    auto* dados = Fornecedores(dono.get());
    auto* f = Create<TF_Print_Form5>(Application);
    std::string arquivo = t / "planilha.xlsx";
    // The content need not be a workbook; it only makes the path exist and shows later whether the
    // file was touched.
    vs::os::WriteAllText(arquivo, "antiga");
    const char* pergunta = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
    ui.ExpectMessage(pergunta).Type(mtWarning).Answer(mrNo);
    f->exportar_excel(dados, arquivo, 0);
    EXPECT_EQ(vs::os::ReadAllText(arquivo), "antiga");

    ui.ExpectMessage(pergunta).Answer(mrYes);
    ui.ExpectMessage("Relatório exportado com sucesso").Type(mtInformation);
    // The last argument limits the export to the first 3 fields, headings included, so column D
    // has neither a heading in D1 nor a value in D2.
    f->exportar_excel(dados, arquivo, 3);
    vs::os::ZipReader zip(arquivo);
    std::string sheet = zip.Read("xl/worksheets/sheet1.xml");
    EXPECT_NE(CellOf(sheet, "B2").find("t=\"s\""), std::string::npos) << CellOf(sheet, "B2");  // the CNPJ
    EXPECT_NE(CellOf(sheet, "C3").find("t=\"s\""), std::string::npos);                         // the key
    EXPECT_EQ(CellOf(sheet, "D2"), "");  // only the first three fields
    EXPECT_EQ(CellOf(sheet, "D1"), "");
    // Columns widened to their longest text plus 10.
    EXPECT_NE(sheet.find("width=\"54.7109375\""), std::string::npos) << sheet.substr(0, 600);
    EXPECT_EQ(f->Cursor(), crDefault);
    f->Free();
}

TEST_F(Impressao, PdfExportAndTheExportDialog) {
    Listing l(20);
    auto* f = Create<TF_Print_Form5>(Application);
    ui.ExpectMessage("Relatório exportado com sucesso").Type(mtInformation);
    f->exportar_pdf(l.report, t / "relatorio.pdf");
    EXPECT_EQ(vs::os::PdfPageCount(t / "relatorio.pdf"), 3);
    ui.ExpectMessage("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?").Answer(mrNo);
    // Answering No ends the export, so no success message is expected for this second call.
    f->exportar_pdf(l.report, t / "relatorio.pdf");

    std::unique_ptr<TComponent, TComponentFree> dono(new TComponent(nullptr));
    auto* dados = Fornecedores(dono.get());
    // The script runs inside exportar_relatorio, called further down, whose last argument, 4,
    // arrives as NumeroTotalColunas.
    ui.ExpectModal<TF_RelatorioExportar>([&](TF_RelatorioExportar& d) {
        EXPECT_EQ(d.Caption(), "Exportar");
        EXPECT_EQ(d.B_Localiza->Caption(), "&Salvar");
        EXPECT_FALSE(d.b_detalhe->Visible());
        EXPECT_EQ(d.cxComboFormaExportar->Text(), "Excel");
        EXPECT_EQ(d.NumeroTotalColunas, 4);
        // A failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_TRUE(F_Print_Form5);

        ui.ExpectMessage("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!").Type(mtInformation);
        // With no path the export stops, the dialog stays open and the focus goes to the field to
        // be filled.
        user::Click(d.B_Localiza);
        EXPECT_EQ(d.ActiveControl(), d.caminho);

        // A name that already ends in ".pdf" keeps one ending; another gets it added.
        user::Select(d.cxComboFormaExportar, "PDF");
        for (const std::string& nome : {t / "Danfe.PDF", t / "lista"}) {
            user::Fill(d.caminho, nome);
            ui.ExpectMessage("Relatório exportado com sucesso");
            user::Click(d.B_Localiza);
        }
        // The ending is recognised whatever its case, so "Danfe.PDF" is kept while "lista" becomes
        // "lista.pdf".
        EXPECT_TRUE(FileExists(t / "Danfe.PDF"));
        EXPECT_FALSE(FileExists(t / "Danfe.PDF.pdf"));
        EXPECT_TRUE(FileExists(t / "lista.pdf"));

        user::Select(d.cxComboFormaExportar, "Excel");
        ui.ExpectSaveDialog().Answer(t / "dados.xlsx");
        user::Click(d.b_arquivo);
        EXPECT_EQ(d.caminho->Text(), t / "dados.xlsx");
        ui.ExpectMessage("Exportação concluída! \r\nDeseja visualizar a planilha?").Answer(mrNo);
        user::Click(d.B_Localiza);
        EXPECT_TRUE(FileExists(t / "dados.xlsx"));
        // The dialog remains open after every export, so the script has to close it for
        // exportar_relatorio to return.
        user::Click(d.B_Sair);
    });
    f->exportar_relatorio(dados, l.report, 4);
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
    // Only the two globals are cleared when the dialog ends; f is still alive and is freed here
    // through its own pointer.
    f->Free();
}

}  // namespace
