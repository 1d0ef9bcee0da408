/*
 * Lays out a banded report as pages of positioned items and hands them over as text, PDF or a
 * print job. Prepare drives it: it walks the records, decides which group bands open and close,
 * and passes each band to a Run, the cursor on the page being filled, which breaks pages and turns
 * the band's controls into items. Controls read their values from the data set's current record
 * and the report's counters during that walk, so layout and record position must advance together.
 * Print and ExportToPdf prepare afresh before they use the pages.
 */
#include "platform/print/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/rtl/Encoding.h"
#include "platform/ui/UIDriver.h"

namespace {

// Converts points to units of 1/96 inch, adds a fifth for leading and rounds up: 12 pt is 16
// units, times 1.2 is 19.2, so 20.
double LineHeight(double fontSizePt) { return std::ceil(fontSizePt * 96.0 / 72.0 * 1.2); }

// Drops characters from the end until the text fits the width.
std::string CutToWidth(const std::string& text, double width, const TFont& font) {
    // Cutting is done on code points, so a multi-byte UTF-8 character is not split. The text is
    // measured again after every drop and may end up empty; the 0.01 absorbs rounding in the
    // measured width.
    std::u32string u = Utf8ToUtf32(text);
    std::string s = text;
    while (!u.empty() && vs::print::TextWidth(s, font.Name(), font.Size(), font.Style()) > width + 0.01) {
        u.pop_back();
        s = Utf32ToUtf8(u);
    }
    return s;
}

// The lines of a text broken at blanks and line ends to fit the width (a single word wider
// than the width stays a line of its own).
std::vector<std::string> WrapToWidth(const std::string& text, double width, const TFont& font) {
    auto cabe = [&](const std::string& s) {
        return vs::print::TextWidth(s, font.Name(), font.Size(), font.Style()) <= width + 0.01;
    };
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    do {
        std::size_t fim = text.find('\n', inicio);
        std::string paragrafo = text.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        // Text with CR LF line ends would otherwise keep the CR as part of its last word.
        if (!paragrafo.empty() && paragrafo.back() == '\r') paragrafo.pop_back();
        std::string linha;
        std::size_t i = 0;
        // "<=" lets an empty paragraph pass once, so a blank line in the text stays a blank line
        // in the result. An empty text likewise gives one empty line.
        while (i <= paragrafo.size()) {
            std::size_t j = paragrafo.find(' ', i);
            if (j == std::string::npos) j = paragrafo.size();
            std::string palavra = paragrafo.substr(i, j - i);
            std::string tentativa = linha.empty() ? palavra : linha + " " + palavra;
            // The test for an empty linha keeps a too wide first word from pushing an empty line
            // ahead of itself. Double blanks inside a line survive as empty words, while leading
            // ones disappear.
            if (!linha.empty() && !cabe(tentativa)) {
                linhas.push_back(linha);
                linha = palavra;
            } else {
                linha = tentativa;
            }
            i = j + 1;
        }
        linhas.push_back(linha);  // a word wider than the box is cut with its item
        // A text ending in a line end goes round once more and yields a last empty line: "a\n"
        // gives "a" and "".
        inicio = fim == std::string::npos ? std::string::npos : fim + 1;
    } while (inicio != std::string::npos);
    return linhas;
}

}  // namespace

// ---------------------------------------------------------------- pages

std::vector<const TReportItem*> TReportPage::Texts() const {
    // The pointers lead into Bands, so they hold only as long as the page lives and its bands and
    // items do not change.
    std::vector<const TReportItem*> r;
    for (const auto& b : Bands) {
        std::vector<const TReportItem*> row;
        for (const auto& i : b.Items)
            if (i.Kind == TReportItemKind::Text) row.push_back(&i);
        // Sorted within each band only, so bands stay in printing order. The stable sort keeps
        // texts with the same left edge in the order of their controls.
        std::stable_sort(row.begin(), row.end(), [](const TReportItem* a, const TReportItem* c) { return a->Left < c->Left; });
        r.insert(r.end(), row.begin(), row.end());
    }
    return r;
}

