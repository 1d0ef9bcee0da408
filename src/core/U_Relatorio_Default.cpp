/*
 * Lays out the page shared by the report classes and loads its logo on demand. The
 * TRelatorioPadrao constructor builds the header and footer bands, and a derived class passes its
 * texts and hooks CarregaLogotipo to a print event. Loading is put off until printing, so creating
 * a report does not read the image.
 */
#include "src/core/U_Relatorio_Default.h"

#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"

void CarregaLogotipo(TReportImage* Imagem) {
    // A nonzero tag or a disabled image skips the loading, so a report can keep a picture of its
    // own by setting either before the first print.
    if (!Imagem || !Imagem->Enabled() || Imagem->Tag() != 0) return;
    // The tag is set before the read, so a failed read is not tried again on the next print.
    Imagem->SetTag(1);
    try {
        Imagem->SetPicture(LogotipoEmpresa());
    } catch (const std::exception&) {
        // The report prints without its logo.
    }
}

TRelatorioPadrao::TRelatorioPadrao(TComponent* AOwner, const std::string& LinhaProduto,
                                   const std::string& NomeLinhaRodape)
    : TBandReport(AOwner) {
    // Size and orientation come first because both lines below take their width from
    // PrintableWidth().
    SetPaperSize(210, 297);
    SetOrientation(roPortrait);
    SetFirstPageHeader(true);
    SetLastPageFooter(true);
    SetPrintIfEmpty(false);

    QRBand2 = NovoComponente<TReportBand>(this, this, "QRBand2");
    QRBand2->SetBandType(rbPageHeader);
    QRBand2->SetHeight(56);
    QRImage1 = NovoComponente<TReportImage>(this, QRBand2, "QRImage1");
    QRImage1->SetBounds(0, 2, 146, 47);
    QRImage1->SetStretch(true);
    QRLabel1 = NovoComponente<TReportLabel>(this, QRBand2, "QRLabel1");
    QRLabel1->SetCaption("Título do Relatório");
    QRLabel1->SetAlignToBand(true);
    QRLabel1->SetAlignment(taRightJustify);
    QRLabel1->Font()->SetSize(14);
    // The right edge is 500 + 218 = 718, the same as the page number's 673 + 45 in the footer.
    QRLabel1->SetBounds(500, 16, 218, 24);
    QRShape1 = NovoComponente<TReportShape>(this, QRBand2, "QRShape1");
    QRShape1->SetShape(rsHorLine);
    QRShape1->SetBounds(0, 50, PrintableWidth(), 6);

    QRBand4 = NovoComponente<TReportBand>(this, this, "QRBand4");
    QRBand4->SetBandType(rbPageFooter);
    QRBand4->SetHeight(34);
    LinhaRodape = NovoComponente<TReportShape>(this, QRBand4, NomeLinhaRodape);
    LinhaRodape->SetShape(rsHorLine);
    LinhaRodape->SetBounds(0, 0, PrintableWidth(), 6);
    QRLabel4 = NovoComponente<TReportLabel>(this, QRBand4, "QRLabel4");
    QRLabel4->SetCaption(LinhaProduto);
    QRLabel4->SetBounds(0, 10, 200, 17);
    QRLabel5 = NovoComponente<TReportLabel>(this, QRBand4, "QRLabel5");
    QRLabel5->SetCaption("Emissão:");
    QRLabel5->SetBounds(330, 10, 55, 17);
    QRSysData1 = NovoComponente<TReportSysData>(this, QRBand4, "QRSysData1");
    QRSysData1->SetData(sdDateTime);
    QRSysData1->SetBounds(388, 10, 130, 17);
    QRLabel6 = NovoComponente<TReportLabel>(this, QRBand4, "QRLabel6");
    QRLabel6->SetCaption("Página:");
    QRLabel6->SetBounds(620, 10, 50, 17);
    QRSysData2 = NovoComponente<TReportSysData>(this, QRBand4, "QRSysData2");
    QRSysData2->SetData(sdPageNumber);
    QRSysData2->SetAlignToBand(true);
    QRSysData2->SetAlignment(taRightJustify);
    QRSysData2->SetBounds(673, 10, 45, 17);
}

// The window gets the report's own owner. The report is passed by reference and must stay alive
// until this returns.
void TRelatorioPadrao::Preview() { ExecutaPreview(Owner(), *this); }

TF_Relatorio_Default::TF_Relatorio_Default(TComponent* AOwner)
    : TRelatorioPadrao(AOwner, "KODRU - Sistemas Corporativos", "QRShape2") {
    // Both pointers name one shape, which the base constructor has already created.
    QRShape2 = LinhaRodape;
    // The lambda calls a virtual method, so an override in a derived report is reached. Assigning
    // BeforePrint again replaces this step, and the logo with it.
    BeforePrint = [this](TBandReport* s, bool& p) { F_Relatorio_DefaultBeforePrint(s, p); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TBandReport*, bool&) { CarregaLogotipo(QRImage1); }
