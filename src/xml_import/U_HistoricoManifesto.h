#pragma once
// TF_HistoricoManifesto (global F_HistoricoManifesto): the recipient's events recorded for one
// access key, newest first, with the service's reply of the selected one; "&Sincronizar" reads
// the history again.

#include "platform/data/DBTables.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_DetailGrid5.h"

class TF_HistoricoManifesto : public TF_DetailGrid5 {
public:
    explicit TF_HistoricoManifesto(TComponent* AOwner);
    ~TF_HistoricoManifesto() override;

    TQuery* Q_Historico;
    TDataSource* DS_Historico;
    TcxGrid* grd_Historico;
    TcxGridDBTableView* view_Historico;
    TDBMemo* DBMemo1;
    std::string sEspecie, empresa, chave;

    void B_GravaClick(TObject* Sender) override;
};

extern TF_HistoricoManifesto* F_HistoricoManifesto;