std::string TReportPage::Text() const {
    std::string out;
    for (const auto& b : Bands) {
        std::vector<const TReportItem*> row;
        for (const auto& i : b.Items)
            if (i.Kind == TReportItemKind::Text && !i.Text.empty()) row.push_back(&i);
        if (row.empty()) continue;
        // The lines of a wrapped text share their left edge, so the stable sort keeps them in
        // reading order, and they come out joined by " | " on the band's one line.
        std::stable_sort(row.begin(), row.end(), [](const TReportItem* a, const TReportItem* c) { return a->Left < c->Left; });
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) line += (k ? " | " : "") + row[k]->Text;
        out += line + "\n";
    }
    return out;
}

// A band printed several times on the page repeats its names, and the first one printed is
// returned. The pointer leads into the page and is null when no name matches.
const TReportItem* TReportPage::Find(const std::string& Name) const {
    for (const auto& b : Bands)
        for (const auto& i : b.Items)
            if (SameText(i.Name, Name)) return &i;
    return nullptr;
}

// ---------------------------------------------------------------- printables

TReportPrintable::TReportPrintable(TComponent* AOwner) : TControl(AOwner) {
    Font()->SetName("Arial");
    Font()->SetSize(10);
    Font()->SetColor(clBlack);
    SetHeight(17);
}

// Null when the control does not lie directly on a band; Prepare then falls back to the report's
// printable width.
TReportBand* TReportPrintable::Band() const { return dynamic_cast<TReportBand*>(Parent()); }

TReportDBText::TReportDBText(TComponent* AOwner) : TReportPrintable(AOwner) {}

// Takes this control off the data set's notification list, so that a data set living longer does
// not notify a destroyed object.
TReportDBText::~TReportDBText() { SetDataSet(nullptr); }

void TReportDBText::SetDataSet(TDataSet* Value) {
    // Setting the same data set again must not register a second time; each registration below is
    // paired with one removal.
    if (dataSet_ == Value) return;
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = Value;
    if (dataSet_) dataSet_->FreeNotification(this);
}

void TReportDBText::Notification(TComponent* AComponent, TOperation Operation) {
    TReportPrintable::Notification(AComponent, Operation);
    // The data set is being destroyed: the pointer is dropped without a call to it, and PrintValue
    // gives an empty text from then on.
    if (Operation == opRemove && AComponent == dataSet_) dataSet_ = nullptr;
}

std::string TReportDBText::PrintValue(const TBandReport&) const {
    // The value comes from the record the data set stands on at the moment of the call, which
    // during printing is the one Prepare has moved to.
    if (!dataSet_ || !dataSet_->Active() || dataField_.empty()) return {};
    return dataSet_->FieldByName(dataField_)->DisplayText();
}

std::string TReportSysData::PrintValue(const TBandReport& Report) const {
    std::string v;
    switch (data_) {
        case sdPageNumber: v = IntToStr(Report.PageNumber()); break;
        case sdPageCount: v = IntToStr(Report.PageCount()); break;
        case sdDate: v = DateToStr(Report.EmissionTime()); break;
        case sdTime: v = FormatDateTime("hh:nn:ss", Report.EmissionTime()); break;
        case sdDateTime: v = DateToStr(Report.EmissionTime()) + " " + FormatDateTime("hh:nn:ss", Report.EmissionTime()); break;
        case sdReportTitle: v = Report.ReportTitle(); break;
        case sdDetailNo: v = IntToStr(Report.RecordNumber()); break;
        case sdDetailCount: v = IntToStr(Report.RecordCount()); break;
    }
    // The control's own text goes in front of the value: "Page " on page 3 gives "Page 3".
    return Text() + v;
}

TReportShape::TReportShape(TComponent* AOwner) : TControl(AOwner) { SetHeight(1); }

void TReportImage::LoadFromFile(const std::string& FileName) {
    std::FILE* f = std::fopen(FileName.c_str(), "rb");
    if (!f) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    TBytes b;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    // The picture is replaced only after the file has been read, so a file that cannot be opened
    // leaves the earlier one in place. The bytes are kept as read, without decoding.
    picture_ = std::move(b);
}

// ---------------------------------------------------------------- bands

TReportBand::TReportBand(TComponent* AOwner) : TCustomControl(AOwner) { SetHeight(40); }

TReportBand::~TReportBand() { SetFooterBand(nullptr); }

