// The dataset state machine: opening, navigation, editing with Delphi's order of events,
// the record cache behind cached updates, filters, look-ups and bookmarks.

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/data/DataSetInternal.h"
#include "platform/rtl/ScopedFlag.h"
#include "platform/rtl/ThreadOwned.h"

using vs::data::RecordBuffer;
using vs::data::SortKey;

namespace {

// The data type of the field class NewField makes for `type`.
TFieldType ClassTypeOf(TFieldType type) {
    switch (type) {
        case ftString: case ftFixedChar: return ftString;
        case ftWideString: case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
        case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftBoolean: case ftDate: case ftTime:
        case ftDateTime: case ftTimeStamp: case ftWideMemo: case ftGraphic:
            return type;
        case ftMemo: case ftFmtMemo: case ftOraClob: return ftMemo;
        case ftBlob: case ftOraBlob: case ftBytes: case ftVarBytes: return ftBlob;
        default: return ftVariant;
    }
}

TField* NewField(TFieldType type, const std::string& name, int size) {
    switch (ClassTypeOf(type)) {
        case ftString: return new TStringField(nullptr, name, size);
        case ftWideString: return new TWideStringField(nullptr, name, size);
        case ftSmallint: return new TSmallintField(nullptr, name);
        case ftInteger: return new TIntegerField(nullptr, name);
        case ftWord: return new TWordField(nullptr, name);
        case ftAutoInc: return new TAutoIncField(nullptr, name);
        case ftLargeint: return new TLargeintField(nullptr, name);
        case ftFloat: return new TFloatField(nullptr, name);
        case ftCurrency: return new TCurrencyField(nullptr, name);
        case ftBCD: return new TBCDField(nullptr, name);
        case ftFMTBcd: return new TFMTBCDField(nullptr, name);
        case ftBoolean: return new TBooleanField(nullptr, name);
        case ftDate: return new TDateField(nullptr, name);
        case ftTime: return new TTimeField(nullptr, name);
        case ftDateTime: return new TDateTimeField(nullptr, name);
        case ftTimeStamp: return new TSQLTimeStampField(nullptr, name);
        case ftMemo: return new TMemoField(nullptr, name);
        case ftWideMemo: return new TWideMemoField(nullptr, name);
        case ftBlob: return new TBlobField(nullptr, name);
        case ftGraphic: return new TGraphicField(nullptr, name);
        default: return new TVariantField(nullptr, name);
    }
}

// Every setting as a newly made field of its class has it.
#if defined(__GLIBCXX__) && __SIZEOF_POINTER__ == 8
static_assert(sizeof(TField) == 512, "TField changed: reset its new settings here too");
#endif
[[gnu::always_inline]] inline void ResetSettings(TField* f) {
    // Mostly nothing was changed: look at everything at once, write only what differs.
    std::size_t texts = f->Name.size() | f->DisplayLabel.size() | f->DisplayFormat.size() | f->EditFormat.size() |
                        f->EditMask.size() | f->LookupKeyFields.size() | f->LookupResultField.size() |
                        f->KeyFields.size();
    if (texts != 0) {
        f->Name.clear();
        f->DisplayLabel.clear();
        f->DisplayFormat.clear();
        f->EditFormat.clear();
        f->EditMask.clear();
        f->LookupKeyFields.clear();
        f->LookupResultField.clear();
        f->KeyFields.clear();
    }
    constexpr std::string_view kDisplayValues = "True;False";
    if (f->DisplayValues.size() != kDisplayValues.size() ||
        std::memcmp(f->DisplayValues.data(), kDisplayValues.data(), kDisplayValues.size()) != 0)
        f->DisplayValues = kDisplayValues;
    f->Precision = 15;
    f->DisplayWidth = 0;
    f->Required = false;
    f->ReadOnly = false;
    f->Visible = true;
    f->Currency = f->DataType() == ftCurrency;
    f->FieldKind = fkData;
    f->LookupDataSet = nullptr;
    if (f->OnChange || f->OnValidate || f->OnGetText || f->OnSetText) {
        f->OnChange = nullptr;
        f->OnValidate = nullptr;
        f->OnGetText = nullptr;
        f->OnSetText = nullptr;
    }
}

// The spare field for `column`, reset, taken out of `spare`; nullptr when none fits.
TField* TakeSpareField(std::vector<TField*>& spare, const TFieldDef& column) {
    TFieldType type = ClassTypeOf(column.DataType);
    for (std::size_t i = 0; i < spare.size(); ++i) {
        TField* f = spare[i];
        if (!f || f->DataType() != type || f->Size != column.Size || f->FieldName != column.Name) continue;
        spare[i] = nullptr;
        ResetSettings(f);
        return f;
    }
    return nullptr;
}

// Whether the spare fields are, in their order, the fields of `columns` (as the last open of the
// same statement left them), with no two columns named alike.
bool SparesFitInOrder(const std::vector<TField*>& spare, const std::vector<TFieldDef>& columns) {
    if (spare.size() != columns.size()) return false;
    std::uint64_t lengths = 0;
    bool sameLength = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const TField* f = spare[c];
        const TFieldDef& d = columns[c];
        if (!f || (f->DataType() != d.DataType && f->DataType() != ClassTypeOf(d.DataType)) || f->Size != d.Size ||
            !vs::data::SameBytes(f->FieldName, d.Name))
            return false;
        std::uint64_t bit = std::uint64_t{1} << (d.Name.size() & 63);
        sameLength |= (lengths & bit) != 0;
        lengths |= bit;
    }
    // Only names of one length can be alike.
    for (std::size_t c = 0; sameLength && c < columns.size(); ++c)
        for (std::size_t d = 0; d < c; ++d)
            if (SameText(columns[d].Name, columns[c].Name)) return false;
    return true;
}

// A row as it was read (none of the cache's changes, no key of a row read later): what an
// emptied spare record is, values aside.
inline bool PlainRow(const RecordBuffer& r) {
    return r.original.empty() && r.status == usUnmodified && !r.waiting && r.key.IsEmpty() && r.place == -1;
}

// At most this many records of a closing dataset are kept for its next open.
constexpr std::size_t kSpareRecords = 64;

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines)
// The records given up, a few of them emptied into `spare` for the next rows.
[[gnu::hot]] void SpareRecords(std::vector<std::unique_ptr<RecordBuffer>>& records, std::vector<std::unique_ptr<RecordBuffer>>& spare) {
    for (auto& r : records) {
        if (spare.size() >= kSpareRecords) break;
        r->values.clear();
        // (a row read whole has neither old values nor a key to drop)
        if (!r->original.empty()) [[unlikely]] r->original.clear();
        r->status = usUnmodified;
        r->waiting = false;
        if (!r->key.IsEmpty()) [[unlikely]] r->key = Variant();
        r->place = -1;
        spare.push_back(std::move(r));
    }
    records.clear();
}

}  // namespace

namespace vs::data {

DataSetCache::~DataSetCache() {
    for (TField* f : spareFields) delete f;
}

namespace {

// Fields left by closed queries for the next query of their text, on this thread: a screen's
// forms are made anew for each document and open the same statements as the last ones did.
struct LeftFields {
    std::vector<TFieldDef> defs;
    std::vector<ColumnInfo> columns;
    std::shared_ptr<const std::vector<ColumnInfo>> sharedColumns;
    std::vector<TField*> fields;
    LeftFields() = default;
    LeftFields(LeftFields&&) = default;
    LeftFields& operator=(LeftFields&&) = delete;  // (it would lose the fields it held)
    ~LeftFields() { Clear(); }
    void Clear() {
        for (TField* f : fields) delete f;
        fields.clear();
        defs.clear();
        columns.clear();
        sharedColumns.reset();
    }
};
// (the few hundred texts of a day's screens: beyond them all are dropped at once)
constexpr std::size_t kLeftTexts = 512;
using LeftByText = std::unordered_map<std::string, LeftFields, TextHash, TextEqual>;
// (gone with its thread: a query freed after that, a static one at exit, frees its own fields)
LeftByText* Left() { return vs::ThreadOwned<LeftByText>::Get(); }

}  // namespace

}  // namespace vs::data

