/*
 * Implements a data-bound grid: columns, records, selection, sorting, footer summaries, an
 * in-place editor, banded layouts and nested levels, plus the user actions that drive it. A view
 * listens to its dataset through TViewDataLink, whose events drop cached rows, close the editor or
 * report a new focused record. Rows are identified by bookmark; record indexes follow the
 * dataset's order and row indexes the view's, with Order() mapping between them when the view
 * sorts for itself. Clicks and keys enter through TcxGrid and the functions at the end, then reach
 * CellClick, KeyDown and KeyPress. Edited text stays in the view until AcceptEditor writes it to
 * the field.
 */
#include "platform/ui/cxGrid.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/rtl/Encoding.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/User.h"

namespace {

// Null first, numbers and dates by value, texts ignoring case.
int CompareValues(const Variant& a, const Variant& b) {
    // Null and empty count as the same value: two of them compare equal, and either one comes
    // before a real value, so Null against 5 gives -1.
    bool na = a.IsNullOrEmpty(), nb = b.IsNullOrEmpty();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // The numeric comparison needs both sides to be numbers or dates. A number against a text is
    // compared as text, where 10 comes before "9".
    bool numA = a.IsNumeric() || a.Type() == varDate, numB = b.IsNumeric() || b.Type() == varDate;
    if (numA && numB) {
        double x = a.AsFloat(), y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return AnsiCompareText(a.AsString(), b.AsString());
}

// Removes every element equal to x and closes the gaps; a value that is not there leaves the
// container as it was.
template <class V, class T>
void EraseValue(V& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// ---------------------------------------------------------------- styles

TcxStyle* TcxStyleRepository::CreateStyle(const std::string& Name) {
    // The style belongs to the repository's owner when there is one, typically the form, so it is
    // freed with that owner and not with the repository.
    auto* s = Create<TcxStyle>(Owner() ? Owner() : this);
    if (!Name.empty()) s->SetName(Name);
    return s;
}

// ---------------------------------------------------------------- properties

TcxCustomEditProperties::~TcxCustomEditProperties() = default;

// The base answer for kinds of properties that do not format: the field's own text, untouched by
// the value.
std::string TcxCustomEditProperties::DisplayText(const Variant&, const std::string& FieldText) const {
    return FieldText;
}

bool TcxCheckBoxProperties::Checked(const Variant& Value) const {
    // A null value is unchecked, even if ValueChecked were null as well, because this test comes
    // before any comparison.
    if (Value.IsNullOrEmpty()) return false;
    return CompareValues(Value, ValueChecked) == 0 ||
           (ValueChecked.Type() == varBoolean && Value.Type() == varBoolean && Value.AsBoolean() == ValueChecked.AsBoolean());
}

std::string TcxCheckBoxProperties::DisplayText(const Variant& Value, const std::string&) const {
    return Checked(Value) ? DisplayChecked : DisplayUnchecked;
}

std::string TcxNumericProperties::DisplayText(const Variant& Value, const std::string& FieldText) const {
    return vs::ui::FormatGridValue(Value, DisplayFormat, FieldText);
}

std::string TcxDateEditProperties::DisplayText(const Variant& Value, const std::string& FieldText) const {
    return vs::ui::FormatGridValue(Value, DisplayFormat, FieldText);
}

std::string TcxImageComboBoxProperties::DisplayText(const Variant& Value, const std::string& FieldText) const {
    // The first matching entry wins. Null matches no entry and shows as empty text, while a value
    // missing from the list shows the field's text, so unknown codes stay visible.
    for (const auto& it : Items)
        if (!Value.IsNullOrEmpty() && CompareValues(it.Value, Value) == 0) return it.Description;
    return Value.IsNullOrEmpty() ? std::string() : FieldText;
}

// ---------------------------------------------------------------- the view's data link

class TcxGridTableView::TViewDataLink : public TDataLink {
public:
    // Holds a plain pointer back to the view. The view owns this link through link_, so the
    // pointer is good for as long as the link exists.
    explicit TViewDataLink(TcxGridTableView* v) : view(v) {}
    TcxGridTableView* view;

protected:
    void ActiveChanged() override {
        // Bookmarks mean nothing once their dataset is closed, so selection and expansion are
        // dropped with it. They are cleared directly, without OnSelectionChanged or
        // OnDetailCollapsed, and an open editor is abandoned without writing its text.
        if (!Active()) {
            view->selected_.clear();
            view->expanded_.clear();
            view->editing_ = false;
        }
        view->DataChanged();
    }
    void DataSetChanged() override { view->DataChanged(); }
    // A scroll changes no row: only the focused record moves.
    void DataSetScrolled(int) override { view->ScrollChanged(); }
    void RecordChanged(TField* Field) override {
        // The editor's text is refreshed first, because the next call can raise
        // OnFocusedRecordChanged, whose handler may read the cell.
        view->FieldChanged(Field);
        view->CurrentRowChanged();
    }
    void LayoutChanged() override { view->DataChanged(); }
    void EditingChanged() override {
        // When the dataset leaves its edit state, by a post or a cancel, the editor closes with it
        // and its text is not written.
        if (!Editing()) view->editing_ = false;
        view->CurrentRowChanged();
    }
    void UpdateData() override {
        // The dataset is asking for pending input, so typed text goes into the field now. If
        // validation refuses it, the exception leaves through this call.
        if (view->editing_) view->AcceptEditor();
    }
};

// ---------------------------------------------------------------- columns

void TcxGridDataBinding::SetFieldName(const std::string& Value) {
    fieldName_ = Value;
    column_->ColumnChanged();
}

// Looked up by name at each call and not kept, so no pointer to a field can go stale when the
// dataset is closed, reopened or replaced. The result is null without a view, an active dataset or
// a field name, and callers test for that.
TField* TcxGridDataBinding::Field() const {
    TcxGridTableView* v = column_->GridView();
    TDataSet* ds = v ? v->DataController()->DataSet() : nullptr;
    if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
    return ds->FindField(fieldName_);
}

TcxSummaryKind TcxGridColumnSummary::FooterKind() const {
    TcxGridTableView* v = column_->GridView();
    if (!v) return skNone;
    auto* item = v->DataController()->Summary()->FooterSummaryItems()->ItemOfItemLink(column_);
    return item ? item->Kind : skNone;
}

// The summary item lives in the view, not in the column, so a column without a view has nowhere to
// store it and raises. Setting a kind creates the item when the column has none yet.
void TcxGridColumnSummary::SetFooterKind(TcxSummaryKind Value) {
    TcxGridTableView* v = column_->GridView();
    if (!v) throw EInvalidOperation("The column " + column_->Name() + " belongs to no view");
    auto* items = v->DataController()->Summary()->FooterSummaryItems();
    auto* item = items->ItemOfItemLink(column_);
    if (!item) item = items->Add(column_, Value);
    item->Kind = Value;
}

std::string TcxGridColumnSummary::FooterFormat() const {
    TcxGridTableView* v = column_->GridView();
    if (!v) return "";
    auto* item = v->DataController()->Summary()->FooterSummaryItems()->ItemOfItemLink(column_);
    return item ? item->Format : std::string();
}

void TcxGridColumnSummary::SetFooterFormat(const std::string& Value) {
    TcxGridTableView* v = column_->GridView();
    if (!v) throw EInvalidOperation("The column " + column_->Name() + " belongs to no view");
    auto* items = v->DataController()->Summary()->FooterSummaryItems();
    auto* item = items->ItemOfItemLink(column_);
    // The format can be set before the kind: the new item starts as skNone, which FooterTexts
    // passes over until SetFooterKind gives it a real kind.
    if (!item) item = items->Add(column_, skNone);
    item->Format = Value;
}

TcxGridColumn::TcxGridColumn(TComponent* AOwner)
    : TComponent(AOwner), dataBinding_(this), summary_(this) {}

TcxGridColumn::~TcxGridColumn() {
    // Without this the view would keep a dangling pointer in its column list, its focused column
    // and its footer items.
    if (view_) view_->ColumnRemoved(this);
}

void TcxGridColumn::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The view is going first: forgetting it keeps this column's destructor from calling into a
    // destroyed object.
    if (Operation == opRemove && AComponent == view_) view_ = nullptr;
}

void TcxGridColumn::SetGridView(TcxGridTableView* View) {
    if (View == view_) return;
    if (view_) {
        // ColumnRemoved also deletes the column's footer summaries in the old view, so moving a
        // column to another view loses its footer kind and format.
        view_->ColumnRemoved(this);
        view_->RemoveFreeNotification(this);
    }
    view_ = View;
    if (view_) {
        view_->FreeNotification(this);
        // The column joins at the end of the list; SetIndex moves it afterwards.
        view_->columns_.push_back(this);
        view_->Invalidate();
    }
}

int TcxGridColumn::Index() const {
    if (!view_) return -1;
    auto& c = view_->columns_;
    auto it = std::find(c.begin(), c.end(), this);
    return it == c.end() ? -1 : static_cast<int>(it - c.begin());
}

void TcxGridColumn::SetIndex(int Value) {
    if (!view_) return;
    auto& c = view_->columns_;
    int cur = Index();
    // Values out of range go to the nearest end. Value is the final position, because the column
    // is taken out before it goes back in: moving A to 2 in A, B, C, D leaves B, C, D and then
    // gives B, C, A, D.
    Value = std::clamp(Value, 0, static_cast<int>(c.size()) - 1);
    if (cur == Value) return;
    c.erase(c.begin() + cur);
    c.insert(c.begin() + Value, this);
}

int TcxGridColumn::VisibleIndex() const {
    if (!view_ || !visible_) return -1;
    // Counts places in display order, which in a banded view differs from the order of columns_. A
    // visible column in a hidden band is not in that order and gives -1.
    const auto& order = view_->ShownColumns();
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void TcxGridColumn::SetVisible(bool Value) {
    visible_ = Value;
    // The focus is forgotten without an event; FocusedColumn() then answers with the first shown
    // column.
    if (view_ && !Value && view_->focusedColumn_ == this) view_->focusedColumn_ = nullptr;
}

void TcxGridColumn::SetSortOrder(TcxDataSortOrder Value) {
    // The serial records when a column joined the sort, and a lower one has higher priority. It is
    // given only on leaving soNone, so switching between ascending and descending keeps the
    // priority, while clearing the sort and setting it again puts the column last.
    if (Value != soNone && sortOrder_ == soNone) sortSerial_ = view_ ? ++view_->sortSerial_ : 1;
    sortOrder_ = Value;
    if (view_) view_->orderStale_ = true;
}

int TcxGridColumn::SortIndex() const {
    if (!view_ || sortOrder_ == soNone) return -1;
    // The priority is the number of sorted columns with a smaller serial: among serials 3, 7 and
    // 9, the column with 7 has sort index 1.
    int n = 0;
    for (TcxGridColumn* c : view_->columns_)
        if (c != this && c->sortOrder_ != soNone && c->sortSerial_ < sortSerial_) ++n;
    return n;
}

// Moves a sorted column within the sort priority by giving all sorted columns fresh serials. With
// A, B, C at serials 1, 2, 3 and the view's counter at 3, moving C to 0 builds the list C, A, B
// and numbers it 4, 5, 6. Nothing happens for a column that is not sorted.
void TcxGridColumn::SetSortIndex(int Value) {
    if (!view_ || sortOrder_ == soNone) return;
    std::vector<TcxGridColumn*> sorted;
    for (TcxGridColumn* c : view_->columns_)
        if (c != this && c->sortOrder_ != soNone) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortSerial_ < b->sortSerial_; });
    Value = std::clamp(Value, 0, static_cast<int>(sorted.size()));
    sorted.insert(sorted.begin() + Value, this);
    for (TcxGridColumn* c : sorted) c->sortSerial_ = ++view_->sortSerial_;
    view_->orderStale_ = true;
}

bool TcxGridColumn::Focused() const { return view_ && view_->Controller()->FocusedColumn() == this; }

void TcxGridColumn::SetFocused(bool Value) {
    // Setting false does nothing: the focus leaves a column when another one takes it.
    if (view_ && Value) view_->Controller()->SetFocusedColumn(this);
}

void TcxGridColumn::ColumnChanged() {
    if (view_) view_->Invalidate();
}

TcxCustomEditProperties* TcxGridColumn::PropertiesFor(TcxCustomGridRecord* Record) const {
    TcxCustomEditProperties* p = properties_;
    // The handler may swap in other properties for one record, such as a different editor per row.
    // If it sets null, the column's own properties are used.
    if (OnGetProperties && Record) OnGetProperties(const_cast<TcxGridColumn*>(this), Record, p);
    return p ? p : properties_;
}

std::string TcxGridColumn::CellHint(TcxCustomGridRecord* Record) const {
    std::string hint;
    if (OnGetCellHint && Record) OnGetCellHint(const_cast<TcxGridColumn*>(this), Record, hint);
    return hint;
}

std::string TcxGridColumn::CellText(TcxCustomGridRecord* Record) const {
    if (!view_ || !Record) return "";
    const TcxCustomEditProperties* properties = PropertiesFor(Record);
    // (the current row is read from its fields, once per change of it)
    int i = view_->DataIndexOfBookmark(Record->Bookmark());
    if (i < 0) return "";
    const auto& row = view_->DataRow(i);
    // Properties turn the value into text first, then OnGetDisplayText sees that text and may
    // replace it, so the handler has the last word.
    std::string text = properties->DisplayText(view_->ValueOf(row, this), view_->FieldTextOf(row, this));
    if (OnGetDisplayText) OnGetDisplayText(const_cast<TcxGridColumn*>(this), Record, text);
    return text;
}

bool TcxGridColumn::CanEdit() const { return view_ && view_->CellEditable(const_cast<TcxGridColumn*>(this)); }

// ---------------------------------------------------------------- records

int TcxCustomGridRecord::Index() const { return view_->RowOfBookmark(bookmark_); }

// The place in the dataset's order, while Index() gives the row in the view's order. The two are
// equal unless the view sorts its rows itself, and both are looked up from the bookmark at each
// call.
int TcxCustomGridRecord::RecordIndex() const { return view_->DataIndexOfBookmark(bookmark_); }

Variant TcxCustomGridRecord::Values(int ItemIndex) const {
    int i = RecordIndex();
    // A record object can outlive its row's place in the view; it then reads as null, where the
    // data controller would raise for a bad index.
    if (i < 0) return Variant::Null();
    return view_->DataController()->Values(i, ItemIndex);
}

std::string TcxCustomGridRecord::DisplayTexts(int ItemIndex) const {
    return view_->Columns(ItemIndex)->CellText(const_cast<TcxCustomGridRecord*>(this));
}

bool TcxCustomGridRecord::Selected() const { return view_->SelectedBookmark(bookmark_); }

void TcxCustomGridRecord::SetSelected(bool Value) {
    // Works on a copy and hands the result to SetSelection, which compares it with the current
    // list and raises the event once if it changed. Without MultiSelect, SetSelection ignores the
    // request, as the focused row is the selection.
    std::vector<TBookmark> sel = view_->selected_;
    if (!view_->OptionsSelection.MultiSelect && Value) sel.clear();
    if (Value && std::find(sel.begin(), sel.end(), bookmark_) == sel.end()) sel.push_back(bookmark_);
    if (!Value) EraseValue(sel, bookmark_);
    view_->SetSelection(std::move(sel));
}

bool TcxCustomGridRecord::Focused() const { return view_->CurrentBookmark() == bookmark_ && Index() >= 0; }

// If the row is gone, Index() is -1, and GoToRow ignores it.
void TcxCustomGridRecord::Focus() { view_->GoToRow(Index()); }

bool TcxCustomGridRecord::Expandable() const {
    // Depends on the level having child levels, not on the row itself, so a row with no detail
    // data is expandable too.
    TcxGridLevel* l = view_->Level();
    return l && l->Count() > 0;
}

bool TcxCustomGridRecord::Expanded() const {
    const auto& e = view_->expanded_;
    return std::find(e.begin(), e.end(), bookmark_) != e.end();
}

void TcxCustomGridRecord::SetExpanded(bool Value) {
    if (!Expandable() || Value == Expanded()) return;
    if (Value) {
        // The list is changed before the event, so a handler that asks Expanded() sees the new
        // state. Repeating the current state is caught above and raises nothing.
        view_->expanded_.push_back(bookmark_);
        if (view_->OnDetailExpanded) view_->OnDetailExpanded(view_, this);
    } else {
        EraseValue(view_->expanded_, bookmark_);
        if (view_->OnDetailCollapsed) view_->OnDetailCollapsed(view_, this);
    }
}

// ---------------------------------------------------------------- summaries

TcxGridTableSummaryItem* TcxDataSummaryItems::Add() {
    // Items are held by pointer, so the address returned stays valid while the list grows, until
    // the item is deleted or its column leaves the view.
    items_.push_back(std::make_unique<TcxGridTableSummaryItem>());
    return items_.back().get();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Add(TcxGridColumn* Column, TcxSummaryKind Kind, const std::string& Format) {
    auto* item = Add();
    item->Column = Column;
    item->Kind = Kind;
    item->Format = Format;
    return item;
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<std::size_t>(Index)].get();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::ItemOfItemLink(const TcxGridColumn* Column) const {
    // Returns the first item of the column; later items for the same column are reached by index.
    for (const auto& i : items_)
        if (i->Column == Column) return i.get();
    return nullptr;
}

void TcxDataSummaryItems::Delete(int Index) {
    // Called for its range check alone: it raises EListError before the erase could be given a bad
    // position.
    Items(Index);
    items_.erase(items_.begin() + Index);
}

// Computes one footer item from the field values of the rows, not from their display texts. A
// count is the number of rows whatever they hold; the other kinds leave out nulls and values that
// do not convert to a number. For 4, null and 10 the count is 3, the sum 14, the average 14 / 2 =
// 7 and the minimum 4.
Variant TcxDataSummary::FooterSummaryValues(int Index) const {
    const TcxGridTableSummaryItem* item = footer_.Items(Index);
    const int count = view_->DataCount();
    if (item->Kind == skCount) return static_cast<std::int64_t>(count);
    if (item->Kind == skNone || !item->Column) return Variant::Null();
    // over every row: a dataset read by windows reads the rest at once
    if (TDataSet* ds = view_->DataController()->DataSet(); ds && ds->Active()) ds->FetchAll();
    double acc = 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Variant v = view_->ValueOf(view_->DataRow(i), item->Column);
        if (v.IsNullOrEmpty()) continue;
        double x;
        // A text that is no number is left out of the summary, and the footer still shows a result
        // for the other rows.
        try {
            x = v.AsFloat();
        } catch (Exception&) {
            continue;
        }
        // The first usable value starts the accumulator; starting from 0 would give a wrong
        // minimum for positive values and a wrong maximum for negative ones.
        if (n == 0) acc = x;
        else if (item->Kind == skSum || item->Kind == skAverage) acc += x;
        else if (item->Kind == skMin) acc = std::min(acc, x);
        else if (item->Kind == skMax) acc = std::max(acc, x);
        ++n;
    }
    // With no usable value a sum is 0, while average, minimum and maximum have no answer and give
    // null. This also keeps the division below from dividing by zero.
    if (n == 0) return item->Kind == skSum ? Variant(0.0) : Variant::Null();
    if (item->Kind == skAverage) acc /= n;
    return acc;
}

std::string TcxDataSummary::FooterSummaryTexts(int Index) const {
    TcxGridTableSummaryItem* item = footer_.Items(Index);
    Variant v = FooterSummaryValues(Index);
    std::string text;
    if (!v.IsNullOrEmpty()) {
        const std::string& f = item->Format;
        // The format is read in two ways. One containing 0 or #, such as "0.00", is a number
        // pattern; any other, such as "Total: ", is put in front of the value, so 14 becomes
        // "Total: 14".
        if (f.empty())
            text = v.AsString();
        else if (f.find_first_of("0#") != std::string::npos)
            text = FormatFloat(f, v.AsFloat());
        else
            text = f + v.AsString();
    }
    // Called for null results as well, with an empty text, so a handler can supply something to
    // show.
    if (item->OnGetText) item->OnGetText(item, v, true, text);
    return text;
}

// ---------------------------------------------------------------- data controller

TDataSource* TcxGridDataController::DataSource() const { return view_->link_->DataSource(); }

void TcxGridDataController::SetDataSource(TDataSource* Value) {
    view_->link_->SetDataSource(Value);
    view_->Invalidate();
}

TDataSet* TcxGridDataController::DataSet() const { return view_->link_->DataSet(); }

int TcxGridDataController::RecordCount() const { return view_->DataCount(); }

Variant TcxGridDataController::Values(int RecordIndex, int ItemIndex) const {
    // RecordIndex counts in the dataset's order, ItemIndex in the order of the view's column list,
    // hidden columns included. Either one out of range raises EListError.
    if (RecordIndex < 0 || RecordIndex >= view_->DataCount())
        throw EListError("Record index out of bounds (" + std::to_string(RecordIndex) + ")");
    return view_->ValueOf(view_->DataRow(RecordIndex), view_->Columns(ItemIndex));
}

std::string TcxGridDataController::DisplayTexts(int RecordIndex, int ItemIndex) const {
    if (RecordIndex < 0 || RecordIndex >= view_->DataCount())
        throw EListError("Record index out of bounds (" + std::to_string(RecordIndex) + ")");
    return view_->Columns(ItemIndex)->CellText(view_->RecordOf(view_->DataBookmark(RecordIndex)));
}

int TcxGridDataController::FocusedRecordIndex() const { return view_->DataIndexOfBookmark(view_->CurrentBookmark()); }

// Goes through the row index, as the view moves by rows. A record that is not found becomes row
// -1, and the focus stays where it is.
void TcxGridDataController::SetFocusedRecordIndex(int Value) { SetFocusedRowIndex(GetRowIndexByRecordIndex(Value)); }

int TcxGridDataController::FocusedRowIndex() const { return view_->RowOfBookmark(view_->CurrentBookmark()); }

void TcxGridDataController::SetFocusedRowIndex(int Value) { view_->GoToRow(Value); }

int TcxGridDataController::GetRowIndexByRecordIndex(int RecordIndex, bool) const {
    // When the view does not sort, both numberings coincide and the index needs just a range
    // check. Otherwise Order() holds the record index of each row: with 2, 0, 1, record 0 is found
    // on row 1.
    if (!view_->Sorted()) return RecordIndex >= 0 && RecordIndex < view_->DataCount() ? RecordIndex : -1;
    const auto& order = view_->Order();
    auto it = std::find(order.begin(), order.end(), RecordIndex);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The inverse of GetRowIndexByRecordIndex: with the order 2, 0, 1, row 0 gives record 2. Here the
// order is indexed directly, while the other direction has to search it.
int TcxGridDataController::GetRecordIndexByRowIndex(int RowIndex) const {
    if (!view_->Sorted()) return RowIndex >= 0 && RowIndex < view_->DataCount() ? RowIndex : -1;
    const auto& order = view_->Order();
    if (RowIndex < 0 || RowIndex >= static_cast<int>(order.size())) return -1;
    return order[static_cast<std::size_t>(RowIndex)];
}

int TcxGridDataController::GetSelectedCount() const { return view_->Controller()->SelectedRowCount(); }

int TcxGridDataController::GetSelectedRowIndex(int Index) const {
    return view_->Controller()->SelectedRows(Index)->Index();
}

bool TcxGridDataController::IsRowSelected(int RowIndex) const {
    TcxCustomGridRecord* r = view_->RecordAtRow(RowIndex);
    return r && r->Selected();
}

void TcxGridDataController::ChangeRowSelection(int RowIndex, bool Selection) {
    // A row index out of range gives no record, and the call then does nothing.
    if (TcxCustomGridRecord* r = view_->RecordAtRow(RowIndex)) r->SetSelected(Selection);
}

void TcxGridDataController::SelectAll() { view_->Controller()->SelectAll(); }

void TcxGridDataController::ClearSelection() { view_->Controller()->ClearSelection(); }

TcxGridColumn* TcxGridDataController::GetItemByFieldName(const std::string& FieldName) const {
    return view_->GetColumnByFieldName(FieldName);
}

void TcxGridDataController::BeginUpdate() { ++updating_; }

void TcxGridDataController::EndUpdate() {
    // Pairs may be nested: the outermost EndUpdate does the invalidation, and a call without a
    // matching BeginUpdate is ignored, so the counter does not go below zero.
    if (updating_ > 0 && --updating_ == 0) view_->Invalidate();
}

void TcxGridDataController::Refresh() { view_->Invalidate(); }

// ---------------------------------------------------------------- controller

TcxGridColumn* TcxGridTableController::FocusedColumn() const {
    // Falls back to the first shown column when none was chosen or the chosen one is hidden, so
    // the result is null only if the view shows no columns.
    if (view_->focusedColumn_ && view_->focusedColumn_->Visible()) return view_->focusedColumn_;
    return view_->VisibleColumnCount() > 0 ? view_->VisibleColumns(0) : nullptr;
}

void TcxGridTableController::SetFocusedColumn(TcxGridColumn* Value) {
    TcxGridColumn* prev = FocusedColumn();
    if (Value && (Value->GridView() != view_ || !Value->Visible())) return;
    // The column may already be focused through the fallback to the first one. It is then stored
    // as an explicit choice, without an event, since nothing changes for the person.
    if (Value == prev) {
        view_->focusedColumn_ = Value;
        return;
    }
    // The editor must be accepted while the old column is still focused, because AcceptEditor
    // finds its field through the focused column. If the text is refused, the exception leaves
    // here and the focus does not move.
    if (view_->editing_) HideEdit(true);
    view_->focusedColumn_ = Value;
    if (view_->OnFocusedItemChanged) view_->OnFocusedItemChanged(view_, prev, Value);
}

int TcxGridTableController::FocusedColumnIndex() const {
    TcxGridColumn* c = FocusedColumn();
    return c ? c->VisibleIndex() : -1;
}

void TcxGridTableController::SetFocusedColumnIndex(int Value) {
    if (Value >= 0 && Value < view_->VisibleColumnCount()) SetFocusedColumn(view_->VisibleColumns(Value));
}

TcxCustomGridRecord* TcxGridTableController::FocusedRecord() const {
    int row = FocusedRowIndex();
    return row < 0 ? nullptr : view_->RecordAtRow(row);
}

void TcxGridTableController::SetFocusedRecord(TcxCustomGridRecord* Value) {
    if (Value) view_->GoToRow(Value->Index());
}

int TcxGridTableController::FocusedRowIndex() const { return view_->dataController_.FocusedRowIndex(); }

void TcxGridTableController::SetFocusedRowIndex(int Value) { view_->GoToRow(Value); }

int TcxGridTableController::FocusedRecordIndex() const { return view_->dataController_.FocusedRecordIndex(); }

void TcxGridTableController::SetFocusedRecordIndex(int Value) { view_->dataController_.SetFocusedRecordIndex(Value); }

int TcxGridTableController::SelectedRowCount() const {
    // One row at most is selected without multiple selection: the focused one.
    if (!view_->OptionsSelection.MultiSelect) return FocusedRecord() && FocusedRecord()->Selected() ? 1 : 0;
    // Counted over the view's rows and not taken from the size of selected_, so a selected
    // bookmark whose row is gone does not count.
    int n = 0;
    for (int r = 0; r < view_->RowCount(); ++r)
        if (view_->SelectedBookmark(view_->RecordAtRow(r)->Bookmark())) ++n;
    return n;
}

TcxCustomGridRecord* TcxGridTableController::SelectedRows(int Index) const {
    if (!view_->OptionsSelection.MultiSelect) {
        TcxCustomGridRecord* f = FocusedRecord();
        if (Index == 0 && f && f->Selected()) return f;
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    // Index follows the view's rows from top to bottom, not the order of clicking: after selecting
    // row 5 and then row 2, SelectedRows(0) is row 2. Each call scans from the first row again.
    int n = 0;
    for (int r = 0; r < view_->RowCount(); ++r) {
        TcxCustomGridRecord* rec = view_->RecordAtRow(r);
        if (view_->SelectedBookmark(rec->Bookmark()) && n++ == Index) return rec;
    }
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TcxGridTableController::SelectAll() {
    // Without multiple selection the focused row is the selection, so there is nothing more to
    // select.
    if (!view_->OptionsSelection.MultiSelect) return;
    std::vector<TBookmark> all;
    const int n = view_->DataCount();
    all.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) all.push_back(view_->DataBookmark(i));
    view_->SetSelection(std::move(all));
}

void TcxGridTableController::ClearSelection() { view_->SetSelection({}); }

bool TcxGridTableController::GoToFirst() {
    if (view_->RowCount() == 0) return false;
    view_->GoToRow(0);
    return true;
}

bool TcxGridTableController::GoToLast() {
    if (view_->RowCount() == 0) return false;
    view_->GoToRow(view_->RowCount() - 1);
    return true;
}

bool TcxGridTableController::GoToNext(bool GoOnCycle) {
    int n = view_->RowCount(), r = FocusedRowIndex();
    if (n == 0) return false;
    // With no focused row r is -1, so r + 1 is 0 and the first row is taken. On the last row the
    // step fails unless GoOnCycle wraps it to row 0.
    if (r + 1 >= n) {
        if (!GoOnCycle) return false;
        view_->GoToRow(0);
        return true;
    }
    view_->GoToRow(r + 1);
    return true;
}

bool TcxGridTableController::GoToPrev(bool GoOnCycle) {
    int n = view_->RowCount(), r = FocusedRowIndex();
    if (n == 0) return false;
    // Covers both the first row and no focused row at all (-1): the step fails, or wraps to the
    // last row when cycling.
    if (r <= 0) {
        if (!GoOnCycle) return false;
        view_->GoToRow(n - 1);
        return true;
    }
    view_->GoToRow(r - 1);
    return true;
}

bool TcxGridTableController::FocusNextCell(bool GoForward, bool GoOnCycle) {
    int n = view_->VisibleColumnCount();
    if (n == 0) return false;
    int i = FocusedColumnIndex();
    // Looks for the next column that may take the focus, in at most n steps, so it ends even when
    // no column has Options.Focusing. When cycling, the last step can come back to the starting
    // column, which also counts as success.
    for (int step = 0; step < n; ++step) {
        i += GoForward ? 1 : -1;
        if (i < 0 || i >= n) {
            if (!GoOnCycle) return false;
            // Wraps in both directions: with four columns, stepping on from 3 gives (4 + 4) % 4 =
            // 0, and stepping back from 0 gives (-1 + 4) % 4 = 3.
            i = (i + n) % n;
        }
        if (view_->VisibleColumns(i)->Options.Focusing) {
            SetFocusedColumnIndex(i);
            return true;
        }
    }
    return false;
}

bool TcxGridTableController::IsEditing() const { return view_->editing_; }

void TcxGridTableController::ShowEdit() {
    TcxGridColumn* c = FocusedColumn();
    // Does nothing when an editor is already open or the cell cannot be edited, so callers that
    // need an editor check IsEditing() afterwards.
    if (view_->editing_ || !c || !view_->CellEditable(c) || FocusedRowIndex() < 0) return;
    TField* f = c->DataBinding()->Field();
    // The editor starts from the field's own text, not from the formatted cell text, because that
    // text may be written back to the field.
    view_->editText_ = f ? f->Text() : "";
    view_->editTyped_ = false;
    view_->editing_ = true;
    // Remembers which row the editor belongs to; ScrollChanged compares it with the current row
    // and closes the editor when they differ.
    view_->editRow_ = view_->CurrentBookmark();
}

void TcxGridTableController::HideEdit(bool Accept) {
    if (!view_->editing_) return;
    // Accepting may raise and leave the editor open with its text; not accepting throws the typed
    // text away.
    if (Accept)
        view_->AcceptEditor();
    else
        view_->editing_ = false;
}

std::string TcxGridTableController::EditingText() const { return view_->editing_ ? view_->editText_ : ""; }

void TcxGridTableController::SetEditingText(const std::string& Value) {
    if (!view_->editing_) return;
    view_->editText_ = Value;
    // Marks the text as typed even if it equals the old one; without the mark AcceptEditor would
    // close without looking at it.
    view_->editTyped_ = true;
}

// ---------------------------------------------------------------- view data

int TcxGridViewData::RecordCount() const {
    // The number of rows is the same in either case; asking Order() in the sorted case also brings
    // the mapping up to date.
    return view_->Sorted() ? static_cast<int>(view_->Order().size()) : view_->DataCount();
}

TcxCustomGridRecord* TcxGridViewData::Records(int Index) const {
    TcxCustomGridRecord* r = view_->RecordAtRow(Index);
    if (!r) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return r;
}

void TcxGridViewData::Expand(bool Recursive) {
    for (int i = 0; i < RecordCount(); ++i) Records(i)->Expand(Recursive);
}

void TcxGridViewData::Collapse(bool Recursive) {
    // Only expanded rows change: with none, the view is not read at all (a dataset walk that
    // collapses before each scroll costs nothing per row).
    if (view_->expanded_.empty()) return;
    // The rows are collected before any is collapsed, because collapsing removes entries from
    // expanded_ while it would be walked. Sorting by row makes the collapse events come from top
    // to bottom, not in the order of expansion.
    std::vector<std::pair<int, TBookmark>> rows;
    for (TBookmark b : view_->expanded_) {
        int row = view_->RowOfBookmark(b);
        if (row >= 0) rows.emplace_back(row, b);
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& [row, b] : rows) view_->RecordOf(b)->Collapse(Recursive);
}

// ---------------------------------------------------------------- views

void TcxCustomGridView::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == level_) {
        level_ = nullptr;
        // The grid is known to the view through its level, so losing the level means losing the
        // grid too.
        grid_ = nullptr;
    }
}

TcxGridTableView::TcxGridTableView(TComponent* AOwner)
    : TcxCustomGridView(AOwner),
      link_(std::make_unique<TViewDataLink>(this)),
      dataController_(this),
      controller_(this),
      viewData_(this) {}

TcxGridTableView::~TcxGridTableView() {
    // Columns that outlive the view must forget it, or their destructors would call ColumnRemoved
    // on a destroyed view. The columns are not freed here.
    for (TcxGridColumn* c : columns_) c->view_ = nullptr;
    columns_.clear();
}

void TcxGridTableView::Notification(TComponent* AComponent, TOperation Operation) {
    TcxCustomGridView::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A column of this view is in columns_ (and only while it is): found there by its address,
    // from the end, where a form freeing its columns last made first finds it at once, and
    // without asking every component that leaves for its class.
    for (auto it = columns_.rbegin(); it != columns_.rend(); ++it)
        if (static_cast<TComponent*>(*it) == AComponent) {
            TcxGridColumn* c = *it;
            ColumnRemoved(c);
            c->view_ = nullptr;  // (out of the view: its destructor has nothing to tell)
            return;
        }
}

// Lets a derived view choose the column class. CreateColumn in the derived views casts without a
// check, so an override of NewColumn must return the class that cast expects or one derived from
// it.
TcxGridColumn* TcxGridTableView::NewColumn(TComponent* Owner) { return Create<TcxGridColumn>(Owner); }

TcxGridColumn* TcxGridTableView::CreateColumn() {
    // The form usually owns the column, like the view's other parts; the view itself is the owner
    // when it has none.
    TcxGridColumn* c = NewColumn(Owner() ? Owner() : this);
    c->SetGridView(this);
    return c;
}

TcxGridColumn* TcxGridDBTableView::NewColumn(TComponent* Owner) { return Create<TcxGridDBColumn>(Owner); }

TcxGridDBColumn* TcxGridDBTableView::CreateColumn() {
    return static_cast<TcxGridDBColumn*>(TcxGridTableView::CreateColumn());
}

TcxGridColumn* TcxGridDBBandedTableView::NewColumn(TComponent* Owner) { return Create<TcxGridDBBandedColumn>(Owner); }

TcxGridDBBandedColumn* TcxGridDBBandedTableView::CreateColumn() {
    return static_cast<TcxGridDBBandedColumn*>(TcxGridTableView::CreateColumn());
}

// Removes each reference the view has to the column: the list entry, the focus and the footer
// items. Column->view_ is left alone, so a caller whose column lives on has to reset it. A column
// that is no longer listed does no harm here.
void TcxGridTableView::ColumnRemoved(TcxGridColumn* Column) {
    // (a form frees its columns last made first: looked for from the end; each is there once)
    if (auto it = std::find(columns_.rbegin(), columns_.rend(), Column); it != columns_.rend())
        columns_.erase(std::next(it).base());
    if (focusedColumn_ == Column) focusedColumn_ = nullptr;
    auto& items = dataController_.summary_.footer_.items_;
    std::erase_if(items, [&](const auto& i) { return i->Column == Column; });
}

TcxGridColumn* TcxGridTableView::Columns(int Index) const {
    if (Index < 0 || Index >= ColumnCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return columns_[static_cast<std::size_t>(Index)];
}

std::vector<TcxGridColumn*> TcxGridTableView::DisplayOrder() const {
    std::vector<TcxGridColumn*> out;
    // Without bands the columns are shown in the order of the list, less the hidden ones.
    for (TcxGridColumn* c : columns_)
        if (c->Visible()) out.push_back(c);
    return out;
}

std::vector<TcxGridColumn*> TcxGridBandedTableView::DisplayOrder() const {
    // Each column's place is read once: the order is asked for every cell a caller reads.
    struct Lugar {
        int rank, band, row, col;
        TcxGridColumn* column;
    };
    std::vector<Lugar> lugares;
    for (TcxGridColumn* c : TcxGridTableView::DisplayOrder()) {
        auto* b = dynamic_cast<TcxGridBandedColumn*>(c);
        // A column without band data counts as being in band 0. One whose band index does not
        // exist is still shown, ranked like a column of an unfixed band, so it does not vanish.
        const int bi = b ? b->Position.BandIndex : 0;
        const bool existe = bi >= 0 && bi < bands_.Count();
        // Hidden bands hide their columns; fixed-left bands come first, fixed-right last.
        if (existe && !bands_.Items(bi)->Visible) continue;
        const TcxGridBandFixedKind k = existe ? bands_.Items(bi)->FixedKind : fkNone;
        lugares.push_back({k == fkLeft ? 0 : (k == fkNone ? 1 : 2), bi, b ? b->Position.RowIndex : 0,
                           b ? b->Position.ColIndex : 0, c});
    }
    // Orders by fixed side, then band, row and position within the row. For equal places the
    // stable sort keeps the order of the column list, so the result does not vary between calls.
    std::stable_sort(lugares.begin(), lugares.end(), [](const Lugar& a, const Lugar& b) {
        return std::tie(a.rank, a.band, a.row, a.col) < std::tie(b.rank, b.band, b.row, b.col);
    });
    std::vector<TcxGridColumn*> out;
    out.reserve(lugares.size());
    for (const Lugar& l : lugares) out.push_back(l.column);
    return out;
}

void TcxGridBandedTableView::OrderInputs(std::vector<int>& Out) const {
    for (int i = 0; i < bands_.Count(); ++i) {
        // Adds one number per band to the key of the kept order. A hidden band gives 0 whatever
        // its fixed kind, since that kind has no effect until the band is shown.
        const TcxGridBand* b = bands_.Items(i);
        Out.push_back(b->Visible ? 1 + static_cast<int>(b->FixedKind) : 0);
    }
}

const std::vector<TcxGridColumn*>& TcxGridTableView::ShownColumns() const {
    // What the order is worked out from is read again each time (the bands' and positions'
    // fields are set directly), so the kept order cannot outlive a change of any of them.
    bool same = shownKnown_ && shownKeys_.size() == columns_.size();
    auto keyOf = [](const TcxGridColumn* c) {
        const TcxGridBandedColumnPosition* p = c->BandedPosition();
        return ShownKey{c, c->Visible(), p ? p->BandIndex : 0, p ? p->RowIndex : 0, p ? p->ColIndex : 0};
    };
    // Compares column by column and stops at the first difference. Reordering the list is noticed
    // as well, since each key holds its column's address.
    for (std::size_t i = 0; same && i < columns_.size(); ++i) same = shownKeys_[i] == keyOf(columns_[i]);
    inputsNow_.clear();
    OrderInputs(inputsNow_);
    if (same && inputsNow_ == shownInputs_) return shown_;
    // The kept order stays marked unknown until the new one is complete, so an exception while it
    // is built leads to another build at the next call. The returned reference is good until such
    // a rebuild.
    shownKnown_ = false;
    shownKeys_.clear();
    for (const TcxGridColumn* c : columns_) shownKeys_.push_back(keyOf(c));
    shownInputs_ = inputsNow_;
    shown_ = DisplayOrder();
    shownKnown_ = true;
    return shown_;
}

int TcxGridTableView::VisibleColumnCount() const { return static_cast<int>(ShownColumns().size()); }

TcxGridColumn* TcxGridTableView::VisibleColumns(int Index) const {
    const auto& order = ShownColumns();
    if (Index < 0 || Index >= static_cast<int>(order.size()))
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return order[static_cast<std::size_t>(Index)];
}

TcxGridColumn* TcxGridTableView::GetColumnByFieldName(const std::string& FieldName) const {
    for (TcxGridColumn* c : columns_)
        if (SameText(c->DataBinding()->FieldName(), FieldName)) return c;
    return nullptr;
}

// ---- rows

void TcxGridTableView::Invalidate() {
    // Notices that arrive while rows_ is reading are ignored, so a read cannot throw away the rows
    // it is filling.
    if (rows_.Reading()) return;
    rows_.Invalidate();
    orderStale_ = true;
    // Forget records whose rows are gone.
    TDataSet* ds = link_->DataSet();
    const bool open = ds && ds->Active();
    // Record objects live as long as their row, so pointers to the others stay valid. The one for
    // bookmark 0, which stands for a row being inserted, is kept even when the dataset is closed.
    std::erase_if(records_, [&](const auto& rec) { return rec.first != 0 && (!open || !ds->BookmarkValid(rec.first)); });
}

void TcxGridTableView::DataChanged() {
    if (rows_.Reading()) return;
    // The rows are dropped before the focus is reported, so a handler of OnFocusedRecordChanged
    // reads fresh data.
    Invalidate();
    ScrollChanged();
}

// A value written in code into the field of the open editor (a look-up's choice, a rule filling
// it) is what the editor shows, over what the person typed: Enter keeps it. A change of the whole
// row (its edit begun) shows only in an editor not typed into, and the editor's own write, or a
// write to another field, leaves the typed text alone.
void TcxGridTableView::FieldChanged(TField* Field) {
    // While AcceptEditor writes, the change comes from the editor itself and must not be copied
    // back over its text.
    if (!editing_ || accepting_) return;
    TcxGridColumn* c = controller_.FocusedColumn();
    TField* f = c ? c->DataBinding()->Field() : nullptr;
    if (!f || (Field && Field != f) || (!Field && editTyped_)) return;
    editText_ = f->Text();
    editTyped_ = false;
}

void TcxGridTableView::CurrentRowChanged() {
    if (rows_.Reading()) return;
    // Just the current row is read again; the other cached rows stay. The order is marked stale
    // only when some column sorts, as without sorting a new value moves nothing.
    rows_.InvalidateCurrent();
    // A changed value may move the row in a sorted view.
    if (std::any_of(columns_.begin(), columns_.end(), [](const TcxGridColumn* c) { return c->SortOrder() != soNone; }))
        orderStale_ = true;
    ScrollChanged();
}

void TcxGridTableView::ScrollChanged() {
    // The editor belongs to its row: moved off it by code, it closes (what was typed was taken
    // before the move, as the dataset checked its browse mode), and the row shows its own text.
    if (editing_ && CurrentBookmark() != editRow_) editing_ = false;
    // The bookmark is tracked even without a handler, so one attached later is told about changes
    // from the right starting row.
    if (!OnFocusedRecordChanged) {
        lastFocused_ = CurrentBookmark();
        return;
    }
    TBookmark now = CurrentBookmark();
    if (now == lastFocused_) return;
    // The view's rows are the dataset's rows: asking the dataset spares reading the view.
    TDataSet* ds = link_->DataSet();
    // The previous record is passed only if its row still exists; after a delete the handler gets
    // null for it.
    TcxCustomGridRecord* prev = lastFocused_ && ds && ds->BookmarkValid(lastFocused_) ? RecordOf(lastFocused_) : nullptr;
    // Updated before the event: if the handler moves to another row, the nested call compares with
    // the new position and does not report the same change again.
    lastFocused_ = now;
    // A row being inserted has no bookmark yet, so CurrentBookmark() is 0, the same as for no row.
    // The dataset's state tells them apart, and the handler gets a record object for the new row.
    const bool inserting = ds && ds->Active() && ds->State() == dsInsert;
    TcxCustomGridRecord* cur = now || inserting ? RecordOf(now) : nullptr;
    OnFocusedRecordChanged(this, prev, cur);
}

// Display texts only for the fields that columns show.
static void ShownTextFields(const std::vector<TcxGridColumn*>& columns, TDataSet* ds, vs::ui::TGridRows& rows) {
    // Builds one flag per dataset field, by field index, set where a column shows that field. With
    // five fields and columns on fields 1 and 3, rows_ is told to prepare texts for those two.
    if (!ds || !ds->Active()) return;
    std::vector<bool> shown(static_cast<std::size_t>(ds->FieldCount()), false);
    for (const TcxGridColumn* c : columns)
        if (TField* f = c->DataBinding()->Field())
            if (f->Index() >= 0 && f->Index() < ds->FieldCount()) shown[static_cast<std::size_t>(f->Index())] = true;
    rows.SetTextFields(std::move(shown));
}

int TcxGridTableView::DataCount() const { return rows_.Count(link_->DataSet()); }

const vs::ui::TGridRows::Row& TcxGridTableView::DataRow(int Index) const {
    TDataSet* ds = link_->DataSet();
    // A single read works out the needed fields itself; inside a HoldTextFields block they were
    // set at its start, and repeating it for each cell is skipped.
    if (textFieldsHeld_ == 0) ShownTextFields(columns_, ds, rows_);
    return rows_.At(ds, Index);
}

// The fields the columns show, worked out once for a batch of cells (finding a field's place
// walks the dataset's fields, for every column: per cell it cost more than the cell).
struct TcxGridTableView::HoldTextFields {
    const TcxGridTableView& v;
    explicit HoldTextFields(const TcxGridTableView& view) : v(view) {
        // Holds can be nested: the outermost one sets the fields, and the counter returns to zero
        // when that one is destroyed, also when an exception ends the batch.
        if (v.textFieldsHeld_++ == 0) ShownTextFields(v.columns_, v.link_->DataSet(), v.rows_);
    }
    ~HoldTextFields() { --v.textFieldsHeld_; }
};

TBookmark TcxGridTableView::DataBookmark(int Index) const { return rows_.BookmarkAt(link_->DataSet(), Index); }

// Tells whether the view has to sort the rows itself, which is not the same as whether a column
// has a sort order: if the dataset accepts the order, the answer is false and row and record
// indexes coincide. It is not a plain query, because it passes the wanted order to the dataset.
bool TcxGridTableView::Sorted() const {
    const bool any = std::any_of(columns_.begin(), columns_.end(), [](const TcxGridColumn* c) { return c->SortOrder() != soNone; });
    // orderAsked_ stays set after the last column stops sorting, so that the empty order is still
    // sent and the dataset can return to its own. Once that is accepted, this line returns early.
    if (!any && !orderAsked_) return false;
    // A dataset that orders its rows itself (a long list read a window at a time) is asked for the
    // columns' order; its rows are then the view's in their order. Else the view sorts them.
    TDataSet* ds = link_->DataSet();
    // With no open dataset, or during a read, the dataset is not asked for an order, and the
    // columns alone decide.
    if (!ds || !ds->Active() || rows_.Reading()) return any;
    std::vector<TRowOrder> order;
    if (any) {
        std::vector<TcxGridColumn*> sorted;
        for (TcxGridColumn* c : columns_)
            if (c->SortOrder() != soNone) sorted.push_back(c);
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortSerial_ < b->sortSerial_; });
        for (TcxGridColumn* c : sorted) {
            TField* f = c->DataBinding()->Field();
            // A column without a field cannot be described to the dataset, so the view sorts.
            if (!f) return true;
            order.push_back({f, c->SortOrder() == soDescending});
        }
    }
    const bool byDataSet = ds->OrderRows(order);
    orderAsked_ = any || !byDataSet;
    return any && !byDataSet;
}

