#include "src/core/U_Listagem.h"

#include <algorithm>

#include "platform/ui/DBGrids.h"
#include "src/core/C_Global_Form.h"

namespace {

// The right edge furthest right among the band's printables, or -1 for an empty band.
int MaiorBorda(const TReportBand* banda) {
    int borda = -1;
    for (int i = 0; i < banda->ControlCount(); ++i) {
        const TControl* c = banda->Controls(i);
        borda = std::max(borda, c->Left() + c->Width());
    }
    return borda;
}

}  // namespace

TReportBand* NovaBandaListagem(TBandReport* Relatorio, const std::string& Nome, TReportBandType Tipo) {
    auto* banda = NovoComponente<TReportBand>(Relatorio, Relatorio, Nome);
    banda->SetBandType(Tipo);
    banda->SetHeight(Tipo == rbColumnHeader ? 18 : 14);
    return banda;
}

void MontaListagem(TRelatorioPadrao* Relatorio, TReportBand* Cabecalho, TReportBand* Detalhe, TDataSet* DataSet,
                   const std::vector<TColunaListagem>& Colunas) {
    if (!DataSet) return;
    TControl* const rodape[] = {Relatorio->QRLabel5, Relatorio->QRSysData1, Relatorio->QRLabel6,
                                      Relatorio->QRSysData2};
    Relatorio->SetDataSet(DataSet);
    TComponent* dono = Relatorio;
    int n = 0;
    for (const TColunaListagem& c : Colunas) {
        if (!c.Visivel) continue;
        ++n;
        int borda = MaiorBorda(Cabecalho);
        int left = borda < 0 ? 1 : borda + 10;

        auto* titulo = NovoComponente<TReportLabel>(dono, Cabecalho, "QRLabelColuna" + IntToStr(n));
        titulo->SetAutoSize(false);
        titulo->SetCaption(c.Titulo);
        titulo->SetBounds(left, 1, c.Largura, 16);
        titulo->Font()->SetStyle(TFontStyles{fsBold});
        titulo->SetAlignment(c.AlinhamentoTitulo);
        titulo->SetTransparent(true);

        auto* dado = NovoComponente<TReportDBText>(dono, Detalhe, "QRDBTextColuna" + IntToStr(n));
        dado->SetAutoSize(false);
        dado->SetDataSet(DataSet);
        dado->SetDataField(c.Campo);
        dado->SetBounds(left, 0, c.Largura, 14);
        dado->SetAlignment(c.Alinhamento);

        if (left + c.Largura > Detalhe->Width() && Relatorio->Orientation() == roPortrait) {
            Relatorio->SetOrientation(roLandscape);
            for (TControl* r : rodape) r->SetLeft(r->Left() + 328);
        }
        if (left + c.Largura > Detalhe->Width()) {
            titulo->Free();
            dado->Free();
        }
    }
}

TF_Listagem::TF_Listagem(TComponent* AOwner) : TF_Relatorio_Default(AOwner) {
    ColumnHeaderBand1 = NovaBandaListagem(this, "ColumnHeaderBand1", rbColumnHeader);
    DetailBand1 = NovaBandaListagem(this, "DetailBand1", rbDetail);
}

void TF_Listagem::CriaRelatorio(TDataSet* DataSet, const std::vector<TColunaListagem>& Colunas) {
    MontaListagem(this, ColumnHeaderBand1, DetailBand1, DataSet, Colunas);
}

void TF_Listagem::CriaRelatorio(TDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    std::vector<TColunaListagem> colunas;
    if (ds)
        for (int i = 0; i < Grid->Columns()->Count(); ++i) {
            TColumn* c = Grid->Columns()->Items(i);
            if (!c->Visible()) continue;
            colunas.push_back({c->Title()->Caption(), c->FieldName(), c->Width(), c->Title()->Alignment(), c->Alignment(), true});
        }
    CriaRelatorio(ds, colunas);
}
