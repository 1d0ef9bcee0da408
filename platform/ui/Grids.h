#pragma once
// What the data grids (TDBGrid in DBGrids.h, the DevExpress-style grid in cxGrid.h) share: the
// grid control base, the rows of a dataset as a grid shows them, the column description that
// listings and spreadsheet exports lay themselves out from, and the user actions on grids.
//
// A grid keeps what a person sees: its columns (caption, field, width, visibility), its rows
// (the dataset's rows in the grid's order, with their display texts), the focused cell and the
// selected rows. Rows are read from the dataset when someone asks for them, by walking it with
// its controls disabled and coming back to the current row, as the grid components loaded
// their records; nothing is read while the grid is only followed.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/DB.h"
#include "platform/ui/Controls.h"

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor v) { fixedColor_ = v; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int v) { defaultRowHeight_ = v; }

    // Grids move their cursor with the arrows and the page keys.
    bool WantsKey(Word Key, TShiftState Shift) const override;

private:
    TFormBorderStyle borderStyle_ = bsSingle;
    TColor fixedColor_ = clBtnFace;
    int defaultRowHeight_ = 17;
};

namespace vs::ui {

// One column as a listing or an export lays it out.
struct TGridColumnDescription {
    std::string Caption;
    std::string FieldName;
    TField* Field = nullptr;  // nullptr when the dataset has no such field
    int Width = 64;           // pixels
    TAlignment Alignment = taLeftJustify;
    std::string DisplayFormat;  // the column's own format; "" uses the field's display text
};

// The rows of a dataset as a grid holds them: one entry per visible row of the dataset, in the
// dataset's order, with the values of every field and the display texts of the fields the grid
// shows. A change of the current row alone (a field typed, the row put in edit) re-reads that
// row only; a scroll changes no row.
class TGridRows {
public:
    struct Row {
        TBookmark Bookmark = 0;  // 0 for a row being inserted
        std::vector<Variant> Values;
        std::vector<std::string> Texts;  // "" for a field the grid does not show
    };

    // Forgets what was read; the next Get reads the dataset again.
    void Invalidate() {
        stale_ = true;
        currentRead_ = false;
        read_.clear();
        currentKnown_ = false;
        lastCount_ = -1;
        ++generation_;
    }
    // Only the current row changed; the next Get reads that row again.
    void InvalidateCurrent() {
        currentStale_ = true;
        currentKnown_ = false;
    }
    bool Reading() const { return reading_; }
    // Whether the next Get reads the dataset.
    bool NeedsRead() const { return (stale_ || currentStale_) && !reading_; }
    // Which fields get a display text (by field index); none given: every field. A change
    // of the list forgets what was read.
    void SetTextFields(std::vector<bool> Fields);
    // The rows, read again when stale. While the dataset is being edited it cannot be walked:
    // the rows read before are kept, with the current row's values as they stand now.
    const std::vector<Row>& Get(TDataSet* DataSet);
    // Index of the dataset's current row among the rows, -1 when none.
    int CurrentIndex(TDataSet* DataSet);
    int IndexOf(TBookmark Bookmark) const;
    // The rows read last, without reading again.
    const std::vector<Row>& Cached() const { return rows_; }
    // Counts the changes of the row list (rows read, a row added): an order kept over the
    // rows is stale when it differs.
    unsigned Generation() const { return generation_; }

    // The rows one at a time, each read only when asked for (a grid reads the rows it shows): how
    // many there are (the dataset's, and the one being inserted), the row at a place, the place
    // of a bookmark (the row being inserted: 0) and the bookmark at a place. The dataset is not
    // moved: each row is read as its record, the one being edited or inserted from its fields.
    int Count(TDataSet* DataSet);
    const Row& At(TDataSet* DataSet, int Index);
    int PlaceOf(TDataSet* DataSet, TBookmark Bookmark);
    TBookmark BookmarkAt(TDataSet* DataSet, int Index);
    // The dataset's record at a place, for a caller that reads a few fields of many rows itself
    // (WithRecordAt); -1 where the row is read from the fields (being inserted or edited).
    int RecordAt(TDataSet* DataSet, int Index);

private:
    Row ReadCurrent(TDataSet* ds) const;
    Row ReadFields(TDataSet* ds, TBookmark Bookmark) const;
    void Reindex();
    // Where the row being inserted stands, -1 when none.
    int InsertPlace(TDataSet* ds) const;
    std::vector<Row> rows_;
    std::unordered_map<TBookmark, int> index_;
    // The rows read one at a time, by place, since the last change; the current one apart.
    std::unordered_map<int, Row> read_;
    Row current_;
    bool currentKnown_ = false;
    // The count shown last; kept while the dataset's controls are disabled, unless the rows
    // changed before they were (a list reopened, then a dialog shown over it with them off).
    int lastCount_ = -1;
    std::vector<bool> textFields_;
    bool stale_ = true;
    bool currentStale_ = false;
    bool currentRead_ = false;  // the row in edit read since it last changed
    bool reading_ = false;
    unsigned generation_ = 0;
};

// The text of a value with a column's display format ("0.00", ",0.00;-,0.00", "dd/mm/yyyy").
std::string FormatGridValue(const Variant& Value, const std::string& DisplayFormat, const std::string& FieldText);

// Runs one user action on a grid as the message loop would: the control must be reachable (its
// form shown, not behind a modal form, the control visible and enabled), an exception from the
// system's handlers goes to Application->HandleException, then a modal form whose result is
// set closes and released forms go. An impossible action throws ETestFailure.
void GridUserAction(TControl* Control, const std::string& What, const std::function<void()>& Action);

}  // namespace vs::ui
