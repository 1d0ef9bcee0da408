// Spreadsheets: texts of digits stay texts (shared strings), numbers and dates are numbers,
// and the workbook opens as a zip with the parts Excel expects.

#include "platform/os/Xlsx.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/os/Files.h"
#include "platform/os/Zip.h"
#include "tests/platform/os/TempFolder.h"

namespace {

using vs::test::TempFolder;

// The <c> element of a cell ("A2") in a sheet's XML.
std::string Cell(const std::string& sheet, const std::string& ref) {
    std::smatch m;
    // The quote after the reference keeps A2 from matching A21. The alternation accepts a
    // self-closed cell or one with content, and the lazy match stops at the first closing tag
    // instead of running into later cells.
    std::regex re("<c r=\"" + ref + "\"[^>]*?(/>|>.*?</c>)");
    return std::regex_search(sheet, m, re) ? m.str(0) : std::string();
}

TEST(Xlsx, DigitOnlyTextsStayTextsAndNumbersStayNumbers) {
    TempFolder t;
    std::string file = t / "export.xlsx";
    {
        // The block ends the workbook's life before the archive is opened for reading.
        vs::os::XlsxWorkbook book(file);
        auto& s = book.AddSheet("Relatório");
        s.WriteText(0, 0, "CNPJ");
        s.WriteText(0, 1, "Chave");
        s.WriteText(0, 2, "Valor");
        s.WriteText(0, 3, "Emissão");
        s.WriteText(1, 0, "01234567000189");
        // A double keeps about 15 significant digits, so this key would lose its tail as a number,
        // just as the CNPJ above would lose its leading zero.
        s.WriteText(1, 1, "35240101234567000189550010000000011000000010");
        // Rows and columns count from 0, so (1, 2) is cell C2.
        s.WriteNumber(1, 2, 1234.5);
        s.WriteDateTime(1, 3, EncodeDate(2024, 3, 15));
        s.WriteText(1, 4, "");
        s.WriteDateTime(1, 5, EncodeDateTime(2024, 3, 15, 10, 30, 0, 0));
        s.SetColumnWidth(1, 50);
        book.Save();
    }
    vs::os::ZipReader zip(file);
    ASSERT_TRUE(zip.Has("xl/worksheets/sheet1.xml"));
    std::string shared = zip.Read("xl/sharedStrings.xml");
    std::string sheet = zip.Read("xl/worksheets/sheet1.xml");
    EXPECT_NE(shared.find("<t>01234567000189</t>"), std::string::npos);
    EXPECT_NE(shared.find("<t>35240101234567000189550010000000011000000010</t>"), std::string::npos);
    EXPECT_NE(zip.Read("xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);

    // The attribute t="s" marks the cell value as an index into the shared strings; a plain number
    // carries no type.
    EXPECT_NE(Cell(sheet, "A2").find("t=\"s\""), std::string::npos) << Cell(sheet, "A2");
    EXPECT_NE(Cell(sheet, "B2").find("t=\"s\""), std::string::npos) << Cell(sheet, "B2");
    EXPECT_EQ(Cell(sheet, "C2").find("t="), std::string::npos) << Cell(sheet, "C2");
    EXPECT_NE(Cell(sheet, "C2").find("<v>1234.5</v>"), std::string::npos) << Cell(sheet, "C2");
    // Excel stores dates as day numbers: 1 January 2024 is 45292, and 15 March comes 74 days
    // later, giving 45366.
    EXPECT_NE(Cell(sheet, "D2").find("<v>45366</v>"), std::string::npos) << Cell(sheet, "D2");
    EXPECT_NE(Cell(sheet, "D2").find(" s=\""), std::string::npos);  // with a date format
    EXPECT_EQ(Cell(sheet, "E2"), "");                                 // an empty text leaves the cell empty
    // A date alone and a date with a time go through the same method, and the styles must hold a
    // format for each.
    std::string styles = zip.Read("xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy hh:mm:ss\""), std::string::npos);
}

TEST(Xlsx, FailuresAreRaisedAndNothingIsWrittenWithoutSave) {
    TempFolder t;
    {
        // This book is dropped without Save, so not even the valid cell may leave a file behind.
        vs::os::XlsxWorkbook book(t / "descartada.xlsx");
        book.AddSheet("A").WriteText(0, 0, "x");
        EXPECT_THROW(book.AddSheet("A"), EXlsxError);       // repeated
        EXPECT_THROW(book.AddSheet("a/b"), EXlsxError);     // refused character
        EXPECT_THROW(book.Sheet(0).WriteText(2000000, 0, "x"), EXlsxError);  // beyond the last row
    }
    EXPECT_FALSE(FileExists(t / "descartada.xlsx"));

    // The folder does not exist, yet constructing the book and adding a sheet must work; the error
    // belongs to Save.
    vs::os::XlsxWorkbook book(t / "sem/pasta.xlsx");
    book.AddSheet("A");
    EXPECT_THROW(book.Save(), EXlsxError);
}

}  // namespace
