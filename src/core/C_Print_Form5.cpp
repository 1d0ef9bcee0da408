/*
 * Gives report dialogs their buttons, a preview, and exports of a data set or report to XLSX or
 * PDF. The two spreadsheet exports share one record walk, which numbers the records and restores
 * the data set's position, and one cell writer, which picks the cell kind from the field type.
 * They differ in how failures end: exportar_excel2 shows a message and returns, while
 * exportar_excel restores the cursor and lets the exception reach its caller. The guard on the
 * preview and print buttons is installed by the creation event, after the constructor has bound
 * their handlers.
 */
#include "src/core/C_Print_Form5.h"

#include <algorithm>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Xlsx.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/U_Preview.h"
#include "src/core/U_RelatorioExportar.h"

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

enum class Celula { Numero, DataHora, Texto };

// Only the listed types become numbers or dates. Everything else, string fields made of digits
// included, falls to text, so leading zeros survive in the sheet.
Celula TipoCelula(const TField* f) {
    switch (f->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
        case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
            return Celula::Numero;
        case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
            return Celula::DataHora;
        default:
            return Celula::Texto;
    }
}

// One value into its cell by the field's type; a Null leaves the cell empty.
void Escreve(vs::os::XlsxWorksheet& planilha, int linha, int coluna, const TField* f) {
    if (f->IsNull()) return;
    switch (TipoCelula(f)) {
        case Celula::Numero: planilha.WriteNumber(linha, coluna, f->AsFloat()); break;
        case Celula::DataHora: planilha.WriteDateTime(linha, coluna, f->AsDateTime()); break;
        case Celula::Texto: planilha.WriteText(linha, coluna, f->DisplayText()); break;
    }
}