TBandReport* TReportBand::Report() const { return dynamic_cast<TBandReport*>(Parent()); }

void TReportBand::SetParent(TWinControl* AParent) {
    // The base call must come first, because Report() looks at the new parent. On a parent that is
    // not a report the width stays as it was.
    TCustomControl::SetParent(AParent);
    if (auto* r = Report()) SetWidth(r->PrintableWidth());
}

void TReportBand::SetFooterBand(TReportBand* Value) {
    if (footerBand_ == Value) return;
    if (footerBand_) footerBand_->RemoveFreeNotification(this);
    footerBand_ = Value;
    if (footerBand_) footerBand_->FreeNotification(this);
}

void TReportBand::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // A footer band destroyed before its header must be forgotten, or the group's end would print
    // through a dangling pointer.
    if (Operation == opRemove && AComponent == footerBand_) footerBand_ = nullptr;
}

// ---------------------------------------------------------------- the report

TBandReport::TBandReport(TComponent* AOwner) : TCustomControl(AOwner) {
    SetVisible(false);  // a report is never part of the screen
    SetWidth(PrintableWidth());
}

TBandReport::~TBandReport() { SetDataSet(nullptr); }

void TBandReport::SetDataSet(TDataSet* Value) {
    if (dataSet_ == Value) return;
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = Value;
    if (dataSet_) dataSet_->FreeNotification(this);
}

void TBandReport::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dataSet_) dataSet_ = nullptr;
}

void TBandReport::SetPaperSize(double WidthMm, double HeightMm) {
    paperWidth_ = WidthMm;
    paperHeight_ = HeightMm;
    UpdateBandWidths();
}

void TBandReport::SetOrientation(TReportOrientation v) {
    orientation_ = v;
    UpdateBandWidths();
}

void TBandReport::SetMargins(double Left, double Top, double Right, double Bottom) {
    // Margins are kept in millimetres in the order left, top, right, bottom; PrintableWidth relies
    // on 0 and 2 being the sides.
    margins_[0] = Left;
    margins_[1] = Top;
    margins_[2] = Right;
    margins_[3] = Bottom;
    UpdateBandWidths();
}

double TBandReport::PageWidth() const {
    // The paper size is stored as for portrait; landscape only swaps the two sides when they are
    // read, so the stored values do not change with the orientation.
    return (orientation_ == roPortrait ? paperWidth_ : paperHeight_) * kReportUnitsPerMm;
}

double TBandReport::PageHeight() const {
    return (orientation_ == roPortrait ? paperHeight_ : paperWidth_) * kReportUnitsPerMm;
}

int TBandReport::PrintableWidth() const {
    // Landscape on 210 x 297 mm paper with 10 mm side margins leaves 297 - 20 = 277 mm. The cast
    // then drops the fraction of a unit.
    double mm = (orientation_ == roPortrait ? paperWidth_ : paperHeight_) - margins_[0] - margins_[2];
    return static_cast<int>(mm * kReportUnitsPerMm);
}

void TBandReport::UpdateBandWidths() {
    // Bands span the printable width, and texts aligned to the band depend on that. A band width
    // set by hand is lost at the next change of paper, orientation or margins.
    SetWidth(PrintableWidth());
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TReportBand*>(Controls(i))) b->SetWidth(PrintableWidth());
}

std::vector<TReportBand*> TBandReport::BandsOf(TReportBandType Type) const {
    std::vector<TReportBand*> r;
    // Bands of one type come in the order of the report's controls, and that is the order in which
    // they print.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TReportBand*>(Controls(i)); b && b->BandType() == Type) r.push_back(b);
    return r;
}

std::string TBandReport::Text() const {
    std::string out;
    for (std::size_t i = 0; i < pages_.size(); ++i) out += (i ? "\f" : "") + pages_[i].Text();
    return out;
}

// One preparation: the cursor on the page being filled.
struct TBandReport::Run {
    TBandReport& r;
    double top = 0;     // next band's top, page units
    double limit = 0;   // where the page footer begins
    bool body = false;  // the page holds more than its headers
    struct Pending {
        // Indices and not pointers, because pages, bands and items sit in vectors that move their
        // contents as they grow.
        std::size_t page, band, item;
        TReportPrintable* printable;
    };
    std::vector<Pending> pageCounts;

