/*
 * Builds a form with one labelled, read-only memo that starts empty; the code opening the form has
 * to put the text into mObservacao.
 */
#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_Titulo_Pagar_Ocorrencia");
    SetCaption("Observação");
    mObservacao = NovoComponente<TMemo>(this, this, "mObservacao");
    mObservacao->SetReadOnly(true);
    mObservacao->Lines()->Clear();
    auto* rotulo = NovoComponente<TLabel>(this, this, "L_Observacao");
    rotulo->SetCaption("Observação");
    rotulo->SetFocusControl(mObservacao);
}