// ---------------------------------------------------------------- construction

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), Fields(this) {}

TDataSet::~TDataSet() {
    std::vector<TDataSource*> sources = std::move(sources_);
    sources_.clear();
    for (TDataSource* s : sources) {
        s->dataSet_ = nullptr;
        s->DataEvent(deUpdateState, nullptr);
    }
    for (TField* f : Fields.list_) {
        f->dataSet_ = nullptr;
        delete f;
    }
    Fields.list_.clear();
}

vs::data::DataSetCache& TDataSet::MakeCache() {
    cache_ = std::make_unique<vs::data::DataSetCache>();
    return *cache_;
}

void TDataSet::DatabaseError(const std::string& message) const {
    throw EDatabaseError(Name().empty() ? message : Name() + ": " + message);
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckCanModify() const {
    if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::AttachField(TField* field) {
    UnparkFields();
    // (the list is no longer the last bind's)
    if (cache_) cache_->boundVersion = 0;
    if (Fields.Find(field->FieldName) && !field->FieldName.empty())
        DatabaseError("Duplicate field name '" + field->FieldName + "'");
    Fields.list_.push_back(field);
    field->dataSet_ = this;
    field->dynamic_ = false;
    field->slot_ = -1;
}

void TDataSet::DetachField(TField* field) {
    UnparkFields();
    if (cache_) cache_->boundVersion = 0;
    auto& l = Fields.list_;
    l.erase(std::remove(l.begin(), l.end(), field), l.end());
    field->dataSet_ = nullptr;
    field->slot_ = -1;
}

void TDataSet::FreeDynamicFields() {
    // Gone from Fields as Delphi frees them; kept aside, detached, for the next open.
    UnparkFields();
    auto& list = Fields.list_;
    bool any = false, all = true;
    // (in the same pass: whether the list is still the last bind's, none gone or come meanwhile)
    const TField* const* bound =
        cache_ && cache_->boundVersion != 0 && cache_->columnFields.size() == list.size() ? cache_->columnFields.data() : nullptr;
    bool asBound = bound != nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TField* f = list[i];
        f->slot_ = -1;
        any |= f->dynamic_;
        all &= f->dynamic_;
        if (f->dynamic_) f->dataSet_ = nullptr;
        asBound = asBound && bound[i] == f;
    }
    if (any) {
        std::vector<TField*>& spare = Cache().spareFields;
        for (TField* f : spare) delete f;
        spare.clear();
        if (all) {
            // only dynamic fields: the whole list becomes the spares, still those of the last
            // bind when none went or came meanwhile
            Cache().spareVersion = asBound ? cache_->boundVersion : 0;
            spare.swap(list);
            slotCount_ = 0;
            hasCalcFields_ = false;
            return;
        }
        // the dynamic fields to the spares, the persistent ones kept in their order
        cache_->spareVersion = 0;
        std::size_t kept = 0;
        for (TField* f : list) {
            if (f->dynamic_) {
                f->dataSet_ = nullptr;
                spare.push_back(f);
            } else {
                list[kept++] = f;
            }
        }
        list.resize(kept);
    }
    slotCount_ = 0;
    hasCalcFields_ = false;
}

// A closing dataset whose fields are all still those of its last bind leaves them in place,
// bound, for a reopen on the same columns; to anyone else they are gone as FreeDynamicFields
// takes them (and the first look at one does take them so).
[[gnu::hot, gnu::always_inline]] inline void TDataSet::ParkOrFreeDynamicFields() {
    auto& list = Fields.list_;
    // (a list changed since its bind has its bound version cleared: by AttachField, DetachField
    // or CreateFieldsFromDefs)
    if (Fields.parked_ || !cache_ || cache_->boundVersion == 0 || list.empty() || cache_->columnFields.size() != list.size()) {
        FreeDynamicFields();
        return;
    }
    std::vector<TField*>& spare = cache_->spareFields;
    for (TField* f : spare) delete f;
    spare.clear();
    cache_->spareVersion = cache_->boundVersion;
    Fields.parked_ = true;
    slotCount_ = 0;
    hasCalcFields_ = false;
}

void TDataSet::UnparkFields() {
    if (!Fields.parked_) [[likely]] return;
    Fields.parked_ = false;
    // as the close would have left them: detached, the spares of the last bind
    for (TField* f : Fields.list_) {
        f->slot_ = -1;
        f->dataSet_ = nullptr;
    }
    Cache().spareFields.swap(Fields.list_);
}

// The parked fields bound again to `columns`, the definitions they were bound to: false when one
// given out since has another name or size now. ([[gnu::flatten]]: the names' comparison is
// written into the loop rather than called for each field given out)
[[gnu::hot, gnu::flatten]] const std::vector<TField*>* TDataSet::RebindParked(const std::vector<TFieldDef>& columns) {
    vs::data::DataSetCache& cache = *cache_;
    std::vector<TField*>& list = Fields.list_;
    const std::size_t n = list.size();
    if (&columns != &cache.defs || cache.spareVersion != cache.defsVersion || n != columns.size()) return nullptr;
    TField* const* const fields = list.data();
    const TFieldDef* const defs = columns.data();
    for (std::size_t c = 0; c < n; ++c) {
        TField* f = fields[c];
        // One never given out has the settings this bind of the same definitions gave it. (One
        // renamed or resized sends them all the long way, the ones before it reset already.)
        if (!f->escaped_) continue;
        if (f->Size != defs[c].Size || !vs::data::SameBytes(f->FieldName, defs[c].Name)) return nullptr;
        ResetSettings(f);
        if (defs[c].Precision > 0) f->Precision = defs[c].Precision;
    }
    Fields.parked_ = false;
    slotCount_ = static_cast<int>(n);
    hasCalcFields_ = false;
    cache.spareVersion = 0;
    cache.columnsInPlace = true;
    cache.boundVersion = cache.defsVersion;
    return &cache.columnFields;
}

void TDataSet::LeaveFieldsFor(const vs::data::HashedText& text) {
    UnparkFields();
    // Only a closed dataset's spares, still those of its definitions in their order: nothing
    // outside holds them as its fields any more.
    if (state_ != dsInactive || !Fields.list_.empty() || !cache_ || text.text.empty()) return;
    vs::data::DataSetCache& c = *cache_;
    if (c.spareFields.empty() || c.spareVersion != c.defsVersion || c.spareFields.size() != c.defs.size()) return;
    vs::data::LeftByText* pool = vs::data::Left();
    if (!pool) return;
    auto& left = *pool;
    auto it = left.find(text);
    if (it == left.end()) {
        if (left.size() >= vs::data::kLeftTexts) left.clear();
        it = left.emplace(std::string(text.text), vs::data::LeftFields{}).first;
    }
    vs::data::LeftFields& l = it->second;
    l.Clear();  // the fields another query of the text left before
    l.defs = std::move(c.defs);
    l.columns = std::move(c.columns);
    l.sharedColumns = std::move(c.sharedColumns);
    l.fields.swap(c.spareFields);
    c.spareVersion = 0;
}

void TDataSet::LeaveFieldsOnFree(const vs::data::HashedText& text) {
    if (state_ != dsInactive) {
        if (text.text.empty() || !cache_ || !vs::data::Left()) return;
        // Only what a close would detach; the rows and buffers go with the dataset.
        editBuffer_.reset();
        FreeDynamicFields();
        if (!Fields.list_.empty()) return;  // persistent fields: the destructor frees them
        state_ = dsInactive;                // (no event: the dataset is going)
    }
    LeaveFieldsFor(text);
}

void TDataSet::TakeFieldsLeftFor(const vs::data::HashedText& text) {
    UnparkFields();
    vs::data::DataSetCache& c = Cache();
    if (!Fields.list_.empty() || !c.defs.empty() || !c.spareFields.empty() || c.sharedColumns || !c.columns.empty()) return;
    vs::data::LeftByText* pool = vs::data::Left();
    if (!pool) return;
    auto& left = *pool;
    auto it = left.find(text);
    if (it == left.end() || it->second.fields.empty()) return;
    // The entry stays, emptied: the text's next close fills it again without copying the text.
    vs::data::LeftFields& l = it->second;
    // As its own last close left them: the columns' list and definitions, and their fields in
    // order, detached. The open compares them with what the statement gives as for its own.
    c.defs.swap(l.defs);
    c.columns.swap(l.columns);
    c.sharedColumns.swap(l.sharedColumns);
    c.spareFields.swap(l.fields);
    c.columnFields = c.spareFields;
    c.spareVersion = c.defsVersion;
}

// ---------------------------------------------------------------- opening

void TDataSet::CreateFieldsFromDefs() {
    UnparkFields();
    if (cache_) cache_->boundVersion = 0;
    bool persistent = !Fields.list_.empty();
    if (!persistent) {
        for (int i = 0; i < FieldDefs.Count(); ++i) {
            const TFieldDef& d = FieldDefs[i];
            TField* f = NewField(d.DataType, d.Name, d.Size);
            f->Required = d.Required;
            f->Precision = d.Precision > 0 ? d.Precision : f->Precision;
            Fields.list_.push_back(f);
            f->dataSet_ = this;
            f->dynamic_ = true;
        }
    }
    slotCount_ = 0;
    hasCalcFields_ = false;
    for (TField* f : Fields.list_) {
        f->slot_ = slotCount_++;
        if (f->FieldKind != fkData) hasCalcFields_ = true;
    }
}

const std::vector<TField*>& TDataSet::BindFieldsAnew(const std::vector<TFieldDef>& columns) {
    UnparkFields();
    vs::data::DataSetCache& cache = Cache();
    std::vector<TField*>& columnFields = cache.columnFields;
    // The last open's fields: those not taken again go when this ends.
    struct Leftovers {
        std::vector<TField*>& fields;
        ~Leftovers() {
            for (TField* f : fields) delete f;
            fields.clear();
        }
    } spare{cache.spareFields};
    const bool ownDefs = &columns == &cache.defs;
    const bool sparesKnown = ownDefs && cache.spareVersion == cache.defsVersion && spare.fields.size() == columns.size();
    cache.spareVersion = 0;
    cache.boundVersion = 0;
    if (Fields.list_.empty() && sparesKnown) {
        // The fields of the last bind, in their order: each checked for its column's name and
        // size and reset in one pass (one renamed or resized sends them all the long way).
        std::vector<TField*>& fields = spare.fields;
        // (held apart: the fields' stores would have the lists read again for each column)
        TField* const* const list = fields.data();
        const TFieldDef* const defs = columns.data();
        const std::size_t n = columns.size();
        std::size_t c = 0;
        for (; c < n; ++c) {
            TField* f = list[c];
            // One never given out has the name, size and settings this bind of the same
            // definitions gave it: nothing to check or reset.
            if (f->escaped_) {
                const TFieldDef& d = defs[c];
                if (f->Size != d.Size || !vs::data::SameBytes(f->FieldName, d.Name)) break;
                ResetSettings(f);
                if (d.Precision > 0) f->Precision = d.Precision;
            }
            f->slot_ = static_cast<int>(c);
            f->dataSet_ = this;
            f->dynamic_ = true;
        }
        if (c == n) {
            Fields.list_.swap(fields);
            slotCount_ = static_cast<int>(n);
            hasCalcFields_ = false;
            cache.columnsInPlace = true;
            cache.boundVersion = cache.defsVersion;
            return columnFields;
        }
        for (TField* f : fields) {
            f->slot_ = -1;
            f->dataSet_ = nullptr;
        }
    }
    if (Fields.list_.empty() && !sparesKnown && SparesFitInOrder(spare.fields, columns)) {
        // Reopened on the columns of the last open, with no fields of its own: the last fields
        // in their order, each in its column's slot (a reset field is a data field).
        Fields.list_.swap(spare.fields);
        columnFields.assign(Fields.list_.begin(), Fields.list_.end());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            TField* f = Fields.list_[c];
            ResetSettings(f);
            if (columns[c].Precision > 0) f->Precision = columns[c].Precision;
            f->dataSet_ = this;
            f->dynamic_ = true;
            f->slot_ = static_cast<int>(c);
        }
        slotCount_ = static_cast<int>(columns.size());
        hasCalcFields_ = false;
        cache.columnsInPlace = true;
        if (ownDefs) cache.boundVersion = cache.defsVersion;
        return columnFields;
    }
    columnFields.assign(columns.size(), nullptr);
    Fields.list_.reserve(Fields.list_.size() + columns.size());
    // Persistent data fields take their columns by name.
    for (TField* f : Fields.list_) {
        if (f->FieldKind != fkData) continue;
        bool found = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!columnFields[c] && SameText(columns[c].Name, f->FieldName)) {
                columnFields[c] = f;
                found = true;
                break;
            }
        }
        if (!found) DatabaseError("Field '" + f->FieldName + "' not found");
    }
    // A repeated column name: the first one wins. Names are looked up before the list grows (a
    // longer list would have its index made again for every column) and among the columns.
    std::vector<bool> taken(columns.size());
    // the columns taken so far by the hash of their names (a long list) or one by one
    const bool hashed = columns.size() >= 16;
    std::vector<std::uint32_t> byName(hashed ? std::bit_ceil(columns.size() * 2) : 0);
    const std::size_t mask = byName.size() - 1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columnFields[c] || Fields.Find(columns[c].Name)) continue;
        const std::string& name = columns[c].Name;
        auto same = [&](std::size_t d) { return columns[d].Name.size() == name.size() && SameText(columns[d].Name, name); };
        if (!hashed) {
            bool again = false;
            for (std::size_t d = 0; d < c && !again; ++d) again = taken[d] && same(d);
            taken[c] = !again;
            continue;
        }
        std::size_t i = vs::data::NameHash(name) & mask;
        while (byName[i] != 0 && !same(byName[i] - 1)) i = (i + 1) & mask;
        if (byName[i] != 0) continue;
        byName[i] = static_cast<std::uint32_t>(c + 1);
        taken[c] = true;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!taken[c]) continue;
        TField* f = TakeSpareField(spare.fields, columns[c]);
        if (!f) f = NewField(columns[c].DataType, columns[c].Name, columns[c].Size);
        f->Precision = columns[c].Precision > 0 ? columns[c].Precision : f->Precision;
        Fields.list_.push_back(f);
        f->dataSet_ = this;
        f->dynamic_ = true;
        columnFields[c] = f;
    }
    slotCount_ = 0;
    hasCalcFields_ = false;
    for (TField* f : Fields.list_) {
        f->slot_ = slotCount_++;
        if (f->FieldKind != fkData) hasCalcFields_ = true;
    }
    bool inPlace = !hasCalcFields_ && Fields.list_ == columnFields;
    for (std::size_t c = 0; inPlace && c < columnFields.size(); ++c) inPlace = columnFields[c]->dynamic_;
    cache.columnsInPlace = inPlace;
    if (ownDefs && inPlace) cache.boundVersion = cache.defsVersion;
    return columnFields;
}

