/*
 * Keeps the state of a print preview: which prepared page of a report is on view, at what scale,
 * and how far down it is scrolled. SetReport() attaches a report and resets that state; until
 * Generate() has prepared it PageCount() answers 0, which turns page moves into no-ops. Scale()
 * feeds MaxScroll(), against which SetScroll() clamps, so zoom changes go through SetScroll()
 * again. The report is not owned, and Notification() drops the pointer when it is destroyed.
 */
#include "platform/print/Viewer.h"

#include <algorithm>
#include <cmath>

TReportViewer::TReportViewer(TComponent* AOwner) : TCustomControl(AOwner) {
    // What a maximised window leaves for the page on a common screen.
    SetWidth(1000);
    SetHeight(650);
}

// Withdraws the free notification, so the report does not later notify a destroyed viewer.
TReportViewer::~TReportViewer() { SetReport(nullptr); }

void TReportViewer::SetReport(TBandReport* Value) {
    if (report_ == Value) return;
    if (report_) report_->RemoveFreeNotification(this);
    report_ = Value;
    if (report_) report_->FreeNotification(this);
    generated_ = false;
    pageNo_ = 0;
    scroll_ = 0;
    UpdateStatus();
}

void TReportViewer::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == report_) {
        report_ = nullptr;
        generated_ = false;
        pageNo_ = 0;
    }
}

void TReportViewer::Generate() {
    if (generated_ || !report_) return;
    report_->Prepare();
    // Set before GotoPage(), which does nothing while PageCount() is 0. With pageNo_ at 0, going
    // to page 1 counts as a change.
    generated_ = true;
    pageNo_ = 0;
    GotoPage(1);
    UpdateStatus();
}

int TReportViewer::PageCount() const { return report_ && generated_ ? report_->PageCount() : 0; }

const TReportPage* TReportViewer::CurrentPage() const {
    if (pageNo_ < 1 || pageNo_ > PageCount()) return nullptr;
    return &report_->Pages()[static_cast<std::size_t>(pageNo_ - 1)];
}

bool TReportViewer::ShownPage(TShownPage& Page) const {
    const TReportPage* p = CurrentPage();
    if (!p) return false;
    Page.Width = p->Width;
    Page.Height = p->Height;
    Page.Items.clear();
    for (const TReportBandPrint& b : p->Bands)
        for (const TReportItem& it : b.Items) {
            TShownItem s;
            switch (it.Kind) {
                case TReportItemKind::Text:
                    if (it.Text.empty()) continue;
                    s.Kind = TShownItem::skText;
                    break;
                case TReportItemKind::Line: s.Kind = TShownItem::skLine; break;
                case TReportItemKind::Rectangle: s.Kind = TShownItem::skFrame; break;
                default: continue;  // pictures and bar codes are left to the printed page
            }
            s.Left = it.Left;
            s.Top = it.Top;
            s.Width = it.Width;
            s.Height = it.Height;
            s.Text = it.Text;
            s.Alignment = it.Alignment;
            s.FontSize = it.FontSize;
            s.Bold = it.FontStyle.Contains(fsBold);
            s.Color = it.Color;
            Page.Items.push_back(std::move(s));
        }
    return true;
}

void TReportViewer::GotoPage(int Page) {
    if (PageCount() == 0) return;
    int p = std::clamp(Page, 1, PageCount());
    if (p == pageNo_) return;
    pageNo_ = p;
    scroll_ = 0;
    // The handler sees the new page and scroll, but Status() keeps its old text until
    // UpdateStatus() below.
    if (OnPageChange) OnPageChange(this);
    UpdateStatus();
}

void TReportViewer::SetZoomSetting(TZoomSetting Value) {
    zoomSetting_ = Value;
    // A smaller scale lowers MaxScroll(), so the old position is clamped again.
    SetScroll(scroll_);
}

void TReportViewer::SetZoomPercentage(int Value) {
    zoomPercentage_ = std::max(1, Value);
    SetScroll(scroll_);
}

double TReportViewer::Scale() const {
    double pw = report_ ? report_->PageWidth() : 210 * kReportUnitsPerMm;
    double ph = report_ ? report_->PageHeight() : 297 * kReportUnitsPerMm;
    if (const TReportPage* p = CurrentPage()) {
        pw = p->Width;
        ph = p->Height;
    }
    // Dead space comes off both sides: a 1000 by 650 control with 30 leaves 940 by 590, so a page
    // of 940 by 1400 shows at 1 by page width and at about 0.42 as a whole page.
    double w = std::max(1, Width() - 2 * deadSpace_), h = std::max(1, Height() - 2 * deadSpace_);
    switch (zoomSetting_) {
        case zsWholePage: return std::min(w / pw, h / ph);
        case zsPageWidth: return w / pw;
        case zsPercentage: return zoomPercentage_ / 100.0;
    }
    return 1;
}

int TReportViewer::MaxScroll() const {
    const TReportPage* p = CurrentPage();
    if (!p) return 0;
    double shown = p->Height * Scale() + 2 * deadSpace_;
    // That page at scale 1 takes 1400 + 60 = 1460 units, so the scroll ends at 1460 - 650 = 810; a
    // page that fits gives 0.
    return std::max(0, static_cast<int>(std::ceil(shown)) - Height());
}

void TReportViewer::SetScroll(int Value) { scroll_ = std::clamp(Value, 0, MaxScroll()); }

void TReportViewer::ScrollBy(int Steps) { SetScroll(scroll_ + Steps * scrollStep_); }

void TReportViewer::UpdateStatus() {
    std::string s = PageCount() > 0 ? "Página " + IntToStr(pageNo_) + " de " + IntToStr(PageCount()) : std::string();
    if (s == status_) return;
    status_ = s;
    if (OnStatusChange) OnStatusChange(this);
}

bool TReportViewer::Print() {
    if (!report_) return false;
    return report_->Print(true);
}
