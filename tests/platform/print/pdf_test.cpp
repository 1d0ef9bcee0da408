// PDF output of prepared reports: a file qpdf reads, one page per report page, accented texts
// in the WinAnsi encoding, pictures embedded, and write failures raised.

#include "platform/print/Report.h"

#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <zlib.h>

#include <cstdio>

#include "platform/os/Files.h"
#include "platform/os/PdfMerge.h"
#include "platform/rtl/Encoding.h"
#include "platform/ui/ScriptedDriver.h"
#include "tests/platform/os/TempFolder.h"
#include "tests/platform/print/Listing.h"

namespace {

using vs::test::Listing;
using vs::test::TempFolder;

// The decoded content streams of every page.
std::vector<std::string> PageContents(const std::string& file, std::vector<int>* images = nullptr) {
    QPDF q;
    q.processFile(file.c_str());
    std::vector<std::string> out;
    for (auto& page : QPDFPageDocumentHelper(q).getAllPages()) {
        Pl_Buffer buf("contents");
        page.pipeContents(&buf);
        auto b = buf.getBufferSharedPointer();
        out.emplace_back(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
        if (images) images->push_back(static_cast<int>(page.getImages().size()));
    }
    return out;
}

// A text as the page's content stream holds it: WinAnsi bytes, those above 127 in octal.
std::string PdfString(const std::string& utf8) {
    std::string out = "(";
    for (unsigned char c : Utf8ToWin1252(utf8)) {
        if (c < 128) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + ")";
}

// A PNG of RGB pixels, written the plain way (no interlace, no row filters).
TBytes Png(int width, int height, bool interlaced = false) {
    auto be = [](std::string& out, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be(out, static_cast<std::uint32_t>(data.size()));
        std::string td = std::string(type, 4) + data;
        out += td;
        be(out, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(td.data()), static_cast<uInt>(td.size()))));
    };
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) raw += std::string{char(200), char(x * 40), char(y * 40)};
    }
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    z.resize(n);
    std::string ihdr;
    be(ihdr, static_cast<std::uint32_t>(width));
    be(ihdr, static_cast<std::uint32_t>(height));
    ihdr += std::string{8, 2, 0, 0, static_cast<char>(interlaced ? 1 : 0)};
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return TBytes(out.begin(), out.end());
}

TEST(ReportPdf, OnePagePerReportPageWithAccentsAndPictures) {
    TempFolder t;
    Listing l(20);
    l.title->SetCaption("Relação de Fornecedores — São Paulo");
    auto* logo = l.Add<TReportImage>(l.pageHeader, "Logo");
    logo->SetBounds(0, 0, 146, 47);
    logo->SetStretch(true);
    logo->SetPicture(Png(4, 3));
    // Pictures that cannot be drawn leave their place empty: another format, a damaged
    // checksum, image data shorter than the header promises.
    TBytes damaged = Png(4, 3);
    damaged[damaged.size() - 20] ^= 0x55;
    TBytes shortData = Png(4, 3);
    shortData[19] = 9;  // the header now claims nine rows
    for (const TBytes& bad : {TBytes{'G', 'I', 'F', '8', '9', 'a'}, damaged, shortData, Png(4, 3, true)}) {
        auto* img = l.Add<TReportImage>(l.pageHeader, "Quebrada" + IntToStr(l.pageHeader->ControlCount()));
        img->SetPicture(bad);
    }
    auto* frame = l.Add<TReportShape>(l.detail, "Moldura");
    frame->SetBounds(0, 0, 718, 90);
    l.report->ExportToPdf(t / "fornecedores.pdf");

    EXPECT_EQ(vs::os::PdfPageCount(t / "fornecedores.pdf"), 3);
    std::vector<int> images;
    auto pages = PageContents(t / "fornecedores.pdf", &images);
    ASSERT_EQ(pages.size(), 3u);
    // The text in WinAnsi bytes (the dash is 0x97 there), written as octal escapes.
    EXPECT_NE(pages[0].find(PdfString("Relação de Fornecedores — São Paulo")), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find(PdfString("Página: 2")), std::string::npos);
    EXPECT_NE(pages[2].find("(Fornecedores: 20)"), std::string::npos);
    EXPECT_NE(pages[0].find(" re"), std::string::npos);  // the frames
    EXPECT_EQ(images, (std::vector<int>{1, 1, 1}));

    QPDF q;
    q.processFile((t / "fornecedores.pdf").c_str());
    auto mediabox = QPDFPageDocumentHelper(q).getAllPages()[0].getAttribute("/MediaBox", false);
    EXPECT_NEAR(mediabox.getArrayItem(2).getNumericValue(), 595.28, 0.01);  // A4 in points
    EXPECT_NEAR(mediabox.getArrayItem(3).getNumericValue(), 841.89, 0.01);
}

// A report sent to the printer hands the driver its pages as laid out: the PDF a driver asks
// for has the report's pages, each text at its own place (not the pages' text lines joined).
TEST(ReportPdf, APrintedReportGivesItsPagesLaidOut) {
    TempFolder t;
    vs::ui::TScriptedDriver ui([](const std::string& m) { ADD_FAILURE() << m; });
    vs::ui::IUIDriver* antes = vs::ui::SetDriver(&ui);
    {
        Listing l(12);
        l.report->Print();
    }  // the report is gone before the driver asks for the pages
    vs::ui::SetDriver(antes);
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    const vs::ui::PrintJob& job = ui.PrintJobs()[0];
    EXPECT_EQ(job.Pages, 2);
    ASSERT_TRUE(job.WritePdf);
    ASSERT_TRUE(job.WritePdf(t / "impresso.pdf"));
    EXPECT_EQ(vs::os::PdfPageCount(t / "impresso.pdf"), 2);
    auto pages = PageContents(t / "impresso.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find(PdfString("Relação de Fornecedores")), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("(Fornecedor 1)"), std::string::npos);
    EXPECT_EQ(pages[0].find(" | "), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("(Fornecedores: 12)"), std::string::npos) << pages[1];
}

TEST(ReportPdf, AnEmptyReportIsStillAFileAndWriteFailuresRaise) {
    TempFolder t;
    Listing l(0);
    l.report->SetPrintIfEmpty(false);
    l.report->ExportToPdf(t / "vazio.pdf");
    EXPECT_EQ(vs::os::PdfPageCount(t / "vazio.pdf"), 1);
    EXPECT_THROW(l.report->ExportToPdf(t / "sem/pasta/x.pdf"), EReportError);
    EXPECT_FALSE(FileExists(t / "sem/pasta/x.pdf"));
}

}  // namespace
