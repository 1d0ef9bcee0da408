// The preview's viewer: generating the pages, moving between them, zoom and scrolling, the
// status text, and printing through the printer dialog.

#include "platform/print/Viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/print/Listing.h"

namespace {

using vs::test::Listing;

class Viewer : public vs::ui::UiTest {};

TEST_F(Viewer, PagesZoomAndScrolling) {
    Listing l(20);
    auto* v = Create<TReportViewer>(l.owner.get());
    std::vector<std::string> seen;
    v->OnPageChange = [&](TObject*) { seen.push_back("page " + IntToStr(v->AbsolutePageNo())); };
    v->OnStatusChange = [&](TObject*) { seen.push_back(v->Status()); };
    v->SetReport(l.report);
    EXPECT_FALSE(v->Generated());
    EXPECT_EQ(v->PageCount(), 0);
    EXPECT_EQ(v->CurrentPage(), nullptr);
    v->NextPage();  // nothing to go to yet
    v->Generate();
    EXPECT_EQ(v->PageCount(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"page 1", "Página 1 de 3"}));
    v->Generate();  // once per report
    EXPECT_EQ(seen.size(), 2u);

    struct Step {
        std::function<void()> act;
        int page;
    };
    const Step steps[] = {{[&] { v->NextPage(); }, 2}, {[&] { v->LastPage(); }, 3}, {[&] { v->NextPage(); }, 3},
                          {[&] { v->GotoPage(0); }, 1}, {[&] { v->PriorPage(); }, 1}, {[&] { v->GotoPage(99); }, 3}};
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(v->AbsolutePageNo(), s.page);
    }
    EXPECT_EQ(v->Status(), "Página 3 de 3");
    EXPECT_NE(v->CurrentPage()->Text().find("Página: 3"), std::string::npos);

    // Page width: 1000 wide less 30 on each side for a page of 793.7 units.
    EXPECT_NEAR(v->Scale(), 940 / (210 * kReportUnitsPerMm), 1e-9);
    int max = v->MaxScroll();
    EXPECT_EQ(max, static_cast<int>(std::ceil(297 * kReportUnitsPerMm * v->Scale() + 60)) - 650);
    EXPECT_TRUE(v->AtTop());
    v->ScrollBy(10);
    EXPECT_EQ(v->ScrollPosition(), 100);
    v->ScrollToBottom();
    EXPECT_TRUE(v->AtBottom());
    v->ScrollBy(1);
    EXPECT_EQ(v->ScrollPosition(), max);
    v->SetZoomSetting(zsWholePage);  // all of it in view: nothing to scroll
    EXPECT_EQ(v->MaxScroll(), 0);
    EXPECT_EQ(v->ScrollPosition(), 0);
    v->SetZoomSetting(zsPercentage);
    v->SetZoomPercentage(25);
    EXPECT_DOUBLE_EQ(v->Scale(), 0.25);
    v->PriorPage();
    EXPECT_EQ(v->ScrollPosition(), 0);  // a new page starts at its top

    // The report goes: the viewer lets go of it.
    l.report->Free();
    EXPECT_EQ(v->Report(), nullptr);
    EXPECT_EQ(v->PageCount(), 0);
}

TEST_F(Viewer, PrintsThroughThePrinterDialog) {
    Listing l(20);
    auto* v = Create<TReportViewer>(l.owner.get());
    v->SetReport(l.report);
    v->Generate();
    ui.ExpectPrintDialog().Answer("Laser Fiscal");
    EXPECT_TRUE(v->Print());
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    const auto& job = ui.PrintJobs()[0];
    EXPECT_EQ(job.Title, "Fornecedores");
    EXPECT_EQ(job.Printer, "Laser Fiscal");
    EXPECT_EQ(job.Pages, 3);
    EXPECT_EQ(job.Content, l.report->Text());
    EXPECT_NE(job.Content.find("\fRelação de Fornecedores\nCódigo | Razão Social\n10 | Fornecedor 10\n"), std::string::npos);

    ui.ExpectPrintDialog().Cancel();
    EXPECT_FALSE(v->Print());
    EXPECT_EQ(ui.PrintJobs().size(), 1u);

    // Printed directly, without the dialog; an empty report without PrintIfEmpty prints nothing.
    EXPECT_TRUE(l.report->Print());
    EXPECT_EQ(ui.PrintJobs().size(), 2u);
    Listing empty(0);
    empty.report->SetPrintIfEmpty(false);
    EXPECT_TRUE(empty.report->Print(true));
    EXPECT_EQ(ui.PrintJobs().size(), 2u);
}

}  // namespace
