// TF_Banco_Detalhe_Extrato_Bancario: the editor of one statement reconciliation history of a bank.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
public:
    TF_Banco_Detalhe_Extrato_Bancario(TComponent* AOwner, TDataSource* DS_HistConcBanco);
    ~TF_Banco_Detalhe_Extrato_Bancario() override;

    TDataSource* DS_HistConcBanco;
    TDBRadioGroup* DBRadioGroup_FormaBusca;
    TDBEdit* DBEdit_Descricao;
    TDBEdit* DBEdit_HistCredito;
    TSpeedButton* SB_HistCredito;
    TDBText* DBText_DescCredito;
    TDBEdit* DBEdit_HistDebito;
    TSpeedButton* SB_HistDebito;
    TDBText* DBText_DescDebito;
    TDBCheckBox* DBCheckBox_AtualizaExtrato;

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void DBEdit_HistCreditoExit(TObject* Sender);
    void DBEdit_HistDebitoExit(TObject* Sender);
    void SB_HistCreditoClick(TObject* Sender);
    void SB_HistDebitoClick(TObject* Sender);

private:
    TDataSet* Hist() const { return DS_HistConcBanco->DataSet(); }
    // The exit check of a history code field: tipo "C" or "D"; the description goes to Desc.
    void ValidaHistorico(TDBEdit* Edit, const std::string& Tipo, const std::string& Desc);
    void PesquisaHistorico(TDBEdit* Edit, const std::string& Tipo);
};

extern TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario;