void TDataSet::AddFetchedRecord(std::vector<Variant>& columnValues, const std::vector<TField*>& columnFields) {
    std::unique_ptr<RecordBuffer> rec;
    if (cache_ && !cache_->spareRecords.empty()) {
        rec = std::move(cache_->spareRecords.back());
        cache_->spareRecords.pop_back();
    } else {
        rec = std::make_unique<RecordBuffer>();
    }
    const bool inPlace = TakeRowValues(rec.get(), columnValues, columnFields);
    rec->id = nextId_++;
    if (!inPlace && hasCalcFields_) CalcRecord(rec->values);
    records_.push_back(std::move(rec));
}

bool TDataSet::TakeRowValues(RecordBuffer* rec, std::vector<Variant>& columnValues,
                             const std::vector<TField*>& columnFields) {
    // (BindFields told whether the columns are the slots in order)
    const bool inPlace = cache_ && cache_->columnsInPlace && &columnFields == &cache_->columnFields &&
                         columnValues.size() == columnFields.size();
    if (inPlace) {
        // the columns are the record's slots in order: the fetched row becomes the record, and
        // the record's empty room goes back for the next row
        for (Variant& v : columnValues)
            if (v.IsEmpty()) v = Variant::Null();
        rec->values.swap(columnValues);
    } else {
        rec->values.assign(static_cast<std::size_t>(slotCount_), Variant::Null());
        for (std::size_t c = 0; c < columnValues.size() && c < columnFields.size(); ++c) {
            TField* f = columnFields[c];
            if (!f) continue;
            Variant& v = columnValues[c];
            rec->values[static_cast<std::size_t>(f->slot_)] =
                f->dynamic_ ? (v.IsEmpty() ? Variant::Null() : std::move(v)) : f->Convert(v);
        }
    }
    columnValues.clear();
    return inPlace;
}

