/*
 * Lets the user choose a path and a format and then exports either the dataset or the report. The
 * caller assigns Q_Registro for Excel and ppRelatorio for PDF before the save button is pressed.
 * FormCreate makes the F_Print_Form5 that B_LocalizaClick uses, and FormDestroy frees it, so
 * exports work only between the two.
 */
#include "src/core/U_RelatorioExportar.h"

#include "src/core/C_Print_Form5.h"

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(TComponent* AOwner) : TF_Consult_Form5(AOwner) {
    SetName("F_RelatorioExportar");
    SetCaption("Exportar");
    // The inherited search button becomes the save button, which is why saving is done in
    // B_LocalizaClick.
    B_Localiza->SetCaption("&Salvar");
    B_Localiza->SetHint("Salvar");
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);
    Label1 = NovoComponente<TLabel>(this, this, "Label1");
    Label1->SetCaption("Caminho");
    Label1->SetBounds(8, 48, 50, 13);
    caminho = NovoComponente<TEdit>(this, this, "caminho");
    caminho->SetBounds(8, 64, 330, 21);
    caminho->SetTabStop(true);
    b_arquivo = NovoComponente<TSpeedButton>(this, this, "b_arquivo");
    b_arquivo->SetBounds(340, 63, 23, 22);
    Label2 = NovoComponente<TLabel>(this, this, "Label2");
    Label2->SetCaption("Formato");
    Label2->SetBounds(8, 92, 50, 13);
    cxComboFormaExportar = NovoComponente<TComboBox>(this, this, "cxComboFormaExportar");
    cxComboFormaExportar->SetStyle(csDropDownList);
    cxComboFormaExportar->SetBounds(8, 108, 120, 21);
    cxComboFormaExportar->SetTabStop(true);
    cxComboFormaExportar->Items()->Add("Excel");
    cxComboFormaExportar->Items()->Add("PDF");
    SaveDialog1 = NovoComponente<TSaveDialog>(this, nullptr, "SaveDialog1");
    SaveDialog1->SetDefaultExt("xlsx");
    b_arquivo->OnClick = [this](TObject* s) { b_arquivoClick(s); };
}

void TF_RelatorioExportar::FormCreate(TObject* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    F_Print_Form5 = Create<TF_Print_Form5>(Application);
}

void TF_RelatorioExportar::FormDestroy(TObject* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
    FreeAndNil(F_Print_Form5);
}

void TF_RelatorioExportar::FormShow(TObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Selects the entry by its text, so it must match the string added in the constructor.
    cxComboFormaExportar->SetItemIndex(cxComboFormaExportar->Items()->IndexOf("Excel"));
}

void TF_RelatorioExportar::b_arquivoClick(TObject*) {
    // Cancelling the dialog leaves the path already typed as it was.
    if (SaveDialog1->Execute()) caminho->SetText(SaveDialog1->FileName());
}

void TF_RelatorioExportar::B_LocalizaClick(TObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->Text().empty()) {
        MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!", mtInformation, {mbOK});
        caminho->SetFocus();
        return;
    }
    // The format is matched by its text, so renaming a list entry means changing the test here
    // too; a text that matches neither branch writes nothing.
    std::string formato = cxComboFormaExportar->Text();
    if (formato == "PDF") {
        // A name that already ends in ".pdf" keeps its one ending.
        std::string arquivo = caminho->Text();
        // The comparison ignores case: "lista" becomes "lista.pdf", while "lista.PDF" stays
        // unchanged.
        if (!EndsText(".pdf", arquivo)) arquivo += ".pdf";
        F_Print_Form5->exportar_pdf(ppRelatorio, arquivo);
    } else if (formato == "Excel") {
        F_Print_Form5->exportar_excel2(Q_Registro, caminho->Text());
    }
}
