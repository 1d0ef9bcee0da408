#pragma once
// TF_Titulo_Pagar_Ocorrencia: shows an occurrence's whole observation, read only.
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form5.h"

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
public:
    explicit TF_Titulo_Pagar_Ocorrencia(TComponent* AOwner);
    TMemo* mObservacao;
};
