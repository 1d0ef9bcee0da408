// TF_Copia_Config_Boleto: copies a bar-code type with its fields to another bank.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"

class TF_Copia_Config_Boleto : public TFilter {
public:
    explicit TF_Copia_Config_Boleto(TComponent* AOwner);

    double codigoBancoOrigem = 0;
    double idTipoCodBarOrigem = 0;

    TEdit* Edit_BancoOrigem;
    TEdit* Edit_TipoCodBar;
    TEdit* Edit_BancoDestino;
    TSpeedButton* SB_BancoDestino;
    TLabel* Label_NomeBancoDestino;

    void B_OKClick(TObject* Sender) override;
    void Edit_BancoDestinoExit(TObject* Sender);
    void SB_BancoDestinoClick(TObject* Sender);
};
