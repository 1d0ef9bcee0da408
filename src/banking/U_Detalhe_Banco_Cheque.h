// The dialogs of the cheque print positions: each edits the line and column of one item of the
// bank row F_Banco holds in edit; the values reach the database when the bank row is saved.
#pragma once

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form.h"

class TF_Detalhe_Banco_Cheque : public TF_Single_Form {
public:
    // Linha and Coluna bound to DS_Banco's columns of those names.
    TF_Detalhe_Banco_Cheque(TComponent* AOwner, TDataSource* DS_Banco, const std::string& Name,
                            const std::string& Caption, const std::string& CampoLinha, const std::string& CampoColuna);

    TDataSource* DS_Banco;
    TDBEdit* SpinEdit_Linha;
    TDBEdit* SpinEdit_Coluna;

    // Focuses "Linha" unless the dialog keeps the base behaviour only.
    void FormShow(TObject* Sender) override;
    // The value being typed reaches the field before the dialog closes.
    void B_SairClick(TObject* Sender) override;

protected:
    bool focaLinha_ = true;
};

class TF_Detalhe_Banco_Cheque_Valores : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Valores(TComponent* AOwner, TDataSource* DS_Banco);
};
class TF_Detalhe_Banco_Cheque_Extenso : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Extenso(TComponent* AOwner, TDataSource* DS_Banco);
};
class TF_Detalhe_Banco_Cheque_Extenso2 : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Extenso2(TComponent* AOwner, TDataSource* DS_Banco);
};
class TF_Detalhe_Banco_Cheque_Nominal : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Nominal(TComponent* AOwner, TDataSource* DS_Banco);
};
class TF_Detalhe_Banco_Cheque_Data : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Data(TComponent* AOwner, TDataSource* DS_Banco);
};
class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Ano(TComponent* AOwner, TDataSource* DS_Banco);
    TQuery* Q_QtdCaracteres;
    TDataSource* DS_QtdCaracteres;
    TDBLookupComboBox* DBLookupComboBox_QtdCaracteres;
    void FormShow(TObject* Sender) override;
};
class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque {
public:
    TF_Detalhe_Banco_Cheque_Vencimento(TComponent* AOwner, TDataSource* DS_Banco);
    TDBEdit* DBEdit_Descricao;
};