[[gnu::hot]] std::vector<Variant>& TDataSet::AddRecordInPlace(bool overwrite) {
    if (cache_->lastRecord) [[likely]] {
        // (moved straight into the list: no record in hand to move again)
        records_.push_back(std::move(cache_->lastRecord));
        RecordBuffer& r = *records_.back();
        if (!overwrite) r.values.clear();
        r.id = nextId_++;
        return r.values;
    }
    std::unique_ptr<RecordBuffer> rec;
    if (!cache_->spareRecords.empty()) {
        rec = std::move(cache_->spareRecords.back());
        cache_->spareRecords.pop_back();
    } else {
        rec = std::make_unique<RecordBuffer>();
    }
    rec->id = nextId_++;
    records_.push_back(std::move(rec));
    return records_.back()->values;
}

[[gnu::hot]] void TDataSet::Open() {
    if (state_ != dsInactive) return;
    DoEvent(BeforeOpen);
    try {
        nextId_ = 1;
        records_.clear();
        view_.clear();
        waiting_ = keyless_ = 0;
        ViewChanged();
        InternalOpen();
        UnparkFields();  // (an open that bound no columns)
        if (filtered_ || keepSorted_) [[unlikely]] {
            if (filtered_) CompileFilter();
            RebuildView(nullptr, 0);
        } else {
            // every row read, in its order (RebuildView's plain view, written in)
            for (auto& r : records_)
                if (r->status != usDeleted) view_.push_back(r.get());
            ViewChanged();
        }
    } catch (...) {
        records_.clear();
        view_.clear();
        waiting_ = keyless_ = 0;
        ViewChanged();
        filterExpr_.reset();
        try {
            InternalClose();
        } catch (...) {
        }
        FreeDynamicFields();
        throw;
    }
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    modified_ = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoEvent(AfterOpen);
    if (!view_.empty()) DoEvent(AfterScroll);
}

[[gnu::hot]] void TDataSet::Close() {
    if (state_ == dsInactive) return;
    DoEvent(BeforeClose);
    editBuffer_.reset();
    modified_ = false;
    SetState(dsInactive);
    InternalClose();
    // The records go, emptied, to the next open's rows (a few: a big result keeps no memory); a
    // row read whole and unchanged, alone, keeps its values for the next open to write over.
    if (records_.size() == 1 && cache_ && !cache_->lastRecord && PlainRow(*records_.front())) [[likely]] {
        cache_->lastRecord = std::move(records_.front());
        records_.clear();
    } else if (!records_.empty()) {
        SpareRecords(records_, Cache().spareRecords);
    }
    view_.clear();
    waiting_ = keyless_ = 0;
    ViewChanged();
    cur_ = -1;
    bof_ = eof_ = true;
    filterExpr_.reset();
    ParkOrFreeDynamicFields();
    DoEvent(AfterClose);
}

// ---------------------------------------------------------------- the active record

[[gnu::hot]] RecordBuffer* TDataSet::CurrentRecord() const {
    if (cur_ < 0 || static_cast<std::size_t>(cur_) >= view_.size()) return nullptr;
    RecordBuffer* r = view_[static_cast<std::size_t>(cur_)];
    // (a row not read yet is read with its window the first time anything looks at it)
    if (r->waiting) const_cast<TDataSet*>(this)->ReadAround(cur_);
    return r;
}

[[gnu::hot]] std::vector<Variant>* TDataSet::ActiveValues() const {
    if (override_) return override_;
    if ((state_ == dsEdit || state_ == dsInsert) && editBuffer_) return &editBuffer_->values;
    RecordBuffer* r = CurrentRecord();
    return r ? &r->values : nullptr;
}

static const std::vector<Variant>* OldValuesOf(const RecordBuffer* r) {
    if (!r) return nullptr;
    if (!r->original.empty()) return &r->original;
    if (r->status == usInserted) return nullptr;
    return &r->values;
}

const std::vector<Variant>* TDataSet::ActiveOldValues() const {
    if (override_) return overrideOld_;
    if (state_ == dsInsert) return nullptr;
    return OldValuesOf(CurrentRecord());
}

TDataSetState TDataSet::State() const { return override_ ? overrideState_ : state_; }

void TDataSet::RunWithOverride(std::vector<Variant>* values, const std::vector<Variant>* old, TDataSetState state,
                               RecordBuffer* record, const std::function<void()>& body) {
    auto* sv = override_;
    auto* so = overrideOld_;
    auto ss = overrideState_;
    auto* sr = overrideRecord_;
    override_ = values;
    overrideOld_ = old;
    overrideState_ = state;
    overrideRecord_ = record;
    try {
        body();
    } catch (...) {
        override_ = sv;
        overrideOld_ = so;
        overrideState_ = ss;
        overrideRecord_ = sr;
        throw;
    }
    override_ = sv;
    overrideOld_ = so;
    overrideState_ = ss;
    overrideRecord_ = sr;
}

void TDataSet::WithActiveRecord(RecordBuffer* record, const std::function<void()>& body) {
    RunWithOverride(&record->values, OldValuesOf(record), state_, record, body);
}

Variant TDataSet::GetFieldValue(const TField* field) const { return FieldValueRef(field); }

const Variant& TDataSet::FieldValueRef(const TField* field) const {
    if (validating_ == field) return *validatingValue_;
    if (field->slot_ < 0) return vs::data::NullValue();
    const std::vector<Variant>* vals = ActiveValues();
    if (!vals || static_cast<std::size_t>(field->slot_) >= vals->size()) return vs::data::NullValue();
    const Variant& v = (*vals)[static_cast<std::size_t>(field->slot_)];
    return v.IsEmpty() ? vs::data::NullValue() : v;
}

