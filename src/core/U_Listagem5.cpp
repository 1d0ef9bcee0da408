#include "src/core/U_Listagem5.h"

#include <memory>
#include <type_traits>

#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU_Controles.h"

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
    DetailBand1 = NovaBandaListagem(this, "DetailBand1", rbDetail);
    ColumnHeaderBand1 = NovaBandaListagem(this, "ColumnHeaderBand1", rbColumnHeader);
}

void TF_Listagem5::CriaRelatorio(TDataSet* DataSet, const std::vector<TColunaListagem>& Colunas) {
    MontaListagem(this, ColumnHeaderBand1, DetailBand1, DataSet, Colunas);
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

void ImprimeListagem(const TListagemGrid& Listagem) {
    auto monta = [&](auto* relatorio, auto&& cria) {
        std::unique_ptr<std::remove_pointer_t<decltype(relatorio)>, TComponentFree> r(relatorio);
        cria(r.get());
        r->QRLabel1->SetCaption(Listagem.Titulo);
        r->Preview();
    };
    if (!Listagem.Listagem5) {
        monta(Create<TF_Listagem>(Application), [&](TF_Listagem* r) { r->CriaRelatorio(Listagem.Grid); });
        return;
    }
    monta(Create<TF_Listagem5>(Application), [&](TF_Listagem5* r) {
        if (Listagem.Grid)
            r->CriaRelatorio(Listagem.Grid);
        else if (auto* banda = dynamic_cast<TcxGridDBBandedTableView*>(Listagem.View))
            r->CriaRelatorio(banda);
        else if (auto* tabela = dynamic_cast<TcxGridDBTableView*>(Listagem.View))
            r->CriaRelatorio(tabela);
        else {
            // A view of another kind: its visible columns as it describes them.
            std::vector<TColunaListagem> colunas;
            for (const auto& c : Listagem.Colunas) {
                TAlignment a = AlinhamentoColunaTabela(c.Field ? c.Field->DataType() : ftUnknown);
                colunas.push_back({c.Caption, c.FieldName, c.Width, a, a, true});
            }
            r->CriaRelatorio(Listagem.DataSet, colunas);
        }
    });
}

void InstalaImpressaoListagem() { ImprimeListagemGrid = ImprimeListagem; }

namespace {
// In the plug-in every module is linked in whole and starts in file order, after U_KODRU's
// control helpers have made ImprimeListagemGrid.
struct Instalacao {
    Instalacao() { InstalaImpressaoListagem(); }
} instalacao;
}  // namespace
