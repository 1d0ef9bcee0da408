#include "src/core/U_Erro.h"

#include "platform/ui/Dialogs.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Erro");
    SetCaption("Mensagem");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsNone);
}

void TF_Erro::Translate(TObject* Sender, Exception& E) {
    if (IsSilentException(E)) return;
    sMensagemTecnica = E.Message;
    MessageDlg(E.Message, mtError, TMsgDlgButtons{mbOK});
}
