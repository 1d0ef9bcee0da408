/*
 * Reads dataset rows for a grid and plays a person's actions on it. Rows come two ways: Get keeps
 * a full list with an index by bookmark, while At reads one row on demand into a small cache. The
 * other lookups compute positions straight from the dataset. All of them share one numbering: a
 * row being inserted has bookmark 0 and takes a place of its own, pushing the records from there
 * on down by one. GridUserAction checks that a person could reach the control, runs the action,
 * then does the modal loop's follow-up work.
 */
#include "platform/ui/Grids.h"

#include <algorithm>

#include "platform/rtl/ScopedFlag.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIDriver.h"

// ---------------------------------------------------------------- TCustomGrid

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

// Arrows claimed here are kept from the form's dialog handling; Tab, Enter and Esc are not
// claimed, so they still reach it.
bool TCustomGrid::WantsKey(Word Key, TShiftState Shift) const {
    if (Shift.Contains(ssAlt)) return false;
    switch (Key) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
            return true;
        default:
            return false;
    }
}

namespace vs::ui {

// ---------------------------------------------------------------- TGridRows

TGridRows::Row TGridRows::ReadCurrent(TDataSet* ds) const { return ReadFields(ds, ds->GetBookmark()); }

// The dataset must already stand on the wanted record. Skipped fields keep their slot as Null and
// empty text, so a field's number still indexes both vectors.
TGridRows::Row TGridRows::ReadFields(TDataSet* ds, TBookmark Bookmark) const {
    Row r;
    r.Bookmark = Bookmark;
    int n = ds->FieldCount();
    r.Values.resize(static_cast<std::size_t>(n), Variant::Null());
    r.Texts.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // (a grid that named its fields reads those alone)
        if (!textFields_.empty() && !(static_cast<std::size_t>(i) < textFields_.size() && textFields_[static_cast<std::size_t>(i)]))
            continue;
        TField* f = ds->Fields[i];
        r.Values[static_cast<std::size_t>(i)] = f->Value();
        r.Texts[static_cast<std::size_t>(i)] = f->DisplayText();
    }
    return r;
}

// Cached rows hold blanks for the fields left out before, so a new choice has to discard both the
// list and the rows read singly.
void TGridRows::SetTextFields(std::vector<bool> Fields) {
    if (Fields == textFields_) return;
    textFields_ = std::move(Fields);
    stale_ = true;
    read_.clear();
    currentKnown_ = false;
}

// Has to follow any change that moves rows in rows_, or IndexOf returns old places.
void TGridRows::Reindex() {
    ++generation_;
    index_.clear();
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].Bookmark, static_cast<int>(i));
}

