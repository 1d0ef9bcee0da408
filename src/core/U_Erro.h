#pragma once
// The error dialog: every exception that reaches the application is shown here (DBSync
// installs Translate as the application's exception handler). One instance, F_Erro, lives
// from load to LibExit and is reused for every error.

#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

class TF_Erro : public TForm {
public:
    explicit TF_Erro(TComponent* AOwner);

    // The application's exception handler: shows the error's message to the user; EAbort
    // (a silent refusal) shows nothing.
    void Translate(TObject* Sender, Exception& E);

    std::string sMensagemTecnica;  // the raw message of the last error shown
};

extern TF_Erro* F_Erro;
