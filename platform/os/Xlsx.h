#pragma once
// Spreadsheets in the XLSX format (libxlsxwriter).
//
// A cell is written with the type the caller chooses, and a text always stays a text: a text
// of digits only (a CNPJ, an access key, a code with leading zeros) is stored as a string, never
// turned into a number. Dates are numbers with a date format, as Excel keeps them.
//
//     vs::os::XlsxWorkbook book("/tmp/export.xlsx");
//     auto& sheet = book.AddSheet("Relatório");
//     sheet.WriteText(0, 0, "CNPJ");
//     sheet.WriteText(1, 0, "01234567000189");
//     sheet.WriteNumber(1, 1, 1234.5);
//     book.Save();                       // raises EXlsxError when the file cannot be written
//
// Nothing is written unless Save() runs.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

VS_RTL_EXCEPTION(EXlsxError, Exception);

namespace vs::os {

class XlsxWorkbook;

class XlsxWorksheet {
public:
    // Rows and columns count from 0.
    void WriteText(int Row, int Col, const std::string& Text);
    void WriteNumber(int Row, int Col, double Value);
    // Date only ("dd/mm/yyyy") when the value has no time of day, else "dd/mm/yyyy hh:mm:ss".
    void WriteDateTime(int Row, int Col, TDateTime Value);
    void WriteBoolean(int Row, int Col, bool Value);
    void WriteBlank(int Row, int Col);
    // In characters of the default font.
    void SetColumnWidth(int Col, double Width);
    const std::string& Name() const { return name_; }

private:
    friend class XlsxWorkbook;
    XlsxWorksheet(XlsxWorkbook& book, void* sheet, std::string name) : book_(book), sheet_(sheet), name_(std::move(name)) {}
    void Check(int error, int Row, int Col) const;
    XlsxWorkbook& book_;
    void* sheet_;
    std::string name_;
};

class XlsxWorkbook {
public:
    explicit XlsxWorkbook(std::string FileName);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Names of up to 31 characters without []:*?/\ ; EXlsxError otherwise or when repeated.
    XlsxWorksheet& AddSheet(const std::string& Name);
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    XlsxWorksheet& Sheet(int Index) { return *sheets_.at(static_cast<std::size_t>(Index)); }

    void Save();
    const std::string& FileName() const { return fileName_; }

private:
    friend class XlsxWorksheet;
    void* DateFormat(bool withTime);

    std::string fileName_;
    void* book_ = nullptr;
    void* dateFormat_ = nullptr;
    void* dateTimeFormat_ = nullptr;
    std::vector<std::unique_ptr<XlsxWorksheet>> sheets_;
};

}  // namespace vs::os
