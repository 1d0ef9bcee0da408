#pragma once
// Band reports: a report is a page set-up and a list of bands; each band holds printables
// (texts, field texts, system data, lines and frames, images, bar codes) placed in report units, 1/96
// inch, as a report designer places them. Preparing the report runs its data set (or its
// OnNeedData) and lays the bands out on pages; the prepared pages are plain positioned items,
// which tests read as text (TReportPage::Text) and the PDF writer draws (RenderPdf).
//
//     TBandReport* r = Create<TBandReport>(Owner);
//     auto* header = Create<TReportBand>(Owner);  header->SetBandType(rbPageHeader);
//     header->SetParent(r);  header->SetHeight(56);
//     auto* title = Create<TReportLabel>(Owner);  title->SetParent(header);
//     title->SetCaption("Título do Relatório");  title->SetAlignToBand(true);
//     title->SetAlignment(taRightJustify);
//     auto* detail = Create<TReportBand>(Owner);  detail->SetBandType(rbDetail); ...
//     auto* text = Create<TReportDBText>(Owner);  text->SetParent(detail);
//     text->SetDataSet(Q);  text->SetDataField("RAZAO_SOCIAL");
//     r->SetDataSet(Q);
//     r->Prepare();                    // pages in r->Pages()
//     r->ExportToPdf("/tmp/x.pdf");    // or r->Print() through the UI driver
//
// Bands print by kind: the page header (on the first page too when FirstPageHeader is set),
// on the first page the title, then the column header; per record the group headers whose
// group value changed (outermost first, after the footers of the groups that ended), the
// detail bands; at the end the last group footers and the summary; the page footer sits at
// the bottom of every page (of the last one too when LastPageFooter is set). A band that does
// not fit on the page starts a new one. Bands of one kind print in the order of the report's
// controls.

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/ui/Controls.h"

VS_RTL_EXCEPTION(EReportError, Exception);

class TBandReport;
class TReportBand;

enum TReportBandType { rbPageHeader, rbTitle, rbColumnHeader, rbGroupHeader, rbDetail, rbGroupFooter, rbSummary, rbPageFooter };
enum TReportOrientation { roPortrait, roLandscape };
enum TReportSysDataKind { sdPageNumber, sdPageCount, sdDate, sdTime, sdDateTime, sdReportTitle, sdDetailNo, sdDetailCount };
enum TReportShapeKind { rsHorLine, rsVertLine, rsRectangle };

// Report units (1/96 inch) per millimetre.
inline constexpr double kReportUnitsPerMm = 96.0 / 25.4;

// ---------------------------------------------------------------- prepared pages

enum class TReportItemKind { Text, Line, Rectangle, Image, BarCode };

// One thing drawn on a page, in report units from the page's top left corner.
struct TReportItem {
    TReportItemKind Kind = TReportItemKind::Text;
    std::string Name;  // the printable's component name
    double Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Text;  // what prints (already cut to the box)
    TAlignment Alignment = taLeftJustify;
    std::string FontName;
    double FontSize = 10;  // points
    TFontStyles FontStyle;
    TColor Color = clBlack;
    double PenWidth = 1;  // lines and frames
    TBytes Image;         // PNG or JPEG bytes
    bool Stretch = false;
    // Bar codes: Text is what was encoded, Bars its modules from the first bar to the last
    // ('1' bar, '0' space), laid across the box after a quiet zone of kQuietModules.
    std::string Bars;
    static constexpr int kQuietModules = 10;
};

// One band as printed: where it went and what it put there.
struct TReportBandPrint {
    std::string BandName;
    TReportBandType BandType = rbDetail;
    double Top = 0, Height = 0;
    std::vector<TReportItem> Items;
};

struct TReportPage {
    int Number = 0;
    double Width = 0, Height = 0;  // report units
    std::vector<TReportBandPrint> Bands;

    // One line per printed band: its texts from left to right, joined by " | ".
    std::string Text() const;
    // Every text item of the page (in band order, then from left to right).
    std::vector<const TReportItem*> Texts() const;
    // The first item of that printable's name on the page (nullptr when none).
    const TReportItem* Find(const std::string& Name) const;
};

// ---------------------------------------------------------------- printables

