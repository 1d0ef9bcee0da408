#pragma once
// The stubs the clients of the screen's loads still owe ("Relação de Canhotos" per client):
// their notes of the companies that ask for it (sales parameter imprime_canhoto_pendente_fat),
// out for at least canhoto_pendente_dias days, not cancelled and with no stub brought back.
// The Documentos button shows it after the boletos.

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TCanhotosPendentes : public TComponent {
public:
    explicit TCanhotosPendentes(TComponent* AOwner);

    TQuery* Q_Relatorio;
    TBandReport* ppRelatorio;
    TReportImage* ppImage3;

    // Reopens the pending stubs of the clients of the loads in list 14; true when there is any.
    bool Abrir();
    // Shown in TF_Preview.
    void Visualizar();
    // Shows the list when there is any pending stub; a failure is left out, so that the run
    // that offers the list goes on.
    void VisualizarSeHouver();
    void ppRelatorioBeforePrint(TBandReport* Sender, bool& PrintReport);
};