    explicit Run(TBandReport& report) : r(report) {}

    // Disabled footers take no space. Several enabled ones are stacked, so their heights add up.
    double FooterHeight() const {
        double h = 0;
        for (auto* b : r.BandsOf(rbPageFooter))
            if (b->Enabled()) h += b->Height();
        return h;
    }

    void StartPage() {
        TReportPage p;
        p.Number = static_cast<int>(r.pages_.size()) + 1;
        p.Width = r.PageWidth();
        p.Height = r.PageHeight();
        // The page must be in the list, and its number set, before the first band is placed: Emit
        // writes to the last page, and headers may show the number.
        r.pages_.push_back(std::move(p));
        r.pageNumber_ = r.pages_.back().Number;
        top = r.TopMargin() * kReportUnitsPerMm;
        // With a page height of 1000, a bottom margin of 40 and footers of 60 units, the body must
        // end at 900.
        limit = r.PageHeight() - r.BottomMargin() * kReportUnitsPerMm - FooterHeight();
        // Headers are placed without setting this, so a page that holds only its frame counts as
        // empty and does not trigger another break.
        body = false;
        // The order down the page is page header, title on page 1 only, then column headers.
        // Without firstPageHeader_ the page header begins on page 2.
        if (r.pageNumber_ > 1 || r.firstPageHeader_)
            for (auto* b : r.BandsOf(rbPageHeader)) Place(b);
        if (r.pageNumber_ == 1)
            for (auto* b : r.BandsOf(rbTitle)) Place(b);
        for (auto* b : r.BandsOf(rbColumnHeader)) Place(b);
    }

    void EndPage(bool last) {
        if (last && !r.lastPageFooter_) return;
        // Footers sit at the bottom of the page however little the body has filled, so the cursor
        // jumps there first.
        top = r.PageHeight() - r.BottomMargin() * kReportUnitsPerMm - FooterHeight();
        for (auto* b : r.BandsOf(rbPageFooter)) Place(b);
    }

    // A band of the body: a new page first when it asks for one or does not fit.
    void Print(TReportBand* b) {
        if (!b->Enabled()) return;
        bool print = true;
        // The handler runs before the fit test, so a height it changes still counts, and it can
        // suppress the band by clearing print.
        if (b->BeforePrint) b->BeforePrint(b, print);
        if (print) {
            // With top 880 and limit 900 a band of 40 units moves to the next page, and one of 20
            // still fits. Requiring body stops a band taller than the page from starting page
            // after page, and a forced break from leaving an empty one.
            if ((b->ForceNewPage() && body) || (top + b->Height() > limit + 0.01 && body)) {
                EndPage(false);
                StartPage();
            }
            Emit(b);
            body = true;
        }
        // Called for a suppressed band too, with print false. Only a disabled band skips both
        // events.
        if (b->AfterPrint) b->AfterPrint(b, print);
    }

    // A band of the page frame (headers, footers): no page break.
    void Place(TReportBand* b) {
        if (!b->Enabled()) return;
        bool print = true;
        if (b->BeforePrint) b->BeforePrint(b, print);
        if (print) Emit(b);
        if (b->AfterPrint) b->AfterPrint(b, print);
    }

    // An item of that kind over the control's box.
    TReportItem Box(TControl* c, TReportItemKind kind, double x0) const {
        TReportItem it;
        it.Name = c->Name();
        it.Kind = kind;
        // Controls hold positions relative to their band; items hold positions on the page, so the
        // left margin and the band's top are added.
        it.Left = x0 + c->Left();
        it.Top = top + c->Top();
        it.Width = c->Width();
        it.Height = c->Height();
        return it;
    }

