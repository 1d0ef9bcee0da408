#pragma once
// The error dialog: every exception that reaches the application is shown here (DBSync
// installs Translate as the application's exception handler). One instance, F_Erro, lives
// from load to LibExit and is reused for every error.
//
// The user sees the database's translation of the message (kodru.pkg_erro.mensagem_erro); the
// raw message stays in sMensagemTecnica and is copied to the clipboard from the memo's pop-up
// menu. A message holding "CTB_ONLINE" comes from the online accounting: the session's
// accounting inconsistencies are listed (TF_ProcessarContabilizacaoInconsistencia) instead, and
// reset afterwards. EAbort (a silent refusal) shows nothing.

#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TF_Erro : public TForm {
public:
    explicit TF_Erro(TComponent* AOwner);

    // The application's exception handler. A failure inside it (no connection, the translation
    // function missing) is not caught here.
    void Translate(TObject* Sender, Exception& E);

    TImage* Image1;
    TImage* Image2;
    TMemo* Memo1;
    TSpeedButton* SpeedButton1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Copiarinformaestcnicas1;
    TMenuItem* Fechar1;

    std::string sMensagemTecnica;  // the raw message of the last error shown

    void SpeedButton1Click(TObject* Sender);
    void Copiarinformaestcnicas1Click(TObject* Sender);

private:
    void ExecutaBloco(const std::string& Bloco);
    void MostraInconsistencias();
};

extern TF_Erro* F_Erro;
