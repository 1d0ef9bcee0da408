/*
 * Shows the rows of a dataset in a grid, edits one cell of the current row at a time, and plays a
 * user's clicks and keys on it. The dataset's notifications come in through a data link, which
 * drops the cached rows so that the next read through CurrentRows fetches them again. Typed text
 * waits in editorText_ while editorActive_ is set and reaches the field through UpdateEditor, so
 * the steps that leave a cell must call that before they move. A second, simpler grid keeps rows
 * but has no cell editor. The functions at the end raise ETestFailure for what a user could not
 * do, then call the same grid methods that real input would.
 */
#include "platform/ui/DBGrids.h"

#include <algorithm>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/ScopedFlag.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/User.h"

// ---------------------------------------------------------------- the grid's data link

class TDBGrid::TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TDBGrid* g) : grid(g) {}
    TDBGrid* grid;

protected:
    void ActiveChanged() override { grid->LinkActive(Active()); }
    void DataSetChanged() override { grid->DataChanged(); }
    void RecordChanged(TField* Field) override {
        // The editor takes the field's new text first, because DataChanged may close the editor
        // and FieldChanged acts only on an open one.
        grid->FieldChanged(Field);
        grid->DataChanged();
    }
    void LayoutChanged() override {
        // Only generated columns follow the dataset's fields; customized ones keep their order and
        // settings when the layout changes.
        if (grid->columns_.State() == csDefault) grid->columns_.RebuildColumns();
        grid->DataChanged();
    }
    void EditingChanged() override {
        // Once the dataset has left edit there is no record to write to, so text still in the
        // editor is dropped, not stored.
        if (!Editing()) grid->editorActive_ = false;
        grid->DataChanged();
    }
    // The dataset asks here for input that is still pending. If the field refuses the text, the
    // exception leaves through this call and the editor stays open with what was typed.
    void UpdateData() override { grid->UpdateEditor(); }
};

// ---------------------------------------------------------------- TColumnTitle, TColumn

std::string TColumnTitle::Caption() const {
    // A separate flag marks a caption as set, so an empty caption can be chosen on purpose;
    // without it the title follows the field's display name.
    if (captionSet_) return caption_;
    return column_->DisplayName();
}

TColumn::TColumn(TDBGridColumns* Collection) : collection_(Collection), title_(this) {}

TColumn::~TColumn() = default;

TDBGrid* TColumn::Grid() const { return collection_ ? collection_->Grid() : nullptr; }

// Found by searching the collection instead of being stored, so it stays right after columns are
// moved or deleted; -1 when the column is in no collection.
int TColumn::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

void TColumn::SetIndex(int Value) {
    if (!collection_) return;
    auto& v = collection_->items_;
    int cur = Index();
    if (cur < 0) return;
    Value = std::clamp(Value, 0, static_cast<int>(v.size()) - 1);
    if (Value == cur) return;
    // The owning pointer is taken out before the erase, so the TColumn itself survives and
    // pointers to it stay valid. Value is the position in the final order: moving A to 2 in A B C
    // D erases it to B C D, then inserts it to give B C A D.
    auto item = std::move(v[static_cast<std::size_t>(cur)]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + Value, std::move(item));
    if (TDBGrid* g = Grid()) g->ColumnsChanged();
}

void TColumn::SetFieldName(const std::string& Value) {
    fieldName_ = Value;
    if (TDBGrid* g = Grid()) g->ColumnsChanged();
}

// Looked up by name on each call and never kept, so a dataset that is closed and opened again with
// new field objects leaves no stale pointer here. Callers must expect null, for instance while the
// dataset is closed.
TField* TColumn::Field() const {
    TDBGrid* g = Grid();
    TDataSet* ds = g ? g->DataSet() : nullptr;
    if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
    return ds->FindField(fieldName_);
}

std::string TColumn::DisplayName() const {
    if (TField* f = Field()) return f->DisplayName();
    return fieldName_;
}

int TColumn::Width() const {
    // A negative width_ means none was set; an explicit 0 is kept. Otherwise the wider of the
    // field's characters and its title counts, at 7 pixels each plus 4: a DisplayWidth of 10 under
    // the title "ID" gives 10 * 7 + 4 = 74. DisplayWidth is used uncut; the cut applies to Size
    // alone.
    if (width_ >= 0) return width_;
    if (TField* f = Field()) {
        // A text column sized by its stored length alone would push the columns after a long
        // description off the screen: it is cut at kMaxDefaultChars (the cell shows it whole on hover).
        int chars = f->DisplayWidth > 0 ? f->DisplayWidth : (f->Size > 0 ? std::min(f->Size, kMaxDefaultChars) : 10);
        return std::max(chars, static_cast<int>(DisplayName().size())) * 7 + 4;
    }
    return 64;
}

void TColumn::SetVisible(bool v) {
    visible_ = v;
    if (TDBGrid* g = Grid()) g->ColumnsChanged();
}

