// Band reports laid out on pages: which bands print where, page breaks, groups, system data,
// positions of aligned and cut texts, and the data set left as it was.

#include "platform/print/Report.h"

#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "tests/platform/print/Listing.h"

namespace {

using vs::test::Listing;

// Fixes the clock at 15/03/2024 10:30:05, so that the date and time a report prints can be
// compared as whole texts. TearDown also runs after a failed ASSERT, so the fixed time does not
// stay set for the tests that follow.
class Report : public ::testing::Test {
protected:
    void SetUp() override { vs::clock::Set(EncodeDateTime(2024, 3, 15, 10, 30, 5, 0)); }
    void TearDown() override { vs::clock::Reset(); }
};

TEST_F(Report, BandsRepeatPerPageAndTheDetailBreaksWhenThePageIsFull) {
    Listing l(20);
    ASSERT_EQ(l.report->Prepare(), 3);  // nine suppliers per page
    const auto& pages = l.report->Pages();
    // Counts the bands, not the text lines, of a page: each comparison adds 1 for a detail band
    // and 0 for another.
    auto detailCount = [](const TReportPage& p) {
        int n = 0;
        for (const auto& b : p.Bands) n += b.BandType == rbDetail;
        return n;
    };
    // 9 + 9 + 2 makes the 20 suppliers, so no row is lost or printed twice at a page break.
    EXPECT_EQ(detailCount(pages[0]), 9);
    EXPECT_EQ(detailCount(pages[1]), 9);
    EXPECT_EQ(detailCount(pages[2]), 2);
    // A middle page repeats the page header and the column titles but has no total, which comes
    // once, after the last detail. Items of one band are joined by " | " and each band ends its
    // line.
    EXPECT_EQ(pages[1].Text(),
              "Relação de Fornecedores\n"
              "Código | Razão Social\n"
              "10 | Fornecedor 10\n11 | Fornecedor 11\n12 | Fornecedor 12\n13 | Fornecedor 13\n14 | Fornecedor 14\n"
              "15 | Fornecedor 15\n16 | Fornecedor 16\n17 | Fornecedor 17\n18 | Fornecedor 18\n"
              "Página: 2\n");
    EXPECT_EQ(pages[2].Text(),
              "Relação de Fornecedores\nCódigo | Razão Social\n19 | Fornecedor 19\n20 | Fornecedor 20\n"
              "Fornecedores: 20\nPágina: 3\n");

    // The footer sits at the bottom margin; the header at the top one.
    const TReportBandPrint& footer = pages[0].Bands.back();
    // The page footer is the last entry in the page's list of bands, and the page header the
    // first.
    EXPECT_EQ(footer.BandName, "Rodape");
    // 297 mm of A4 height less a margin of 10 mm gives 287. The footer is measured from the bottom
    // of the page, not placed under the last detail.
    EXPECT_NEAR(footer.Top + footer.Height, 287 * kReportUnitsPerMm, 0.01);
    EXPECT_NEAR(pages[0].Bands.front().Top, 10 * kReportUnitsPerMm, 0.01);
    // A line across the middle of its box.
    const TReportItem* line = pages[0].Find("Linha");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Kind, TReportItemKind::Line);
    // The item is reduced to the line itself: its height is 0 and its top is already the middle of
    // the box, so whoever draws it has nothing left to centre.
    EXPECT_EQ(line->Height, 0);
    EXPECT_NEAR(line->Top, footer.Top + 0.5, 0.01);
}

TEST_F(Report, HeadersAndFootersFollowTheirOptions) {
    struct Case {
        const char* what;
        int suppliers;
        bool printIfEmpty, firstPageHeader, lastPageFooter;
        int pages;
        const char* firstPage;
    };
    // With one supplier the only page is both the first and the last, so either option takes
    // effect on it. The column titles stay when the page header is left out, and the total stays
    // when the footer is.
    const Case cases[] = {
        {"empty, printed anyway", 0, true, true, true, 1,
         "Relação de Fornecedores\nCódigo | Razão Social\nFornecedores: 0\nPágina: 1\n"},
        {"empty, nothing printed", 0, false, true, true, 0, ""},
        {"no header on the first page", 1, true, false, true, 1, "Código | Razão Social\n1 | Fornecedor 1\nFornecedores: 1\nPágina: 1\n"},
        {"no footer on the last page", 1, true, true, false, 1,
         "Relação de Fornecedores\nCódigo | Razão Social\n1 | Fornecedor 1\nFornecedores: 1\n"},
    };
    for (const Case& c : cases) {
        // A new listing for each case keeps the options of one case out of the next.
        Listing l(c.suppliers);
        l.report->SetPrintIfEmpty(c.printIfEmpty);
        l.report->SetFirstPageHeader(c.firstPageHeader);
        l.report->SetLastPageFooter(c.lastPageFooter);
        EXPECT_EQ(l.report->Prepare(), c.pages) << c.what;
        // With no pages there is no Pages()[0] to read, so an empty text stands in for it.
        EXPECT_EQ(c.pages ? l.report->Pages()[0].Text() : "", c.firstPage) << c.what;
    }
}