const std::vector<TGridRows::Row>& TGridRows::Get(TDataSet* ds) {
    if (!ds || !ds->Active()) {
        rows_.clear();
        index_.clear();
        stale_ = true;
        currentStale_ = false;
        return rows_;
    }
    // A call that arrives while rows are being read gets the previous list instead of starting a
    // second walk.
    if ((!stale_ && !currentStale_) || reading_) return rows_;
    TDataSetState st = ds->State();
    if (st == dsEdit || st == dsInsert) {
        // Walking would post the row: keep the rows read before and show the current one as
        // it stands.
        if (currentRead_ && !currentStale_ && !stale_) return rows_;
        if (stale_) {
            // Not read since they changed: each record is read where it lies, without moving.
            vs::ScopedFlag done(reading_);
            const int n = ds->RecordCount();
            // RecNo counts from 1 and places from 0: editing record 3 gives 2. That row is read
            // from the fields, to show what has been typed.
            const int editing = st == dsEdit ? ds->RecNo() - 1 : -1;
            std::vector<Row> rows;
            rows.reserve(static_cast<std::size_t>(n) + 1);
            for (int at = 0; at < n; ++at) {
                if (at == editing) {
                    rows.push_back(ReadCurrent(ds));
                    continue;
                }
                Row r;
                ds->WithRecordAt(at, [&] { r = ReadFields(ds, ds->BookmarkAt(at)); });
                rows.push_back(std::move(r));
            }
            if (const int ins = InsertPlace(ds); ins >= 0)
                rows.insert(rows.begin() + std::min(ins, static_cast<int>(rows.size())), ReadCurrent(ds));
            rows_ = std::move(rows);
            Reindex();
            stale_ = false;
            currentRead_ = true;
            currentStale_ = false;
            return rows_;
        }
        currentRead_ = true;
        currentStale_ = false;
        Row cur = ReadCurrent(ds);
        // An edited row keeps its bookmark and place, so it is replaced without a new index.
        int at = st == dsEdit ? IndexOf(cur.Bookmark) : -1;
        if (at >= 0) {
            rows_[static_cast<std::size_t>(at)] = std::move(cur);
        } else {
            // A new row: it stands where the dataset put it (RecNo counts it while inserting).
            int pos = std::clamp(ds->RecNo() - 1, 0, static_cast<int>(rows_.size()));
            // Drops the earlier copy of the row being inserted, which would otherwise stay beside
            // the new one. The list may shrink, so pos is limited again: 5 rows and RecNo 6 give
            // 5, then 4 after the removal.
            std::erase_if(rows_, [](const Row& r) { return r.Bookmark == 0; });
            pos = std::min(pos, static_cast<int>(rows_.size()));
            rows_.insert(rows_.begin() + pos, std::move(cur));
            Reindex();
        }
        return rows_;
    }
    currentRead_ = false;
    if (!stale_) {
        // Only the current row changed since the last read.
        currentStale_ = false;
        int at = ds->IsEmpty() ? -1 : IndexOf(ds->GetBookmark());
        // The count must match too. After a cancelled insert, 5 rows remain for 4 records; after a
        // post, the new bookmark is not indexed yet. Both cases fall through to the full walk.
        if (at >= 0 && rows_.size() == static_cast<std::size_t>(ds->RecordCount())) {
            rows_[static_cast<std::size_t>(at)] = ReadCurrent(ds);
            return rows_;
        }
    }
    vs::ScopedFlag done(reading_);
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(ds->RecordCount()));
    TBookmark keep = ds->GetBookmark();
    // The walk moves the dataset's cursor, so controls are held off until it is back on the kept
    // record. Both exits enable them again, as the calls must balance.
    ds->DisableControls();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) rows.push_back(ReadCurrent(ds));
        if (keep && ds->BookmarkValid(keep)) ds->GotoBookmark(keep);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    // Replaced after the walk has finished, so an error on the way leaves the old rows whole.
    rows_ = std::move(rows);
    Reindex();
    stale_ = false;
    currentStale_ = false;
    return rows_;
}

int TGridRows::IndexOf(TBookmark Bookmark) const {
    auto it = index_.find(Bookmark);
    return it == index_.end() ? -1 : it->second;
}

int TGridRows::InsertPlace(TDataSet* ds) const {
    if (!ds || !ds->Active() || ds->State() != dsInsert) return -1;
    // An appended row lands just past the last record: RecNo 4 with 3 records gives 3.
    return std::clamp(ds->RecNo() - 1, 0, ds->RecordCount());
}

int TGridRows::Count(TDataSet* ds) {
    if (!ds || !ds->Active()) return 0;
    // While the dataset's controls are disabled the grid shows what it showed.
    if (ds->ControlsDisabled() && lastCount_ >= 0) return lastCount_;
    lastCount_ = ds->RecordCount() + (InsertPlace(ds) >= 0 ? 1 : 0);
    return lastCount_;
}

TBookmark TGridRows::BookmarkAt(TDataSet* ds, int Index) {
    if (!ds || !ds->Active()) return 0;
    const int ins = InsertPlace(ds);
    if (Index == ins) return 0;
    // With the insertion at 2, row 1 is record 1, row 2 has no record and row 5 is record 4.
    return ds->BookmarkAt(ins >= 0 && Index > ins ? Index - 1 : Index);
}

// Gives -1 both for a row that does not exist and for one whose values must come from the fields.
int TGridRows::RecordAt(TDataSet* ds, int Index) {
    if (!ds || !ds->Active() || Index < 0) return -1;
    const int ins = InsertPlace(ds);
    if (Index == ins) return -1;
    const int at = ins >= 0 && Index > ins ? Index - 1 : Index;
    if (at >= ds->RecordCount()) return -1;
    // the current row read from its fields (in edit, as typed)
    if (ins < 0 && ds->State() == dsEdit && at == ds->RecNo() - 1) return -1;
    return at;
}