void TDataSet::SetFieldValue(TField* field, const Variant& value) {
    // OnCalcFields runs on the rows being read while a dataset opens, before it is active.
    if (!(override_ && overrideState_ == dsCalcFields)) CheckActive();
    if (field->slot_ < 0) DatabaseError("Field '" + field->FieldName + "' is not bound");
    std::size_t slot = static_cast<std::size_t>(field->slot_);
    if (override_) {
        if (overrideState_ == dsCalcFields && field->FieldKind != fkData) {
            (*override_)[slot] = field->Convert(value);
            return;
        }
        DatabaseError("Dataset not in edit or insert mode");
    }
    if (state_ != dsEdit && state_ != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    if (field->ReadOnly) throw EDatabaseError(ByLanguage("Campo '", "El campo '", "Field '") + field->DisplayName() +
                                              ByLanguage("' não pode ser modificado", "' no puede ser modificado", "' cannot be modified"));
    Variant nv = field->Convert(value);
    if (field->OnValidate) {
        validating_ = field;
        validatingValue_ = &nv;
        try {
            field->OnValidate(field);
        } catch (...) {
            validating_ = nullptr;
            validatingValue_ = nullptr;
            throw;
        }
        validating_ = nullptr;
        validatingValue_ = nullptr;
    }
    // The handler may have left edit state (a Cancel inside OnValidate); then nothing is stored.
    if ((state_ != dsEdit && state_ != dsInsert) || !editBuffer_) return;
    editBuffer_->values[slot] = nv;
    if (field->FieldKind == fkData || field->FieldKind == fkInternalCalc) {
        modified_ = true;
        if (AutoCalcFields && hasCalcFields_) CalcRecord(editBuffer_->values);
    }
    if (field->OnChange) field->OnChange(field);
    DataEvent(deFieldChange, field);
}

void TDataSet::CalcRecord(std::vector<Variant>& values) {
    if (!hasCalcFields_ || inCalc_) return;
    inCalc_ = true;
    try {
        RunWithOverride(&values, nullptr, dsCalcFields, nullptr, [&] {
            for (TField* f : Fields.list_)
                if (f->FieldKind == fkCalculated || f->FieldKind == fkLookup)
                    values[static_cast<std::size_t>(f->slot_)] = Variant::Null();
            for (TField* f : Fields.list_) {
                if (f->FieldKind != fkLookup || !f->LookupDataSet || !f->LookupDataSet->Active()) continue;
                std::vector<TField*> keys = FieldList(f->KeyFields);
                std::vector<Variant> keyValues;
                bool anyNull = false;
                for (TField* k : keys) {
                    keyValues.push_back(k->Value());
                    if (keyValues.back().IsNullOrEmpty()) anyNull = true;
                }
                if (anyNull || keys.empty()) continue;
                Variant kv = keyValues.size() == 1 ? keyValues[0] : VarArrayOf(keyValues);
                values[static_cast<std::size_t>(f->slot_)] =
                    f->LookupDataSet->Lookup(f->LookupKeyFields, kv, f->LookupResultField);
            }
            DoEvent(OnCalcFields);
        });
    } catch (...) {
        inCalc_ = false;
        throw;
    }
    inCalc_ = false;
}

// ---------------------------------------------------------------- the visible rows

bool TDataSet::RecordVisible(RecordBuffer* record) {
    if (record->status == usDeleted) return false;
    if (!filtered_) return true;
    bool accept = true;
    RunWithOverride(&record->values, OldValuesOf(record), dsFilter, record, [&] {
        if (filterExpr_ && !filterExpr_->Evaluate()) accept = false;
        if (accept && OnFilterRecord) OnFilterRecord(this, accept);
    });
    return accept;
}

[[gnu::hot]] void TDataSet::RebuildView(RecordBuffer* keep, int fallbackIndex) {
    // A filter or a kept order looks at every row's values.
    if (waiting_ && (filtered_ || (keepSorted_ && !sortKeys_.empty()))) ReadAllWaiting();
    view_.clear();
    ViewChanged();
    if (filtered_) {
        for (auto& r : records_)
            if (RecordVisible(r.get())) view_.push_back(r.get());
    } else {
        for (auto& r : records_)
            if (r->status != usDeleted) view_.push_back(r.get());
    }
    if (keepSorted_ && !sortKeys_.empty()) {
        const auto keys = sortKeys_;
        std::stable_sort(view_.begin(), view_.end(), [&keys](const RecordBuffer* a, const RecordBuffer* b) {
            for (const SortKey& k : keys) {
                int c = vs::data::CompareVariants(a->values[static_cast<std::size_t>(k.slot)],
                                                  b->values[static_cast<std::size_t>(k.slot)], k.caseInsensitive);
                if (c != 0) return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    cur_ = -1;
    if (keep) {
        auto it = std::find(view_.begin(), view_.end(), keep);
        if (it != view_.end()) cur_ = static_cast<int>(it - view_.begin());
    }
    if (cur_ < 0 && !view_.empty()) cur_ = std::clamp(fallbackIndex, 0, static_cast<int>(view_.size()) - 1);
}

bool TDataSet::PlainView() const { return !filtered_ && !(keepSorted_ && !sortKeys_.empty()); }

void TDataSet::CompileFilter() { filterExpr_ = vs::data::FilterExpression::Compile(filterText_, *this, filterOptions_); }

void TDataSet::SetFilter(const std::string& text) {
    if (Active() && filtered_) {
        CheckBrowseMode();
        auto expr = vs::data::FilterExpression::Compile(text, *this, filterOptions_);
        filterText_ = text;
        filterExpr_ = std::move(expr);
        RebuildView(nullptr, 0);
        First();
        return;
    }
    filterText_ = text;
}

void TDataSet::SetFiltered(bool value) {
    if (!Active()) {
        filtered_ = value;
        return;
    }
    CheckBrowseMode();
    // Setting it again re-applies the filter: OnFilterRecord may depend on other state.
    if (value && !filterExpr_) CompileFilter();
    filtered_ = value;
    if (!value) filterExpr_.reset();
    RebuildView(nullptr, 0);
    First();
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
    filterOptions_ = options;
    if (Active() && filtered_) {
        CheckBrowseMode();
        CompileFilter();
        RebuildView(nullptr, 0);
        First();
    }
}

// ---------------------------------------------------------------- state and notification

[[gnu::hot]] void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    if (disableCount_ > 0 || sources_.empty()) return;
    // Out of line: without data sources the test above is all an open or close pays.
    [this, event, field]() __attribute__((noinline)) {
        if (field) field->escaped_ = true;  // the sources' handlers get it
        for (TDataSource* s : vs::data::ListCopy<TDataSource>(sources_)) {
            if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) continue;
            s->DataEvent(event, field);
        }
    }();
}

void TDataSet::DisableControls() {
    if (disableCount_ == 0) disabledState_ = state_;
    ++disableCount_;
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ > 0) return;
    if (disabledState_ != state_) DataEvent(deUpdateState);
    if (disabledState_ != dsInactive && state_ != dsInactive) DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- fields by name

std::vector<TField*> TDataSet::FieldList(const std::string& names) const {
    std::vector<TField*> out;
    for (const std::string& n : SplitFieldNames(names)) out.push_back(Fields.FieldByName(n));
    return out;
}

Variant TDataSet::FieldValues(const std::string& names) const {
    std::vector<TField*> fields = FieldList(names);
    if (fields.size() == 1) return fields[0]->Value();
    std::vector<Variant> values;
    for (TField* f : fields) values.push_back(f->Value());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const std::string& names, const Variant& value) {
    std::vector<TField*> fields = FieldList(names);
    if (fields.size() == 1) {
        fields[0]->SetValue(value);
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(value.IsArray() && static_cast<int>(i) < value.ArrayCount() ? value[static_cast<int>(i)]
                                                                                        : Variant::Null());
}

// ---------------------------------------------------------------- navigation

void TDataSet::First() {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    cur_ = static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    DoEvent(BeforeScroll);
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        int n = static_cast<int>(view_.size());
        if (n == 0) {
            bof_ = eof_ = true;
        } else {
            int target = cur_ + distance;
            if (target >= n) {
                moved = n - 1 - cur_;
                cur_ = n - 1;
                eof_ = true;
            } else if (target < 0) {
                moved = -cur_;
                cur_ = 0;
                bof_ = true;
            } else {
                moved = distance;
                cur_ = target;
            }
        }
        DataEvent(deDataSetScroll);
        DoEvent(AfterScroll);
    }
    return moved;
}

int TDataSet::RecNo() const {
    if (state_ == dsInactive || view_.empty()) return state_ == dsInsert ? 1 : 0;
    return cur_ + 1;
}

void TDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    if (view_.empty()) return;
    DoEvent(BeforeScroll);
    cur_ = std::clamp(value, 1, static_cast<int>(view_.size())) - 1;
    bof_ = eof_ = false;
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

int TDataSet::RecordCount() const {
    CheckActive();
    return static_cast<int>(view_.size());
}

bool TDataSet::IsEmpty() const { return state_ != dsInsert && view_.empty(); }

void TDataSet::MoveTo(int index) {
    cur_ = index;
    bof_ = eof_ = false;
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

// ---------------------------------------------------------------- editing

void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckActive();
    if (view_.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeEdit);
    editBuffer_ = std::make_unique<RecordBuffer>(*CurrentRecord());
    modified_ = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoEvent(AfterEdit);
}

void TDataSet::BeginInsertAppend(bool append) {
    CheckBrowseMode();
    CheckCanModify();
    DoEvent(BeforeInsert);
    DoEvent(BeforeScroll);
    editBuffer_ = std::make_unique<RecordBuffer>();
    editBuffer_->values.assign(static_cast<std::size_t>(slotCount_), Variant::Null());
    editBuffer_->status = usInserted;
    appending_ = append;
    insertBefore_ = append ? nullptr : CurrentRecord();
    if (hasCalcFields_) CalcRecord(editBuffer_->values);
    SetState(dsInsert);
    try {
        DoEvent(OnNewRecord);
    } catch (...) {
        editBuffer_.reset();
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    modified_ = false;
    DataEvent(deDataSetChange);
    DoEvent(AfterInsert);
    DoEvent(AfterScroll);
}

void TDataSet::Insert() { BeginInsertAppend(false); }
void TDataSet::Append() { BeginInsertAppend(true); }

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckRequiredFields() {
    for (TField* f : Fields.list_) {
        if (f->Required && !f->ReadOnly && f->FieldKind == fkData && f->IsNull()) {
            f->FocusControl();
            // (a person meets it, in the runtime's language as the conversions' messages)
            throw EDatabaseError(ByLanguage("Campo '", "El campo '", "Field '") + f->DisplayName() +
                                 ByLanguage("' deve ter um valor", "' debe tener un valor", "' must have a value"));
        }
    }
}

void TDataSet::Post() {
    UpdateRecord();
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode);
    DoEvent(BeforePost);
    if (state_ != dsEdit && state_ != dsInsert) return;  // the handler cancelled
    CheckRequiredFields();
    RecordBuffer* rec = nullptr;
    int index = cur_;
    bool viewCurrent = false;
    if (state_ == dsInsert) {
        // The edited values move into the new record; a write that fails gives them back, and
        // the insert goes on.
        auto nr = std::make_unique<RecordBuffer>();
        nr->values.swap(editBuffer_->values);
        nr->status = usInserted;
        if (!IsCached()) {
            try {
                WithActiveRecord(nr.get(), [&] { WriteRecord(ukInsert); });
            } catch (...) {
                editBuffer_->values.swap(nr->values);
                throw;
            }
            nr->status = usUnmodified;
        }
        nr->id = nextId_++;
        rec = nr.get();
        auto pos = records_.end();
        if (!appending_ && insertBefore_) {
            pos = std::find_if(records_.begin(), records_.end(),
                               [&](const std::unique_ptr<RecordBuffer>& r) { return r.get() == insertBefore_; });
        }
        records_.insert(pos, std::move(nr));
        if (PlainView()) {
            auto vpos = view_.end();
            if (!appending_ && insertBefore_) vpos = std::find(view_.begin(), view_.end(), insertBefore_);
            index = static_cast<int>(vpos - view_.begin());
            view_.insert(vpos, rec);
            ViewChanged();
            viewCurrent = true;
        }
    } else {
        rec = CurrentRecord();
        if (!IsCached()) {
            if (modified_) {
                // Written as a modified record whose old values are the row's own, read in
                // place; the edited values are lent to the write and given back if it fails.
                RecordBuffer pending;
                pending.values.swap(editBuffer_->values);
                pending.status = usModified;
                pending.id = editBuffer_->id;
                const std::vector<Variant>* old = OldValuesOf(rec);
                if (!old || old->empty()) old = &pending.values;
                try {
                    RunWithOverride(&pending.values, old, state_, &pending, [&] { WriteRecord(ukModify); });
                } catch (...) {
                    editBuffer_->values.swap(pending.values);
                    throw;
                }
                editBuffer_->values.swap(pending.values);
            }
            rec->values = std::move(editBuffer_->values);
            rec->original.clear();
            rec->status = usUnmodified;
        } else {
            if (modified_ && rec->status == usUnmodified) {
                rec->original = std::move(rec->values);
                rec->status = usModified;
            }
            rec->values = std::move(editBuffer_->values);
        }
    }
    if (hasCalcFields_) CalcRecord(rec->values);
    editBuffer_.reset();
    modified_ = false;
    insertBefore_ = nullptr;
    if (viewCurrent || (state_ == dsEdit && PlainView()))
        cur_ = index;  // rows keep their places when nothing filters or sorts them
    else
        RebuildView(rec, index);
    bof_ = eof_ = view_.empty();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoEvent(AfterPost);
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode);
    DoEvent(BeforeCancel);
    editBuffer_.reset();
    modified_ = false;
    insertBefore_ = nullptr;
    SetState(dsBrowse);
    if (cur_ >= static_cast<int>(view_.size())) cur_ = static_cast<int>(view_.size()) - 1;
    DataEvent(deDataSetChange);
    DoEvent(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty()) DatabaseError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    DoEvent(BeforeDelete);
    DoEvent(BeforeScroll);
    RecordBuffer* rec = CurrentRecord();
    int index = cur_;
    auto erase = [&] {
        records_.erase(std::find_if(records_.begin(), records_.end(),
                                    [&](const std::unique_ptr<RecordBuffer>& r) { return r.get() == rec; }));
    };
    if (!IsCached()) {
        WithActiveRecord(rec, [&] { WriteRecord(ukDelete); });
        erase();
    } else if (rec->status == usInserted) {
        erase();
    } else {
        if (rec->status == usUnmodified) rec->original = rec->values;
        rec->status = usDeleted;
    }
    editBuffer_.reset();
    modified_ = false;
    if (PlainView()) {
        view_.erase(view_.begin() + index);
        ViewChanged();
        cur_ = view_.empty() ? -1 : std::min(index, static_cast<int>(view_.size()) - 1);
    } else {
        RebuildView(nullptr, index);
    }
    bof_ = eof_ = view_.empty();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoEvent(AfterDelete);
    DoEvent(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::ClearFields() {
    if (state_ != dsEdit && state_ != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deCheckBrowseMode);
    for (TField* f : Fields.list_)
        if (f->FieldKind == fkData) editBuffer_->values[static_cast<std::size_t>(f->slot_)] = Variant::Null();
    modified_ = true;
    if (hasCalcFields_) CalcRecord(editBuffer_->values);
    DataEvent(deRecordChange);
}

void TDataSet::AppendRecord(std::initializer_list<Variant> values) {
    Append();
    int i = 0;
    for (const Variant& v : values) {
        if (i >= Fields.Count()) break;
        Fields[i++]->SetValue(v);
    }
    Post();
}

void TDataSet::InsertRecord(std::initializer_list<Variant> values) {
    Insert();
    int i = 0;
    for (const Variant& v : values) {
        if (i >= Fields.Count()) break;
        Fields[i++]->SetValue(v);
    }
    Post();
}

// ---------------------------------------------------------------- searching

bool TDataSet::RecordMatches(RecordBuffer* record, const std::vector<TField*>& fields,
                             const std::vector<Variant>& values, TLocateOptions options) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Variant& fv = record->values[static_cast<std::size_t>(fields[i]->slot_)];
        const Variant& key = values[i];
        if (key.IsNullOrEmpty() || fv.IsNullOrEmpty()) {
            if (key.IsNullOrEmpty() != fv.IsNullOrEmpty()) return false;
            continue;
        }
        if (fields[i]->IsText()) {
            std::string a = fv.AsString(), b = VarToStr(key);
            if (options.Contains(loCaseInsensitive)) {
                a = AnsiUpperCase(a);
                b = AnsiUpperCase(b);
            }
            if (options.Contains(loPartialKey)) {
                if (a.compare(0, b.size(), b) != 0) return false;
            } else if (a != b) {
                return false;
            }
            continue;
        }
        try {
            if (vs::data::CompareVariants(fv, fields[i]->Convert(key), false) != 0) return false;
        } catch (const EConvertError&) {
            return false;
        }
    }
    return true;
}

RecordBuffer* TDataSet::FindRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    CheckActive();
    std::vector<TField*> fields = FieldList(keyFields);
    if (fields.empty()) DatabaseError("Field '' not found");
    std::vector<Variant> values;
    if (fields.size() == 1) {
        values.push_back(keyValues.IsArray() && keyValues.ArrayCount() == 1 ? keyValues[0] : keyValues);
    } else {
        if (!keyValues.IsArray() || keyValues.ArrayCount() != static_cast<int>(fields.size()))
            DatabaseError("Key values do not match the key fields '" + keyFields + "'");
        for (int i = 0; i < keyValues.ArrayCount(); ++i) values.push_back(keyValues[i]);
    }
    // A search by the key alone finds a row not read yet by its key; any other reads every row.
    const TField* key = waiting_ ? WaitingKeyField() : nullptr;
    const bool byKey = key && fields.size() == 1 && fields[0] == key && !options.Contains(loCaseInsensitive) &&
                       !options.Contains(loPartialKey) && !values[0].IsNullOrEmpty();
    if (waiting_ && !byKey) ReadAllWaiting();
    Variant wanted;
    if (byKey) {
        try {
            wanted = fields[0]->Convert(values[0]);
        } catch (const EConvertError&) {
            return nullptr;
        }
    }
    for (RecordBuffer* r : view_) {
        if (r->waiting) {
            if (byKey && !r->key.IsEmpty() && vs::data::CompareVariants(r->key, wanted, false) == 0) return r;
            continue;
        }
        if (RecordMatches(r, fields, values, options)) return r;
    }
    // A key not among those read yet: every key read, then looked for again among the rest.
    if (byKey && keyless_ > 0) {
        ReadAllKeys();
        for (RecordBuffer* r : view_)
            if (r->waiting && !r->key.IsEmpty() && vs::data::CompareVariants(r->key, wanted, false) == 0) return r;
    }
    return nullptr;
}

bool TDataSet::Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    RecordBuffer* r = FindRecord(keyFields, keyValues, options);
    if (!r) return false;
    MoveTo(IndexOfBookmark(r->id));
    return true;
}

