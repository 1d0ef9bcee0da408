#pragma once
// The NFS-e conference copy of the e-document manager screen: the service notes of key list 5,
// one page per note, headed by the city hall of the issuing company's own city, with the service
// taker, the invoices, the service lines, the approximate taxes and the total in words. The
// invoices and lines are read by the NF-e conference's queries.

#include <functional>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TConferenciaNFe;

class TConferenciaNFSe : public TComponent {
public:
    TConferenciaNFSe(TComponent* AOwner, TConferenciaNFe& nfe);

    TQuery* Q_DanfeConferenciaNFSe;
    TBandReport* RelatorioNFSe;

    // Reopens the header query over list 5; true when it has rows.
    bool Abrir();
    // Shown in TF_Preview (Visualizar) or printed on the default printer.
    void Imprimir(bool Visualizar);

private:
    bool proximo(bool primeiro);
    TConferenciaNFe& nfe_;
    bool itemPendente_ = false;
    bool inicio_ = true;
    std::function<void()> grupo_;
};
