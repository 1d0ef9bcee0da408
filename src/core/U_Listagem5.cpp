#include "src/core/U_Listagem5.h"

#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Global_Form.h"

namespace {

TFieldType TipoDoCampo(TDataSet* ds, const std::string& campo) {
    TField* f = ds ? ds->FindField(campo) : nullptr;
    return f ? f->DataType() : ftUnknown;
}

TColunaListagem Coluna(TDataSet* ds, const TcxGridColumn* c) {
    const std::string& campo = c->DataBinding()->FieldName();
    TAlignment a = AlinhamentoColunaTabela(TipoDoCampo(ds, campo));
    return {c->Caption(), campo, c->Width(), a, a, true};
}

}  // namespace

TAlignment AlinhamentoColunaGrade(TFieldType Tipo) {
    switch (Tipo) {
        case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftLargeint:
            return taRightJustify;
        default:
            return taLeftJustify;
    }
}

TAlignment AlinhamentoColunaTabela(TFieldType Tipo) {
    switch (Tipo) {
        case ftString: case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
        case ftDateTime: case ftLargeint:
            return taRightJustify;
        default:
            return taLeftJustify;
    }
}

TF_Listagem5::TF_Listagem5(TComponent* AOwner) : TF_Relatorio_Default5(AOwner) {
    DetailBand1 = NovoComponente<TReportBand>(this, this, "DetailBand1");
    DetailBand1->SetBandType(rbDetail);
    DetailBand1->SetHeight(14);
    ColumnHeaderBand1 = NovoComponente<TReportBand>(this, this, "ColumnHeaderBand1");
    ColumnHeaderBand1->SetBandType(rbColumnHeader);
    ColumnHeaderBand1->SetHeight(18);
}

void TF_Listagem5::CriaRelatorio(TDataSet* DataSet, const std::vector<TColunaListagem>& Colunas) {
    MontaListagem(this, ColumnHeaderBand1, DetailBand1, DataSet, Colunas, {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    std::vector<TColunaListagem> colunas;
    if (ds)
        for (int i = 0; i < Grid->Columns()->Count(); ++i) {
            TColumn* c = Grid->Columns()->Items(i);
            TAlignment a = AlinhamentoColunaGrade(TipoDoCampo(ds, c->FieldName()));
            colunas.push_back({c->Title()->Caption(), c->FieldName(), c->Width(), a, a, true});
        }
    CriaRelatorio(ds, colunas);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* View) {
    TDataSet* ds = View ? View->DataController()->DataSet() : nullptr;
    std::vector<TColunaListagem> colunas;
    if (ds)
        for (int i = 0; i < View->ColumnCount(); ++i) colunas.push_back(Coluna(ds, View->Columns(i)));
    CriaRelatorio(ds, colunas);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* View) {
    TDataSet* ds = View ? View->DataController()->DataSet() : nullptr;
    std::vector<TColunaListagem> colunas;
    if (ds)
        for (int i = 0; i < View->VisibleColumnCount(); ++i) colunas.push_back(Coluna(ds, View->VisibleColumns(i)));
    CriaRelatorio(ds, colunas);
}
