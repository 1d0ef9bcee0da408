// The our-number range warning: whether an account's range of our-numbers is used up or close
// to its end, told in TF_MensagemNossoNumero; the check never stops the issuing.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form5.h"

class TF_MensagemNossoNumero : public TF_Single_Form5 {
public:
    explicit TF_MensagemNossoNumero(TComponent* AOwner);
    TLabel* lblMensagem;
    TLabel* Label1;
    Variant SeqNumeroConta;
};

extern TF_MensagemNossoNumero* F_MensagemNossoNumero;

// True only when the next number lies beyond the end of the range. A failure of the check is
// shown as an error (it used to be swallowed) and the result is what was known by then.
bool VerificaFaixaNossoNumero(const Variant& CodigoBanco, const Variant& SeqNumeroConta);
void ExibeMensagemNossoNumero(const std::string& Texto, const Variant& SeqNumeroConta);