TEST_F(Report, GroupsPrintTheirHeadersAndFootersWhereTheValueChanges) {
    Listing l(4);  // suppliers 1-2 in MT, 3-4 in SP
    l.detail->SetHeight(14);
    auto* header = l.Band("Grupo", rbGroupHeader, 20);
    header->SetGroupField("UF");
    auto* uf = l.Add<TReportDBText>(header, "D_UF");
    uf->SetDataSet(l.data);
    uf->SetDataField("UF");
    auto* footer = l.Band("FimGrupo", rbGroupFooter, 20);
    // The footer is tied to its header, which holds the group field. It prints when UF changes and
    // also after the last row, which is why SP gets its subtotal before the report's total.
    header->SetFooterBand(footer);
    auto* count = l.Add<TReportLabel>(footer, "Contagem");
    // Shared by the two handlers below: the detail adds to it, the group footer reads and clears
    // it. For MT, supplier 1 adds 1 and the refused supplier 2 adds nothing, giving "Subtotal: 1";
    // suppliers 3 and 4 then count from 0 to 2.
    int inGroup = 0;
    l.detail->AfterPrint = [&](TReportBand*, bool printed) { inGroup += printed; };
    // The value set here replaces the caption. Clearing the count at this point relies on the
    // footer printing after its own details and before those of the next group.
    count->OnPrint = [&](TReportPrintable*, std::string& v) {
        v = "Subtotal: " + IntToStr(inGroup);
        inGroup = 0;
    };
    // A band may refuse to print: the second supplier's detail is skipped.
    l.detail->BeforePrint = [&](TReportBand*, bool& print) { print = l.data->FieldByName("CODIGO")->AsInteger() != 2; };
    ASSERT_EQ(l.report->Prepare(), 1);
    EXPECT_EQ(l.report->Text(),
              "Relação de Fornecedores\nCódigo | Razão Social\n"
              "MT\n1 | Fornecedor 1\nSubtotal: 1\n"
              "SP\n3 | Fornecedor 3\n4 | Fornecedor 4\nSubtotal: 2\n"
              "Fornecedores: 4\nPágina: 1\n");
}

