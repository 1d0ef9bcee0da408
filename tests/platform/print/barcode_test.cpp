// Code 128 bar codes of band reports: the symbols, check character and modules of known texts
// (set C for an even run of digits, set B otherwise), the prepared page's bar-code item, and
// its bars drawn as filled rectangles in the PDF and in the page image.

#include "platform/print/Report.h"

#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "platform/print/PageImage.h"
#include "tests/platform/os/TempFolder.h"
#include "tests/platform/print/Listing.h"

namespace {

using vs::print::EncodeCode128;

// The published patterns of the symbols these tests meet.
const std::string kStartB = "11010010000", kStartC = "11010011100", kStop = "1100011101011";

TEST(Code128, KnownTextsGiveTheirSymbolsCheckAndModules) {
    struct Caso {
        std::string texto;
        std::vector<int> simbolos;  // start, data, check
        std::string modulos;        // empty: not checked module by module
    };
    const Caso casos[] = {
        // set C: pairs of digits; check (105 + 12 + 2 * 34) mod 103 = 82
        {"1234", {105, 12, 34, 82}, kStartC + "10110011100" + "10001011000" + "10010011110" + kStop},
        // set B: "Wikipedia", check value 88 ('x')
        {"Wikipedia", {104, 55, 73, 75, 73, 80, 69, 68, 73, 65, 88}, ""},
        // odd count of digits: set B, each digit a symbol; (104 + 17 + 2 * 18 + 3 * 19) mod 103 = 8
        {"123", {104, 17, 18, 19, 8}, kStartB + "10011100110" + "11001110010" + "11001011100" + "10001100100" + kStop},
        // a blank and a value 0 pair
        {" ", {104, 0, 1}, kStartB + "11011001100" + "11001101100" + kStop},
        {"00", {105, 0, 2}, kStartC + "11011001100" + "11001100110" + kStop},
    };
    for (const Caso& c : casos) {
        vs::print::TCode128 r = EncodeCode128(c.texto);
        EXPECT_EQ(r.Symbols, c.simbolos) << c.texto;
        EXPECT_EQ(r.Check, c.simbolos.back()) << c.texto;
        if (!c.modulos.empty()) {
            EXPECT_EQ(r.Modules, c.modulos) << c.texto;
        }
        EXPECT_EQ(r.Modules.size(), 11 * c.simbolos.size() + 13) << c.texto;
        EXPECT_EQ(r.Modules.substr(r.Modules.size() - 13), kStop) << c.texto;
    }
}

TEST(Code128, AnAccessKeyIsTwentyTwoPairsAndWhatCannotEncodeGivesNothing) {
    const std::string chave = "35260112345678000199550010000001231000001234";
    vs::print::TCode128 r = EncodeCode128(chave);
    ASSERT_EQ(r.Symbols.size(), 24u);  // start C, 22 pairs, check
    EXPECT_EQ(r.Symbols[0], 105);
    EXPECT_EQ(r.Symbols[1], 35);
    EXPECT_EQ(r.Symbols[22], 34);
    int soma = 105;
    for (std::size_t i = 1; i <= 22; ++i) soma += r.Symbols[i] * static_cast<int>(i);
    EXPECT_EQ(r.Check, soma % 103);
    EXPECT_EQ(r.Modules.size(), 24u * 11 + 13);
    // a letter among digits goes to set B
    EXPECT_EQ(EncodeCode128("12A4").Symbols, (std::vector<int>{104, 17, 18, 33, 20, (104 + 17 + 36 + 99 + 80) % 103}));
    for (const char* nada : {"", "NOTA Nº 1", "linha\n"}) {
        EXPECT_TRUE(EncodeCode128(nada).Symbols.empty()) << nada;
        EXPECT_TRUE(EncodeCode128(nada).Modules.empty()) << nada;
    }
}

// Prepared pages: an item per printed code with the text and the bars across its box after the
// quiet zone; an empty field prints nothing; the PDF fills one rectangle per bar.
TEST(Code128, TheReportPrintsTheBarsOfTheFieldAndNothingForAnEmptyOne) {
    vs::test::TempFolder t;
    vs::test::Listing l(2);
    l.data->First();
    l.data->Edit();
    l.data->FieldByName("CNPJ")->Clear();
    l.data->Post();
    auto* codigo = l.Add<TReportBarCode>(l.detail, "Barras");
    codigo->SetDataSet(l.data);
    codigo->SetDataField("CNPJ");
    codigo->SetBounds(200, 20, 400, 50);
    auto* fixo = l.Add<TReportBarCode>(l.summary, "BarrasFixo");
    fixo->SetCaption("00");
    fixo->SetBounds(0, 0, 66 * 2, 10);  // 46 modules and 20 of quiet zone, 2 units each
    ASSERT_EQ(l.report->Prepare(), 1);
    const TReportPage& p = l.report->Pages()[0];
    std::vector<const TReportItem*> barras;
    for (const auto& b : p.Bands)
        for (const auto& i : b.Items)
            if (i.Kind == TReportItemKind::BarCode) barras.push_back(&i);
    ASSERT_EQ(barras.size(), 2u);  // the second supplier and the summary's fixed text
    EXPECT_EQ(barras[0]->Name, "Barras");
    EXPECT_EQ(barras[0]->Text, "01234567001002");
    EXPECT_EQ(barras[0]->Bars, EncodeCode128("01234567001002").Modules);
    EXPECT_EQ(barras[0]->Width, 400);
    EXPECT_EQ(barras[0]->Height, 50);
    EXPECT_EQ(p.Text().find("01234567001002"), std::string::npos);  // bars are no text
    const TReportItem& f = *barras[1];
    EXPECT_EQ(f.Bars.size(), 46u);  // 3 symbols and the stop
    std::vector<std::pair<double, double>> runs = vs::print::BarRuns(f);
    ASSERT_EQ(runs.size(), 13u);  // three bars a symbol, four in the stop
    EXPECT_DOUBLE_EQ(runs[0].first, f.Left + 20);  // after ten modules of quiet zone
    EXPECT_DOUBLE_EQ(runs[0].second, 4);           // start C opens with a bar of two modules
    EXPECT_DOUBLE_EQ(runs.back().first + runs.back().second, f.Left + 20 + 46 * 2);

    // the bars on the page image
    vs::print::TPageImage img = vs::print::RenderPageImage(p);
    const int y = static_cast<int>(f.Top + 5);
    EXPECT_EQ(img.Pixel(static_cast<int>(runs[0].first + 1), y), 0);
    EXPECT_EQ(img.Pixel(static_cast<int>(runs[0].first + runs[0].second + 1), y), 255);

    // and in the PDF, filled (the export builds the pages again: count the first bars before)
    const size_t retangulosEsperados = runs.size() + vs::print::BarRuns(*barras[0]).size();
    l.report->ExportToPdf(t / "barras.pdf");
    QPDF q;
    q.processFile((t / "barras.pdf").c_str());
    Pl_Buffer buf("contents");
    QPDFPageDocumentHelper(q).getAllPages()[0].pipeContents(&buf);
    auto b = buf.getBufferSharedPointer();
    const std::string conteudo(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
    size_t retangulos = 0;
    for (size_t i = conteudo.find(" re\n"); i != std::string::npos; i = conteudo.find(" re\n", i + 1)) ++retangulos;
    EXPECT_EQ(retangulos, retangulosEsperados);
    EXPECT_NE(conteudo.find("\nf\n"), std::string::npos) << conteudo.substr(0, 400);
}

}  // namespace
