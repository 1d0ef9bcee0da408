// TF_Config_Boleto: the editor of one field of a bar-code type (which modality column receives
// which characters of the bar code or typed line).
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Config_Boleto : public TF_DetailGrid2 {
public:
    TF_Config_Boleto(TComponent* AOwner, TDataSource* DS_Config_Boleto);
    ~TF_Config_Boleto() override;

    TDataSource* DS_Config_Boleto;
    TDBEdit* DBEdit_Ordem;
    TDBEdit* DBEdit_Campo;
    TSpeedButton* SB_Campo;
    TDBEdit* DBEdit_Descricao;
    TDBEdit* DBEdit_Posicao;
    TDBEdit* DBEdit_Tamanho;
    TDBRadioGroup* DBRadioGroup_Tipo;

    void FormShow(TObject* Sender) override;
    void DBEdit_CampoExit(TObject* Sender);
    void SB_CampoClick(TObject* Sender);
    // The name is a column of KODRU_FIN.TITULO_PAGAR_MODALIDADE (false also when the check fails).
    static bool NomeCampoValido(const std::string& Nome);
    // The highest stored ORDEM of the type's fields of kind 0, plus 1.
    static int ProximaOrdem(const Variant& IdTipoCodBar);
};

extern TF_Config_Boleto* F_Config_Boleto;
