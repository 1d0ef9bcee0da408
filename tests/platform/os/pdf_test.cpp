// PDF merging: pages of every input in order, and failures that name their file and leave no
// output behind.

#include "platform/os/PdfMerge.h"

#include <gtest/gtest.h>
#include <hpdf.h>

#include "platform/os/Files.h"
#include "tests/platform/os/TempFolder.h"

namespace {

using vs::test::TempFolder;

// A PDF with one page per text.
void MakePdf(const std::string& file, const std::vector<std::string>& pages) {
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    // The font belongs to the document and goes with HPDF_Free. Helvetica is one of the standard
    // PDF fonts, so no font file is needed.
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", nullptr);
    for (const auto& text : pages) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 12);
        // Coordinates are points from the lower left corner, so 700 lies near the top of the page.
        HPDF_Page_TextOut(page, 50, 700, text.c_str());
        HPDF_Page_EndText(page);
    }
    HPDF_SaveToFile(pdf, file.c_str());
    HPDF_Free(pdf);
}

TEST(PdfMerge, JoinsEveryPageInListOrder) {
    TempFolder t;
    MakePdf(t / "a.pdf", {"A1", "A2"});
    MakePdf(t / "b.pdf", {"B1"});
    // The first file is listed twice and must be read twice: 2 + 1 + 2 = 5 pages.
    vs::os::MergePdfFiles({t / "a.pdf", t / "b.pdf", t / "a.pdf"}, t / "Danfe.pdf");
    EXPECT_EQ(vs::os::PdfPageCount(t / "Danfe.pdf"), 5);
    // A single file is merged alone; an existing output is replaced.
    vs::os::MergePdfFiles({t / "b.pdf"}, t / "Danfe.pdf");
    EXPECT_EQ(vs::os::PdfPageCount(t / "Danfe.pdf"), 1);
    EXPECT_FALSE(FileExists(t / "Danfe.pdf.parcial"));
}

TEST(PdfMerge, FailuresNameTheFileAndLeaveNoOutput) {
    TempFolder t;
    MakePdf(t / "a.pdf", {"A1"});
    // The file exists and has a PDF name, but its content does not parse as one.
    vs::os::WriteAllText(t / "falso.pdf", "<html>erro 500</html>");
    struct Case {
        std::vector<std::string> inputs;
        std::string output;
        std::string mentions;
    };
    // In the first two rows a good input precedes the bad one, so the merge fails with pages
    // already available. With no inputs, or with an output folder that does not exist, the message
    // has to name the output instead.
    const Case cases[] = {
        {{t / "a.pdf", t / "nao_existe.pdf"}, t / "m1.pdf", "nao_existe.pdf"},
        {{t / "a.pdf", t / "falso.pdf"}, t / "m2.pdf", "falso.pdf"},
        {{}, t / "m3.pdf", "m3.pdf"},
        {{t / "a.pdf"}, t / "sem/pasta/m4.pdf", "m4.pdf"},
    };
    for (const Case& c : cases) {
        try {
            vs::os::MergePdfFiles(c.inputs, c.output);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << "merged into " << c.output;
        } catch (const EPdfMergeError& e) {
            EXPECT_NE(e.Message.find(c.mentions), std::string::npos) << e.Message;
        }
        EXPECT_FALSE(FileExists(c.output)) << c.output;
    }
    EXPECT_THROW(vs::os::PdfPageCount(t / "falso.pdf"), EPdfMergeError);
}

}  // namespace
