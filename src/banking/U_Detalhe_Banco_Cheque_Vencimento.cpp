#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(TComponent* AOwner, TDataSource* ds)
    : TF_Detalhe_Banco_Cheque(AOwner, ds, "F_Detalhe_Banco_Cheque_Vencimento", "Detalhes Vencimento", "LINHA_VENCIMENTO",
                              "COLUNA_VENCIMENTO") {
    focaLinha_ = false;
    NovoComponente<TLabel>(this, this, "")->SetCaption("Descrição");
    DBEdit_Descricao = NovoComponente<TDBEdit>(this, this, "DBEdit_Descricao");
    DBEdit_Descricao->SetTabStop(true);
    DBEdit_Descricao->SetDataSource(ds);
    DBEdit_Descricao->SetDataField("DESCRICAO_VENCIMENTO");
}
