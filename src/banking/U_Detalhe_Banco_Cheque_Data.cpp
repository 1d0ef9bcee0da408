#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque_Data::TF_Detalhe_Banco_Cheque_Data(TComponent* AOwner, TDataSource* ds)
    : TF_Detalhe_Banco_Cheque(AOwner, ds, "F_Detalhe_Banco_Cheque_Data", "Detalhes da Cidade e Data...", "LINHA_DATA", "COLUNA_DATA") {}
