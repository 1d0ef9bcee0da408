// TF_eDoc_MensagemBoleto: asks what to do with the pending boletos of the selected invoices.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TF_eDoc_MensagemBoleto : public TForm {
public:
    explicit TF_eDoc_MensagemBoleto(TComponent* AOwner);
    TPanel* Panel1;
    TPanel* Panel2;
    TLabel* lblMensagem;
    TBitBtn* btnSim;
    TBitBtn* btnNao;
    TBitBtn* btnCancela;
    // The answer: 6 yes, 7 no, 2 cancel. Closing the window any other way is a cancel, never a yes.
    int RespostaTela = mrCancel;
    void btnSimClick(TObject* Sender);
    void btnNaoClick(TObject* Sender);
    void btnCancelaClick(TObject* Sender);
};

extern TF_eDoc_MensagemBoleto* F_eDoc_MensagemBoleto;

// Shows the dialog through F_eDoc_MensagemBoleto and gives the answer (6, 7 or 2).
int ConfirmaMensagemBoleto();
