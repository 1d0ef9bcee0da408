// Listings laid out from a grid's columns (positions, alignments, landscape, columns left out),
// the report bases' header and footer, and the company logo read once per report.

#include "src/core/U_Listagem.h"

#include <gtest/gtest.h>

#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/cxGrid.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_Listagem5.h"
#include "src/core/U_Preview.h"
#include "tests/platform/data/FakeSession.h"

using vs::data::DbType;
using vs::test::Col;
using vs::test::FakeSession;

namespace {

// Builds list reports over a three-row memory table and checks both the controls laid out and the
// page text that comes out. The fixture ties table, data source and grid together, and each test
// adds its own columns before calling CriaRelatorio, which creates the header and detail controls.
// Prepare then turns them into pages, so page checks come after it while layout checks don't need
// it. Database reads go to a fake session, whose recorded calls show how often the logo was asked
// for. The last test goes through the ImprimeListagemGrid hook and the preview window instead.
class Listagem : public ::testing::Test {
protected:
    std::unique_ptr<TComponent, TComponentFree> dono{new TComponent(nullptr)};
    FakeSession session;
    TDatabase db;
    TRxMemoryData* dados = nullptr;
    TDataSource* ds = nullptr;
    TDBGrid* grade = nullptr;

    void SetUp() override {
        // The footer prints the date and time, so the clock is pinned; the expected text
        // 15/03/2024 10:30:05 depends on it. TearDown puts the clock back for later tests.
        vs::clock::Set(EncodeDateTime(2024, 3, 15, 10, 30, 5, 0));
        db.SetDatabaseName("Data_Base");
        db.SetHandle(&session);
        dados = Create<TRxMemoryData>(dono.get());
        dados->FieldDefs.Add("CODIGO", ftInteger);
        dados->FieldDefs.Add("RAZAO_SOCIAL", ftString, 60);
        dados->FieldDefs.Add("CNPJ", ftString, 14);
        dados->FieldDefs.Add("UF", ftString, 2);
        dados->FieldDefs.Add("VALOR", ftFloat);
        dados->FieldDefs.Add("EMISSAO", ftDateTime);
        dados->Open();
        // The row number completes a 13-digit prefix, so the CNPJ of row 1 is 01234567000181,
        // exactly the 14 characters the field holds.
        for (int i = 1; i <= 3; ++i)
            dados->AppendRecord({i, "Fornecedor " + IntToStr(i), "0123456700018" + IntToStr(i), "MT", 10.5 * i,
                                 EncodeDate(2024, 3, i)});
        ds = Create<TDataSource>(dono.get());
        ds->SetDataSet(dados);
        grade = Create<TDBGrid>(dono.get());
        grade->SetDataSource(ds);
    }
    void TearDown() override { vs::clock::Reset(); }
    // Puts the answer at the front of the session's prepared results, under the key LOGOTIPO, as
    // one row with one blob column. Call it before the report is built or prepared.
    void Answer(const TBytes& logo) {
        session.results.insert(session.results.begin(), {"LOGOTIPO", {{Col("LOGOTIPO", DbType::Blob)}, {{Variant(logo)}}}});
    }

    // Columns print in the order these calls are made. The title's alignment and the column's own
    // alignment stay at their defaults unless the test sets them on the returned column.
    TColumn* Coluna(const char* campo, const char* titulo, int largura, bool visivel = true) {
        TColumn* c = grade->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        c->SetWidth(largura);
        c->SetVisible(visivel);
        return c;
    }

