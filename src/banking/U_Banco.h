// TF_Banco: the list of the banks the company works with; its editor is TF_Banco_Detalhe.
#pragma once

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "src/core/C_EntryGrid2.h"

class TF_Banco_Detalhe;

class TF_Banco : public TF_EntryGrid2 {
public:
    explicit TF_Banco(TComponent* AOwner);
    ~TF_Banco() override;

    TQuery* Q_Banco;
    TDataSource* DS_Banco;
    TDBGrid* DBGrid1;
    TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

    void FormCreate(TObject* Sender) override;
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void DBGrid1DblClick(TObject* Sender);

    void Q_BancoAfterInsert(TDataSet* DataSet);
    void Q_BancoBeforePost(TDataSet* DataSet);
    void Q_BancoBeforeDelete(TDataSet* DataSet);
};

extern TF_Banco* F_Banco;

namespace vs::banking {
// The columns the bank's insert and update statements write.
const std::vector<std::string>& ColunasGravadasBanco();
// Rows of other tables that refer to the bank code (agencies, bar-code types and their fields,
// statement histories, financial products).
int ReferenciasBanco(const Variant& CodigoBanco);
}  // namespace vs::banking