TAlignment TColumn::Alignment() const {
    if (alignmentSet_) return alignment_;
    if (TField* f = Field())
        if (f->IsNumeric()) return taRightJustify;
    return taLeftJustify;
}

// Both the column and its field must allow a change; a column without a field at the moment cannot
// be modified.
bool TColumn::CanModify() const {
    if (readOnly_) return false;
    TField* f = Field();
    return f && f->CanModify();
}

// ---------------------------------------------------------------- TDBGridColumns

TColumn* TDBGridColumns::Add() {
    // The first column added by hand throws away the generated ones and makes the list customized.
    // From then on RebuildColumns returns at once and cannot wipe what was added.
    if (state_ == csDefault) {
        items_.clear();
        state_ = csCustomized;
    }
    if (items_.capacity() == 0) items_.reserve(16);  // (a grid's columns are many: room made once)
    // Each column is a heap object of its own, so a TColumn* handed out earlier stays valid when
    // the vector grows.
    items_.push_back(std::make_unique<TColumn>(this));
    grid_->ColumnsChanged();
    return items_.back().get();
}

TColumn* TDBGridColumns::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<std::size_t>(Index)].get();
}

void TDBGridColumns::Clear() {
    items_.clear();
    grid_->ColumnsChanged();
}

void TDBGridColumns::Delete(int Index) {
    // Called only for its range check, which raises EListError before the erase could use a bad
    // position.
    Items(Index);
    items_.erase(items_.begin() + Index);
    grid_->ColumnsChanged();
}

// Going to csDefault discards the present columns and generates new ones; going to csCustomized
// keeps the present columns as the starting point.
void TDBGridColumns::SetState(TDBGridColumnsState Value) {
    state_ = Value;
    if (state_ == csDefault) RebuildColumns();
}

void TDBGridColumns::RebuildColumns() {
    if (state_ != csDefault) return;
    items_.clear();
    TDataSet* ds = grid_->DataSet();
    if (ds && ds->Active())
        for (TField* f : ds->Fields)
            if (f->Visible) {
                items_.push_back(std::make_unique<TColumn>(this));
                // The name is set directly, not through SetFieldName, so that ColumnsChanged runs
                // once at the end and not for each column. Rebuilding destroys the old TColumn
                // objects, so no pointer to one may be kept across it.
                items_.back()->fieldName_ = f->FieldName;
            }
    grid_->ColumnsChanged();
}

int TDBGridColumns::IndexOf(const TColumn* Column) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == Column) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- TBookmarkList

TBookmark TBookmarkList::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<std::size_t>(Index)];
}

bool TBookmarkList::CurrentRowSelected() const {
    TDataSet* ds = grid_->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    return IndexOf(ds->GetBookmark()) >= 0;
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
    TDataSet* ds = grid_->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    TBookmark b = ds->GetBookmark();
    // A zero bookmark marks a row that cannot be found again, so it is not put in the list.
    if (!b) return;
    int i = IndexOf(b);
    if (Value && i < 0) items_.push_back(b);
    if (!Value && i >= 0) items_.erase(items_.begin() + i);
}

bool TBookmarkList::Find(TBookmark Item, int& Index) const {
    Index = IndexOf(Item);
    return Index >= 0;
}