TEST_F(Report, SystemDataAndTextsWithoutData) {
    Listing l(0);
    l.report->SetDataSet(nullptr);
    l.detail->SetHeight(14);
    // Without a data set OnNeedData drives the detail: three lines of a list.
    std::vector<std::string> itens = {"Alcatra", "Picanha", "Fraldinha"};
    std::size_t next = 0;
    auto* item = l.Add<TReportLabel>(l.detail, "Item");
    item->SetLeft(200);
    // Prepare runs many times in this test, and each run must start the list again; otherwise the
    // second would find it used up and print no item.
    l.report->BeforePrint = [&](TBandReport*, bool&) { next = 0; };
    // Asked before each detail. The fourth call answers no and leaves the caption alone, so the
    // label still holds "Fraldinha" after the run, which the last check of this test depends on.
    l.report->OnNeedData = [&](TBandReport*, bool& more) {
        more = next < itens.size();
        if (more) item->SetCaption(itens[next++]);
    };
    for (auto [kind, prefix, expected] : std::vector<std::tuple<TReportSysDataKind, const char*, const char*>>{
             {sdDate, "Emissão: ", "Emissão: 15/03/2024"},
             {sdTime, "", "10:30:05"},
             {sdDateTime, "", "15/03/2024 10:30:05"},
             {sdReportTitle, "", "Fornecedores"},
             {sdPageCount, "de ", "de 1"},
         }) {
        // Each kind gets a control with its own name, so that Find cannot return the one of an
        // earlier turn.
        auto* s = l.Add<TReportSysData>(l.pageFooter, "S" + IntToStr(kind));
        s->SetData(kind);
        s->SetText(prefix);
        s->SetTop(17);
        s->SetLeft(20 + 100 * static_cast<int>(kind));
        s->SetAutoSize(true);
        ASSERT_EQ(l.report->Prepare(), 1);
        const TReportItem* it = l.report->Pages()[0].Find(s->Name());
        ASSERT_TRUE(it) << expected;
        EXPECT_EQ(it->Text, expected);
        // Hidden again so that it adds nothing to the page text compared after the loop.
        s->SetVisible(false);
    }
    l.report->Prepare();
    // The total stays at 0: the lines supplied by OnNeedData are not counted as suppliers.
    EXPECT_EQ(l.report->Pages()[0].Text(),
              "Relação de Fornecedores\nCódigo | Razão Social\n"
              "Alcatra\nPicanha\nFraldinha\nFornecedores: 0\nPágina: 1\n");
    // Without data set and without OnNeedData the detail prints once.
    l.report->OnNeedData = nullptr;
    l.report->Prepare();
    EXPECT_NE(l.report->Text().find("Fraldinha\nFornecedores"), std::string::npos);
}

TEST_F(Report, PageCountIsFilledInOnceAllPagesExist) {
    Listing l(20);
    auto* of = l.Add<TReportSysData>(l.pageFooter, "DePaginas");
    of->SetData(sdPageCount);
    of->SetText("de ");
    of->SetLeft(100);
    ASSERT_EQ(l.report->Prepare(), 3);
    // The first page is laid out before the total is known, so its text has to be completed after
    // the third page exists.
    for (const auto& p : l.report->Pages()) EXPECT_EQ(p.Find("DePaginas")->Text, "de 3");
}

TEST_F(Report, AlignedAutoSizedAndCutTexts) {
    Listing l(1);
    auto* cut = l.Add<TReportDBText>(l.detail, "Cortado");
    cut->SetDataSet(l.data);
    cut->SetDataField("RAZAO_SOCIAL");
    cut->SetAutoSize(false);
    cut->SetLeft(300);
    // The cast drops the fraction and the 1 makes up for it: a text 42.3 units wide would get a
    // box of 43. "Fornec" therefore fits, and the next letter of "Fornecedor 1" does not.
    cut->SetWidth(static_cast<int>(vs::print::TextWidth("Fornec", "Arial", 10, {})) + 1);
    auto* right = l.Add<TReportLabel>(l.detail, "Direita");
    right->SetCaption("R$ 10,00");
    right->SetAutoSize(false);
    right->SetLeft(500);
    right->SetWidth(100);
    right->SetAlignment(taRightJustify);
    l.report->Prepare();
    const TReportPage& p = l.report->Pages()[0];
    double x0 = 10 * kReportUnitsPerMm;

    const TReportItem* title = p.Find("Titulo");
    double w = vs::print::TextWidth("Relação de Fornecedores", "Arial", 14, {});
    // An auto-sized text that is right-aligned gets a box as wide as the text, moved to end at the
    // band's right edge: 718 units, the 190 mm between the margins.
    EXPECT_NEAR(title->Left, x0 + 718 - w, 0.01);  // right edge on the band's
    EXPECT_NEAR(title->Width, w, 0.01);
    EXPECT_EQ(title->FontSize, 14);

    EXPECT_EQ(p.Find("Cortado")->Text, "Fornec");
    EXPECT_EQ(p.Find("Direita")->Text, "R$ 10,00");
    EXPECT_EQ(p.Find("Direita")->Alignment, taRightJustify);
    // Without auto-size the item keeps the box it was given, and its alignment is passed on for
    // the drawing to apply.
    EXPECT_NEAR(p.Find("Direita")->Left, x0 + 500, 0.01);
    EXPECT_GT(vs::print::TextWidth("tttt", "Arial", 10, {fsBold}), vs::print::TextWidth("tttt", "Arial", 10, {}));
    EXPECT_GT(vs::print::TextWidth("iiii", "Courier New", 10, {}), vs::print::TextWidth("iiii", "Arial", 10, {}));

    // Landscape: wider bands, the right-aligned texts follow.
    l.report->SetOrientation(roLandscape);
    // 297 mm less two margins of 10 is 277 mm, about 1046.9 units, cut to 1046. The bands follow
    // at once, before the report is prepared again.
    EXPECT_EQ(l.report->PrintableWidth(), 1046);
    EXPECT_EQ(l.detail->Width(), 1046);
    l.report->Prepare();
    EXPECT_NEAR(l.report->Pages()[0].Find("Titulo")->Left, x0 + 1046 - w, 0.01);
    EXPECT_NEAR(l.report->Pages()[0].Width, 297 * kReportUnitsPerMm, 0.01);
}

