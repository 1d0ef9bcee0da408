#pragma once
// TF_Relatorio_Default5: the A4 report of the newer listings, the same bands as
// TF_Relatorio_Default (logo and title over a line; product line, emission and page number
// under one), with the product line " KODRU - Sistemas Corporativos" and the footer line
// ShapeRodape. The logo is read once per report object, before the report and before the page
// header prints, whichever comes first.

#include "src/core/U_Relatorio_Default.h"

class TF_Relatorio_Default5 : public TRelatorioPadrao {
public:
    explicit TF_Relatorio_Default5(TComponent* AOwner);

    TReportShape* ShapeRodape;

    virtual void QuickRepBeforePrint(TBandReport* Sender, bool& PrintReport);
    virtual void QRBand2BeforePrint(TReportBand* Sender, bool& PrintBand);
};