    void Emit(TReportBand* b) {
        TReportPage& page = r.pages_.back();
        TReportBandPrint bp;
        bp.BandName = b->Name();
        bp.BandType = b->BandType();
        bp.Top = top;
        bp.Height = b->Height();
        double x0 = r.LeftMargin() * kReportUnitsPerMm;
        for (int i = 0; i < b->ControlCount(); ++i) {
            TControl* c = b->Controls(i);
            if (!c->Visible() || !c->Enabled()) continue;
            // Tested before the general printable branch, so that a bar code becomes bars and not
            // a measured text.
            if (auto* bc = dynamic_cast<TReportBarCode*>(c)) {
                std::string value = bc->PrintValue(r);
                if (bc->OnPrint) bc->OnPrint(bc, value);
                vs::print::TCode128 code = vs::print::EncodeCode128(value);
                // A value the encoder gives no bars for prints nothing, not even its text.
                if (code.Modules.empty()) continue;
                TReportItem it = Box(bc, TReportItemKind::BarCode, x0);
                it.Color = (bc->Font()->Color() & 0x80000000) ? clBlack : bc->Font()->Color();
                it.Text = value;
                it.Bars = std::move(code.Modules);
                bp.Items.push_back(std::move(it));
            } else if (auto* p = dynamic_cast<TReportPrintable*>(c)) {
                std::string value = p->PrintValue(r);
                if (p->OnPrint) p->OnPrint(p, value);
                // Wrapping needs a fixed width, so an auto-sized text stays on one line whatever
                // its WordWrap says.
                if (p->WordWrap() && !p->AutoSize()) {
                    double y = 0;
                    for (const std::string& linha : WrapToWidth(value, p->Width(), *p->Font())) {
                        TReportItem it = MakeText(p, linha, x0, top + y, b->Width());
                        // Each line becomes an item of its own under the control's name, one line
                        // high, in place of the full height of the control that MakeText sets.
                        it.Height = LineHeight(p->Font()->Size());
                        bp.Items.push_back(std::move(it));
                        y += LineHeight(p->Font()->Size());
                    }
                    continue;
                }
                bp.Items.push_back(MakeText(p, value, x0, top, b->Width()));
                // The total is unknown until the last page is done, so the item's place is noted
                // for Prepare to fill in. The band is not in the page yet: with two bands already
                // there, its index will be 2.
                if (auto* s = dynamic_cast<TReportSysData*>(p); s && s->Data() == sdPageCount)
                    pageCounts.push_back({r.pages_.size() - 1, page.Bands.size(), bp.Items.size() - 1, p});
            } else if (auto* s = dynamic_cast<TReportShape*>(c)) {
                TReportItem it = Box(s, s->Shape() == rsRectangle ? TReportItemKind::Rectangle : TReportItemKind::Line, x0);
                it.PenWidth = s->PenWidth();
                it.Color = s->Font()->Color() == clWindowText ? clBlack : s->Font()->Color();
                // A line runs through the middle of its control's box: a horizontal one in a box
                // 10 units high lies 5 below the top and has no height.
                if (s->Shape() == rsHorLine) {
                    it.Top += s->Height() / 2.0;
                    it.Height = 0;
                } else if (s->Shape() == rsVertLine) {
                    it.Left += s->Width() / 2.0;
                    it.Width = 0;
                }
                bp.Items.push_back(std::move(it));
            } else if (auto* im = dynamic_cast<TReportImage*>(c)) {
                if (im->Empty()) continue;
                TReportItem it = Box(im, TReportItemKind::Image, x0);
                it.Image = im->Picture();
                it.Stretch = im->Stretch();
                bp.Items.push_back(std::move(it));
            }
        }
        // Added only now that its items are complete; the position noted for page counts relies on
        // exactly one band being added here.
        page.Bands.push_back(std::move(bp));
        // The cursor moves by the band's height, not by its contents, so a wrapped text taller
        // than the band does not push the next band down.
        top += b->Height();
    }

