#pragma once
// TF_Relatorio_Recibo_Nota: the materials receipt "Recibo Materiais" of one inbound invoice (A4
// landscape): what was received, the purchase orders it delivers, who authorised, executed and
// received the purchase. The caller clears the four list labels, sets sequencial_nota of the
// four queries and opens them, names the receiver in QRLabel22, prints and frees it.
//
// TF_Relatorio_Nota_Entrada_Unica: the single-invoice report "Nota de Entrada" (A4 portrait,
// no logo): the invoice's header figures and its materials with their average cost, for the
// destination company EmpresaDestino. The invoice comes from its key (SequencialNotaEntrada),
// not from the host's forms.

#include <string>

#include "platform/data/DBTables.h"
#include "src/core/U_Relatorio_Default.h"

class TF_Relatorio_Recibo_Nota : public TF_Relatorio_Default {
public:
    explicit TF_Relatorio_Recibo_Nota(TComponent* AOwner);

    TQuery* Q_Recibo;
    TQuery* Q_Ordem_Compra;
    TQuery* Q_Autorizante;
    TQuery* Q_Executor;
    TReportBand* QRBand1;  // column header: the invoice, the lists, the captions
    TReportBand* QRBand3;  // detail: one received item
    TReportLabel* QRLabel9;   // purchase orders
    TReportLabel* QRLabel20;  // authorisers
    TReportLabel* QRLabel21;  // executors
    TReportLabel* QRLabel22;  // receiver (the caller's)

    // Opens the four queries on the invoice.
    void AbreNota(double SequencialNota);
    void QRBand1BeforePrint(TReportBand* Sender, bool& PrintBand);
};

class TF_Relatorio_Nota_Entrada_Unica : public TF_Relatorio_Default {
public:
    explicit TF_Relatorio_Nota_Entrada_Unica(TComponent* AOwner);

    TQuery* Q_Nota;          // the invoice's header figures, by its key
    TQuery* Q_Item_Entrada;  // its materials
    TReportBand* Corpo;      // the header box, once
    TReportBand* Materiais;  // one material per line
    TReportLabel* NotaEntradaID;
    TReportLabel* EmpresaOrigemID;
    TReportLabel* EmpresaDestinoID;
    TReportLabel* DataEntrada;
    TReportLabel* DataEmissao;
    TReportLabel* TotalItens;
    TReportLabel* TotalGeral;

    std::string EmpresaDestino;
    double SequencialNotaEntrada = 0;

    void F_Relatorio_DefaultBeforePrint(TBandReport* Sender, bool& PrintReport) override;
};
