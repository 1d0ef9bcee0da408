#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(TComponent* AOwner, TDataSource* ds)
    : TF_Detalhe_Banco_Cheque(AOwner, ds, "F_Detalhe_Banco_Cheque_Ano", "Detalhes do Ano...", "LINHA_ANO", "COLUNA_ANO") {
    Q_QtdCaracteres = Create<TQuery>(this);
    Q_QtdCaracteres->SetName("Q_QtdCaracteres");
    Q_QtdCaracteres->DatabaseName = "Data_Base";
    Q_QtdCaracteres->SQL.SetText(
        "SELECT 4 CODIGO, '4 - AAAA' DESCRICAO FROM DUAL UNION ALL SELECT 2 CODIGO, '2 - AA' DESCRICAO FROM DUAL");
    DS_QtdCaracteres = NovoComponente<TDataSource>(this, nullptr, "DS_QtdCaracteres");
    DS_QtdCaracteres->SetDataSet(Q_QtdCaracteres);
    NovoComponente<TLabel>(this, this, "")->SetCaption("Qtd. Caracteres");
    DBLookupComboBox_QtdCaracteres = NovoComponente<TDBLookupComboBox>(this, this, "DBLookupComboBox_QtdCaracteres");
    DBLookupComboBox_QtdCaracteres->SetListSource(DS_QtdCaracteres);
    DBLookupComboBox_QtdCaracteres->SetKeyField("CODIGO");
    DBLookupComboBox_QtdCaracteres->SetListField("DESCRICAO");
    DBLookupComboBox_QtdCaracteres->SetDataSource(ds);
    DBLookupComboBox_QtdCaracteres->SetDataField("ANO_QUANTIDADE_CASAS");
}

void TF_Detalhe_Banco_Cheque_Ano::FormShow(TObject* Sender) {
    Q_QtdCaracteres->Close();
    Q_QtdCaracteres->Open();
    TF_Detalhe_Banco_Cheque::FormShow(Sender);
}
