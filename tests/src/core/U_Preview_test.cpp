// The common preview window as a person uses it: page buttons, the page number, the zoom list,
// scrolling keys, printing and leaving; the window goes afterwards, also when the preview fails.

#include "src/core/U_Preview.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/print/Listing.h"

namespace {

namespace user = vs::ui::user;
using vs::test::Listing;

class Preview : public vs::ui::UiTest {};

TEST_F(Preview, PagesZoomKeysPrintAndExit) {
    Listing l(20);  // three pages
    bool visto = false;
    ui.ExpectModal<TF_Preview>([&](TF_Preview& f) {
        visto = true;
        TReportViewer* v = f.ppViewer1;
        EXPECT_EQ(f.Caption(), "Visualização");
        EXPECT_EQ(f.L_Status->Caption(), "Página 1 de 3");
        EXPECT_EQ(f.AdrockComboBox1->Text(), "Largura da Página");
        EXPECT_EQ(v->ZoomSetting(), zsPageWidth);
        // The page edit takes the focus as the window opens: every page exists from then on.
        EXPECT_EQ(f.ActiveControl(), f.NumEdit1);
        EXPECT_TRUE(f.Executed);
        EXPECT_EQ(v->PageCount(), 3);

        struct Passo {
            TControl* botao;
            int pagina;
        };
        for (Passo p : {Passo{f.SpeedButton5, 2}, Passo{f.SpeedButton6, 3}, Passo{f.SpeedButton5, 3},
                        Passo{f.SpeedButton4, 2}, Passo{f.SpeedButton3, 1}}) {
            user::Click(p.botao);
            EXPECT_EQ(v->AbsolutePageNo(), p.pagina);
            EXPECT_EQ(f.NumEdit1->Text(), IntToStr(p.pagina));
        }
        EXPECT_EQ(f.L_Status->Caption(), "Página 1 de 3");

        // The page number: typed and confirmed with Enter, or left.
        user::Fill(f.NumEdit1, "3");
        user::Key(VK_RETURN);
        EXPECT_EQ(v->AbsolutePageNo(), 3);
        user::Fill(f.NumEdit1, "99");
        user::Focus(f.AdrockComboBox1);  // leaving the edit goes there too
        EXPECT_EQ(v->AbsolutePageNo(), 3);
        EXPECT_EQ(f.NumEdit1->Text(), "3");

        // The zoom list; the page edit gets the focus after it.
        user::Select(f.AdrockComboBox1, "Página Inteira");
        EXPECT_EQ(v->ZoomSetting(), zsWholePage);
        EXPECT_EQ(f.ActiveControl(), f.NumEdit1);
        user::Select(f.AdrockComboBox1, "150%");
        EXPECT_EQ(v->ZoomSetting(), zsPercentage);
        EXPECT_EQ(v->ZoomPercentage(), 150);
        user::Select(f.AdrockComboBox1, "Tamanho Normal");
        EXPECT_EQ(v->ZoomPercentage(), 100);

        // Keys in the page edit: Page Down scrolls, at the bottom it turns the page.
        user::Key(f.NumEdit1, VK_HOME, {ssCtrl});
        EXPECT_EQ(v->AbsolutePageNo(), 1);
        user::Key(f.NumEdit1, VK_NEXT);
        EXPECT_EQ(v->ScrollPosition(), 100);
        user::Key(f.NumEdit1, VK_DOWN);
        EXPECT_EQ(v->ScrollPosition(), 110);
        user::Key(f.NumEdit1, VK_END);
        EXPECT_TRUE(v->AtBottom());
        user::Key(f.NumEdit1, VK_NEXT);
        EXPECT_EQ(v->AbsolutePageNo(), 2);
        EXPECT_TRUE(v->AtTop());
        user::Key(f.NumEdit1, VK_PRIOR);  // at the top: the previous page, at its bottom
        EXPECT_EQ(v->AbsolutePageNo(), 1);
        EXPECT_TRUE(v->AtBottom());
        user::Key(f.NumEdit1, VK_END, {ssCtrl});
        EXPECT_EQ(v->AbsolutePageNo(), 3);
        EXPECT_EQ(f.NumEdit1->Text(), "3");

        ui.ExpectPrintDialog();
        user::Key('P', {ssCtrl});
        ASSERT_EQ(ui.PrintJobs().size(), 1u);
        EXPECT_EQ(ui.PrintJobs()[0].Pages, 3);
        user::Key(VK_ESCAPE);
    });
    ExecutaPreview(l.owner.get(), *l.report);
    EXPECT_TRUE(visto);
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(Preview, AFailingReportLeavesNoWindowBehind) {
    Listing l(3);
    l.report->BeforePrint = [](TBandReport*, bool&) { throw EReportError("sem dados"); };
    EXPECT_THROW(ExecutaPreview(l.owner.get(), *l.report), EReportError);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
}

}  // namespace