    // Static and free of the cursor, so that Prepare can build an item again once the total of
    // pages is known.
    static TReportItem MakeText(TReportPrintable* p, const std::string& value, double x0, double y0, double bandWidth) {
        const TFont& f = *p->Font();
        TReportItem it;
        it.Name = p->Name();
        it.Kind = TReportItemKind::Text;
        it.FontName = f.Name();
        it.FontSize = f.Size();
        it.FontStyle = f.Style();
        it.Color = (f.Color() & 0x80000000) ? clBlack : f.Color();
        it.Alignment = p->Alignment();
        it.Top = y0 + p->Top();
        it.Height = p->Height() > 0 ? p->Height() : LineHeight(f.Size());
        double measured = vs::print::TextWidth(value, f.Name(), f.Size(), f.Style());
        // An auto-sized text is as wide as its measure, a fixed one as its control.
        double width = p->AutoSize() ? measured : p->Width();
        double left = p->Left();
        // Here the control's own left edge is ignored. In a band 700 wide, a text 100 wide starts
        // at 600 when right-justified, at 300 when centred and at 0 otherwise.
        if (p->AlignToBand()) {
            if (p->Alignment() == taRightJustify) left = bandWidth - width;
            else if (p->Alignment() == taCenter) left = (bandWidth - width) / 2.0;
            else left = 0;
        } else if (p->AutoSize() && p->Width() > 0) {
            // An auto-sized text keeps the edge its alignment holds.
            if (p->Alignment() == taRightJustify) left = p->Left() + p->Width() - width;
            else if (p->Alignment() == taCenter) left = p->Left() + (p->Width() - width) / 2.0;
        }
        it.Left = x0 + left;
        it.Width = width;
        // An auto-sized text fits by definition; a fixed one loses the characters that do not fit.
        it.Text = p->AutoSize() ? value : CutToWidth(value, width, f);
        return it;
    }
};