const std::vector<int>& TcxGridTableView::Order() const {
    const int n = DataCount();
    // The kept order is reused only if no sort setting or value changed, rows_ is still at the
    // same generation and the number of rows is unchanged. A rebuild refills rowOf_ too, so the
    // two agree.
    if (!orderStale_ && orderGeneration_ == rows_.Generation() && order_.size() == static_cast<std::size_t>(n)) return order_;
    orderGeneration_ = rows_.Generation();
    order_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order_[static_cast<std::size_t>(i)] = i;
    std::vector<TcxGridColumn*> sorted;
    for (TcxGridColumn* c : columns_)
        if (c->SortOrder() != soNone) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortSerial_ < b->sortSerial_; });
    std::vector<TBookmark> bookmarks(static_cast<std::size_t>(n));
    if (!sorted.empty()) {
        // Only the sorting columns' values of every row (a dataset read by windows reads the rest).
        TDataSet* ds = link_->DataSet();
        if (ds && ds->Active()) ds->FetchAll();
        std::vector<TField*> fields;
        for (TcxGridColumn* c : sorted) fields.push_back(c->DataBinding()->Field());
        // Keys are gathered once per row before sorting, so the comparisons do not go back to the
        // dataset.
        std::vector<std::vector<Variant>> keys(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto& k = keys[static_cast<std::size_t>(i)];
            const int at = rows_.RecordAt(ds, i);
            // A row without a record place in the dataset is read through the cached row instead;
            // its bookmark comes from there too.
            if (at < 0) {
                const auto& row = DataRow(i);
                for (TcxGridColumn* c : sorted) k.push_back(ValueOf(row, c));
                bookmarks[static_cast<std::size_t>(i)] = row.Bookmark;
                continue;
            }
            ds->WithRecordAt(at, [&] {
                for (TField* f : fields) k.push_back(f ? f->Value() : Variant::Null());
            });
            bookmarks[static_cast<std::size_t>(i)] = ds->BookmarkAt(at);
        }
        // Sorts row numbers, not rows. For values 30, 25, 30 in descending order the result is 0,
        // 2, 1: the two 30s keep the dataset's order, because equal keys return false in both
        // directions and the sort is stable. Further columns are compared only when the earlier
        // ones are equal.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const auto& ka = keys[static_cast<std::size_t>(a)];
            const auto& kb = keys[static_cast<std::size_t>(b)];
            for (std::size_t j = 0; j < sorted.size(); ++j) {
                int r = CompareValues(ka[j], kb[j]);
                if (r != 0) return sorted[j]->SortOrder() == soDescending ? r > 0 : r < 0;
            }
            return false;
        });
    } else {
        for (int i = 0; i < n; ++i) bookmarks[static_cast<std::size_t>(i)] = DataBookmark(i);
    }
    orderStale_ = false;
    rowOf_.clear();
    rowOf_.reserve(order_.size());
    // Builds the reverse lookup from bookmark to row, so RowOfBookmark need not search the order.
    for (std::size_t i = 0; i < order_.size(); ++i)
        rowOf_.emplace(bookmarks[static_cast<std::size_t>(order_[i])], static_cast<int>(i));
    return order_;
}

