// TF_TipoCodBar: the editor of one bar-code type of a bank, with the grid of its fields.
#pragma once

#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Config_Boleto;

class TF_TipoCodBar : public TF_DetailGrid2 {
public:
    TF_TipoCodBar(TComponent* AOwner, TDataSource* DS_TipoCodBar);
    ~TF_TipoCodBar() override;

    TDataSource* DS_TipoCodBar;
    TDBEdit* DBEdit_Codigo;
    TDBEdit* DBEdit_Descricao;
    TDBCheckBox* DBCheckBox_Padrao;
    TQuery* Q_Config_Boleto;
    TDataSource* DS_Config_Boleto;
    TDBGrid* DBGrid_Campos;
    TButton* bt_Adiciona;
    TButton* bt_Modifica;
    TButton* bt_Exclui;
    TF_Config_Boleto* F_Config_Boleto = nullptr;

    void FormShow(TObject* Sender) override;
    void ChamaCadastroConfigBoleto(TObject* Sender);
    // Another type of the same bank already marked as default.
    static bool ExisteOutroTipoCodBarPadrao(const Variant& CodigoBanco, const Variant& IdTipoCodBar);
    void AbreCampos();
};

extern TF_TipoCodBar* F_TipoCodBar;