// A wrapped text: lines broken at blanks and line ends, each within the box and one line
// height below the other; a word wider than the box is cut on its own line.
TEST_F(Report, WrappedTextsBreakAtBlanksWithinTheirBox) {
    Listing l(1);
    auto* t = l.Add<TReportLabel>(l.detail, "Termo");
    t->SetAutoSize(false);
    t->SetWordWrap(true);
    // The box is one line high, yet four lines are expected below: its width limits the wrapping,
    // its height does not.
    t->SetBounds(100, 10, static_cast<int>(vs::print::TextWidth("aaa bbb ccc", "Arial", 10, {})) + 1, 17);
    t->SetCaption("aaa bbb ccc ddd\neee ffffffffffffffffffffffff");
    l.report->Prepare();
    // Each wrapped line is an item of its own under the same name, so they are gathered by hand
    // where Find would give just one. The pointers refer to the prepared pages and are not used
    // after the next Prepare.
    std::vector<const TReportItem*> linhas;
    for (const auto& b : l.report->Pages()[0].Bands)
        for (const auto& i : b.Items)
            if (i.Name == "Termo") linhas.push_back(&i);
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[0]->Text, "aaa bbb ccc");
    EXPECT_EQ(linhas[1]->Text, "ddd");
    EXPECT_EQ(linhas[2]->Text, "eee");
    // The 24 letters are cut to the box width and the rest is dropped, not carried to a fifth
    // line.
    EXPECT_LT(linhas[3]->Text.size(), 24u);
    EXPECT_EQ(linhas[3]->Text.rfind("ffff", 0), 0u);
    for (std::size_t i = 1; i < linhas.size(); ++i) {
        EXPECT_NEAR(linhas[i]->Top - linhas[i - 1]->Top, 16, 0.01);  // 10 pt lines
        EXPECT_EQ(linhas[i]->Left, linhas[0]->Left);
    }
    // without the flag the text is one cut line, as before
    t->SetWordWrap(false);
    l.report->Prepare();
    EXPECT_EQ(l.report->Pages()[0].Find("Termo")->Text, "aaa bbb ccc");
}

TEST_F(Report, TheDataSetIsLeftWhereItWasAndItsControlsWorkAgain) {
    Listing l(5);
    // The run reads all five rows, so returning to row 3 shows that the position was saved and
    // restored.
    l.data->Locate("CODIGO", 3);
    l.report->Prepare();
    EXPECT_EQ(l.data->FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_FALSE(l.data->ControlsDisabled());

    // A failure on the way leaves it the same.
    l.detail->BeforePrint = [&](TReportBand*, bool&) {
        // Fails in the middle of the rows, with the cursor on 4, so the restoring must also happen
        // when an exception leaves Prepare.
        if (l.data->FieldByName("CODIGO")->AsInteger() == 4) throw EReportError("falhou");
    };
    EXPECT_THROW(l.report->Prepare(), EReportError);
    EXPECT_EQ(l.data->FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_FALSE(l.data->ControlsDisabled());

    // A closed data set is opened; a report may refuse to print at all.
    l.detail->BeforePrint = nullptr;
    l.data->Close();
    EXPECT_EQ(l.report->Prepare(), 1);  // reopened; an in-memory table has lost its rows
    EXPECT_TRUE(l.data->Active());
    l.report->BeforePrint = [](TBandReport*, bool& print) { print = false; };
    EXPECT_EQ(l.report->Prepare(), 0);
    // A refused report counts as prepared although it has no pages.
    EXPECT_TRUE(l.report->Prepared());
}

}  // namespace