TcxCustomGridRecord* TcxGridTableView::RecordOf(TBookmark Bookmark) const {
    // One object per bookmark, made on demand and kept, so repeated calls return the same pointer.
    // The bookmark is not checked here; callers pass one they took from a row or from the dataset.
    auto& rec = records_[Bookmark];
    if (!rec) {
        rec = std::make_unique<TcxCustomGridRecord>();
        rec->view_ = const_cast<TcxGridTableView*>(this);
        rec->bookmark_ = Bookmark;
    }
    return rec.get();
}

TcxCustomGridRecord* TcxGridTableView::RecordAtRow(int Row) const {
    if (!Sorted()) {
        // The range is checked first, so out-of-range rows, -1 included, give null. Callers such
        // as GoToRow rely on that for rows that were not found.
        if (Row < 0 || Row >= DataCount()) return nullptr;
        return RecordOf(DataBookmark(Row));
    }
    const auto& order = Order();
    if (Row < 0 || Row >= static_cast<int>(order.size())) return nullptr;
    return RecordOf(DataBookmark(order[static_cast<std::size_t>(Row)]));
}

int TcxGridTableView::DataIndexOfBookmark(TBookmark Bookmark) const { return rows_.PlaceOf(link_->DataSet(), Bookmark); }

int TcxGridTableView::RowOfBookmark(TBookmark Bookmark) const {
    const int at = DataIndexOfBookmark(Bookmark);
    if (at < 0) return -1;
    if (!Sorted()) return at;
    // Called for its effect: it refreshes rowOf_, which may be out of date until then.
    Order();
    auto it = rowOf_.find(Bookmark);
    return it == rowOf_.end() ? -1 : it->second;
}

