#pragma once
// The pallet voucher of an NF-e ("Vale Palete PBR"): four copies, two for the client and two
// for the carrier, two to an A4 page, with the order's pallets and the terms of responsibility
// of each side. The Documentos button and the NF-e send show it.

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TValePalletNFe : public TComponent {
public:
    explicit TValePalletNFe(TComponent* AOwner);

    TQuery* Q_ValePallet;
    TBandReport* ValePallet;
    TReportImage* ppImage9;

    // Reopens the copies of the NF-e; true when it has any.
    bool Abrir(const Variant& IdNotaFiscal);
    // Shown in TF_Preview.
    void Visualizar();
    // Shows the copies of the NF-e when there are any; a failure is left out, so that the run
    // that offers the voucher goes on.
    void VisualizarSeHouver(const Variant& IdNotaFiscal);
    void ValePalletBeforePrint(TBandReport* Sender, bool& PrintReport);
};