Variant TDataSet::Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) {
    RecordBuffer* r = FindRecord(keyFields, keyValues, {});
    if (!r) return Variant::Null();
    if (r->waiting) ReadAround(IndexOfBookmark(r->id));
    std::vector<TField*> fields = FieldList(resultFields);
    std::vector<Variant> out;
    for (TField* f : fields) {
        const Variant& v = r->values[static_cast<std::size_t>(f->slot_)];
        out.push_back(v.IsEmpty() ? Variant::Null() : v);
    }
    return out.size() == 1 ? out[0] : VarArrayOf(out);
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::GetBookmark() const {
    if (state_ == dsInsert) return 0;
    RecordBuffer* r = CurrentRecord();
    return r ? r->id : 0;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const { return IndexOfBookmark(bookmark) >= 0; }

void TDataSet::GotoBookmark(TBookmark bookmark) {
    if (bookmark == 0) return;
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    const int at = IndexOfBookmark(bookmark);
    if (at < 0) DatabaseError("Record not found");
    MoveTo(at);
}

int TDataSet::CompareBookmarks(TBookmark a, TBookmark b) const {
    int x = IndexOfBookmark(a), y = IndexOfBookmark(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

TBookmark TDataSet::BookmarkAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.size()) return 0;
    return view_[static_cast<std::size_t>(index)]->id;
}

int TDataSet::IndexOfBookmark(TBookmark bookmark) const {
    if (bookmark == 0) return -1;
    // A short view is looked through; a long one keeps its positions by bookmark until it changes.
    constexpr std::size_t kLooked = 32;
    if (view_.size() <= kLooked) {
        for (std::size_t i = 0; i < view_.size(); ++i)
            if (view_[i]->id == bookmark) return static_cast<int>(i);
        return -1;
    }
    vs::data::DataSetCache& c = const_cast<TDataSet*>(this)->Cache();
    if (c.indexedAt != viewChanges_) {
        c.bookmarkIndex.clear();
        c.bookmarkIndex.reserve(view_.size());
        for (std::size_t i = 0; i < view_.size(); ++i) c.bookmarkIndex.emplace(view_[i]->id, static_cast<int>(i));
        c.indexedAt = viewChanges_;
    }
    auto it = c.bookmarkIndex.find(bookmark);
    return it == c.bookmarkIndex.end() ? -1 : it->second;
}

void TDataSet::WithRecordAt(int index, const std::function<void()>& body) {
    CheckActive();
    if (index < 0 || static_cast<std::size_t>(index) >= view_.size())
        DatabaseError("Record index out of range (" + std::to_string(index) + ")");
    RecordBuffer* r = view_[static_cast<std::size_t>(index)];
    if (r->waiting) ReadAround(index);
    RunWithOverride(&r->values, OldValuesOf(r), dsBrowse, r, body);
}

// ---------------------------------------------------------------- rows read later

void TDataSet::AddWaitingRecord(const Variant& key) {
    std::unique_ptr<RecordBuffer> rec;
    if (cache_ && !cache_->spareRecords.empty()) {
        rec = std::move(cache_->spareRecords.back());
        cache_->spareRecords.pop_back();
    } else {
        rec = std::make_unique<RecordBuffer>();
    }
    rec->waiting = true;
    rec->key = key;
    rec->id = nextId_++;
    records_.push_back(std::move(rec));
    ++waiting_;
}

void TDataSet::AddRecordsByPlace(std::size_t count) {
    records_.reserve(records_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        AddWaitingRecord(Variant());
        records_.back()->place = static_cast<std::int64_t>(i);
    }
    keyless_ += count;
}

void TDataSet::TakeKeysByPlace(std::int64_t from, std::vector<Variant>& keys) {
    if (!keyless_ || keys.empty()) return;
    const std::int64_t to = from + static_cast<std::int64_t>(keys.size());
    for (auto& r : records_) {
        if (!r->waiting || !r->key.IsEmpty() || r->place < from || r->place >= to) continue;
        Variant& k = keys[static_cast<std::size_t>(r->place - from)];
        if (k.IsNullOrEmpty()) continue;
        r->key = std::move(k);
        if (--keyless_ == 0) break;
    }
}

void TDataSet::ReplaceRecordsByPlace(std::size_t count) {
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    SpareRecords(records_, Cache().spareRecords);
    waiting_ = keyless_ = 0;
    AddRecordsByPlace(count);
    RebuildView(nullptr, 0);
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    DataEvent(deDataSetChange);
    if (!view_.empty()) DoEvent(AfterScroll);
}

void TDataSet::FillWaitingRecord(RecordBuffer* rec, std::vector<Variant>& columnValues,
                                 const std::vector<TField*>& columnFields) {
    if (!rec->waiting) {
        columnValues.clear();
        return;
    }
    TakeRowValues(rec, columnValues, columnFields);
    rec->waiting = false;
    if (rec->key.IsEmpty()) --keyless_;
    rec->key = Variant();
    rec->place = -1;
    --waiting_;
    if (hasCalcFields_) CalcRecord(rec->values);
}

void TDataSet::ReadBatch(const std::vector<RecordBuffer*>& batch) {
    if (batch.empty() || readingWaiting_) return;
    vs::ScopedFlag done(readingWaiting_);
    ReadWaiting(batch);
    // Rows gone since the keys were read: the record stays, Null but for its key.
    const TField* key = WaitingKeyField();
    for (RecordBuffer* r : batch) {
        if (!r->waiting) continue;
        r->values.assign(static_cast<std::size_t>(slotCount_), Variant::Null());
        if (key && key->slot_ >= 0 && static_cast<std::size_t>(key->slot_) < r->values.size() && !r->key.IsEmpty())
            r->values[static_cast<std::size_t>(key->slot_)] = r->key;
        r->waiting = false;
        if (r->key.IsEmpty()) --keyless_;  // (a place beyond the keys there are now)
        r->key = Variant();
        r->place = -1;
        --waiting_;
    }
}

void TDataSet::ReadAround(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.size() || readingWaiting_) return;
    // The window from the row on, as a grid scrolling down reads it; at the end, the rows before.
    const std::size_t want = static_cast<std::size_t>(std::max(1, WaitingWindow(false)));
    std::vector<RecordBuffer*> batch;
    for (std::size_t i = static_cast<std::size_t>(index); i < view_.size() && batch.size() < want; ++i)
        if (view_[i]->waiting) batch.push_back(view_[i]);
    for (std::size_t i = static_cast<std::size_t>(index); i-- > 0 && batch.size() < want;)
        if (view_[i]->waiting) batch.insert(batch.begin(), view_[i]);
    ReadBatch(batch);
}

void TDataSet::ReadAllWaiting() {
    if (!waiting_ || readingWaiting_) return;
    const std::size_t want = static_cast<std::size_t>(std::max(1, WaitingWindow(true)));
    std::vector<RecordBuffer*> batch;
    for (auto& r : records_) {
        if (!r->waiting) continue;
        batch.push_back(r.get());
        if (batch.size() == want) {
            ReadBatch(batch);
            batch.clear();
        }
    }
    ReadBatch(batch);
}

void TDataSet::ReadFirstWaiting(std::size_t count) {
    std::vector<RecordBuffer*> batch;
    for (auto& r : records_) {
        if (batch.size() >= count) break;
        if (r->waiting) batch.push_back(r.get());
    }
    ReadBatch(batch);
}

void TDataSet::FetchAll() {
    if (!Active()) return;
    ReadAllWaiting();
}

// ---------------------------------------------------------------- the cache

TUpdateStatus TDataSet::UpdateStatus() const {
    if (overrideRecord_) return overrideRecord_->status;
    if (state_ == dsInsert) return usInserted;
    RecordBuffer* r = CurrentRecord();
    return r ? r->status : usUnmodified;
}

bool TDataSet::HasPendingUpdates() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const std::unique_ptr<RecordBuffer>& r) { return r->status != usUnmodified; });
}