Variant TcxGridTableView::ValueOf(const vs::ui::TGridRows::Row& Row, const TcxGridColumn* Column) const {
    TField* f = Column->DataBinding()->Field();
    if (!f) return Variant::Null();
    int i = f->Index();
    // Values are stored by field index. A cached row with fewer values than that index gives null,
    // and a column without a field does too.
    if (i < 0 || i >= static_cast<int>(Row.Values.size())) return Variant::Null();
    return Row.Values[static_cast<std::size_t>(i)];
}

std::string TcxGridTableView::FieldTextOf(const vs::ui::TGridRows::Row& Row, const TcxGridColumn* Column) const {
    TField* f = Column->DataBinding()->Field();
    if (!f) return "";
    int i = f->Index();
    if (i < 0 || i >= static_cast<int>(Row.Texts.size())) return "";
    return Row.Texts[static_cast<std::size_t>(i)];
}

// Returns 0 for "no stored row": dataset closed, empty, or inserting a row that has no bookmark
// yet. Callers therefore treat 0 as no position.
TBookmark TcxGridTableView::CurrentBookmark() const {
    TDataSet* ds = link_->DataSet();
    if (!ds || !ds->Active()) return 0;
    if (ds->State() == dsInsert) return 0;
    if (ds->IsEmpty()) return 0;
    return ds->GetBookmark();
}

