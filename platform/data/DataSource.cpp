// Data sources and data links: how bound controls hear of a dataset's changes.

#include <algorithm>

#include "platform/data/DataSetInternal.h"

// ---------------------------------------------------------------- TDataSource

TDataSource::~TDataSource() {
    if (dataSet_) {
        auto& s = dataSet_->sources_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
        dataSet_ = nullptr;
    }
    // The links are cut directly, not through UpdateState, so neither ActiveChanged nor
    // EditingChanged runs here. With dataSource_ null, a link destroyed later does not call
    // DropLink on this source.
    for (TDataLink* l : links_) {
        l->dataSource_ = nullptr;
        l->active_ = l->editing_ = false;
    }
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        auto& s = dataSet_->sources_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->sources_.push_back(this);
    // Changes nothing when the new dataset is in the same state as the old one: going from one
    // dataset in dsBrowse to another, DataEvent returns early. The loop below is then what tells
    // the active links that the rows are different.
    DataEvent(deUpdateState, nullptr);
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        if (l->active_) l->DataSetChanged();
}

// A disabled source reports dsInactive even while its dataset is open, which is how
// SetEnabled(false) makes the links inactive.
TDataSetState TDataSource::State() const {
    if (!dataSet_ || !enabled_) return dsInactive;
    return dataSet_->State();
}

void TDataSource::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    DataEvent(deUpdateState, nullptr);
}

void TDataSource::Edit() {
    if (AutoEdit && dataSet_ && State() == dsBrowse) dataSet_->Edit();
}

// A state change is handled before the enabled test, because links must also hear that the source
// has become inactive. Other events are dropped while it is inactive.
void TDataSource::DataEvent(TDataEvent event, TField* field) {
    if (event == deUpdateState) {
        TDataSetState st = State();
        if (st == lastState_) return;
        // Stored before the links are told, so a nested deUpdateState for the same state returns
        // at once.
        lastState_ = st;
        for (TDataLink* l : vs::data::ListCopy<TDataLink>(links_)) l->UpdateState();
        if (OnStateChange) OnStateChange(this);
        return;
    }
    if (!enabled_ || State() == dsInactive) return;
    // A link that left while an earlier one heard the event is not told; the search for it is
    // made only once one has left, as a source of a hundred edits would pay it squared.
    const std::uint64_t dropped = linksDropped_;
    for (TDataLink* l : vs::data::ListCopy<TDataLink>(links_)) {
        if (linksDropped_ != dropped && std::find(links_.begin(), links_.end(), l) == links_.end()) continue;
        l->Notify(event, field);
    }
    switch (event) {
        case deFieldChange:
            if (OnDataChange) OnDataChange(this, field);
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange) OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(this);
            break;
        default:
            break;
    }
}

// The link's own dataSource_ is left as it is; the callers reset it. The raised count makes a
// DataEvent walk in progress start checking that its remaining links are still listed.
void TDataSource::DropLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    ++linksDropped_;
}

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink() {
    if (dataSource_) {
        dataSource_->DropLink(this);
        dataSource_ = nullptr;
    }
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->DropLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->links_.push_back(this);
    // Called on the link itself, since the source's state has not changed and its DataEvent would
    // stop at lastState_.
    UpdateState();
    if (active_) DataSetChanged();
}

TDataSet* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const { return active_; }

bool TDataLink::Editing() const { return editing_; }

// The result is the state reached, not whether this call started the edit: a ReadOnly link still
// returns true if its dataset was already being edited.
bool TDataLink::Edit() {
    if (!ReadOnly && dataSource_) dataSource_->Edit();
    return editing_;
}

// Reports only transitions: dsInactive to dsInsert calls ActiveChanged, then EditingChanged, while
// dsEdit to dsInsert calls neither. The state is read again after ActiveChanged, whose handler may
// have altered it.
void TDataLink::UpdateState() {
    bool active = dataSource_ && dataSource_->State() != dsInactive;
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    }
    TDataSetState st = dataSource_ ? dataSource_->State() : dsInactive;
    bool editing = active && (st == dsEdit || st == dsInsert);
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::Notify(TDataEvent event, TField* field) {
    switch (event) {
        case deFieldChange:
        case deRecordChange:
            RecordChanged(field);
            break;
        case deDataSetChange:
            DataSetChanged();
            break;
        case deDataSetScroll:
            DataSetScrolled(0);
            break;
        case deLayoutChange:
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateData();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            FocusControl(field);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- TFieldDataLink

TField* TFieldDataLink::Field() const {
    TDataSet* ds = DataSet();
    if (!ds || !Active() || FieldName.empty()) return nullptr;
    return ds->FindField(FieldName);
}

void TFieldDataLink::ActiveChanged() {
    if (OnActiveChange) OnActiveChange(this);
    // Also runs on deactivation, when Field() already returns null.
    if (OnDataChange) OnDataChange(this);
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::RecordChanged(TField* field) {
    // Told by its name whether the changed field is the link's (a dataset holds one field of
    // a name), instead of looking the link's field up for every change on the source.
    if (field) {
        // A null field means the whole record may have changed, so it skips this test and always
        // reaches OnDataChange.
        TDataSet* ds = DataSet();
        if (!ds || !Active() || FieldName.empty() || field->DataSet() != ds || !SameText(field->FieldName, FieldName))
            return;
    }
    if (OnDataChange) OnDataChange(this);
}

void TFieldDataLink::UpdateData() {
    if (OnUpdateData) OnUpdateData(this);
}

void TFieldDataLink::FocusControl(TField* field) {
    // Without the null test, a null field would match a link whose own Field() is null.
    if (field && field == Field() && OnFocus) OnFocus(this);
}
