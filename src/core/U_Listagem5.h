#pragma once
// TF_Listagem5: the listing of the newer list forms, on TF_Relatorio_Default5, laid out as
// TF_Listagem is, from a data grid (every column, hidden ones too), a DevExpress table view
// (every column) or a banded table view (the visible columns in display order). Titles and
// texts take the alignment of their field's type.

#include <vector>

#include "src/core/U_Listagem.h"
#include "src/core/U_Relatorio_Default5.h"

struct TListagemGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;

// Alignment of a data grid's column in the listing: right for small integer, integer, word,
// float, currency, BCD and large integer fields.
TAlignment AlinhamentoColunaGrade(TFieldType Tipo);
// Alignment of a table view's column: right also for string and date-time fields.
TAlignment AlinhamentoColunaTabela(TFieldType Tipo);

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    explicit TF_Listagem5(TComponent* AOwner);

    TReportBand* DetailBand1;        // 14 high
    TReportBand* ColumnHeaderBand1;  // 18 high

    void CriaRelatorio(TDBGrid* Grid);
    void CriaRelatorio(TcxGridDBTableView* View);
    void CriaRelatorio(TcxGridDBBandedTableView* View);
    void CriaRelatorio(TDataSet* DataSet, const std::vector<TColunaListagem>& Colunas);
};

// A list form's listing (the hand-off of the list base forms): a TF_Listagem from a data grid,
// a TF_Listagem5 from a data grid of the "5" generation or from a DevExpress view, titled,
// previewed and freed.
void ImprimeListagem(const TListagemGrid& Listagem);
// Makes ImprimeListagem the list forms' ImprimeListagemGrid. The library does it as it loads.
void InstalaImpressaoListagem();