void TcxGridTableView::GoToRow(int Row) {
    TcxCustomGridRecord* r = RecordAtRow(Row);
    if (!r) return;
    TDataSet* ds = link_->DataSet();
    if (!r->Bookmark()) return;
    // Already on the row: return before the editor is accepted, so a click on the row being edited
    // does not close it here. While inserting, the move goes ahead whatever the bookmark says.
    if (ds->State() != dsInsert && ds->GetBookmark() == r->Bookmark()) return;
    // The typed text belongs to the row being left, so it is written before the move. If it is
    // refused, the exception keeps the dataset on that row.
    if (editing_) AcceptEditor();
    ds->GotoBookmark(r->Bookmark());
}

bool TcxGridTableView::SelectedBookmark(TBookmark b) const {
    // In single selection the focused row is the selected one; the row lookup rejects the bookmark
    // 0 of an empty or inserting dataset.
    if (!OptionsSelection.MultiSelect) return b == CurrentBookmark() && RowOfBookmark(b) >= 0;
    return std::find(selected_.begin(), selected_.end(), b) != selected_.end();
}

void TcxGridTableView::SetSelection(std::vector<TBookmark> Bookmarks) {
    if (!OptionsSelection.MultiSelect) return;
    // An unchanged list raises no event. The lists are compared in order, so the same rows in
    // another sequence count as a change.
    if (Bookmarks == selected_) return;
    selected_ = std::move(Bookmarks);
    if (OnSelectionChanged) OnSelectionChanged(this);
}

