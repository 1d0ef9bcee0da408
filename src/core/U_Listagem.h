#pragma once
// TF_Listagem: a TF_Relatorio_Default that lays itself out from the columns of a grid, so a
// list form prints what it shows: one bold title per column in the column header band and one
// field text per column in the detail band, side by side 10 units apart, each as wide as its
// column. A listing wider than the portrait page turns to landscape (the footer's emission and
// page labels move 328 units right with it); a column that does not fit even then is left out.
//
//     auto* r = Create<TF_Listagem>(Owner);
//     r->CriaRelatorio(DBGrid1);                 // or CriaRelatorio(DataSet, Colunas)
//     r->QRLabel1->SetCaption("Listagem " + Caption());
//     r->Preview();
//     r->Free();

#include <string>
#include <vector>

#include "src/core/U_Relatorio_Default.h"

class TDBGrid;

// One column of a listing, as a grid describes it.
struct TColunaListagem {
    std::string Titulo;
    std::string Campo;
    int Largura = 64;
    TAlignment AlinhamentoTitulo = taLeftJustify;
    TAlignment Alinhamento = taLeftJustify;
    bool Visivel = true;  // hidden columns are not laid out
};

// The layout shared by both listings, into the report's column header and detail bands; the
// footer's emission and page printables move with the page when it turns to landscape.
// Nothing is laid out without a data set.
void MontaListagem(TRelatorioPadrao* Relatorio, TReportBand* Cabecalho, TReportBand* Detalhe, TDataSet* DataSet,
                   const std::vector<TColunaListagem>& Colunas);
// A listing's column header band (18 high) or detail band (14 high), empty.
TReportBand* NovaBandaListagem(TBandReport* Relatorio, const std::string& Nome, TReportBandType Tipo);

class TF_Listagem : public TF_Relatorio_Default {
public:
    explicit TF_Listagem(TComponent* AOwner);

    TReportBand* ColumnHeaderBand1;  // 18 high
    TReportBand* DetailBand1;        // 14 high

    // The grid's visible columns, with their title's and their own alignment.
    void CriaRelatorio(TDBGrid* Grid);
    void CriaRelatorio(TDataSet* DataSet, const std::vector<TColunaListagem>& Colunas);
};
