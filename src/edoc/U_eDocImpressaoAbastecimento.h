#pragma once
// The trip fuelling orders ("ORDEM DE ABASTECIMENTO") of the CT-e in key list 5: the open orders
// of their trips, one per detail, two to a half page, for the fuel station to fill.

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TOrdemAbastecimentoViagem : public TComponent {
public:
    explicit TOrdemAbastecimentoViagem(TComponent* AOwner);

    TQuery* Q_CTE_Viagem_Abastecimento;
    TBandReport* ppRViagemAbastecimento;
    TReportShape* ppLinhaDivisoria;

    // Reopens the orders over list 5; true when there are any.
    bool Abrir();
};
