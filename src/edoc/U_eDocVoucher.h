#pragma once
// The return voucher of the e-document manager screen: for an NF-e that documents an inbound
// return invoice whose voucher was not used yet, one "VOUCHER" per credit return report.

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TVoucherDevolucao : public TComponent {
public:
    explicit TVoucherDevolucao(TComponent* AOwner);

    TQuery* QVoucher;
    TBandReport* ppVoucher;

    // Reopens the voucher rows of the NF-e; true when it has rows.
    bool Abrir(const Variant& IdNotaFiscal);
    // Shown in TF_Preview.
    void Visualizar();
};
