// Page images: texts land inside their boxes by alignment, lines and pictures where placed, and
// PNG files read back pixel for pixel.
#include <gtest/gtest.h>

#include "platform/print/PageImage.h"

using namespace vs::print;

namespace {

// The fixed height of 16 matches the row ranges scanned for ink below, so each text is measured
// without its neighbour.
TReportItem Texto(double left, double top, double width, const std::string& t, TAlignment a) {
    TReportItem it;
    it.Kind = TReportItemKind::Text;
    it.Left = left, it.Top = top, it.Width = width, it.Height = 16;
    it.Text = t;
    it.FontName = "Arial";
    it.FontSize = 10;
    it.Alignment = a;
    return it;
}

// The columns that hold a dark pixel in the rows [y0, y1).
std::pair<int, int> Tinta(const TPageImage& img, int y0, int y1) {
    // With no dark pixel the result is {Width, -1}, which fails the placement checks instead of
    // passing by accident.
    int a = img.Width, b = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.Width; ++x)
            if (img.Pixel(x, y) < 128) a = std::min(a, x), b = std::max(b, x);
    return {a, b};
}

}  // namespace

TEST(PageImage, TextsLinesAndPicturesArePlacedAsOnThePage) {
    TReportPage p;
    p.Width = 300, p.Height = 120;
    TReportBandPrint b;
    b.Items.push_back(Texto(10, 0, 200, "Vencimento", taLeftJustify));
    b.Items.push_back(Texto(10, 20, 200, "10/03/2025", taRightJustify));
    TReportItem linha;
    linha.Kind = TReportItemKind::Line;
    // A line of zero height must still be drawn, on row 50 and not as far as row 52.
    linha.Left = 0, linha.Top = 50, linha.Width = 300, linha.Height = 0;
    b.Items.push_back(linha);
    TPageImage quadrado;
    quadrado.Width = quadrado.Height = 4;
    // A 4 by 4 black square. Stretched to its 40 by 40 box it covers columns 100 to 139 and rows
    // 60 to 99, the corners tested below.
    quadrado.Pixels.assign(16, 0);
    TReportItem fig;
    fig.Kind = TReportItemKind::Image;
    fig.Left = 100, fig.Top = 60, fig.Width = 40, fig.Height = 40;
    fig.Stretch = true;
    fig.Image = EncodePng(quadrado);
    b.Items.push_back(fig);
    p.Bands.push_back(b);

    TPageImage img = RenderPageImage(p);
    ASSERT_EQ(img.Width, 300);
    ASSERT_EQ(img.Height, 120);
    auto [e0, e1] = Tinta(img, 0, 16);
    EXPECT_GE(e0, 10);
    // The few pixels of slack allow for the blank space beside a glyph.
    EXPECT_LT(e0, 14);  // left aligned at 10
    auto [d0, d1] = Tinta(img, 20, 36);
    EXPECT_LE(d1, 210);
    EXPECT_GT(d1, 204);  // right aligned at 210
    EXPECT_EQ(img.Pixel(150, 50), 0);
    EXPECT_EQ(img.Pixel(150, 52), 255);
    EXPECT_EQ(img.Pixel(100, 60), 0);
    EXPECT_EQ(img.Pixel(139, 99), 0);
    EXPECT_EQ(img.Pixel(141, 99), 255);

    TPageImage dobro = RenderPageImage(p, 2.0);
    EXPECT_EQ(dobro.Width, 600);
    // With this flag the pixels come back as pure black or white, so each is compared with the
    // original cut at 128.
    TPageImage lido = DecodePng(EncodePng(img, true));
    ASSERT_EQ(lido.Width, img.Width);
    for (size_t i = 0; i < img.Pixels.size(); ++i) ASSERT_EQ(lido.Pixels[i], img.Pixels[i] < 128 ? 0 : 255) << i;
    EXPECT_THROW(DecodePng(TBytes{1, 2, 3}), EReportError);
    // Takes the square's region, from (100, 60) up to (140, 100), and shrinks it to 20 by 20. Both
    // corners must stay black, so no white from outside may enter.
    TPageImage parte = img.Copy(100, 60, 140, 100, 20, 20);
    EXPECT_EQ(parte.Pixel(0, 0), 0);
    EXPECT_EQ(parte.Pixel(19, 19), 0);
}