// What every printable has: a place in its band (Left, Top, Width, Height of the control), a
// font, visibility (Enabled and Visible both must be set for it to print).
class TReportPrintable : public TControl {
public:
    explicit TReportPrintable(TComponent* AOwner);
    TReportBand* Band() const;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    // Placed by its alignment across the whole band instead of at Left.
    bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool v) { alignToBand_ = v; }
    // The width follows the text; otherwise a text wider than the box is cut.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    // A text wider than the box (AutoSize off) breaks at blanks and line ends into lines one
    // below the other, each an item of its own; a word wider than the box is cut.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }

    // Runs with the text about to print; may change it.
    std::function<void(TReportPrintable* Sender, std::string& Value)> OnPrint;

    // The text as it prints now (before OnPrint).
    virtual std::string PrintValue(const TBandReport& Report) const = 0;

protected:
    TAlignment alignment_ = taLeftJustify;
    bool alignToBand_ = false;
    bool autoSize_ = true;
    bool transparent_ = true;
    bool wordWrap_ = false;
};

// A fixed text (Caption).
class TReportLabel : public TReportPrintable {
public:
    using TReportPrintable::TReportPrintable;
    std::string PrintValue(const TBandReport& Report) const override { return Caption(); }
};

// The display text of a field of a data set at the time the band prints.
class TReportDBText : public TReportPrintable {
public:
    explicit TReportDBText(TComponent* AOwner);
    ~TReportDBText() override;
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& Value) { dataField_ = Value; }
    // An unknown field raises EDatabaseError.
    std::string PrintValue(const TBandReport& Report) const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSet* dataSet_ = nullptr;
    std::string dataField_;
};

// Page number, page count, emission date and time, the report's title, the record number.
// Text (the control's text) goes before the value, as a prefix ("Página: ").
class TReportSysData : public TReportPrintable {
public:
    using TReportPrintable::TReportPrintable;
    TReportSysDataKind Data() const { return data_; }
    void SetData(TReportSysDataKind v) { data_ = v; }
    std::string PrintValue(const TBandReport& Report) const override;

private:
    TReportSysDataKind data_ = sdDate;
};

// A Code 128 bar code of a field's text (with a data set) or of its Caption, its bars and
// quiet zones across the box; a text that does not encode (empty, or a character outside
// printable ASCII) prints nothing. OnPrint may change the text before it is encoded.
class TReportBarCode : public TReportDBText {
public:
    using TReportDBText::TReportDBText;
    std::string PrintValue(const TBandReport& Report) const override;
};

// Horizontal line (across the middle of its box), vertical line or frame.
class TReportShape : public TControl {
public:
    explicit TReportShape(TComponent* AOwner);
    TReportShapeKind Shape() const { return shape_; }
    void SetShape(TReportShapeKind v) { shape_ = v; }
    double PenWidth() const { return penWidth_; }
    void SetPenWidth(double v) { penWidth_ = v; }

private:
    TReportShapeKind shape_ = rsRectangle;
    double penWidth_ = 1;
};

// A picture (PNG or JPEG bytes); an empty picture prints nothing.
class TReportImage : public TControl {
public:
    using TControl::TControl;
    const TBytes& Picture() const { return picture_; }
    void SetPicture(TBytes Bytes) { picture_ = std::move(Bytes); }
    void LoadFromFile(const std::string& FileName);  // EFOpenError when missing
    void Clear() { picture_.clear(); }
    bool Empty() const { return picture_.empty(); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }

private:
    TBytes picture_;
    bool stretch_ = false;
};

// ---------------------------------------------------------------- bands

class TReportBand : public TCustomControl {
public:
    explicit TReportBand(TComponent* AOwner);
    ~TReportBand() override;

    TReportBandType BandType() const { return bandType_; }
    void SetBandType(TReportBandType v) { bandType_ = v; }
    TBandReport* Report() const;
    // Bands take the report's printable width.
    void SetParent(TWinControl* AParent) override;

    // Starts a new page before the band (unless the page holds only its headers).
    bool ForceNewPage() const { return forceNewPage_; }
    void SetForceNewPage(bool v) { forceNewPage_ = v; }

    // Group headers: the group's value for the current record (a field's display text, or the
    // expression's answer when set) and the band that closes the group.
    const std::string& GroupField() const { return groupField_; }
    void SetGroupField(const std::string& v) { groupField_ = v; }
    std::function<std::string()> GroupExpression;
    TReportBand* FooterBand() const { return footerBand_; }
    void SetFooterBand(TReportBand* Value);

    // Runs before the band prints; PrintBand false skips it this time.
    std::function<void(TReportBand* Sender, bool& PrintBand)> BeforePrint;
    std::function<void(TReportBand* Sender, bool BandPrinted)> AfterPrint;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TReportBandType bandType_ = rbDetail;
    bool forceNewPage_ = false;
    std::string groupField_;
    TReportBand* footerBand_ = nullptr;
};

// ---------------------------------------------------------------- the report

