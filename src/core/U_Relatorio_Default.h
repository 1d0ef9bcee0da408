#pragma once
// TF_Relatorio_Default: the A4 report most older listings build on. A page header with the
// company's logo at the left and the title at the right over a line, a page footer with the
// product line, the emission date and time and the page number; the header prints on the
// first page and the footer on the last one too; a report whose data set is empty prints
// nothing. Positions are report units (1/96 inch) within the bands.
//
// The logo is the current company's (LogotipoEmpresa), read once per report object: the first
// print puts it into QRImage1 and marks the image's tag; a company without a logo, or a failure
// to read it, leaves the area empty.
//
// Callers create the report, set QRLabel1's caption, Preview() it (or Print()) and free it.

#include "platform/print/Report.h"

class TF_Relatorio_Default : public TBandReport {
public:
    explicit TF_Relatorio_Default(TComponent* AOwner);

    TReportBand* QRBand2;  // page header, 56 high
    TReportImage* QRImage1;
    TReportLabel* QRLabel1;
    TReportShape* QRShape1;
    TReportBand* QRBand4;  // page footer, 34 high
    TReportShape* QRShape2;
    TReportLabel* QRLabel4;
    TReportLabel* QRLabel5;
    TReportSysData* QRSysData1;
    TReportLabel* QRLabel6;
    TReportSysData* QRSysData2;

    virtual void F_Relatorio_DefaultBeforePrint(TBandReport* Sender, bool& PrintReport);

    // Shows the report in the common preview window (TF_Preview), modally; the window goes
    // afterwards, also when the preview fails.
    void Preview();
};

// The logo step the report bases share: once per image (tag 0 -> 1), while it is enabled.
void CarregaLogotipo(TReportImage* Imagem);