bool TcxGridTableView::CellEditable(TcxGridColumn* Column) const {
    // Every layer can forbid editing: the view, the column, its properties, the dataset and the
    // field. A column without a field is not editable either.
    if (!Column || !OptionsData.Editing || !Column->Options.Editing || Column->Properties()->ReadOnly) return false;
    TField* f = Column->DataBinding()->Field();
    TDataSet* ds = link_->DataSet();
    if (!f || !ds || !ds->CanModify() || !f->CanModify()) return false;
    TDataSource* src = link_->DataSource();
    // Either the row is already in edit state, or the data source lets an edit start by itself.
    // Without AutoEdit the program has to call Edit first.
    return link_->Editing() || (src && src->AutoEdit);
}

void TcxGridTableView::AcceptEditor() {
    if (!editing_) return;
    // An editor the person has not typed into writes nothing: what code wrote meanwhile stays.
    if (!editTyped_) {
        editing_ = false;
        return;
    }
    TcxGridColumn* c = controller_.FocusedColumn();
    TField* f = c ? c->DataBinding()->Field() : nullptr;
    // The column or its field has gone since the editor opened, so there is nowhere to write the
    // text.
    if (!c || !f) {
        editing_ = false;
        return;
    }
    TcxCustomEditProperties* p = c->Properties();
    if (p->OnValidate) {
        Variant display = editText_;
        std::string errorText = ByLanguage("Valor inválido", "Valor no válido", "Invalid value");
        bool error = false;
        p->OnValidate(c, display, errorText, error);
        if (error) throw Exception(errorText);  // the editor stays open with the text
        // The handler may have corrected the text through display, so what it left there is
        // written, not what was typed.
        editText_ = display.IsNullOrEmpty() ? std::string() : display.AsString();
    }
    // An unchanged text closes the editor without touching the dataset, and no edit is started for
    // it. A dataset that declines to enter edit state closes it too, and the typed text is lost.
    if (f->Text() == editText_ || (!link_->Editing() && !link_->Edit())) {
        editing_ = false;
        return;
    }
    // A text the field cannot take raises here, and the editor stays open with it, as after a
    // refusal of OnValidate. The field's own handlers may post the row meanwhile: that post
    // does not take the text a second time.
    if (accepting_) return;
    // Set around the write so that FieldChanged and a nested AcceptEditor leave the text alone. It
    // is cleared on both paths; left set, it would block later writes.
    accepting_ = true;
    try {
        f->SetText(editText_);
    } catch (...) {
        accepting_ = false;
        throw;
    }
    accepting_ = false;
    // Closed before the event and the post below: a post that asks for pending data through
    // UpdateData then finds no open editor.
    editing_ = false;
    if (p->OnEditValueChanged) p->OnEditValueChanged(c);
    // The edit state is asked again because the handler just called may have posted or cancelled
    // the row.
    if (p->ImmediatePost && link_->Editing()) link_->DataSet()->Post();
}

void TcxGridTableView::ToggleCheck(TcxGridColumn* Column) {
    auto* p = Column->PropertiesAs<TcxCheckBoxProperties>();
    TField* f = Column->DataBinding()->Field();
    if (!p || !f || !CellEditable(Column)) return;
    if (!link_->Editing() && !link_->Edit()) return;
    // Null reads as unchecked, so the first toggle of an empty field writes ValueChecked. The
    // value goes straight to the field, without opening the editor.
    f->SetValue(p->Checked(f->Value()) ? p->ValueUnchecked : p->ValueChecked);
    if (p->OnEditValueChanged) p->OnEditValueChanged(Column);
    if (p->ImmediatePost && link_->Editing()) link_->DataSet()->Post();
}

// ---- what a person sees

std::string TcxGridTableView::CellText(int Row, int VisibleColumn) const {
    TcxCustomGridRecord* r = RecordAtRow(Row);
    const auto& order = ShownColumns();
    if (!r || VisibleColumn < 0 || VisibleColumn >= static_cast<int>(order.size())) return "";
    TcxGridColumn* c = order[static_cast<std::size_t>(VisibleColumn)];
    // The cell being edited shows the editor's text, so a reader sees what is on the screen and
    // not what the field still holds.
    if (editing_ && c == controller_.FocusedColumn() && r->Bookmark() == CurrentBookmark()) return editText_;
    return c->CellText(r);
}

std::vector<TcxGridTableView::TColumnTexts> TcxGridTableView::ColumnTexts() const {
    // Held for the whole batch, so the fields to prepare are worked out once and not per cell.
    HoldTextFields held(*this);
    const auto& order = ShownColumns();
    const std::size_t n = static_cast<std::size_t>(std::max(RowCount(), 0));
    std::vector<TColumnTexts> out;
    out.reserve(order.size());
    for (TcxGridColumn* c : order) out.push_back(TColumnTexts{c, std::vector<std::string>(n)});
    for (std::size_t r = 0; r < n; ++r) {
        TcxCustomGridRecord* rec = RecordAtRow(static_cast<int>(r));
        // A row that can no longer be read keeps its empty texts, so the lists of the columns stay
        // equally long.
        if (!rec) continue;
        const bool atual = rec->Bookmark() == CurrentBookmark();
        for (TColumnTexts& c : out)
            c.Texts[r] = editing_ && c.Column == controller_.FocusedColumn() && atual ? editText_ : c.Column->CellText(rec);
    }
    return out;
}

std::vector<std::vector<std::string>> TcxGridTableView::Rows() const { return Rows(0, RowCount()); }

