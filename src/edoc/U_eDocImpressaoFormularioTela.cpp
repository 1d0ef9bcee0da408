// TF_eDoc: the printed-invoice panel of companies that issue no NF-e: the selected invoices in
// typing printed on the pre-printed form and marked printed.
#include "platform/ui/Dialogs.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocImpressaoFormulario.h"

namespace {

TButton* Botao(TF_eDoc* f, TWinControl* pai, const char* nome, const char* titulo, int esquerda) {
    auto* b = new TButton(f);
    b->SetName(nome);
    b->SetParent(pai);
    b->SetCaption(titulo);
    b->SetLeft(esquerda);
    return b;
}

}  // namespace

void TF_eDoc::criarPainelImpressao() {
    btnImprimeNota = Botao(this, Pnl_Impressao, "btnImprimeNota", "Imprime", 11);
    BtnCancelaIntegral = Botao(this, Pnl_Impressao, "BtnCancelaIntegral", "Integral", 120);
    BtnCancelaFormulario = Botao(this, Pnl_Impressao, "BtnCancelaFormulario", "Formulário", 197);
    BtnCancelaFormulario->SetEnabled(false);
    btnComprovantePy = Botao(this, Pnl_Impressao, "btnComprovantePy", "Comprovante", 300);
    btnDocumentosPy = Botao(this, Pnl_Impressao, "btnDocumentosPy", "Documentos", 380);
    ImpressaoFormulario = new TImpressaoFormularioEdoc(this);
    btnImprimeNota->OnClick = [this](TObject* s) { btnImprimeNotaClick(s); };
    btnDocumentosPy->OnClick = [this](TObject* s) { btnDocumentosClick(s); };
    BtnCancelaIntegral->OnClick = [this](TObject* s) { BtnCancelaIntegralClick(s); };
    BtnCancelaFormulario->OnClick = [this](TObject* s) { BtnCancelaFormularioClick(s); };
}

void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException) {
    BtnCancelaIntegral->SetEnabled(habilitar);
    BtnCancelaFormulario->SetEnabled(habilitar && PageControl1->ActivePage() == TabSheetRomaneio);
    for (TButton* b : {btnDocumentosPy, btnComprovantePy}) b->SetEnabled(habilitar || habilitarCasoException);
}

void TF_eDoc::btnImprimeNotaClick(TObject*) { imprimirNotasFormulario(selecionarNFe()); }

void TF_eDoc::imprimirNotasFormulario(TQuery* selecionadas) {
    ImpressaoFormulario->Impressora = CheckUtilizaImpressaoEdoc->Checked() ? vImpressoraPreferencia : std::string();
    try {
        ImpressaoFormulario->imprimirNotasFormulario(selecionadas);
    } catch (const EAbort&) {
        // refusals were told in their own boxes
    } catch (const std::exception& e) {
        // the run stops at this invoice: the user learns why (earlier invoices stay printed)
        MessageDlg(e.what(), mtError, {mbOK});
    }
    remarcarSelecaoNFe(selecionadas);
}