class TBandReport : public TCustomControl {
public:
    explicit TBandReport(TComponent* AOwner);
    ~TBandReport() override;

    // ---- page set-up (millimetres); A4 portrait with 10 mm margins unless changed
    double PaperWidth() const { return paperWidth_; }
    double PaperHeight() const { return paperHeight_; }
    void SetPaperSize(double WidthMm, double HeightMm);
    TReportOrientation Orientation() const { return orientation_; }
    void SetOrientation(TReportOrientation v);
    double LeftMargin() const { return margins_[0]; }
    double TopMargin() const { return margins_[1]; }
    double RightMargin() const { return margins_[2]; }
    double BottomMargin() const { return margins_[3]; }
    void SetMargins(double Left, double Top, double Right, double Bottom);
    // The page in report units, as oriented.
    double PageWidth() const;
    double PageHeight() const;
    // The width between the margins, in whole report units: the width of every band.
    int PrintableWidth() const;

    // ---- data
    // The data set whose records drive the detail bands (opened when closed, its position and
    // bound controls left as they were). Without one, OnNeedData is asked before each detail
    // (MoreData false ends); without either, the detail prints once.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    std::function<void(TBandReport* Sender, bool& MoreData)> OnNeedData;
    // Whether a report without records prints its pages (headers, summary) at all.
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }
    bool FirstPageHeader() const { return firstPageHeader_; }
    void SetFirstPageHeader(bool v) { firstPageHeader_ = v; }
    bool LastPageFooter() const { return lastPageFooter_; }
    void SetLastPageFooter(bool v) { lastPageFooter_ = v; }

    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const std::string& v) { reportTitle_ = v; }

    // Runs before preparing; PrintReport false prepares no page.
    std::function<void(TBandReport* Sender, bool& PrintReport)> BeforePrint;
    std::function<void(TBandReport* Sender)> AfterPrint;

    // ---- output
    // Lays the report out again; returns the number of pages.
    int Prepare();
    bool Prepared() const { return prepared_; }
    const std::vector<TReportPage>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The text of every page, pages separated by a form feed.
    std::string Text() const;
    // Prepares and writes the PDF file (EReportError when it cannot be written).
    void ExportToPdf(const std::string& FileName);
    // Prepares and prints through the UI driver, after the printer dialog when ShowDialog is
    // set (false when the person cancels it). A report without pages prints nothing.
    bool Print(bool ShowDialog = false);
    // The printer the report prints to ("" the default one), the dialog's proposal.
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(const std::string& v) { printerName_ = v; }

    // While preparing: the page being filled and the record being printed (from 1).
    int PageNumber() const { return pageNumber_; }
    int RecordNumber() const { return recordNumber_; }
    int RecordCount() const { return recordCount_; }
    TDateTime EmissionTime() const { return emission_; }

    // The bands of one kind, in control order.
    std::vector<TReportBand*> BandsOf(TReportBandType Type) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct Run;
    void UpdateBandWidths();

    double paperWidth_ = 210, paperHeight_ = 297;
    TReportOrientation orientation_ = roPortrait;
    double margins_[4] = {10, 10, 10, 10};
    TDataSet* dataSet_ = nullptr;
    bool printIfEmpty_ = true;
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;
    std::string reportTitle_;
    std::string printerName_;
    std::vector<TReportPage> pages_;
    bool prepared_ = false;
    int pageNumber_ = 0;
    int recordNumber_ = 0;
    int recordCount_ = 0;
    TDateTime emission_;
};

namespace vs::print {

// The width of a text in report units, in the font the PDF uses for that font name, size and
// style (Helvetica for sans-serif names, Times for serif, Courier for fixed ones).
double TextWidth(const std::string& Text, const std::string& FontName, double FontSize, TFontStyles Style);
// Code 128 of a text: code set C for an even run of digits (an NF-e access key), code set B
// for any other text of printable ASCII. Symbols holds the start, data and check values (the
// stop is not listed), Modules the bars and spaces from the start to the end of the stop.
// Nothing (both empty) for an empty text or one with a character set B does not have.
struct TCode128 {
    std::vector<int> Symbols;
    int Check = 0;
    std::string Modules;
};
TCode128 EncodeCode128(const std::string& Text);
// The bars of a bar-code item as (left, width) in report units, left to right.
std::vector<std::pair<double, double>> BarRuns(const TReportItem& Item);

// The PDF file of prepared pages; EReportError when it cannot be written.
void RenderPdf(const std::vector<TReportPage>& Pages, const std::string& FileName, const std::string& Title = "");

}  // namespace vs::print
