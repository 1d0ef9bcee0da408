#pragma once
// The report viewer a preview window shows: the prepared pages of a report, the page on view,
// the zoom and how far the page is scrolled. Nothing is drawn; the state is what a person would
// see. Scrolling counts in steps of ScrollStep units of the zoomed page.
//
//     viewer->SetReport(report);     // nothing is prepared yet
//     viewer->Generate();            // all pages; page 1 on view
//     viewer->NextPage();  viewer->GotoPage(3);
//     viewer->SetZoomSetting(zsPercentage);  viewer->SetZoomPercentage(150);
//     viewer->Print();               // printer dialog, then the job, through the UI driver

#include <string>

#include "platform/print/Report.h"
#include "platform/ui/ShownPage.h"

enum TZoomSetting { zsWholePage, zsPageWidth, zsPercentage };

class TReportViewer : public TCustomControl, public IShowsPage {
public:
    explicit TReportViewer(TComponent* AOwner);
    ~TReportViewer() override;

    TBandReport* Report() const { return report_; }
    void SetReport(TBandReport* Value);

    // Prepares the report in full (once per report); the first page comes on view.
    void Generate();
    bool Generated() const { return generated_; }

    int PageCount() const;
    // The page on view, from 1 (0 before generating or without pages).
    int AbsolutePageNo() const { return pageNo_; }
    const TReportPage* CurrentPage() const;
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(pageNo_ - 1); }
    void NextPage() { GotoPage(pageNo_ + 1); }
    void LastPage() { GotoPage(PageCount()); }
    // A number outside the pages goes to the nearest one.
    void GotoPage(int Page);

    TZoomSetting ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TZoomSetting Value);
    int ZoomPercentage() const { return zoomPercentage_; }
    void SetZoomPercentage(int Value);
    // Report units around the page.
    int DeadSpace() const { return deadSpace_; }
    void SetDeadSpace(int Value) { deadSpace_ = Value; }
    // The scale the page is shown at (1 = 100 %).
    double Scale() const;

    // The vertical scroll of the page on view, in units of the zoomed page (0 = top).
    int ScrollStep() const { return scrollStep_; }
    int ScrollPosition() const { return scroll_; }
    int MaxScroll() const;
    bool AtTop() const { return scroll_ <= 0; }
    bool AtBottom() const { return scroll_ >= MaxScroll(); }
    // Positive steps go down; the position stays within the page.
    void ScrollBy(int Steps);
    void ScrollToTop() { SetScroll(0); }
    void ScrollToBottom() { SetScroll(MaxScroll()); }

    // The page on view as a driver draws it: its texts, lines and frames.
    bool ShownPage(TShownPage& Page) const override;

    // "Página 2 de 5" once generated.
    const std::string& Status() const { return status_; }

    // The report's print through the printer dialog (false when cancelled).
    bool Print();

    TNotifyEvent OnPageChange;
    TNotifyEvent OnStatusChange;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetScroll(int Value);
    void UpdateStatus();

    TBandReport* report_ = nullptr;
    bool generated_ = false;
    int pageNo_ = 0;
    TZoomSetting zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    int scrollStep_ = 10;
    int scroll_ = 0;
    std::string status_;
};