    // Left, width and alignment of the header's titles and the detail's texts, by column.
    static std::vector<std::tuple<int, int, TAlignment, TAlignment>> Layout(TReportBand* cab, TReportBand* det) {
        std::vector<std::tuple<int, int, TAlignment, TAlignment>> r;
        // Title and text are paired by index: control i of the header belongs to control i of the
        // detail. The casts need labels alone in the first band and database texts alone in the
        // second, so another kind of control there would give a null pointer.
        for (int i = 0; i < cab->ControlCount(); ++i) {
            auto* t = dynamic_cast<TReportLabel*>(cab->Controls(i));
            auto* d = dynamic_cast<TReportDBText*>(det->Controls(i));
            EXPECT_EQ(t->Left(), d->Left());
            EXPECT_EQ(t->Width(), d->Width());
            EXPECT_TRUE(t->Font()->Style().Contains(fsBold));
            EXPECT_FALSE(t->AutoSize() || d->AutoSize());
            r.emplace_back(t->Left(), t->Width(), t->Alignment(), d->Alignment());
        }
        return r;
    }
};

TEST_F(Listagem, VisibleColumnsSideBySideWithTheirAlignments) {
    TColumn* codigo = Coluna("CODIGO", "Código", 60);
    // Centres the title only. The detail text keeps the column's alignment, which is to the right
    // for this integer field.
    codigo->Title()->SetAlignment(taCenter);
    Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Coluna("UF", "UF", 40, false);
    Coluna("CNPJ", "CNPJ", 120)->SetAlignment(taRightJustify);
    auto* r = Create<TF_Listagem>(dono.get());
    r->CriaRelatorio(grade);
    r->QRLabel1->SetCaption("Listagem de Fornecedores");
    using L = std::vector<std::tuple<int, int, TAlignment, TAlignment>>;
    // Each column starts 10 units after the end of the one before: 1 + 60 + 10 = 71, then 71 + 300
    // + 10 = 381. The hidden UF takes no space, so CNPJ follows directly. Its title stays left
    // although its text goes right.
    EXPECT_EQ(Layout(r->ColumnHeaderBand1, r->DetailBand1),
              (L{{1, 60, taCenter, taRightJustify}, {71, 300, taLeftJustify, taLeftJustify},
                 {381, 120, taLeftJustify, taRightJustify}}));
    EXPECT_EQ(r->Orientation(), roPortrait);
    EXPECT_EQ(r->DataSet(), dados);
    EXPECT_EQ(r->FindComponent("QRShape2"), r->QRShape2);
    EXPECT_EQ(r->ColumnHeaderBand1->Height(), 18);
    EXPECT_EQ(r->DetailBand1->Height(), 14);
    EXPECT_EQ(r->FindComponent("ShapeRodape"), nullptr);

    // Prepare returns the number of pages, here one for the three rows.
    ASSERT_EQ(r->Prepare(), 1);
    EXPECT_EQ(r->Pages()[0].Text(),
              "Listagem de Fornecedores\n"
              "Código | Razão Social | CNPJ\n"
              "1 | Fornecedor 1 | 01234567000181\n2 | Fornecedor 2 | 01234567000182\n3 | Fornecedor 3 | 01234567000183\n"
              "KODRU - Sistemas Corporativos | Emissão: | 15/03/2024 10:30:05 | Página: | 1\n");

    // Without records the report prints nothing; without a data set nothing is laid out.
    dados->EmptyTable();
    // The same report object is prepared again after the table was emptied, so the rows are read
    // at each Prepare and not kept from CriaRelatorio.
    EXPECT_EQ(r->Prepare(), 0);
    auto* semDados = Create<TF_Listagem>(dono.get());
    grade->SetDataSource(nullptr);
    semDados->CriaRelatorio(grade);
    EXPECT_EQ(semDados->ColumnHeaderBand1->ControlCount(), 0);
    EXPECT_EQ(semDados->DataSet(), nullptr);
}

TEST_F(Listagem, AWideGridTurnsTheReportAndDropsWhatStillDoesNotFit) {
    Coluna("CODIGO", "Código", 60);
    Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Coluna("CNPJ", "CNPJ", 120);
    Coluna("UF", "UF", 300);      // 511..811: landscape
    Coluna("VALOR", "Valor", 400);  // 821..1221: beyond even landscape, left out
    Coluna("EMISSAO", "Emissão", 100);  // 821..921: fits where the dropped one was
    auto* r = Create<TF_Listagem>(dono.get());
    // Read before CriaRelatorio, because turning the page moves these four footer controls.
    int antes[4] = {r->QRLabel5->Left(), r->QRSysData1->Left(), r->QRLabel6->Left(), r->QRSysData2->Left()};
    r->CriaRelatorio(grade);
    EXPECT_EQ(r->Orientation(), roLandscape);
    EXPECT_EQ(r->DetailBand1->Width(), 1046);
    // The footer controls all move right by the same 328 units, so the distances between them stay
    // as they were.
    EXPECT_EQ(r->QRLabel5->Left(), antes[0] + 328);
    EXPECT_EQ(r->QRSysData1->Left(), antes[1] + 328);
    EXPECT_EQ(r->QRLabel6->Left(), antes[2] + 328);
    EXPECT_EQ(r->QRSysData2->Left(), antes[3] + 328);
    auto layout = Layout(r->ColumnHeaderBand1, r->DetailBand1);
    // Six columns were added and Valor was dropped, which leaves five.
    ASSERT_EQ(layout.size(), 5u);
    EXPECT_EQ(std::get<0>(layout[3]), 511);
    // A dropped column does not advance the position: 511 + 300 + 10 = 821 is tried for Valor,
    // which would end at 1221, past the band's 1046. Emissão then starts at the same 821 and ends
    // at 921.
    EXPECT_EQ(std::get<0>(layout[4]), 821);
    EXPECT_EQ(dynamic_cast<TReportDBText*>(r->DetailBand1->Controls(4))->DataField(), "EMISSAO");
    r->Prepare();
    EXPECT_NEAR(r->Pages()[0].Width, 297 * kReportUnitsPerMm, 0.01);
    EXPECT_NE(r->Pages()[0].Text().find("1 | Fornecedor 1 | 01234567000181 | MT | 01/03/2024\n"), std::string::npos);
}

TEST_F(Listagem, Listagem5TakesItsAlignmentsFromTheFieldTypes) {
    Coluna("CODIGO", "Código", 60);
    Coluna("UF", "UF", 40, false);  // hidden columns of a data grid print too
    Coluna("VALOR", "Valor", 80);
    Coluna("EMISSAO", "Emissão", 80);
    auto* r = Create<TF_Listagem5>(dono.get());
    r->CriaRelatorio(grade);
    using L = std::vector<std::tuple<int, int, TAlignment, TAlignment>>;
    // Here the title shares the alignment of its text: numbers right, strings and dates left. The
    // hidden UF takes its place too, so Valor starts at 71 + 40 + 10 = 121.
    EXPECT_EQ(Layout(r->ColumnHeaderBand1, r->DetailBand1),
              (L{{1, 60, taRightJustify, taRightJustify}, {71, 40, taLeftJustify, taLeftJustify},
                 {121, 80, taRightJustify, taRightJustify}, {211, 80, taLeftJustify, taLeftJustify}}));
    EXPECT_EQ(r->QRLabel4->Caption(), " KODRU - Sistemas Corporativos");
    EXPECT_TRUE(r->FindComponent("ShapeRodape"));
    EXPECT_EQ(r->FindComponent("ShapeRodape"), r->ShapeRodape);
    EXPECT_EQ(r->ColumnHeaderBand1->Height(), 18);
    EXPECT_EQ(r->DetailBand1->Height(), 14);

    // A table view: every column, texts and dates to the right too.
    auto* tv = Create<TcxGridDBTableView>(dono.get());
    tv->DataController()->SetDataSource(ds);
    // Takes the common base of both view kinds, so the banded view below can use it as well. Its
    // result must then be cast to the banded column type to reach Position.
    auto coluna = [&](TcxGridTableView* v, const char* campo, int largura, bool visivel) {
        TcxGridColumn* c = v->CreateColumn();
        c->SetCaption(campo);
        c->DataBinding()->SetFieldName(campo);
        c->SetWidth(largura);
        c->SetVisible(visivel);
        return c;
    };
    coluna(tv, "RAZAO_SOCIAL", 200, true);
    coluna(tv, "CNPJ", 100, false);
    coluna(tv, "EMISSAO", 80, true);
    auto* r2 = Create<TF_Listagem5>(dono.get());
    r2->CriaRelatorio(tv);
    EXPECT_EQ(Layout(r2->ColumnHeaderBand1, r2->DetailBand1),
              (L{{1, 200, taRightJustify, taRightJustify}, {211, 100, taRightJustify, taRightJustify},
                 {321, 80, taRightJustify, taRightJustify}}));

    // A banded view: the visible columns only, in display order.
    auto* bv = Create<TcxGridDBBandedTableView>(dono.get());
    bv->DataController()->SetDataSource(ds);
    bv->Bands()->Add()->Caption = "Fornecedor";
    auto* c1 = static_cast<TcxGridDBBandedColumn*>(coluna(bv, "CODIGO", 60, true));
    auto* c2 = static_cast<TcxGridDBBandedColumn*>(coluna(bv, "UF", 40, false));
    auto* c3 = static_cast<TcxGridDBBandedColumn*>(coluna(bv, "RAZAO_SOCIAL", 200, true));
    // The display order deliberately differs from the creation order: RAZAO_SOCIAL was created
    // last but has index 0, so it must print first, at 1. CODIGO follows at 1 + 200 + 10 = 211,
    // and the hidden UF is skipped.
    c1->Position.ColIndex = 1;
    c2->Position.ColIndex = 2;
    c3->Position.ColIndex = 0;
    auto* r3 = Create<TF_Listagem5>(dono.get());
    r3->CriaRelatorio(bv);
    EXPECT_EQ(Layout(r3->ColumnHeaderBand1, r3->DetailBand1),
              (L{{1, 200, taRightJustify, taRightJustify}, {211, 60, taRightJustify, taRightJustify}}));
}

TEST_F(Listagem, TheLogoIsReadOncePerReportAndMayBeMissing) {
    // Counts all logo queries since the test began. The totals expected below are therefore
    // cumulative, not per report.
    auto logos = [&] {
        int n = 0;
        for (const auto& c : session.calls) n += c.sql.find("LOGOTIPO") != std::string::npos;
        return n;
    };
    Coluna("CODIGO", "Código", 60);
    const TBytes logo = {0x89, 'P', 'N', 'G', 1, 2, 3};
    Answer(logo);
    auto* r = Create<TF_Listagem>(dono.get());
    r->CriaRelatorio(grade);
    r->Prepare();
    // The second run must reuse the image already loaded, so the count stays at 1.
    r->Prepare();
    EXPECT_EQ(logos(), 1);
    const TReportItem* img = r->Pages()[0].Find("QRImage1");
    ASSERT_TRUE(img);
    // The bytes must reach the page unchanged; the size checked next is that of the image area,
    // not something read from these bytes.
    EXPECT_EQ(img->Image, logo);
    EXPECT_EQ(img->Width, 146);
    EXPECT_EQ(img->Height, 47);

    // The newer base reads it before the report and before its header: still once.
    auto* r5 = Create<TF_Listagem5>(dono.get());
    r5->CriaRelatorio(grade);
    r5->Prepare();
    r5->Prepare();
    EXPECT_EQ(logos(), 2);

    // A company without a logo: an empty logo area; a disabled image is not read at all.
    session.results.clear();
    auto* semLogo = Create<TF_Listagem>(dono.get());
    semLogo->CriaRelatorio(grade);
    semLogo->Prepare();
    EXPECT_EQ(semLogo->Pages()[0].Find("QRImage1"), nullptr);
    EXPECT_TRUE(semLogo->QRImage1->Empty());
    auto* desligado = Create<TF_Listagem>(dono.get());
    // Must come before CriaRelatorio and Prepare, so that neither has a reason to query.
    desligado->QRImage1->SetEnabled(false);
    desligado->CriaRelatorio(grade);
    desligado->Prepare();
    // One more than before: the report without a logo still had to ask, while the disabled image
    // added nothing.
    EXPECT_EQ(logos(), 3);
    EXPECT_EQ(desligado->QRImage1->Tag(), 0);
}

TEST_F(Listagem, AListFormsListingIsBuiltPreviewedAndFreed) {
    // This fixture derives from the plain test class, so the test resets the user interface state,
    // creates the driver and calls Verify itself.
    vs::ui::ResetState();
    vs::ui::TGTestDriver ui;
    Coluna("CODIGO", "Código", 60);
    Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    ASSERT_TRUE(ImprimeListagemGrid);  // installed as the library loads
    for (bool cinco : {false, true}) {
        std::string texto;
        // The handler is registered before the listing is printed, because the modal window runs
        // it while the call below is still waiting. It copies the text out, as the report is to be
        // gone afterwards, and its click on B_Sair lets the call return.
        ui.ExpectModal<TF_Preview>([&](TF_Preview& f) {
            texto = f.ppViewer1->Report()->Text();
            // With cinco false the report must be a TF_Listagem; with cinco true it must not be
            // one. The two sides therefore have to differ in both rounds.
            EXPECT_NE(cinco, dynamic_cast<TF_Listagem*>(f.ppViewer1->Report()) != nullptr);
            vs::ui::user::Click(f.B_Sair);
        });
        ImprimeListagemGrid(ListagemDe("Listagem Fornecedores", grade, cinco));
        EXPECT_NE(texto.find("Listagem Fornecedores\nCódigo | Razão Social\n1 | Fornecedor 1\n"), std::string::npos) << texto;
    }
    // Neither round may leave a form behind, so the preview has to be freed by the call that
    // opened it.
    EXPECT_EQ(Screen->FormCount(), 0);
    ui.Verify();
}

}  // namespace