// Runs over every record and puts the data set back where it was.
template <class F>
void PercorreRegistros(TDataSet* ds, F&& porRegistro) {
    // Bound controls stay still during the walk. Every path out must reach EnableControls, which
    // is why the exception path repeats the restoring steps before rethrowing.
    ds->DisableControls();
    TBookmark marca = ds->GetBookmark();
    try {
        // The callback gets 1 for the first record, so the number serves directly as the sheet
        // row, with row 0 left for the headings.
        int j = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) porRegistro(++j);
    } catch (...) {
        if (marca && ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
        ds->EnableControls();
        throw;
    }
    // The position is restored before the controls are enabled, so they wake up on the record the
    // user was on.
    if (marca && ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
    ds->EnableControls();
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    SetCaption("Relatorio");
    SetKeyPreview(true);
    B_Visualiza = NovoBotaoBarra(this, ToolBar1, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", 70, 26);
    B_Imprime = NovoBotaoBarra(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório", 70, 26);
    B_Exportar = NovoBotaoBarra(this, ToolBar1, "B_Exportar", "E&xportar", "Exportar", 70, 26);
    // This button and B_Envia start hidden, and LigaEventosImpressao binds no click to them; a
    // dialog that offers them must show them and assign their handlers.
    B_Exportar->SetVisible(false);
    B_Envia = NovoBotaoBarra(this, ToolBar1, "B_Envia", "&Envia", "Enviar E-mail", 70, 26);
    B_Envia->SetVisible(false);
    ToolButton1 = NovoDivisorBarra(this, ToolBar1, "ToolButton1");
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela", 70, 26);
    PrintDialog1 = NovoComponente<TPrintDialog>(this, nullptr, "PrintDialog1");
    siLang_F_Print_Form5 = NovoComponente<TsiLang>(this, nullptr, "siLang_F_Print_Form5");

    LigaEventosImpressao(this);
}

void TF_Print_Form5::FormCreate(TObject*) {
    Application->ProcessMessages();
    botoes_.Instala(this, B_Visualiza, B_Imprime);
}

void TF_Print_Form5::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    if (ProximaColunaGrid(ActiveControl())) return;
    // A memo keeps Enter for its own line breaks, so the focus stays there and Key is left
    // unchanged.
    if (EhMemo(ActiveControl())) return;
    ProximoControle(this, Key);
}

void TF_Print_Form5::B_SairClick(TObject*) { Close(); }

void TF_Print_Form5::B_ConfiguraClick(TObject*) { PrintDialog1->Execute(); }

void TF_Print_Form5::Preview(TObject*, TBandReport* Report) {
    if (Report) ExecutaPreview(this, *Report);
}

void TF_Print_Form5::AbrePlanilha(const std::string& caminho) {
    // ShellExecute reports success with a value above 32; anything up to 32 is an error code and
    // leads to the warning.
    if (ShellExecute(nullptr, "open", caminho, "", "", SW_SHOWNORMAL) > 32) return;
    Application->MessageBox("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                            "Verifique se algum destes softwares estão instalado!",
                            ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
}

void TF_Print_Form5::exportar_excel2(TDataSet* Q_Registro, const std::string& caminho) {
    try {
        vs::os::XlsxWorkbook livro(caminho);
        auto& planilha = livro.AddSheet("Relatório");
        // Headings are written before the walk, so a query without records still gives a sheet
        // with its heading row.
        for (int i = 0; i < Q_Registro->FieldCount(); ++i) planilha.WriteText(0, i, Q_Registro->Fields[i]->DisplayName());
        PercorreRegistros(Q_Registro, [&](int j) {
            for (int i = 0; i < Q_Registro->FieldCount(); ++i) Escreve(planilha, j, i, Q_Registro->Fields[i]);
        });
        // Saving inside the try means that a failure in the walk or in the writing skips the offer
        // to open the file.
        livro.Save();
    } catch (const std::exception&) {
        MessageDlg("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                   mtInformation, {mbOK});
        return;
    }
    if (Application->MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                                MB_YESNO | MB_ICONQUESTION) == IDYES)
        AbrePlanilha(caminho);
}

void TF_Print_Form5::exportar_excel(TDataSet* Q_Registro, const std::string& caminho, int NumeroTotalColunas) {
    if (FileExists(caminho) &&
        MessageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?", mtWarning, mbYesNo) != mrYes)
        return;
    // Zero means every field, and a count above the number of fields is cut down to it: 12 asked
    // of an 8-field query gives 8.
    int colunas = NumeroTotalColunas == 0 ? Q_Registro->FieldCount() : std::min(NumeroTotalColunas, Q_Registro->FieldCount());
    vs::os::XlsxWorkbook livro(caminho);
    auto& planilha = livro.AddSheet("Plan1");
    std::vector<double> larguras(static_cast<std::size_t>(colunas), 8.43);  // Excel's standard width
    TCursor antes = Cursor();
    SetCursor(crSQLWait);
    try {
        PercorreRegistros(Q_Registro, [&](int j) {
            for (int i = 0; i < colunas; ++i) {
                TField* f = Q_Registro->Fields[i];
                double& largura = larguras[static_cast<std::size_t>(i)];
                // Headings go out with the first record. A heading asks for its length plus 3 and
                // a value for its length plus 10, and the widest request wins: "NOME" asks for 7
                // and leaves 8.43, then an 11-character value raises the column to 21.
                if (j == 1) {
                    planilha.WriteText(0, i, f->DisplayName());
                    largura = std::max(largura, Length(f->DisplayName()) + 3.0);
                }
                if (!f->IsNull()) largura = std::max(largura, Length(f->DisplayText()) + 10.0);
                Escreve(planilha, j, i, f);
            }
        });
        // Widths are set only after the walk, since any record may still widen a column.
        for (int i = 0; i < colunas; ++i) planilha.SetColumnWidth(i, larguras[static_cast<std::size_t>(i)]);
        livro.Save();
    } catch (...) {
        SetCursor(antes);
        throw;
    }
    SetCursor(antes);
    MessageDlg("Relatório exportado com sucesso", mtInformation, {mbOK});
}

void TF_Print_Form5::exportar_pdf(TBandReport* ppRelatorio, const std::string& caminho) {
    if (FileExists(caminho) &&
        MessageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?", mtWarning, mbYesNo) != mrYes)
        return;
    // The success message depends on this call returning normally; an exception from it goes to
    // the caller.
    ppRelatorio->ExportToPdf(caminho);
    MessageDlg("Relatório exportado com sucesso", mtInformation, {mbOK});
}

void TF_Print_Form5::exportar_relatorio(TDataSet* Q_Registro, TBandReport* ppRelatorio, int NumeroTotalColunas) {
    F_RelatorioExportar = Create<TF_RelatorioExportar>(Application);
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    // The dialog gets its data set, report and column count before it is shown. It is freed and
    // the global pointer cleared whether ShowModal returns or throws, so the pointer does not
    // outlive the form.
    try {
        F_RelatorioExportar->ShowModal();
    } catch (...) {
        FreeAndNil(F_RelatorioExportar);
        throw;
    }
    FreeAndNil(F_RelatorioExportar);
}
