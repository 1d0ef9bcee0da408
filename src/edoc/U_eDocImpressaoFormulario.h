#pragma once
// Printed-invoice mode of both e-document manager screens (companies that issue no NF-e): the
// selected invoices in typing are printed on the printer's pre-printed form with the layout of
// their category and marked printed ("A"); printed invoices are cancelled in the database only.
//
// The layouts are rows of KODRU_FIS.LAYOUT_NOTA_FISCAL; their stored templates are in the
// original report designer's format, which the report layer cannot load. The form printed here
// carries the layout's name and what the layouts print of the invoice (header, items, VAT
// bases by rate, totals in words).

#include <functional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"

class TImpressaoFormularioEdoc : public TComponent {
public:
    explicit TImpressaoFormularioEdoc(TComponent* AOwner);

    TQuery *Q_NotaFiscal, *Q_ItemNota, *ppQ_Reports;
    TBandReport* CurrentReport = nullptr;
    std::string Impressora;  // the user's preferred printer; blank keeps the default one
    // The manager's paper form for the pre-printed invoices, set up before the number is confirmed.
    std::function<void()> AtribuiPropriedadesImpressora;

    // Selection checks over the selected invoices (key list 1); false after the warning.
    bool verificarNotasParaImpressao(TDataSet* Selecionadas);
    // Checks, number confirmation, then one report per invoice; a failure stops the run with
    // its message (the invoices printed before stay printed and marked).
    void imprimirNotasFormulario(TDataSet* Selecionadas);
    void marcarNotaImpressa(const Variant& id_nota_fiscal);

    // Q_ItemNota follows the invoice under Q_NotaFiscal's cursor.
    void Q_NotaFiscalAfterScroll();

private:
    void CriaNovoReport();
    void criarPipelinesNota(const Variant& id_nota_fiscal);
};