int TBookmarkList::IndexOf(TBookmark Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TBookmarkList::Clear() { items_.clear(); }

void TBookmarkList::SelectAll() {
    items_.clear();
    for (const auto& r : grid_->CurrentRows())
        if (r.Bookmark) items_.push_back(r.Bookmark);
}

bool TBookmarkList::Refresh() {
    TDataSet* ds = grid_->DataSet();
    auto n = items_.size();
    // Drops the bookmarks whose rows are gone; with no open dataset that is the whole list. The
    // result tells whether any was dropped.
    std::erase_if(items_, [&](TBookmark b) { return !ds || !ds->Active() || !ds->BookmarkValid(b); });
    return items_.size() != n;
}

void TBookmarkList::Delete() {
    TDataSet* ds = grid_->DataSet();
    if (!ds) return;
    ds->DisableControls();
    try {
        // Works from the end and removes a bookmark only after its row is dealt with. If Delete
        // raises, the row that failed and those not yet reached are still selected. A bookmark
        // whose row no longer exists is just removed. Controls are disabled throughout and must be
        // enabled again on both ways out.
        while (!items_.empty()) {
            TBookmark b = items_.back();
            if (ds->BookmarkValid(b)) {
                ds->GotoBookmark(b);
                ds->Delete();
            }
            items_.pop_back();
        }
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), link_(std::make_unique<TGridDataLink>(this)), columns_(this), selectedRows_(this) {}

TDBGrid::~TDBGrid() = default;

TDataSource* TDBGrid::DataSource() const { return link_->DataSource(); }

void TDBGrid::SetDataSource(TDataSource* Value) {
    link_->SetDataSource(Value);
    // Called directly so that columns and rows are renewed even when one open dataset replaces
    // another and the active state does not change.
    LinkActive(link_->Active());
}

TDataLink* TDBGrid::DataLink() const { return link_.get(); }

TDataSet* TDBGrid::DataSet() const { return link_->DataSet(); }

void TDBGrid::Loaded() {
    TCustomGrid::Loaded();
    if (columns_.State() == csDefault) columns_.RebuildColumns();
}

void TDBGrid::SetOptions(TDBGridOptions Value) {
    // The old options must still be in place here: the test is whether multiple selection is being
    // turned off, in which case the selected rows are forgotten.
    if (options_.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) selectedRows_.Clear();
    options_ = Value;
}

void TDBGrid::LinkActive(bool Active) {
    if (columns_.State() == csDefault) columns_.RebuildColumns();
    // The bookmarks belong to the dataset that was open, and the typed text has no record left to
    // go to.
    if (!Active) {
        selectedRows_.Clear();
        editorActive_ = false;
    }
    rows_.Invalidate();
}

void TDBGrid::DataChanged() {
    // Notifications that arrive while the rows are being read are ignored, so that a read does not
    // invalidate its own result.
    if (rows_.Reading()) return;
    rows_.Invalidate();
    // A row change leaves the cell: what was typed reached the field through UpdateRecord.
    TDataSet* ds = DataSet();
    if (editorActive_ && (!ds || !link_->Editing())) editorActive_ = false;
}

// A value written in code into the selected cell's field (a look-up's choice, a rule filling it)
// replaces what was typed there: the editor shows the field's text, and Enter writes nothing over
// it. The editor's own write, and a write to another field, leave the typed text alone.
void TDBGrid::FieldChanged(TField* Field) {
    if (editorActive_ && !updating_ && Field && Field == SelectedField()) editorText_ = Field->Text();
}

void TDBGrid::ColumnsChanged() {
    // The selection keeps its position, not its column: with column 4 selected and only 3 left, it
    // becomes 2. For an empty list 0 is stored while SelectedIndex reports -1, so the first column
    // added later is the selected one.
    if (selectedIndex_ >= columns_.Count()) selectedIndex_ = std::max(0, columns_.Count() - 1);
    rows_.Invalidate();
}

int TDBGrid::SelectedIndex() const { return columns_.Count() == 0 ? -1 : selectedIndex_; }

void TDBGrid::SetSelectedIndex(int Value) {
    if (columns_.Count() == 0) return;
    Value = std::clamp(Value, 0, columns_.Count() - 1);
    if (Value == selectedIndex_) return;
    // Must come before selectedIndex_ changes, since UpdateEditor writes to the field of the
    // selected column. If the field refuses the text, the exception leaves the selection where it
    // was. OnColExit then still sees the old index and OnColEnter the new one.
    UpdateEditor();
    editorActive_ = false;
    if (OnColExit) OnColExit(this);
    selectedIndex_ = Value;
    if (OnColEnter) OnColEnter(this);
}

TField* TDBGrid::SelectedField() const {
    int i = SelectedIndex();
    return i < 0 ? nullptr : columns_.Items(i)->Field();
}

// The first column that shows the field is selected. A null field, or one that no column shows,
// leaves the selection as it is.
void TDBGrid::SetSelectedField(TField* Value) {
    for (int i = 0; i < columns_.Count(); ++i)
        if (Value && columns_.Items(i)->Field() == Value) {
            SetSelectedIndex(i);
            return;
        }
}

TField* TDBGrid::Fields(int Index) const { return columns_.Items(Index)->Field(); }

// The reference is to cached rows that any notification of the dataset can invalidate. Take the
// bookmark or text needed from it before moving the dataset, as GoToRow does.
const std::vector<vs::ui::TGridRows::Row>& TDBGrid::CurrentRows() const { return rows_.Get(DataSet()); }

std::string TDBGrid::ShownText(const vs::ui::TGridRows::Row& Row, int Col) const {
    TField* f = columns_.Items(Col)->Field();
    if (!f) return "";
    // A row's texts are stored by field index, not by column, so moving, hiding or repeating
    // columns does not require the rows to be read again.
    int i = f->Index();
    if (i < 0 || i >= static_cast<int>(Row.Texts.size())) return "";
    return Row.Texts[static_cast<std::size_t>(i)];
}

int TDBGrid::RowCount() const { return static_cast<int>(CurrentRows().size()); }

std::string TDBGrid::CellText(int Row, int Col) const {
    const auto& rows = CurrentRows();
    if (Row < 0 || Row >= static_cast<int>(rows.size()) || Col < 0 || Col >= columns_.Count()) return "";
    // The cell being edited shows the pending text, which the field and the cached row do not have
    // yet.
    if (editorActive_ && Row == this->Row() && Col == SelectedIndex()) return editorText_;
    return ShownText(rows[static_cast<std::size_t>(Row)], Col);
}

std::vector<std::vector<std::string>> TDBGrid::Rows() const {
    std::vector<std::vector<std::string>> out;
    // Hidden columns are left out, so a position in a line is not a column index: with column 1
    // hidden, column 2 is found at position 1.
    int n = RowCount();
    for (int r = 0; r < n; ++r) {
        std::vector<std::string> line;
        for (int c = 0; c < columns_.Count(); ++c)
            if (columns_.Items(c)->Visible()) line.push_back(CellText(r, c));
        out.push_back(std::move(line));
    }
    return out;
}

TGridCellStyle TDBGrid::CellStyle(int Row, int Col) {
    TGridCellStyle style;
    const auto& rows = CurrentRows();
    if (Row < 0 || Row >= static_cast<int>(rows.size()) || Col < 0 || Col >= columns_.Count()) return style;
    TColumn* column = columns_.Items(Col);
    // The canvas starts with the column's own colour and font. What the handler leaves unchanged,
    // or the whole cell when there is no handler, therefore keeps the column's look.
    canvas_.Brush()->SetColor(column->Color());
    canvas_.Font()->Assign(*column->Font());
    canvas_.ClearDrawn();
    TRect rect = CellRect(Row, Col);
    if (OnDrawColumnCell) {
        TDataSet* ds = DataSet();
        TBookmark target = rows[static_cast<std::size_t>(Row)].Bookmark;
        int current = this->Row();
        TGridDrawState state;
        if (Row == current) {
            state.Include(gdSelected);
            if (Col == SelectedIndex()) state.Include(gdFocused);
        }
        // The current row needs no move of the dataset. For other rows the dataset is moved and
        // put back, which would post a record in edit or insert; in those states they go without
        // the handler and keep the column's look.
        if (Row == current) {
            OnDrawColumnCell(this, rect, Col, column, state);
        } else if (target && ds->State() != dsEdit && ds->State() != dsInsert) {
            // The row being drawn is made current for the handler, as the grid's record buffer
            // would be, and the current one given back.
            TBookmark keep = ds->GetBookmark();
            ds->DisableControls();
            try {
                ds->GotoBookmark(target);
                OnDrawColumnCell(this, rect, Col, column, state);
            } catch (...) {
                if (keep && ds->BookmarkValid(keep)) ds->GotoBookmark(keep);
                ds->EnableControls();
                throw;
            }
            if (keep && ds->BookmarkValid(keep)) ds->GotoBookmark(keep);
            ds->EnableControls();
        }
    }
    style.Color = canvas_.Brush()->Color();
    style.FontColor = canvas_.Font()->Color();
    style.FontStyle = canvas_.Font()->Style();
    // The handler draws in grid coordinates, while the style holds positions relative to the cell:
    // a picture drawn at X 103 in a cell whose Left is 100 is stored with X 3.
    for (TCanvasPicture p : canvas_.Drawn()) {
        p.X -= rect.Left;
        p.Y -= rect.Top;
        style.Pictures.push_back(std::move(p));
    }
    canvas_.ClearDrawn();
    return style;
}

// Row -1 stands for the titles, and a hidden or unknown column gives an empty rectangle. Example
// with indicator, titles and both kinds of lines, a row height of 17 and columns 74 and 64 wide:
// column 1 runs from 12 + 75 = 87 to 151, and row 2 starts at 18 + 2 * 18 = 54. Rows count from
// the first cached one.
TRect TDBGrid::CellRect(int Row, int Col) const {
    TRect r;
    if (Col < 0 || Col >= columns_.Count() || !columns_.Items(Col)->Visible() || Row < -1) return r;
    int line = options_.Contains(dgColLines) ? 1 : 0;
    int height = DefaultRowHeight();
    r.Left = options_.Contains(dgIndicator) ? 11 + line : 0;
    for (int c = 0; c < Col; ++c)
        if (columns_.Items(c)->Visible()) r.Left += columns_.Items(c)->Width() + line;
    r.Right = r.Left + columns_.Items(Col)->Width();
    int titles = options_.Contains(dgTitles) ? height + line : 0;
    r.Top = Row < 0 ? 0 : titles + Row * (height + (options_.Contains(dgRowLines) ? 1 : 0));
    r.Bottom = r.Top + height;
    return r;
}

std::vector<std::string> TDBGrid::Titles() const {
    std::vector<std::string> out;
    for (int c = 0; c < columns_.Count(); ++c)
        if (columns_.Items(c)->Visible()) out.push_back(columns_.Items(c)->Title()->Caption());
    return out;
}

int TDBGrid::Row() const { return rows_.CurrentIndex(DataSet()); }

bool TDBGrid::RowSelected(int Row) const {
    const auto& rows = CurrentRows();
    if (Row < 0 || Row >= static_cast<int>(rows.size())) return false;
    return selectedRows_.IndexOf(rows[static_cast<std::size_t>(Row)].Bookmark) >= 0;
}

std::vector<vs::ui::TGridColumnDescription> TDBGrid::ColumnDescriptions() const {
    std::vector<vs::ui::TGridColumnDescription> out;
    for (int c = 0; c < columns_.Count(); ++c) {
        TColumn* col = columns_.Items(c);
        if (!col->Visible()) continue;
        vs::ui::TGridColumnDescription d;
        d.Caption = col->Title()->Caption();
        d.FieldName = col->FieldName();
        d.Field = col->Field();
        d.Width = col->Width();
        d.Alignment = col->Alignment();
        out.push_back(std::move(d));
    }
    return out;
}

// Looks only at the grid's and the column's own settings; whether the dataset and the field allow
// a change right now is what CanEditCell answers.
bool TDBGrid::ColumnEditable(int Col) const {
    return !readOnly_ && options_.Contains(dgEditing) && Col >= 0 && Col < columns_.Count() && !columns_.Items(Col)->ReadOnly();
}

bool TDBGrid::ColumnHasButton(int Col) const {
    return options_.Contains(dgEditing) && !options_.Contains(dgRowSelect) && Col >= 0 && Col < columns_.Count() &&
           columns_.Items(Col)->ButtonStyle() == cbsEllipsis;
}

bool TDBGrid::CanEditCell() const {
    if (readOnly_ || !options_.Contains(dgEditing) || options_.Contains(dgRowSelect)) return false;
    int i = SelectedIndex();
    if (i < 0) return false;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || !ds->CanModify()) return false;
    TDataSource* src = DataSource();
    // A dataset not yet in edit is good enough when AutoEdit is on, because the first key typed
    // then puts it in edit.
    if (!link_->Editing() && !(src && src->AutoEdit)) return false;
    return columns_.Items(i)->CanModify();
}

void TDBGrid::UpdateEditor() {
    if (!editorActive_) return;
    TField* f = SelectedField();
    if (!f || !link_->Editing()) {
        editorActive_ = false;
        return;
    }
    // Writing the field can send notifications back into this grid, so a copy is passed, and
    // updating_ keeps FieldChanged from replacing editorText_ in the meantime. Text equal to the
    // field's is not written, so opening a cell without changing it does not touch the field.
    std::string text = editorText_;
    if (f->Text() != text) {
        vs::ScopedFlag done(updating_);
        f->SetText(text);  // a refusal raises and keeps the editor
    }
    editorActive_ = false;
}

void TDBGrid::CancelEditor() { editorActive_ = false; }

void TDBGrid::SetEditorText(const std::string& Text) {
    if (!CanEditCell()) return;
    if (!editorActive_) {
        // The editor opens only after the dataset has agreed to be edited; a refusal leaves the
        // cell as it was.
        if (!link_->Edit()) return;
        editorActive_ = true;
    }
    editorText_ = Text;
}

// Hidden columns are stepped over by repeating Delta. With Wrap and 4 columns, going right from 3
// gives (4 + 4) % 4 = 0 and going left from 0 gives (-1 + 4) % 4 = 3. Without Wrap, running past
// an end leaves the selection alone. The loop is limited to n steps, so it ends even when no
// column is visible.
void TDBGrid::MoveColumn(int Delta, bool Wrap) {
    int n = columns_.Count();
    if (n == 0) return;
    int i = SelectedIndex();
    for (int step = 0; step < n; ++step) {
        i += Delta;
        if (i < 0 || i >= n) {
            if (!Wrap) return;
            i = (i + n) % n;
        }
        if (columns_.Items(i)->Visible()) break;
    }
    SetSelectedIndex(i);
}

void TDBGrid::GoToRow(int Row) {
    const auto& rows = CurrentRows();
    if (Row < 0 || Row >= static_cast<int>(rows.size())) return;
    TBookmark b = rows[static_cast<std::size_t>(Row)].Bookmark;
    TDataSet* ds = DataSet();
    if (!b) return;
    // A click in the current row neither moves the dataset nor closes the editor. In insert state
    // the bookmark is not taken as proof that this row is current, so the move is made.
    if (ds->State() != dsInsert && ds->GetBookmark() == b) return;
    UpdateEditor();
    ds->GotoBookmark(b);
}

void TDBGrid::TitleClick(TColumn* Column) {
    if (OnTitleClick) OnTitleClick(Column);
}

void TDBGrid::CellClick(int Row, int Col, TShiftState Shift) {
    // The row goes first: the selection below works on the dataset's current bookmark, which must
    // already be that of the clicked row. Pending text is written on the way, and a refusal raises
    // before anything is selected.
    GoToRow(Row);
    if (Col >= 0 && Col < columns_.Count()) SetSelectedIndex(Col);
    if (options_.Contains(dgMultiSelect)) {
        TDataSet* ds = DataSet();
        TBookmark cur = ds && ds->Active() ? ds->GetBookmark() : 0;
        // The anchor is the row of the last click without Shift and is not moved here, so a
        // further Shift+click extends from the same place. With the anchor at row 5, a click on
        // row 2 selects rows 2 to 5; Ctrl adds them to the selection instead of replacing it. If
        // either row is not found, the selection stays unchanged. Without an anchor, Shift has no
        // effect.
        if (Shift.Contains(ssShift) && anchor_) {
            // From the anchor to this row, in the grid's order.
            const auto& rows = CurrentRows();
            int a = rows_.IndexOf(anchor_), b = rows_.IndexOf(cur);
            if (a >= 0 && b >= 0) {
                if (!Shift.Contains(ssCtrl)) selectedRows_.Clear();
                for (int i = std::min(a, b); i <= std::max(a, b); ++i)
                    if (selectedRows_.IndexOf(rows[static_cast<std::size_t>(i)].Bookmark) < 0)
                        selectedRows_.items_.push_back(rows[static_cast<std::size_t>(i)].Bookmark);
            }
        } else if (Shift.Contains(ssCtrl)) {
            selectedRows_.SetCurrentRowSelected(!selectedRows_.CurrentRowSelected());
            anchor_ = cur;
        } else {
            selectedRows_.Clear();
            anchor_ = cur;
        }
    }
    if (OnCellClick && Col >= 0 && Col < columns_.Count()) OnCellClick(columns_.Items(Col));
}

void TDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TDBGrid::WantsKey(Word Key, TShiftState Shift) const {
    // The grid claims Tab only with dgTabs, otherwise it is left for moving between controls. Esc
    // is claimed while text is being typed, so that it drops the text before anything else can
    // react to it.
    if (Key == VK_TAB && options_.Contains(dgTabs) && !Shift.Contains(ssCtrl)) return true;
    if (Key == VK_ESCAPE && editorActive_) return true;
    return TCustomGrid::WantsKey(Key, Shift);
}

// Keys handled here are set to 0 at the end so that nothing after it acts on them again; a key
// that is not the grid's returns early and keeps its value.
void TDBGrid::DefaultKeyDown(Word& Key, TShiftState Shift) {
    TDataSet* ds = DataSet();
    bool open = ds && ds->Active();
    switch (Key) {
        case VK_LEFT: MoveColumn(-1, false); break;
        case VK_RIGHT: MoveColumn(1, false); break;
        case VK_TAB: MoveColumn(Shift.Contains(ssShift) ? -1 : 1, true); break;
        case VK_UP:
            if (open) {
                // Typed text is written before the row changes. If the field refuses it, the
                // exception prevents the move and the user stays in the cell.
                UpdateEditor();
                ds->Prior();
            }
            break;
        case VK_DOWN:
            if (open) {
                UpdateEditor();
                ds->Next();
            }
            break;
        case VK_HOME:
            if (Shift.Contains(ssCtrl) && open) ds->First(); else MoveColumn(-columns_.Count(), false);
            break;
        case VK_END:
            if (Shift.Contains(ssCtrl) && open) ds->Last(); else MoveColumn(columns_.Count(), false);
            break;
        case VK_PRIOR:
            if (open) ds->MoveBy(-10);
            break;
        case VK_NEXT:
            if (open) ds->MoveBy(10);
            break;
        case VK_ESCAPE:
            // Esc works in two steps: the first drops the typed text, and the next cancels the
            // record's edit when dgCancelOnExit is set.
            if (editorActive_) editorActive_ = false;
            else if (open && link_->Editing() && options_.Contains(dgCancelOnExit)) ds->Cancel();
            break;
        case VK_INSERT:
            if (open && !readOnly_ && options_.Contains(dgEditing) && ds->CanModify() && Shift.Empty()) ds->Insert();
            break;
        case VK_RETURN: {
            // Ctrl+Enter presses the selected cell's ellipsis button, as the in-place editor does.
            if (!Shift.Contains(ssCtrl) || !ColumnHasButton(SelectedIndex()) || !OnEditButtonClick) return;
            OnEditButtonClick(this);
            break;
        }
        case VK_DELETE:
            if (open && Shift.Contains(ssCtrl) && !readOnly_ && ds->CanModify() && !ds->IsEmpty()) {
                if (!options_.Contains(dgConfirmDelete) ||
                    MessageDlg(ByLanguage("Excluir registro?", "¿Borrar registro?", "Delete record?"), mtConfirmation, mbOKCancel) == mrOk)
                    ds->Delete();
            }
            break;
        default:
            return;
    }
    Key = 0;
}

void TDBGrid::DefaultKeyPress(char32_t& Key) {
    if (Key == 13) {
        // Enter stores the text in the field but does not post the record, which stays in edit.
        if (editorActive_) UpdateEditor();
        return;
    }
    if (Key == 27 || Key == 9) return;
    if (!CanEditCell()) return;
    // Backspace opens the editor on the field's present text and removes the last character,
    // whereas a printable key starts from nothing. The text goes through UTF-32 so that a
    // character of several bytes is removed whole: "Sã" becomes "S".
    if (Key == 8) {
        if (!editorActive_) {
            TField* f = SelectedField();
            if (!link_->Edit()) return;
            editorText_ = f ? f->Text() : "";
            editorActive_ = true;
        }
        std::u32string u = Utf8ToUtf32(editorText_);
        if (!u.empty()) u.pop_back();
        editorText_ = Utf32ToUtf8(u);
        return;
    }
    if (Key < 32) return;
    // The first character replaces the cell's value: typing x over "abc" gives "x", and later
    // characters are added to it.
    if (!editorActive_) {
        if (!link_->Edit()) return;
        editorText_.clear();
        editorActive_ = true;
    }
    editorText_ += Utf32ToUtf8(std::u32string(1, Key));
}

void TDBGrid::DoExit() {
    // Comes before the inherited exit: text the field refuses raises here, and the exit is not
    // carried through.
    UpdateEditor();
    TCustomGrid::DoExit();
}

// ---------------------------------------------------------------- TDBCtrlGrid

namespace {
class TCtrlGridLink : public TDataLink {
public:
    explicit TCtrlGridLink(vs::ui::TGridRows* r) : rows(r) {}
    vs::ui::TGridRows* rows;

protected:
    void ActiveChanged() override { rows->Invalidate(); }
    void DataSetChanged() override {
        // As in the other grid, a read of the rows must not invalidate the rows it is collecting.
        if (!rows->Reading()) rows->Invalidate();
    }
    void RecordChanged(TField*) override {
        if (!rows->Reading()) rows->Invalidate();
    }
};
}  // namespace

TDBCtrlGrid::TDBCtrlGrid(TComponent* AOwner) : TCustomPanel(AOwner), link_(std::make_unique<TCtrlGridLink>(&rows_)) {
    SetBevelOuter(bvNone);
}

TDBCtrlGrid::~TDBCtrlGrid() = default;

TDataSource* TDBCtrlGrid::DataSource() const { return link_->DataSource(); }

void TDBCtrlGrid::SetDataSource(TDataSource* Value) {
    link_->SetDataSource(Value);
    rows_.Invalidate();
}

int TDBCtrlGrid::RecordCount() const { return static_cast<int>(rows_.Get(link_->DataSet()).size()); }

int TDBCtrlGrid::Row() const { return rows_.CurrentIndex(link_->DataSet()); }

void TDBCtrlGrid::SelectRow(int Row) {
    const auto& rows = rows_.Get(link_->DataSet());
    if (Row < 0 || Row >= static_cast<int>(rows.size())) return;
    TBookmark b = rows[static_cast<std::size_t>(Row)].Bookmark;
    TDataSet* ds = link_->DataSet();
    // Selecting the row that is already current does nothing, except during an insert, where the
    // move is always made.
    if (b && (ds->State() == dsInsert || ds->GetBookmark() != b)) ds->GotoBookmark(b);
}

// ---------------------------------------------------------------- user actions

namespace vs::ui::user {

namespace {
std::string Describe(TDBGrid* g) { return g->Name().empty() ? std::string("a grid") : g->Name(); }

// The mouse released in the middle of a cell.
void ReleaseOver(TDBGrid* g, int Row, int Col, TShiftState Shift) {
    // For a title, Row is -1 and the rectangle is that of the title cell. A cell from 87 to 151
    // gives X 119.
    TRect r = g->CellRect(Row, Col);
    g->MouseUp(mbLeft, Shift, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void FocusGrid(TDBGrid* g) {
    if (g->CanFocus() && !g->Focused()) {
        // The flag tells the code run by SetFocus that the mouse caused the change. It is cleared
        // by a destructor, so it does not stay set when an exit handler raises.
        TWinControl::SetMouseFocus(true);
        struct Reset {
            ~Reset() { TWinControl::SetMouseFocus(false); }
        } reset;
        g->SetFocus();
    }
}
}  // namespace

void ClickTitle(TDBGrid* Grid, int Col) {
    std::string what = "click title " + std::to_string(Col) + " of " + Describe(Grid);
    if (Col < 0 || Col >= Grid->Columns()->Count() || !Grid->Columns()->Items(Col)->Visible())
        throw ETestFailure("a user cannot " + what + ": there is no such visible column");
    if (!Grid->Options().Contains(dgTitles)) throw ETestFailure("a user cannot " + what + ": the grid shows no titles");
    GridUserAction(Grid, what, [&] {
        Grid->TitleClick(Grid->Columns()->Items(Col));
        ReleaseOver(Grid, -1, Col, {});
    });
}

void ResizeColumn(TDBGrid* Grid, int Col, int Width) {
    std::string what = "resize column " + std::to_string(Col) + " of " + Describe(Grid);
    if (Col < 0 || Col >= Grid->Columns()->Count() || !Grid->Columns()->Items(Col)->Visible())
        throw ETestFailure("a user cannot " + what + ": there is no such visible column");
    if (!Grid->Options().Contains(dgTitles) || !Grid->Options().Contains(dgColumnResize))
        throw ETestFailure("a user cannot " + what + ": the grid's columns cannot be resized");
    if (Width < 1) throw ETestFailure("a user cannot " + what + " to less than a pixel");
    GridUserAction(Grid, what, [&] {
        // The width is set first, so that CellRect gives the new right edge, which is where the
        // mouse is released.
        Grid->Columns()->Items(Col)->SetWidth(Width);
        TRect r = Grid->CellRect(-1, Col);
        Grid->MouseUp(mbLeft, {}, r.Right, (r.Top + r.Bottom) / 2);
    });
}

void ClickCell(TDBGrid* Grid, int Row, int Col, TShiftState Shift) {
    std::string what = "click cell " + std::to_string(Row) + "," + std::to_string(Col) + " of " + Describe(Grid);
    if (Row < 0 || Row >= Grid->RowCount()) throw ETestFailure("a user cannot " + what + ": there is no such row");
    if (Col < 0 || Col >= Grid->Columns()->Count() || !Grid->Columns()->Items(Col)->Visible())
        throw ETestFailure("a user cannot " + what + ": there is no such visible column");
    GridUserAction(Grid, what, [&] {
        FocusGrid(Grid);
        if (!Grid->Focused()) return;  // an exit handler kept the focus elsewhere
        Grid->CellClick(Row, Col, Shift);
        ReleaseOver(Grid, Row, Col, Shift);
    });
}

void DblClickCell(TDBGrid* Grid, int Row, int Col) {
    // The first click runs in full, with focus, row and column changes, so the double-click
    // handler finds the clicked cell current.
    ClickCell(Grid, Row, Col);
    GridUserAction(Grid, "double-click " + Describe(Grid), [&] { Grid->DblClick(); });
}

void ClickCellButton(TDBGrid* Grid, int Row, int Col) {
    std::string what = "click the button of cell " + std::to_string(Row) + "," + std::to_string(Col) + " of " + Describe(Grid);
    if (!Grid->ColumnHasButton(Col)) throw ETestFailure("a user cannot " + what + ": the column shows no button");
    ClickCell(Grid, Row, Col);
    if (!Grid->Focused() || Grid->SelectedIndex() != Col) return;  // an exit handler kept the focus elsewhere
    GridUserAction(Grid, what, [&] {
        if (Grid->OnEditButtonClick) Grid->OnEditButtonClick(Grid);
    });
}

void ClickRow(TDBCtrlGrid* Grid, int Row) {
    std::string what = "click row " + std::to_string(Row) + " of " + (Grid->Name().empty() ? "a control grid" : Grid->Name());
    if (Row < 0 || Row >= Grid->RecordCount()) throw ETestFailure("a user cannot " + what + ": there is no such row");
    GridUserAction(Grid, what, [&] { Grid->SelectRow(Row); });
}

namespace {
// The text typed over the cell's value; an empty one is the value selected and deleted, which
// leaves the editor open with nothing in it for the key that follows to write.
void TypeOver(TDBGrid* Grid, const std::string& Text) {
    if (Text.empty()) GridUserAction(Grid, "empty the cell of " + Describe(Grid), [&] { Grid->SetEditorText(""); });
    else Type(Text);
}

// A null Text presses only the key, while an empty one first empties the cell, hence a pointer and
// not a string. Focus is checked again after typing, because a handler may have moved it and the
// key would then go to another control.
void PressInCell(TDBGrid* Grid, int Row, int Col, const std::string* Text, Word Pressed, TShiftState Shift) {
    ClickCell(Grid, Row, Col);
    if (!Grid->Focused()) return;
    if (Text) TypeOver(Grid, *Text);
    if (Grid->Focused()) Key(Pressed, Shift);
}
}  // namespace

void TypeInCell(TDBGrid* Grid, int Row, int Col, const std::string& Text) {
    ClickCell(Grid, Row, Col);
    if (!Grid->Focused()) return;
    TypeOver(Grid, Text);
    // Enter makes the grid write the typed text into the field; the record itself is not posted by
    // it.
    Type("\r");
}

void KeyInCell(TDBGrid* Grid, int Row, int Col, Word Pressed, TShiftState Shift) {
    PressInCell(Grid, Row, Col, nullptr, Pressed, Shift);
}

void KeyInCell(TDBGrid* Grid, int Row, int Col, const std::string& Text, Word Pressed, TShiftState Shift) {
    PressInCell(Grid, Row, Col, &Text, Pressed, Shift);
}

}  // namespace vs::ui::user