std::vector<std::vector<std::string>> TcxGridTableView::Rows(int From, int To) const {
    HoldTextFields held(*this);
    std::vector<std::vector<std::string>> out;
    const int m = VisibleColumnCount();
    // The range includes From and excludes To, and is cut to the rows that exist: From -2 and To 5
    // on three rows gives rows 0, 1 and 2. RowCount() is asked again at each step.
    for (int r = std::max(0, From); r < std::min(To, RowCount()); ++r) {
        std::vector<std::string> line;
        line.reserve(static_cast<std::size_t>(m));
        for (int c = 0; c < m; ++c) line.push_back(CellText(r, c));
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> TcxGridTableView::Captions() const {
    std::vector<std::string> out;
    for (TcxGridColumn* c : ShownColumns()) out.push_back(c->Caption());
    return out;
}

std::vector<std::string> TcxGridTableView::FooterTexts() const {
    std::vector<std::string> out;
    auto& items = const_cast<TcxGridDataController&>(dataController_).summary_;
    // Gives one text per shown column, in the order of Captions(), and an empty one for a column
    // without a summary. If a column has several active items, the last one is shown.
    for (TcxGridColumn* c : DisplayOrder()) {
        std::string t;
        for (int i = 0; i < items.footer_.Count(); ++i)
            if (items.footer_.Items(i)->Column == c && items.footer_.Items(i)->Kind != skNone)
                t = items.FooterSummaryTexts(i);
        out.push_back(t);
    }
    return out;
}

std::vector<vs::ui::TGridColumnDescription> TcxGridTableView::ColumnDescriptions() const {
    std::vector<vs::ui::TGridColumnDescription> out;
    for (TcxGridColumn* c : DisplayOrder()) {
        vs::ui::TGridColumnDescription d;
        d.Caption = c->Caption();
        d.FieldName = c->DataBinding()->FieldName();
        d.Field = c->DataBinding()->Field();
        d.Width = c->Width();
        d.Alignment = c->Properties()->AlignmentHorz;
        // Numeric fields are aligned to the right when the properties say left. A left alignment
        // chosen on purpose looks the same here and is turned too.
        if (d.Field && d.Field->IsNumeric() && d.Alignment == taLeftJustify) d.Alignment = taRightJustify;
        if (auto* n = c->PropertiesAs<TcxNumericProperties>()) d.DisplayFormat = n->DisplayFormat;
        if (auto* dt = c->PropertiesAs<TcxDateEditProperties>()) d.DisplayFormat = dt->DisplayFormat;
        out.push_back(std::move(d));
    }
    return out;
}

TcxStyle* TcxGridTableView::ContentStyle(TcxCustomGridRecord* Record, TcxGridColumn* Column) {
    // The most specific style wins: the column's, then the view's, then the style sheet's. The
    // handler runs last with that choice and may replace it, even with null.
    TcxStyle* s = Column && Column->Styles.Content ? Column->Styles.Content : Styles.Content;
    if (!s && Styles.StyleSheet) s = Styles.StyleSheet->Styles.Content;
    if (Styles.OnGetContentStyle) Styles.OnGetContentStyle(this, Record, Column, s);
    return s;
}

// ---- what the user does

void TcxGridTableView::HeaderClick(TcxGridColumn* Column, TShiftState Shift) {
    // Raised before the sorting checks, so a program can react to header clicks in a view that
    // does not sort.
    if (OnColumnHeaderClick) OnColumnHeaderClick(this, Column);
    if (!OptionsCustomize.ColumnSorting || !Column->Options.Sorting) return;
    // The first click sorts ascending and further ones alternate; a click does not return the
    // column to unsorted. Without Shift the other columns lose their sorting; with Shift this
    // column joins them at the lowest priority, or keeps its place if it was already sorted.
    TcxDataSortOrder next = Column->SortOrder() == soAscending ? soDescending : soAscending;
    if (!Shift.Contains(ssShift))
        for (TcxGridColumn* c : columns_)
            if (c != Column) c->SetSortOrder(soNone);
    Column->SetSortOrder(next);
}

void TcxGridTableView::CellClick(int Row, TcxGridColumn* Column, TShiftState Shift) {
    TcxCustomGridRecord* rec = RecordAtRow(Row);
    if (!rec) return;
    if (Control()) Control()->SetFocusedView(this);
    // The row moves before the column. Both steps accept an open editor, so refused text raises
    // here, before the selection changes or a click event is raised.
    GoToRow(Row);
    if (Column && Column->Options.Focusing) controller_.SetFocusedColumn(Column);
    if (OptionsSelection.MultiSelect) {
        TBookmark cur = rec->Bookmark();
        std::vector<TBookmark> sel = selected_;
        // Shift selects from the anchor to the clicked row and leaves the anchor in place: with
        // the anchor on row 2, a Shift click on row 5 selects 2 to 5, and one on row 0 then
        // selects 0 to 2. Adding Ctrl keeps the earlier selection. If the anchor's row is gone,
        // the click is treated as one without Shift.
        if (Shift.Contains(ssShift) && anchor_ && RowOfBookmark(anchor_) >= 0) {
            if (!Shift.Contains(ssCtrl)) sel.clear();
            int a = RowOfBookmark(anchor_), b = Row;
            for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
                TBookmark bm = RecordAtRow(i)->Bookmark();
                if (std::find(sel.begin(), sel.end(), bm) == sel.end()) sel.push_back(bm);
            }
        } else if (Shift.Contains(ssCtrl)) {
            // Ctrl toggles the one row and makes it the anchor, even when the click deselects it.
            if (std::find(sel.begin(), sel.end(), cur) == sel.end()) sel.push_back(cur);
            else EraseValue(sel, cur);
            anchor_ = cur;
        } else {
            sel = {cur};
            anchor_ = cur;
        }
        SetSelection(std::move(sel));
    }
    bool handled = false;
    if (OnCellClick) OnCellClick(this, rec, Column, handled);
    // A handler that sets handled stops the cell's own reaction, but focus and selection have
    // already changed by then.
    if (handled || !Column) return;
    if (Column->PropertiesAs<TcxCheckBoxProperties>()) {
        ToggleCheck(Column);
    } else if (auto* h = Column->PropertiesAs<TcxHyperLinkEditProperties>()) {
        if (h->OnStartClick) h->OnStartClick(Column);
    } else if (OptionsBehavior.ImmediateEditor && Column->CanEdit()) {
        controller_.ShowEdit();
    }
}

void TcxGridTableView::CellDblClick(int Row, TcxGridColumn* Column) {
    bool handled = false;
    if (OnCellDblClick) OnCellDblClick(this, RecordAtRow(Row), Column, handled);
    // The general event is for double clicks that the cell handler did not claim.
    if (!handled && OnDblClick) OnDblClick(this);
}

void TcxGridTableView::KeyDown(Word& Key, TShiftState Shift) {
    TcxGridColumn* col = controller_.FocusedColumn();
    if (editing_) {
        if (OnEditKeyDown) OnEditKeyDown(this, col, Key, Shift);
        // A key of 0 means the handler used it up. The same convention tells the caller: this
        // method sets Key to 0 for what it handled and leaves other keys as they were.
        if (Key == 0) return;
        switch (Key) {
            case VK_RETURN:
                // Refused text raises here, so the focus does not move on and the editor stays
                // open.
                AcceptEditor();
                if (OptionsBehavior.GoToNextCellOnEnter) controller_.FocusNextCell(true, true);
                Key = 0;
                return;
            case VK_ESCAPE:
                editing_ = false;
                Key = 0;
                return;
            // These keys write the text first and then fall to the second switch, which moves the
            // focus. Left, right, Home and End stay with the editor.
            case VK_UP: case VK_DOWN: case VK_TAB:
                AcceptEditor();
                break;
            default:
                return;  // the editor keeps the other keys
        }
    } else {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
        if (Key == 0) return;
    }
    switch (Key) {
        case VK_UP: controller_.GoToPrev(false); break;
        case VK_DOWN: controller_.GoToNext(false); break;
        case VK_LEFT: controller_.FocusNextCell(false, false); break;
        case VK_RIGHT: controller_.FocusNextCell(true, false); break;
        case VK_HOME: if (Shift.Contains(ssCtrl)) controller_.GoToFirst(); else controller_.SetFocusedColumnIndex(0); break;
        case VK_END: if (Shift.Contains(ssCtrl)) controller_.GoToLast(); else controller_.SetFocusedColumnIndex(VisibleColumnCount() - 1); break;
        // Tab wraps round the columns of the same row and does not go on to the next row; Shift
        // reverses the direction.
        case VK_TAB: controller_.FocusNextCell(!Shift.Contains(ssShift), true); break;
        case VK_RETURN:
            if (OptionsBehavior.GoToNextCellOnEnter) controller_.FocusNextCell(true, true);
            else return;
            break;
        case VK_F2: controller_.ShowEdit(); break;
        case VK_SPACE:
            if (col && col->PropertiesAs<TcxCheckBoxProperties>()) ToggleCheck(col);
            else return;
            break;
        case VK_INSERT:
            // Insert works with no modifier key held, and needs both the view's option and a
            // dataset that can be changed.
            if (Shift.Empty() && OptionsData.Inserting && link_->DataSet() && link_->DataSet()->CanModify())
                link_->DataSet()->Insert();
            else return;
            break;
        default:
            return;
    }
    Key = 0;
}

void TcxGridTableView::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
    // Enter, Esc and Tab have their effect in KeyDown; their characters must not end up in the
    // text.
    if (Key == 0 || Key == 13 || Key == 27 || Key == 9) return;
    if (!editing_) {
        TcxGridColumn* col = controller_.FocusedColumn();
        // A printable character opens the editor by itself when ImmediateEditor is on. Check boxes
        // are left out, since they toggle and take no text. CellEditable is false for a null
        // column, so the properties are asked only of a real one.
        if (Key < 32 || !OptionsBehavior.ImmediateEditor || !CellEditable(col) ||
            col->PropertiesAs<TcxCheckBoxProperties>())
            return;
        controller_.ShowEdit();
        // ShowEdit also needs a focused row, so it can decline a cell that passed the checks
        // above.
        if (!editing_) return;
        editText_.clear();  // typing replaces the value
    }
    editTyped_ = true;
    if (Key == 8) {
        // Backspace goes through UTF-32 to remove a whole code point: "né" takes three bytes in
        // UTF-8, and dropping the last byte would leave a broken character, where this gives "n".
        std::u32string u = Utf8ToUtf32(editText_);
        if (!u.empty()) u.pop_back();
        editText_ = Utf32ToUtf8(u);
    } else if (Key >= 32) {
        editText_ += Utf32ToUtf8(std::u32string(1, Key));
    }
    Key = 0;
}

// ---------------------------------------------------------------- bands

TcxGridBand* TcxGridBands::Add() {
    items_.push_back(std::make_unique<TcxGridBand>());
    // The index is the band's place in the list, counted after the insertion, so the first band
    // gets 0. Columns refer to their band by this number through Position.BandIndex.
    items_.back()->index_ = Count() - 1;
    return items_.back().get();
}

TcxGridBand* TcxGridBands::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<std::size_t>(Index)].get();
}

// ---------------------------------------------------------------- levels

TcxGridLevel::TcxGridLevel(TComponent* AOwner) : TComponent(AOwner) {}

TcxGridLevel::~TcxGridLevel() {
    // Cuts the links in all three directions: the parent's list, the children's parent pointer and
    // the view. Children and view are not freed here; they live on without this level.
    if (parent_) EraseValue(parent_->levels_, this);
    for (TcxGridLevel* l : levels_) l->parent_ = nullptr;
    if (view_) {
        view_->level_ = nullptr;
        view_->grid_ = nullptr;
    }
}

void TcxGridLevel::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == view_) view_ = nullptr;
    // A component that is not a level casts to null, which is not in the list, so nothing is
    // erased.
    EraseValue(levels_, static_cast<TcxGridLevel*>(dynamic_cast<TcxGridLevel*>(AComponent)));
}

void TcxGridLevel::SetGridView(TcxCustomGridView* View) {
    if (View == view_) return;
    // The old view is released fully before the new one is linked, so it no longer points to this
    // level or its grid, and its later removal is not reported here on account of this link.
    if (view_) {
        view_->level_ = nullptr;
        view_->grid_ = nullptr;
        view_->RemoveFreeNotification(this);
    }
    view_ = View;
    if (view_) {
        view_->level_ = this;
        view_->grid_ = grid_;
        view_->FreeNotification(this);
    }
}

TcxGridLevel* TcxGridLevel::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return levels_[static_cast<std::size_t>(Index)];
}

TcxGridLevel* TcxGridLevel::Add() {
    // Prefers the grid's owner, normally the form, then this level's owner, and last the level
    // itself, so that child levels are owned beside the other components of the form.
    TComponent* owner = grid_ && grid_->Owner() ? grid_->Owner() : (Owner() ? Owner() : this);
    auto* l = Create<TcxGridLevel>(owner);
    l->Attach(grid_, this);
    return l;
}

