#include "src/banking/U_Detalhe_Banco_Cheque.h"

TF_Detalhe_Banco_Cheque_Nominal::TF_Detalhe_Banco_Cheque_Nominal(TComponent* AOwner, TDataSource* ds)
    : TF_Detalhe_Banco_Cheque(AOwner, ds, "F_Detalhe_Banco_Cheque_Nominal", "Detalhes do Nominal...", "LINHA_NOMINAL", "COLUNA_NOMINAL") {}
