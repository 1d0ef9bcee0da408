#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes = nullptr;

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(TComponent* AOwner) : TF_Print_Form5(AOwner) {
    SetName("F_eDoc_Impressao_Comprovantes");
    SetCaption("Impressão Comprovantes");
    B_Imprime->SetCaption("Im&prime");
    cbxComprovanteEntrega = new TCheckBox(this);
    cbxComprovanteEntrega->SetName("cbxComprovanteEntrega");
    cbxComprovanteEntrega->SetParent(this);
    cbxComprovanteEntrega->SetCaption("Comprovante de Entrega");
    cbxComprovanteEntrega->SetChecked(true);
    cbxRelacaoCanhotos = new TCheckBox(this);
    cbxRelacaoCanhotos->SetName("cbxRelacaoCanhotos");
    cbxRelacaoCanhotos->SetParent(this);
    cbxRelacaoCanhotos->SetCaption("Relação de Canhotos");
    cbxRelacaoCanhotos->SetChecked(true);
    OnShow = [this](TObject* s) { FormShow(s); };
}

// The answer stays "cancel" unless a paper is chosen (a result set here would end the modal
// show at once).
void TF_eDoc_Impressao_Comprovantes::FormShow(TObject*) { vVisualiza = false; }

void TF_eDoc_Impressao_Comprovantes::Escolhe(bool visualiza) {
    if (!cbxComprovanteEntrega->Checked() && !cbxRelacaoCanhotos->Checked()) {
        MessageDlg("Não foi selecionado uma opção para impressão!", mtWarning, {mbOK});
        return;  // the dialog stays open
    }
    vVisualiza = visualiza;
    SetModalResult(mrOk);
}

void TF_eDoc_Impressao_Comprovantes::B_VisualizaClick(TObject*) { Escolhe(true); }
void TF_eDoc_Impressao_Comprovantes::B_ImprimeClick(TObject*) { Escolhe(false); }
void TF_eDoc_Impressao_Comprovantes::B_SairClick(TObject*) { SetModalResult(mrCancel); }
