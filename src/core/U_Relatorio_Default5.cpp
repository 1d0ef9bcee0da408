/*
 * Ties the report's and the page header's BeforePrint to the same logo step; the later call finds
 * tag 1 on QRImage1 and returns without reading again.
 */
#include "src/core/U_Relatorio_Default5.h"

TF_Relatorio_Default5::TF_Relatorio_Default5(TComponent* AOwner)
    : TRelatorioPadrao(AOwner, " KODRU - Sistemas Corporativos", "ShapeRodape") {
    ShapeRodape = LinhaRodape;
    BeforePrint = [this](TBandReport* s, bool& p) { QuickRepBeforePrint(s, p); };
    QRBand2->BeforePrint = [this](TReportBand* s, bool& p) { QRBand2BeforePrint(s, p); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TBandReport*, bool&) { CarregaLogotipo(QRImage1); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TReportBand*, bool&) { CarregaLogotipo(QRImage1); }
