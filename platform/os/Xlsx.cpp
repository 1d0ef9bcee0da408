/*
 * Builds a workbook through libxlsxwriter and turns the library's error codes into EXlsxError. The
 * workbook owns its sheets and the library handle; sheets write cells through their own handle and
 * go back to the workbook for the shared date formats and for its file name in messages. A
 * non-null book_ means "not saved yet". Save frees the library's memory, sheet handles included,
 * so all cells must be written before it.
 */
#include "platform/os/Xlsx.h"

#include <xlsxwriter.h>

#include <cmath>

namespace vs::os {

namespace {

// The header keeps the handles as void* so that its users need not include xlsxwriter.h; these
// give them their types back.
lxw_workbook* W(void* p) { return static_cast<lxw_workbook*>(p); }
lxw_worksheet* S(void* p) { return static_cast<lxw_worksheet*>(p); }
lxw_format* F(void* p) { return static_cast<lxw_format*>(p); }

}  // namespace

XlsxWorkbook::XlsxWorkbook(std::string FileName) : fileName_(std::move(FileName)) {
    book_ = workbook_new(fileName_.c_str());
    if (!book_) throw EXlsxError("Não foi possível criar a planilha " + fileName_);
}

XlsxWorkbook::~XlsxWorkbook() {
    // Not saved: drop everything without writing the file.
    if (book_) lxw_workbook_free(W(book_));
}

XlsxWorksheet& XlsxWorkbook::AddSheet(const std::string& Name) {
    if (!book_) throw EXlsxError("A planilha " + fileName_ + " já foi gravada");
    // Checked separately because adding a sheet reports failure only as null, while this gives the
    // reason, such as a repeated name.
    lxw_error e = workbook_validate_sheet_name(W(book_), Name.c_str());
    if (e != LXW_NO_ERROR) throw EXlsxError("Nome de aba inválido \"" + Name + "\": " + lxw_strerror(e));
    lxw_worksheet* ws = workbook_add_worksheet(W(book_), Name.c_str());
    if (!ws) throw EXlsxError("Não foi possível criar a aba \"" + Name + "\"");
    // Each sheet is allocated on its own, so references returned earlier stay valid when the
    // vector grows. The private constructor, open to this class as a friend, rules out
    // make_unique.
    sheets_.push_back(std::unique_ptr<XlsxWorksheet>(new XlsxWorksheet(*this, ws, Name)));
    return *sheets_.back();
}

// f refers to the member itself, so the format made on first use is remembered. There is at most
// one of each kind per workbook, however many dates are written, and they are freed with it.
void* XlsxWorkbook::DateFormat(bool withTime) {
    void*& f = withTime ? dateTimeFormat_ : dateFormat_;
    if (!f) {
        lxw_format* fmt = workbook_add_format(W(book_));
        format_set_num_format(fmt, withTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
        f = fmt;
    }
    return f;
}

// Works once: a second call raises, even if the first one failed, because the workbook is gone by
// then.
void XlsxWorkbook::Save() {
    if (!book_) throw EXlsxError("A planilha " + fileName_ + " já foi gravada");
    lxw_workbook* b = W(book_);
    book_ = nullptr;  // closing frees it, whatever the outcome
    lxw_error e = workbook_close(b);
    if (e != LXW_NO_ERROR) throw EXlsxError("Não foi possível gravar a planilha " + fileName_ + ": " + lxw_strerror(e));
}

// Positions are shown counting from 1, as Excel does: Row 0, Col 2 reads "linha 1, coluna 3".
void XlsxWorksheet::Check(int error, int Row, int Col) const {
    if (error != LXW_NO_ERROR)
        throw EXlsxError("Planilha " + book_.fileName_ + ", aba \"" + name_ + "\", linha " + IntToStr(Row + 1) +
                         ", coluna " + IntToStr(Col + 1) + ": " + lxw_strerror(static_cast<lxw_error>(error)));
}

void XlsxWorksheet::WriteText(int Row, int Col, const std::string& Text) {
    // The library refuses empty strings; the cell stays empty.
    if (Text.empty()) return WriteBlank(Row, Col);
    Check(worksheet_write_string(S(sheet_), static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Col), Text.c_str(), nullptr),
          Row, Col);
}

void XlsxWorksheet::WriteNumber(int Row, int Col, double Value) {
    Check(worksheet_write_number(S(sheet_), static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Col), Value, nullptr), Row,
          Col);
}

void XlsxWorksheet::WriteDateTime(int Row, int Col, TDateTime Value) {
    double v = Value;  // TDateTime's days since 1899-12-30 are Excel's serial days
    // 45000.0 is written as a date alone, 45000.5 as the same day at 12:00:00. The tolerance,
    // about 0.09 milliseconds, keeps rounding noise from turning a plain date into one with a
    // time.
    bool withTime = std::fabs(v - std::trunc(v)) > 1e-9;
    Check(worksheet_write_number(S(sheet_), static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Col), v,
                                 F(book_.DateFormat(withTime))),
          Row, Col);
}

void XlsxWorksheet::WriteBoolean(int Row, int Col, bool Value) {
    Check(worksheet_write_boolean(S(sheet_), static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Col), Value ? 1 : 0,
                                  nullptr),
          Row, Col);
}

// libxlsxwriter ignores a blank cell that has no format, so nothing is stored and a value written
// there before remains.
void XlsxWorksheet::WriteBlank(int Row, int Col) {
    Check(worksheet_write_blank(S(sheet_), static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Col), nullptr), Row, Col);
}

void XlsxWorksheet::SetColumnWidth(int Col, double Width) {
    // First and last column are the same, so one column is set. The 0 only fills the row in the
    // error message.
    Check(worksheet_set_column(S(sheet_), static_cast<lxw_col_t>(Col), static_cast<lxw_col_t>(Col), Width, nullptr), 0, Col);
}

}  // namespace vs::os
