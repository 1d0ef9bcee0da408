#pragma once
// TF_Relatorio_Default5: the A4 report of the newer listings, the same bands as
// TF_Relatorio_Default (logo and title over a line; product line, emission and page number
// under one), with the product line " KODRU - Sistemas Corporativos" and the footer line
// ShapeRodape. The logo is read once per report object, before the report and before the page
// header prints, whichever comes first.

#include "platform/print/Report.h"

class TF_Relatorio_Default5 : public TBandReport {
public:
    explicit TF_Relatorio_Default5(TComponent* AOwner);

    TReportBand* QRBand2;  // page header, 56 high
    TReportImage* QRImage1;
    TReportLabel* QRLabel1;
    TReportShape* QRShape1;
    TReportBand* QRBand4;  // page footer, 34 high
    TReportShape* ShapeRodape;
    TReportLabel* QRLabel4;
    TReportLabel* QRLabel5;
    TReportSysData* QRSysData1;
    TReportLabel* QRLabel6;
    TReportSysData* QRSysData2;

    virtual void QuickRepBeforePrint(TBandReport* Sender, bool& PrintReport);
    virtual void QRBand2BeforePrint(TReportBand* Sender, bool& PrintBand);

    // Shows the report in the common preview window, modally.
    void Preview();
};
