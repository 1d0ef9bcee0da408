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

#include <string>

#include "platform/print/Report.h"

// The page both report generations lay out; they differ only in the product line's text and
// the name of the footer's line.
class TRelatorioPadrao : public TBandReport {
public:
    TReportBand* QRBand2;  // page header, 56 high
    TReportImage* QRImage1;
    TReportLabel* QRLabel1;
    TReportShape* QRShape1;
    TReportBand* QRBand4;  // page footer, 34 high
    TReportLabel* QRLabel4;
    TReportLabel* QRLabel5;
    TReportSysData* QRSysData1;
    TReportLabel* QRLabel6;
    TReportSysData* QRSysData2;

    // Shows the report in the common preview window (TF_Preview), modally; the window goes
    // afterwards, also when the preview fails.
    void Preview();

protected:
    TRelatorioPadrao(TComponent* AOwner, const std::string& LinhaProduto, const std::string& NomeLinhaRodape);
    TReportShape* LinhaRodape;  // the footer's line, under the name the generation gives it
};

class TF_Relatorio_Default : public TRelatorioPadrao {
public:
    explicit TF_Relatorio_Default(TComponent* AOwner);

    TReportShape* QRShape2;

    virtual void F_Relatorio_DefaultBeforePrint(TBandReport* Sender, bool& PrintReport);
};

// The logo step the report bases share: once per image (tag 0 -> 1), while it is enabled.
void CarregaLogotipo(TReportImage* Imagem);