void TcxGridLevel::Attach(TcxGrid* Grid, TcxGridLevel* Parent) {
    grid_ = Grid;
    parent_ = Parent;
    if (Parent) {
        Parent->levels_.push_back(this);
        // The parent asks to be told when this level goes, so that it can drop it from its list.
        FreeNotification(Parent);
    }
    // A view may have been set before the level was attached; it learns its grid here.
    if (view_) view_->grid_ = Grid;
}

// ---------------------------------------------------------------- the grid

TcxGrid::TcxGrid(TComponent* AOwner) : TcxControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    // The root is an invisible container: the levels a person sees are its children, and nested
    // details lie below those. It gets grid_ directly, since it has no parent to be attached to.
    root_ = Create<TcxGridLevel>(this);
    root_->grid_ = this;
}

TcxGrid::~TcxGrid() = default;

void TcxGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TcxControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == activeLevel_) activeLevel_ = nullptr;
    if (AComponent == focusedView_) focusedView_ = nullptr;
    // The root is owned by the grid and can be destroyed before it; ActiveLevel() checks for null
    // for that reason.
    if (AComponent == root_) root_ = nullptr;
}

// Levels and views usually belong to the form, not the grid: the grid asks to hear when they go.
void TcxGrid::SetActiveLevel(TcxGridLevel* Level) {
    activeLevel_ = Level;
    if (Level) Level->FreeNotification(this);
}

void TcxGrid::SetFocusedView(TcxCustomGridView* View) {
    focusedView_ = View;
    if (View) View->FreeNotification(this);
}

TcxGridLevel* TcxGrid::ActiveLevel() const {
    if (activeLevel_) return activeLevel_;
    // Unless a level was chosen, the first one under the root is active.
    return root_ && root_->Count() > 0 ? root_->Items(0) : nullptr;
}

TcxCustomGridView* TcxGrid::ActiveView() const {
    TcxGridLevel* l = ActiveLevel();
    return l ? l->GridView() : nullptr;
}

TcxGridTableView* TcxGrid::FocusedView() const {
    // A focused view that is no table view gives null, without falling back to the active view.
    if (focusedView_) return dynamic_cast<TcxGridTableView*>(focusedView_);
    return dynamic_cast<TcxGridTableView*>(ActiveView());
}

bool TcxGrid::WantsKey(Word Key, TShiftState Shift) const {
    if (Shift.Contains(ssAlt)) return false;
    TcxGridTableView* v = FocusedView();
    switch (Key) {
        // Navigation keys are claimed even when there is no view, so they do not move the focus to
        // another control.
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
            return true;
        case VK_TAB:
            return v && v->OptionsBehavior.FocusCellOnTab && !Shift.Contains(ssCtrl);
        case VK_RETURN:
        case VK_ESCAPE:
            // Enter is claimed while editing or when it moves to the next cell, Esc only while
            // editing. Otherwise both are left to the form.
            return v && (v->Controller()->IsEditing() || (Key == VK_RETURN && v->OptionsBehavior.GoToNextCellOnEnter));
        default:
            return false;
    }
}

void TcxGrid::DefaultKeyDown(Word& Key, TShiftState Shift) {
    if (TcxGridTableView* v = FocusedView()) v->KeyDown(Key, Shift);
}

void TcxGrid::DefaultKeyPress(char32_t& Key) {
    if (TcxGridTableView* v = FocusedView()) v->KeyPress(Key);
}

void TcxGrid::DoExit() {
    // The open editor is accepted before the focus leaves. Refused text raises here, and the base
    // class does not get to run its exit handling.
    if (TcxGridTableView* v = FocusedView()) v->Controller()->HideEdit(true);
    TcxControl::DoExit();
}

bool IsGridSite(const TControl* Control) { return dynamic_cast<const TcxGrid*>(Control) != nullptr; }

// ---------------------------------------------------------------- user actions

namespace vs::ui::user {

namespace {

TcxGrid* GridOf(TcxGridTableView* View, const std::string& what) {
    TcxGrid* g = View->Control();
    if (!g) throw ETestFailure("a user cannot " + what + ": the view is on no grid");
    // Accepts the grid's active view, or a detail view, whose level has a parent other than
    // g->Levels(). A view on another top-level level is not in front and cannot be clicked.
    if (g->ActiveView() != View && !(View->Level() && View->Level()->Parent() && View->Level()->Parent() != g->Levels()))
        throw ETestFailure("a user cannot " + what + ": the view is not the grid's active view");
    return g;
}

TcxGridColumn* ColumnAt(TcxGridTableView* View, int VisibleColumn, const std::string& what) {
    if (VisibleColumn < 0 || VisibleColumn >= View->VisibleColumnCount())
        throw ETestFailure("a user cannot " + what + ": there is no such visible column");
    return View->VisibleColumns(VisibleColumn);
}

std::string Describe(TcxGridTableView* v) { return v->Name().empty() ? std::string("a grid view") : v->Name(); }

void FocusGrid(TcxGrid* g) {
    // A grid that already has the focus is left alone. The mouse flag is reset by a destructor, so
    // an exception from a handler cannot leave it set.
    if (g->CanFocus() && !g->Focused()) {
        TWinControl::SetMouseFocus(true);
        struct Reset {
            ~Reset() { TWinControl::SetMouseFocus(false); }
        } reset;
        g->SetFocus();
    }
}

}  // namespace

void ClickHeader(TcxGridTableView* View, int VisibleColumn, TShiftState Shift) {
    std::string what = "click header " + std::to_string(VisibleColumn) + " of " + Describe(View);
    TcxGrid* g = GridOf(View, what);
    if (!View->OptionsView.Header) throw ETestFailure("a user cannot " + what + ": the view shows no header");
    // The column is found before the action starts, so a bad index fails without moving the focus
    // or running a handler.
    TcxGridColumn* c = ColumnAt(View, VisibleColumn, what);
    GridUserAction(g, what, [&] { View->HeaderClick(c, Shift); });
}

void ClickCell(TcxGridTableView* View, int Row, int VisibleColumn, TShiftState Shift) {
    std::string what = "click cell " + std::to_string(Row) + "," + std::to_string(VisibleColumn) + " of " + Describe(View);
    TcxGrid* g = GridOf(View, what);
    TcxGridColumn* c = ColumnAt(View, VisibleColumn, what);
    if (Row < 0 || Row >= View->RowCount()) throw ETestFailure("a user cannot " + what + ": there is no such row");
    GridUserAction(g, what, [&] {
        FocusGrid(g);
        // The control losing the focus may have kept it in its exit handler; the click then has no
        // effect.
        if (!g->Focused()) return;
        View->CellClick(Row, c, Shift);
    });
}

void DblClickCell(TcxGridTableView* View, int Row, int VisibleColumn) {
    // A double click starts with a complete single click, with its selection and events. Grid and
    // column are looked up after it, because its handlers may have changed the view.
    ClickCell(View, Row, VisibleColumn);
    std::string what = "double-click " + Describe(View);
    TcxGrid* g = GridOf(View, what);
    TcxGridColumn* c = ColumnAt(View, VisibleColumn, what);
    GridUserAction(g, what, [&] { View->CellDblClick(Row, c); });
}

namespace {
// A null Text presses the key without changing what the editor holds; an empty string clears it.
// The text is set in one step, so no key events are raised for its characters.
void EditCell(TcxGridTableView* View, int Row, int VisibleColumn, const std::string* Text, Word Pressed, TShiftState Shift) {
    ClickCell(View, Row, VisibleColumn);
    TcxGrid* g = View->Control();
    // The click may have been refused or may have taken the view off its grid; nothing is typed
    // then.
    if (!g || !g->Focused()) return;
    std::string what = "type into " + Describe(View);
    GridUserAction(g, what, [&] {
        // The click may already have opened the editor, in which case this call does nothing. The
        // check after it tells an editable cell from one that refused.
        View->Controller()->ShowEdit();
        if (!View->Controller()->IsEditing()) throw ETestFailure("a user cannot " + what + ": the cell is not editable");
        if (Text) View->Controller()->SetEditingText(*Text);
    });
    // Sent as an ordinary key stroke to the active form, outside the action above, so it takes the
    // same path as a key pressed by a person and can accept or cancel the text.
    Key(Pressed, Shift);
}
}  // namespace

void TypeInCell(TcxGridTableView* View, int Row, int VisibleColumn, const std::string& Text) {
    EditCell(View, Row, VisibleColumn, &Text, VK_RETURN, {});
}

void KeyInCell(TcxGridTableView* View, int Row, int VisibleColumn, Word Pressed, TShiftState Shift) {
    EditCell(View, Row, VisibleColumn, nullptr, Pressed, Shift);
}

void KeyInCell(TcxGridTableView* View, int Row, int VisibleColumn, const std::string& Text, Word Pressed, TShiftState Shift) {
    EditCell(View, Row, VisibleColumn, &Text, Pressed, Shift);
}

void ClickCellButton(TcxGridTableView* View, int Row, int VisibleColumn, int ButtonIndex) {
    std::string what = "click the button of cell " + std::to_string(Row) + "," + std::to_string(VisibleColumn) + " of " +
                       Describe(View);
    TcxGridColumn* c = ColumnAt(View, VisibleColumn, what);
    TcxCustomGridRecord* r = Row >= 0 && Row < View->RowCount() ? View->ViewData()->Rows(Row) : nullptr;
    // Asks for the properties of this record, since OnGetProperties can give each row different
    // buttons; the column's own are used if the row does not exist.
    auto* p = dynamic_cast<TcxButtonEditProperties*>(r ? c->PropertiesFor(r) : c->Properties());
    if (!p || ButtonIndex < 0 || ButtonIndex >= static_cast<int>(p->Buttons.size()) ||
        !p->Buttons[static_cast<std::size_t>(ButtonIndex)].Visible)
        throw ETestFailure("a user cannot " + what + ": the cell has no such button");
    // The cell is clicked first, so its row is normally the focused one when the button's handler
    // runs.
    ClickCell(View, Row, VisibleColumn);
    GridUserAction(GridOf(View, what), what, [&] {
        if (p->OnButtonClick) p->OnButtonClick(c, ButtonIndex);
    });
}

void ToggleExpanded(TcxGridTableView* View, int Row) {
    std::string what = "expand row " + std::to_string(Row) + " of " + Describe(View);
    TcxGrid* g = GridOf(View, what);
    TcxCustomGridRecord* r = Row >= 0 && Row < View->RowCount() ? View->ViewData()->Rows(Row) : nullptr;
    if (!r || !r->Expandable()) throw ETestFailure("a user cannot " + what + ": the row has no detail");
    // Works on the expand mark alone: the row is neither clicked nor focused, and the selection
    // stays as it is.
    GridUserAction(g, what, [&] { r->SetExpanded(!r->Expanded()); });
}

}  // namespace vs::ui::user
