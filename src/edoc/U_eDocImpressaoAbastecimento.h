#pragma once
// The trip fuelling orders ("ORDEM DE ABASTECIMENTO") of the CT-e in key list 5: the open orders
// of their trips, one per detail, two to a half page, for the fuel station to fill.

#include <functional>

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

// previewAbastecimentoViagem of both managers: the selected CT-e (a failure selecting them is
// ignored) go to list 5 and their orders print without dialog (p_imprimir) or show in the common
// preview with the manager's action buttons off meanwhile; the report stays owned by Dono.
// Without orders: "Não foi Encontrado Dados para a Impressão!".
void PreviewAbastecimentoViagem(TComponent* Dono, bool p_imprimir, const std::function<TDataSet*()>& SelecionaCTe,
                                const std::function<void(bool)>& HabilitarBotoes);