int TBandReport::Prepare() {
    pages_.clear();
    prepared_ = false;
    pageNumber_ = 0;
    recordNumber_ = 0;
    recordCount_ = 0;
    // Taken once, so date and time read the same on every page even when the preparation runs past
    // midnight.
    emission_ = Now();
    bool printReport = true;
    if (BeforePrint) BeforePrint(this, printReport);
    // A refused report counts as prepared with no pages. The data set is not touched and
    // AfterPrint is not called.
    if (!printReport) {
        prepared_ = true;
        return 0;
    }

    TDataSet* ds = dataSet_;
    bool restore = false;
    TBookmark mark = 0;
    if (ds) {
        // A data set opened here stays open afterwards; only its position is restored.
        if (!ds->Active()) ds->Open();
        recordCount_ = ds->RecordCount();
        // Keeps bound controls on the screen from following the scan, and must be matched by the
        // one EnableControls in finish.
        ds->DisableControls();
        mark = ds->GetBookmark();
        restore = true;
    }
    auto finish = [&] {
        if (!restore) return;
        // Clearing the flag first makes a second call do nothing, so an error after a normal
        // finish cannot enable the controls twice.
        restore = false;
        if (mark && ds->Active() && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        ds->EnableControls();
    };

    try {
        Run run(*this);
        std::vector<TReportBand*> groups = BandsOf(rbGroupHeader);
        std::vector<std::string> values(groups.size());
        auto groupValue = [&](TReportBand* g) -> std::string {
            // The expression goes before the field. A group with neither has the same empty value
            // on every record, so it opens once and closes at the end.
            if (g->GroupExpression) return g->GroupExpression();
            if (ds && !g->GroupField().empty()) return ds->FieldByName(g->GroupField())->DisplayText();
            return {};
        };
        auto footers = [&](std::size_t from) {
            // Inner groups close before outer ones: with three groups and from = 1, the footer of
            // the third prints and then that of the second.
            for (std::size_t j = groups.size(); j > from; --j)
                if (TReportBand* f = groups[j - 1]->FooterBand()) run.Print(f);
        };

        // One record after another; false when there is none left.
        bool first = true;
        auto nextRecord = [&]() -> bool {
            if (ds) {
                if (first) ds->First();
                else ds->Next();
                first = false;
                return !ds->Eof();
            }
            if (OnNeedData) {
                // A handler that leaves this untouched ends the report, so it must set it to true
                // for each further record.
                bool more = false;
                OnNeedData(this, more);
                return more;
            }
            // With neither data set nor handler there is a single round, so the detail bands print
            // once.
            bool once = first;
            first = false;
            return once;
        };

        bool any = nextRecord();
        // An empty source gives no pages at all unless printIfEmpty_ is set; then the page frame
        // and the summary still print, without groups or details.
        if (!any && !printIfEmpty_) {
            finish();
            prepared_ = true;
            return 0;
        }
        run.StartPage();
        bool started = false;
        for (bool more = any; more; more = nextRecord()) {
            ++recordNumber_;
            std::vector<std::string> now(groups.size());
            for (std::size_t i = 0; i < groups.size(); ++i) now[i] = groupValue(groups[i]);
            // The index of the outermost group that changed; groups.size() means none did. Going
            // from (A, 1) to (A, 2) gives 1, so only the inner group closes and opens again.
            std::size_t changed = groups.size();
            if (!started) {
                // The first record opens every group, and there is nothing to close yet.
                changed = 0;
            } else {
                for (std::size_t i = 0; i < groups.size(); ++i)
                    if (now[i] != values[i]) {
                        changed = i;
                        // Stopping at the outermost change restarts all groups within it, even
                        // those whose own value stayed the same.
                        break;
                    }
                footers(changed);
            }
            for (std::size_t i = changed; i < groups.size(); ++i) run.Print(groups[i]);
            values = std::move(now);
            started = true;
            for (auto* d : BandsOf(rbDetail)) run.Print(d);
        }
        // Closes the groups still open after the last record, ahead of the summary. Without any
        // record none was opened.
        if (started) footers(0);
        for (auto* s : BandsOf(rbSummary)) run.Print(s);
        run.EndPage(true);

        // The page count is known only now.
        for (const auto& pc : run.pageCounts) {
            TReportItem& it = pages_[pc.page].Bands[pc.band].Items[pc.item];
            TReportBand* b = pc.printable->Band();
            double x0 = LeftMargin() * kReportUnitsPerMm;
            // The item is built again and not just given a new text, because a longer number
            // changes the width: "12" in place of "9" moves the left edge of a right-justified
            // text. The band's recorded top stands in for the cursor, which has long moved on.
            TReportItem again = Run::MakeText(pc.printable, pc.printable->PrintValue(*this), x0,
                                              pages_[pc.page].Bands[pc.band].Top, b ? b->Width() : PrintableWidth());
            it = again;
        }
    } catch (...) {
        // The data set gets its position and its controls back before the error goes on to the
        // caller; prepared_ stays false.
        finish();
        throw;
    }
    finish();
    pageNumber_ = 0;
    prepared_ = true;
    if (AfterPrint) AfterPrint(this);
    return PageCount();
}

void TBandReport::ExportToPdf(const std::string& FileName) {
    Prepare();
    vs::print::RenderPdf(pages_, FileName, reportTitle_);
}

bool TBandReport::Print(bool ShowDialog) {
    // A report without pages counts as a success: no dialog opens and no job is sent. False is
    // returned only when the dialog is cancelled.
    if (Prepare() == 0) return true;
    vs::ui::PrintDialogRequest req;
    req.MinPage = 1;
    req.MaxPage = PageCount();
    req.FromPage = 1;
    req.ToPage = PageCount();
    req.Printer = printerName_;
    if (ShowDialog && !vs::ui::Driver().PrintDialog(req)) return false;
    // Zero or negative bounds mean the whole report, and the rest is forced into range. With 5
    // pages, 3 to 9 becomes 3 to 5, and 4 to 2 becomes page 4 alone.
    int from = std::clamp(req.FromPage > 0 ? req.FromPage : 1, 1, PageCount());
    int to = std::clamp(req.ToPage > 0 ? req.ToPage : PageCount(), from, PageCount());
    vs::ui::PrintJob job;
    job.Title = reportTitle_.empty() ? Name() : reportTitle_;
    job.Printer = req.Printer;
    job.Copies = req.Copies > 0 ? req.Copies : 1;
    job.Pages = to - from + 1;
    // Page numbers start at 1 and the vector at 0. Only the chosen pages go into the text, and the
    // PDF takes the same range.
    for (int p = from; p <= to; ++p) job.Content += (p > from ? "\f" : "") + pages_[static_cast<std::size_t>(p - 1)].Text();
    // The pages go with the job: a driver may keep it after the report is gone.
    job.WritePdf = [paginas = std::vector<TReportPage>(pages_.begin() + (from - 1), pages_.begin() + to),
                    titulo = reportTitle_](const std::string& File) {
        vs::print::RenderPdf(paginas, File, titulo);
        return true;
    };
    vs::ui::Driver().Print(job);
    return true;
}