std::vector<TDataSet::PendingUpdate> TDataSet::PendingUpdates() const {
    std::vector<PendingUpdate> out;
    for (const auto& r : records_)
        if (r->status == usDeleted) out.push_back({r.get(), ukDelete});
    for (const auto& r : records_) {
        if (r->status == usModified) out.push_back({r.get(), ukModify});
        if (r->status == usInserted) out.push_back({r.get(), ukInsert});
    }
    return out;
}

void TDataSet::MarkAllCommitted() {
    RecordBuffer* keep = CurrentRecord();
    bool apagados = false;
    for (auto& r : records_) {
        if (r->status == usDeleted) {
            apagados = true;
            continue;
        }
        r->status = usUnmodified;
        r->original.clear();
    }
    if (apagados)
        records_.erase(std::remove_if(records_.begin(), records_.end(),
                                      [](const std::unique_ptr<RecordBuffer>& r) { return r->status == usDeleted; }),
                       records_.end());
    // A commit changes no value and shows no other record: a plain view (the records not deleted,
    // in their order) stands as it was, not made again for each row a loop posts and commits.
    if (!PlainView()) RebuildView(keep, cur_);
}

static void Revert(RecordBuffer& r) {
    if (!r.original.empty()) {
        // Calculated slots are recomputed by the caller; the original has them too.
        r.values = r.original;
        r.original.clear();
    }
    r.status = usUnmodified;
}