int TGridRows::PlaceOf(TDataSet* ds, TBookmark Bookmark) {
    if (!ds || !ds->Active()) return -1;
    const int ins = InsertPlace(ds);
    if (Bookmark == 0) return ins;
    const int at = ds->IndexOfBookmark(Bookmark);
    if (at < 0) return -1;
    // The reverse shift: with the insertion at 2, record 1 stays at row 1 and record 2 shows at
    // row 3.
    return ins >= 0 && at >= ins ? at + 1 : at;
}

// Use the returned reference before the next call, which may overwrite current_ or empty the
// cache.
const TGridRows::Row& TGridRows::At(TDataSet* ds, int Index) {
    static const Row none;
    if (!ds || !ds->Active() || Index < 0) return none;
    if (ds->ControlsDisabled())
        if (auto kept = read_.find(Index); kept != read_.end()) return kept->second;
    const int ins = InsertPlace(ds);
    // The row being inserted and the current row are read from the fields, as they stand now.
    const int current = ins >= 0 ? ins : (ds->IsEmpty() ? -1 : ds->RecNo() - 1);
    if (Index == current) {
        if (!currentKnown_ || current_.Bookmark != ds->GetBookmark()) {
            vs::ScopedFlag done(reading_);
            current_ = ReadCurrent(ds);
            currentKnown_ = true;
            // The copy lets this row be found in the cache while controls are disabled, even after
            // the cursor has moved on.
            read_[Index] = current_;
        }
        return current_;
    }
    const int at = ins >= 0 && Index > ins ? Index - 1 : Index;
    if (at >= ds->RecordCount()) return none;
    auto it = read_.find(Index);
    if (it != read_.end()) return it->second;
    vs::ScopedFlag done(reading_);
    Row r;
    ds->WithRecordAt(at, [&] { r = ReadFields(ds, ds->BookmarkAt(at)); });
    // (rows read for a walk over every row are not all kept: a window's worth and more)
    constexpr std::size_t kKept = 4096;
    if (read_.size() >= kKept) read_.clear();
    return read_.emplace(Index, std::move(r)).first->second;
}

int TGridRows::CurrentIndex(TDataSet* ds) {
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != dsInsert)) return -1;
    // Get comes first because IndexOf searches the index it builds.
    Get(ds);
    if (ds->State() == dsInsert) return IndexOf(0);
    return IndexOf(ds->GetBookmark());
}

// ---------------------------------------------------------------- formats

std::string FormatGridValue(const Variant& Value, const std::string& DisplayFormat, const std::string& FieldText) {
    if (DisplayFormat.empty() || Value.IsNullOrEmpty()) return FieldText;
    // A format that raises an error falls back to the field's own text.
    try {
        if (Value.Type() == varDate) return FormatDateTime(DisplayFormat, Value.AsDateTime());
        if (Value.IsNumeric()) return FormatFloat(DisplayFormat, Value.AsFloat());
    } catch (Exception&) {
    }
    return FieldText;
}

// ---------------------------------------------------------------- user actions

void GridUserAction(TControl* Control, const std::string& What, const std::function<void()>& Action) {
    auto impossible = [&](const std::string& why) { throw ETestFailure("a user cannot " + What + ": " + why); };
    // The form is checked first, since the next checks dereference it.
    TCustomForm* form = GetParentForm(Control);
    if (!form) impossible("it is on no form");
    if (!form->Visible()) impossible("its form is not shown");
    if (!Screen->CanReach(form)) impossible("a modal form is in front of its form");
    if (!Control->Showing()) impossible("it is not visible");
    if (!Control->EnabledChain()) impossible("it is disabled");
    try {
        Action();
    } catch (ETestFailure&) {
        // Test failures must reach the test; other errors go to the application's handler, as they
        // would for a real user action.
        throw;
    } catch (...) {
        Application->HandleException(Control);
    }
    // The action may have set a ModalResult or released a form, so the modal form is closed first
    // and released forms are freed last. Control may be gone afterwards.
    if (TCustomForm* m = Screen->ModalForm()) m->CheckModalClose();
    ProcessReleases();
}

}  // namespace vs::ui
