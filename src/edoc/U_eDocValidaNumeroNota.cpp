/*
 * Makes the user retype an invoice number and lets the confirmation go on only when it equals the
 * expected one. v_numero_nota starts at 0 and must hold the expected number before the button is
 * clicked; on a match the handler passes control to the base class.
 */
#include "src/edoc/U_eDocValidaNumeroNota.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

TF_eDocValidaNumeroNota::TF_eDocValidaNumeroNota(TComponent* AOwner) : TFilter5(AOwner) {
    SetName("F_eDocValidaNumeroNota");
    SetCaption("Formulário de Confirmação");
    SetPosition(poScreenCenter);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption("Informe o Número da Nota");
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(GroupBox1);
    Label1->SetCaption("Número");
    Edit_Numero = new TEdit(this);
    Edit_Numero->SetName("Edit_Numero");
    Edit_Numero->SetParent(GroupBox1);
    Edit_Numero->SetText("");
    Label1->SetFocusControl(Edit_Numero);
}

void TF_eDocValidaNumeroNota::SpeedButton2Click(TObject* Sender) {
    const std::string texto = Edit_Numero->Text();
    if (texto.empty()) {
        MessageDlg("É necessário informar o número da Nota!", mtError, {mbOK});
        Edit_Numero->SetFocus();
        return;
    }
    // The comparison is numeric, so "00123" matches 123. Returning without the base call leaves
    // the typed text in place for another try.
    if (StrToFloat(texto) != v_numero_nota) {
        MessageDlg("O Número de Documento informado (" + texto +
                       ") não corresponde com a Sequencia correta de Numeração das Notas (" + FloatToStr(v_numero_nota) +
                       "). Por favor, verifique!",
                   mtError, {mbOK});
        return;
    }
    TFilter5::SpeedButton2Click(Sender);
}