void TDataSet::RevertAll() {
    RecordBuffer* keep = CurrentRecord();
    int index = cur_;
    if (keep && keep->status == usInserted) keep = nullptr;
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const std::unique_ptr<RecordBuffer>& r) { return r->status == usInserted; }),
                   records_.end());
    for (auto& r : records_) {
        if (r->status == usUnmodified) continue;
        Revert(*r);
        if (hasCalcFields_) CalcRecord(r->values);
    }
    RebuildView(keep, index);
    bof_ = eof_ = view_.empty();
    DataEvent(deDataSetChange);
}

void TDataSet::RevertCurrent() {
    RecordBuffer* r = CurrentRecord();
    if (!r || r->status == usUnmodified) return;
    int index = cur_;
    if (r->status == usInserted) {
        records_.erase(std::find_if(records_.begin(), records_.end(),
                                    [&](const std::unique_ptr<RecordBuffer>& p) { return p.get() == r; }));
        r = nullptr;
    } else {
        Revert(*r);
        if (hasCalcFields_) CalcRecord(r->values);
    }
    RebuildView(r, index);
    bof_ = eof_ = view_.empty();
    DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- sorting and emptying

std::vector<SortKey> TDataSet::MakeSortKeys(const std::string& fieldNames, bool descending,
                                            bool caseInsensitive) const {
    std::vector<SortKey> keys;
    for (const std::string& spec : SplitFieldNames(fieldNames)) {
        std::string name = spec;
        bool desc = descending;
        bool ci = caseInsensitive;
        // FireDAC's "NAME:D" (descending), ":A" (ascending) and ":N" (no case) suffixes.
        std::size_t colon = spec.rfind(':');
        if (colon != std::string::npos) {
            name = Trim(spec.substr(0, colon));
            std::string flags = UpperCase(spec.substr(colon + 1));
            if (flags.find('D') != std::string::npos) desc = true;
            if (flags.find('A') != std::string::npos) desc = false;
            if (flags.find('N') != std::string::npos) ci = true;
        }
        TField* f = Fields.FieldByName(name);
        keys.push_back({f->slot_, desc, ci});
    }
    return keys;
}

void TDataSet::SetSortKeys(std::vector<SortKey> keys, bool keepSorted) {
    sortKeys_ = std::move(keys);
    keepSorted_ = keepSorted;
    if (Active()) {
        RecordBuffer* keep = CurrentRecord();
        RebuildView(keep, cur_);
        DataEvent(deDataSetChange);
    }
}

void TDataSet::SortNow(std::vector<SortKey> keys) {
    CheckBrowseMode();
    ReadAllWaiting();
    RecordBuffer* keep = CurrentRecord();
    std::stable_sort(records_.begin(), records_.end(),
                     [&keys](const std::unique_ptr<RecordBuffer>& a, const std::unique_ptr<RecordBuffer>& b) {
                         for (const SortKey& k : keys) {
                             int c = vs::data::CompareVariants(a->values[static_cast<std::size_t>(k.slot)],
                                                               b->values[static_cast<std::size_t>(k.slot)],
                                                               k.caseInsensitive);
                             if (c != 0) return k.descending ? c > 0 : c < 0;
                         }
                         return false;
                     });
    RebuildView(keep, 0);
    DataEvent(deDataSetChange);
}

void TDataSet::RemoveAllRecords() {
    if (!Active()) return;
    CheckBrowseMode();
    records_.clear();
    view_.clear();
    waiting_ = keyless_ = 0;
    ViewChanged();
    cur_ = -1;
    bof_ = eof_ = true;
    DataEvent(deDataSetChange);
}
