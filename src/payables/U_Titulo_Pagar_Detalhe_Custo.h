#pragma once
// TF_Titulo_Pagar_Detalhe_Custo: the editor of one cost line of a payable title, bound to the
// title editor's DS_Custo_Titulo_Pagar; its save applies the line in one transaction.
#include "platform/ui/DBCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;
    TDBEdit *DBEdit_Empenho, *DBEdit_ObjetoCusto, *DBEdit_Valor, *DBEdit_Historico;
    TDBMemo* DBMemo_Observacao;
    TLabel* DBText12;  // "A Distribuir"
    TQuery* Q_ContaContabil;
    int plano_contas_unificado = 0;
    void FormShow(TObject* Sender) override;
    // The account data of the commitment for the title's company; locks or frees the cost object.
    void verifica_conta_contabil(double codigo_empenho);
};
extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;
