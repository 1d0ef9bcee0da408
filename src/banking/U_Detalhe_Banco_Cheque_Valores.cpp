#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque_Valores::TF_Detalhe_Banco_Cheque_Valores(TComponent* AOwner, TDataSource* ds)
    : TF_Detalhe_Banco_Cheque(AOwner, ds, "F_Detalhe_Banco_Cheque_Valores", "Detalhes do Valor...", "LINHA_VALOR", "COLUNA_VALOR") {}
