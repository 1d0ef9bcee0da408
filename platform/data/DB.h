#pragma once
// BDE-style datasets: fields, parameters, the dataset state machine with its events, cached
// updates, filters, look-ups and bookmarks, and the data sources through which data-aware
// controls follow a dataset. The database-bound classes (TDatabase, TQuery, TUpdateSQL,
// TStoredProc) are in DBTables.h, the in-memory tables in MemTable.h.
//
// Conventions kept throughout: names are compared without regard to case; a string field
// set to "" holds Null, as the Oracle driver stores it; Null reads as 0, "" or false through
// the As* accessors and as Null through Value().

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SameBytes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/Component.h"

VS_RTL_EXCEPTION(EDatabaseError, Exception);

// ---------------------------------------------------------------- enumerations

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftFixedChar, ftWideString, ftLargeint, ftVariant, ftTimeStamp, ftFMTBcd,
    ftOraBlob, ftOraClob, ftWideMemo
};

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
    dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };
enum TLocateOption { loCaseInsensitive, loPartialKey };
enum TFilterOption { foCaseInsensitive, foNoPartialCompare };

enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
    deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange,
    deFocusControl, deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange
};

using TLocateOptions = TSet<TLocateOption>;
using TFilterOptions = TSet<TFilterOption>;

// A bookmark names one record of one open dataset; 0 names none.
using TBookmark = std::uint64_t;

class TDataSet;
class TField;
class TDataSource;
class TDataLink;

// ---------------------------------------------------------------- events

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TUpdateRecordEvent =
    std::function<void(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, std::string& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const std::string& Text)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// ---------------------------------------------------------------- field definitions

class TFieldDef {
public:
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    int Precision = 0;
};

class TFieldDefs {
public:
    TFieldDef* Add(const std::string& name, TFieldType dataType, int size = 0, bool required = false);
    TFieldDef* AddFieldDef();
    int Count() const { return static_cast<int>(items_.size()); }
    TFieldDef& operator[](int index) const;
    TFieldDef* Find(const std::string& name) const;  // nullptr when absent
    int IndexOf(const std::string& name) const;       // -1 when absent
    void Clear() { items_.clear(); }
    void Assign(const TFieldDefs& other);

private:
    std::vector<std::unique_ptr<TFieldDef>> items_;
};

// ---------------------------------------------------------------- fields

// One column of a dataset. Fields created by code before the dataset opens (persistent
// fields, calculated and look-up fields among them) are owned by the dataset and keep their
// settings; the other columns of a result get dynamic fields that go when it closes.
class TField : public TObject {
public:
    // Attaches to `dataSet` (which then owns the field) when one is given.
    explicit TField(TDataSet* dataSet = nullptr, const std::string& fieldName = "",
                    TFieldType dataType = ftUnknown, int size = 0, TFieldKind kind = fkData);
    ~TField() override;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    // Settings, as Delphi's published properties.
    std::string Name;
    std::string FieldName;
    std::string DisplayLabel;
    std::string DisplayFormat;
    std::string EditFormat;
    std::string EditMask;
    std::string DisplayValues = "True;False";  // Boolean fields: text for true;false
    int Size = 0;
    int Precision = 15;
    int DisplayWidth = 0;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    bool Currency = false;  // float fields shown as money
    TFieldKind FieldKind = fkData;
    // Look-up fields: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields.
    TDataSet* LookupDataSet = nullptr;
    std::string LookupKeyFields;
    std::string LookupResultField;
    std::string KeyFields;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;  // Value() reads the value being assigned; raise to refuse it
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type);  // only while the dataset is closed
    int Index() const;                  // position in the dataset's Fields, -1 when detached
    int FieldNo() const { return Index() + 1; }
    std::string DisplayName() const { return DisplayLabel.empty() ? FieldName : DisplayLabel; }
    bool Calculated() const { return FieldKind == fkCalculated; }
    bool Lookup() const { return FieldKind == fkLookup; }
    bool IsBlob() const;
    bool IsNumeric() const;
    bool IsDateTime() const;
    bool IsText() const;
    bool CanModify() const;

    Variant Value() const;
    // The value where the record holds it, not copied: good until the record or the field
    // changes (for a look or a comparison; Value() for anything kept).
    const Variant& ValueRef() const;
    void SetValue(const Variant& value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& value) { SetValue(value); }
    std::string AsString() const;
    void SetAsString(const std::string& value);
    double AsFloat() const;
    void SetAsFloat(double value);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetAsFloat(value); }
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t value);
    std::int64_t AsLargeInt() const { return AsInteger(); }
    void SetAsLargeInt(std::int64_t value) { SetAsInteger(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    bool IsNull() const { return ValueRef().IsNullOrEmpty(); }
    void Clear() { SetValue(Variant::Null()); }

    // The value as read from the database (or as last applied); Null for a new row.
    Variant OldValue() const;
    const Variant& OldValueRef() const;  // as ValueRef
    Variant NewValue() const { return Value(); }
    Variant CurValue() const { return Value(); }

    std::string Text() const { return GetText(false); }  // what an edit box shows
    void SetText(const std::string& text);                // OnSetText, else AsString
    std::string DisplayText() const { return GetText(true); }

    void FocusControl();  // asks the bound control to take the focus

    // The value converted to this field's storage type, as SetValue stores it.
    Variant Convert(const Variant& value) const;

private:
    friend class TDataSet;
    friend class TFields;
    TDataSet* dataSet_ = nullptr;
    TFieldType dataType_ = ftUnknown;
    bool dynamic_ = false;  // created by Open, freed by Close
    // Given out of this folder (by name, by position, by a walk of the list or with an event):
    // someone may hold it and change its settings at any time. A field never given out keeps the
    // settings its last bind gave it, and a reopen on the same columns need not look at them.
    bool escaped_ = false;
    int slot_ = -1;         // index into the record values while the dataset is open
    // Where Index() found the field last: checked against the list before it is believed, so
    // that whatever reorders the list needs not tell.
    mutable int place_ = 0;
    std::string GetText(bool displayText) const;
    std::string DefaultText(const Variant& v, bool displayText) const;
    // The dataset the field belongs to, none while its dataset is closed (a closed query's
    // fields stay in place for its reopen: the first look at one detaches them all).
    TDataSet* Owner() const;
};

// Typed fields, as the system declares them; they differ only in their data type.
#define VS_DATA_FIELD_CLASS(Name, Type)                                                           \
    class Name : public TField {                                                                  \
    public:                                                                                       \
        explicit Name(TDataSet* dataSet = nullptr, const std::string& fieldName = "", int size = 0, \
                      TFieldKind kind = fkData)                                                   \
            : TField(dataSet, fieldName, Type, size, kind) {}                                     \
    }
VS_DATA_FIELD_CLASS(TStringField, ftString);
VS_DATA_FIELD_CLASS(TWideStringField, ftWideString);
VS_DATA_FIELD_CLASS(TSmallintField, ftSmallint);
VS_DATA_FIELD_CLASS(TIntegerField, ftInteger);
VS_DATA_FIELD_CLASS(TWordField, ftWord);
VS_DATA_FIELD_CLASS(TAutoIncField, ftAutoInc);
VS_DATA_FIELD_CLASS(TLargeintField, ftLargeint);
VS_DATA_FIELD_CLASS(TFloatField, ftFloat);
VS_DATA_FIELD_CLASS(TCurrencyField, ftCurrency);
VS_DATA_FIELD_CLASS(TBCDField, ftBCD);
VS_DATA_FIELD_CLASS(TFMTBCDField, ftFMTBcd);
VS_DATA_FIELD_CLASS(TBooleanField, ftBoolean);
VS_DATA_FIELD_CLASS(TDateField, ftDate);
VS_DATA_FIELD_CLASS(TTimeField, ftTime);
VS_DATA_FIELD_CLASS(TDateTimeField, ftDateTime);
VS_DATA_FIELD_CLASS(TSQLTimeStampField, ftTimeStamp);
VS_DATA_FIELD_CLASS(TMemoField, ftMemo);
VS_DATA_FIELD_CLASS(TWideMemoField, ftWideMemo);
VS_DATA_FIELD_CLASS(TBlobField, ftBlob);
VS_DATA_FIELD_CLASS(TGraphicField, ftGraphic);
VS_DATA_FIELD_CLASS(TVariantField, ftVariant);
#undef VS_DATA_FIELD_CLASS

// The fields of a dataset in their order.
class TFields {
public:
    int Count() const { return parked_ ? 0 : static_cast<int>(list_.size()); }
    TField* operator[](int index) const { return Fields(index); }
    TField* Fields(int index) const;
    TField* FindField(std::string_view name) const;
    TField* FieldByName(std::string_view name) const;  // EDatabaseError when absent
    void GetFieldNames(TStringList& list) const;
    std::vector<TField*>::const_iterator begin() const {
        if (parked_) return list_.end();
        for (TField* f : list_) f->escaped_ = true;  // the walk hands out every field
        return list_.begin();
    }
    std::vector<TField*>::const_iterator end() const { return list_.end(); }

private:
    friend class TDataSet;
    friend class TField;
    explicit TFields(TDataSet* owner) : owner_(owner) {}
    TDataSet* owner_;
    // FindField for this folder's own look-ups, which give the field to no one.
    TField* Find(std::string_view name) const;
    std::vector<TField*> list_;
    // A closed dataset's fields left bound for a reopen of the same columns: the list is empty
    // to everyone (TDataSet::UnparkFields detaches them as a close would have).
    bool parked_ = false;
    // A long list's positions by name, case aside (open addressing: position + 1, 0 is free),
    // made for the list of `indexedSize_` fields from `indexedFirst_` to `indexedLast_`.
    mutable std::vector<std::uint32_t> index_;
    mutable std::size_t indexedSize_ = 0;
    mutable const TField* indexedFirst_ = nullptr;
    mutable const TField* indexedLast_ = nullptr;
    void MakeIndex() const;
};

// ---------------------------------------------------------------- parameters

class TParam {
public:
    TParam() = default;
    TParam(const std::string& name, TFieldType dataType, TParamType paramType)
        : Name(name), DataType(dataType), ParamType(paramType) {}

    std::string Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptUnknown;
    int Size = 0;
    bool Bound = false;  // a value was given

    const Variant& Value() const { return value_; }
    void SetValue(const Variant& value);  // keeps DataType; infers it when unknown
    Variant AsVariant() const { return value_; }
    void SetAsVariant(const Variant& value) { SetValue(value); }
    std::string AsString() const { return VarToStr(value_); }
    void SetAsString(const std::string& value);
    double AsFloat() const;
    void SetAsFloat(double value);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value);
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t value);
    void SetAsSmallInt(std::int64_t value) { SetAsInteger(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    TDateTime AsDate() const { return AsDateTime(); }
    void SetAsDate(TDateTime value);
    std::string AsMemo() const { return AsString(); }
    void SetAsMemo(const std::string& value);
    void SetAsBlob(const TBytes& value);
    bool IsNull() const { return value_.IsNullOrEmpty(); }
    void Clear();  // Null, not bound

    void Assign(const TParam& other);
    void AssignField(const TField* field);  // name, type and value of the field
    void AssignFieldValue(const TField* field, const Variant& value);

private:
    Variant value_ = Variant::Null();
};

class TParams {
public:
    TParams() = default;
    TParams(const TParams& other) { Assign(other); }
    TParams& operator=(const TParams& other) {
        if (this != &other) Assign(other);
        return *this;
    }

    int Count() const {
        Use();
        return static_cast<int>(items_.size());
    }
    TParam& operator[](int index) const { return Items(index); }
    TParam& Items(int index) const;
    // (in here: a query's ParamByName, asked for each parameter of each run, looks without a call)
    TParam* FindParam(std::string_view name) const {
        Use();
        // the first letters, case aside, tell most names apart without a call
        for (const auto& p : items_)
            if (p->Name.size() == name.size() && (name.empty() || ((p->Name[0] ^ name[0]) & ~0x20) == 0) &&
                (vs::SameBytes(p->Name, name) || SameText(p->Name, name)))
                return p.get();
        return nullptr;
    }
    TParam* ParamByName(std::string_view name) const;  // EDatabaseError "Parameter 'x' not found"
    TParam* CreateParam(TFieldType dataType, const std::string& name, TParamType paramType);
    TParam* AddParam(const TParam& param);
    void RemoveParam(TParam* param);
    void Clear() {
        Use();
        items_.clear();
    }
    void Assign(const TParams& other);        // copies every parameter
    void Swap(TParams& other) {
        Use();
        other.Use();
        items_.swap(other.items_);
    }
    void AssignValues(const TParams& other);  // values of the parameters named alike
    Variant ParamValues(std::string_view name) const { return ParamByName(name)->Value(); }
    void SetParamValues(std::string_view name, const Variant& value) { ParamByName(name)->SetValue(value); }
    std::vector<std::unique_ptr<TParam>>::const_iterator begin() const {
        Use();
        return items_.begin();
    }
    std::vector<std::unique_ptr<TParam>>::const_iterator end() const {
        Use();
        return items_.end();
    }

    // The names come from a text not read yet (a query's SQL, most of which is never run):
    // `fill` is called with `owner` at the list's first use, before it answers.
    void SetPending(void (*fill)(void* owner), void* owner) {
        pending_ = fill;
        pendingOwner_ = owner;
    }

private:
    std::vector<std::unique_ptr<TParam>> items_;
    mutable void (*pending_)(void*) = nullptr;
    void* pendingOwner_ = nullptr;
    void Use() const {
        if (pending_) FillPending();
    }
    void FillPending() const;
};

// ---------------------------------------------------------------- datasets

namespace vs::data {
struct RecordBuffer;
struct DataSetCache;
struct HashedText;
class FilterExpression;
struct SortKey {
    int slot;
    bool descending;
    bool caseInsensitive;
};
}  // namespace vs::data

// One field of an order of the rows a grid asks a dataset for.
struct TRowOrder {
    const TField* Field = nullptr;
    bool Descending = false;
    bool operator==(const TRowOrder&) const = default;
};

class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* AOwner = nullptr);
    ~TDataSet() override;

    TFields Fields;
    TFieldDefs FieldDefs;
    bool AutoCalcFields = true;

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TFilterRecordEvent OnFilterRecord;

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    // dsCalcFields inside OnCalcFields, dsFilter inside OnFilterRecord.
    TDataSetState State() const;

    // Fields.
    TField* FieldByName(std::string_view name) const { return Fields.FieldByName(name); }
    TField* FindField(std::string_view name) const { return Fields.FindField(name); }
    int FieldCount() const { return Fields.Count(); }
    void GetFieldNames(TStringList& list) const { Fields.GetFieldNames(list); }
    // "A;B" gives an array of the values; one name gives the value.
    Variant FieldValues(const std::string& names) const;
    void SetFieldValues(const std::string& names, const Variant& value);

    // Navigation.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const;  // 1-based position in the visible rows, 0 when empty
    void SetRecNo(int value);
    int RecordCount() const;  // visible rows
    bool IsEmpty() const;

    // Editing.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();  // posts a modified edit, cancels an untouched one
    void UpdateRecord();     // lets bound controls write what is being typed
    void ClearFields();
    void AppendRecord(std::initializer_list<Variant> values);
    void InsertRecord(std::initializer_list<Variant> values);
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return true; }

    // Searching.
    bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options = {});
    Variant Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields);

    // Filtering: the Filter text ("Situacao = 'P' and Valor > 0") and OnFilterRecord, applied
    // while Filtered is set.
    std::string Filter() const { return filterText_; }
    void SetFilter(const std::string& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // Bound controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Bookmarks.
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    void FreeBookmark(TBookmark) {}
    bool BookmarkValid(TBookmark bookmark) const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(TBookmark bookmark) { GotoBookmark(bookmark); }
    int CompareBookmarks(TBookmark a, TBookmark b) const;

    // The update status of the current row (cached updates).
    TUpdateStatus UpdateStatus() const;

    // The rows of a query read a window at a time (TQuery::KeyField) that are not read yet, read
    // now (BDE's FetchAll); nothing for any other dataset.
    void FetchAll();
    // The visible rows as a grid reads the ones it shows, without moving to them: the bookmark of
    // the row at `index` (0-based, in view order), the index of a bookmark (-1: none), and `body`
    // run with that row as the active record (its fields read it; no scroll, no event), its
    // window read first when it waits to be read.
    TBookmark BookmarkAt(int index) const;
    int IndexOfBookmark(TBookmark bookmark) const;
    void WithRecordAt(int index, const std::function<void()>& body);
    // The rows in an order of fields, as a grid's sort orders them (Null first, numbers and dates
    // by value, texts by the platform's collation, ties in the dataset's own order), by a dataset
    // that orders them itself (a query read a window at a time has the database order its keys,
    // the rows read again a window at a time): true when its rows now stand in `order` (none: its
    // own order), the current record then the first; false when the caller is to sort the rows.
    virtual bool OrderRows(const std::vector<TRowOrder>& order) { return order.empty(); }

    // Errors raised by a dataset carry its name: "Q_X: Field 'Y' not found".
    [[noreturn]] void DatabaseError(const std::string& message) const;

protected:
    // What a concrete dataset supplies. InternalOpen creates the fields (CreateFields from
    // FieldDefs, or BindFields) and adds the rows (AddFetchedRecord); InternalClose frees
    // what InternalOpen made.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    // True when posts and deletes stay in the cache until ApplyUpdates.
    virtual bool IsCached() const { return false; }
    // Writes a post or a delete at once (non-cached datasets bound to a database). The row
    // being written is the active record while it runs: fields read its new values and
    // OldValue its old ones.
    virtual void WriteRecord(TUpdateKind) {}

    // For InternalOpen.
    void CreateFieldsFromDefs();
    // Makes the field list for result columns: persistent data fields are matched to the
    // columns by name (a missing column is an error), the other columns get dynamic fields.
    // Returns, per column, the field that holds it (the dataset's list, until the next bind).
    // (a reopen on the columns of the last open rebinds its parked fields without a call to here)
    const std::vector<TField*>& BindFields(const std::vector<TFieldDef>& columns) {
        if (Fields.parked_)
            if (const std::vector<TField*>* bound = RebindParked(columns)) [[likely]] return *bound;
        return BindFieldsAnew(columns);
    }
    // Takes the row's values; `columnValues` is left empty, its room ready for the next row.
    void AddFetchedRecord(std::vector<Variant>& columnValues, const std::vector<TField*>& columnFields);
    // When the last BindFields made the columns the record's slots in order: a new record whose
    // values, empty, are to be filled with the row's (one per column, no Empty among them). With
    // `overwrite`, the record may be the last close's only one with its values still in it, to be
    // written over (see IRowSink::RowToWrite).
    std::vector<Variant>& AddRecordInPlace(bool overwrite = false);
    // A query's fields for the next query of the same text: the closed dataset's spare fields,
    // with the definitions and columns they were made for, are left (once it goes) to the
    // first open of another dataset under `text` that has made none of its own yet.
    void LeaveFieldsFor(const vs::data::HashedText& text);
    // The same from a dataset being freed, open or not (a form freed with its queries open):
    // its fields are detached without closing it, so no handler of the going form runs.
    void LeaveFieldsOnFree(const vs::data::HashedText& text);
    void TakeFieldsLeftFor(const vs::data::HashedText& text);
    // What the dataset keeps from one open to the next (DataSetInternal.h).
    // (asked several times per open: made once, then a plain look)
    vs::data::DataSetCache& Cache() { return cache_ ? *cache_ : MakeCache(); }

    // For cached updates (TDBDataSet).
    struct PendingUpdate {
        vs::data::RecordBuffer* record;
        TUpdateKind kind;
    };
    std::vector<PendingUpdate> PendingUpdates() const;  // deletes first, then record order
    // Runs `body` with `record` as the active record.
    void WithActiveRecord(vs::data::RecordBuffer* record, const std::function<void()>& body);
    void MarkAllCommitted();  // CommitUpdates
    void RevertAll();         // CancelUpdates
    void RevertCurrent();     // RevertRecord
    bool HasPendingUpdates() const;
    void CheckActive() const;
    void SetSortKeys(std::vector<vs::data::SortKey> keys, bool keepSorted);
    void SortNow(std::vector<vs::data::SortKey> keys);  // physical sort of the rows
    std::vector<vs::data::SortKey> MakeSortKeys(const std::string& fieldNames, bool descending,
                                                bool caseInsensitive) const;
    void RemoveAllRecords();  // EmptyTable
    void DataEvent(TDataEvent event, TField* field = nullptr);

    // For a dataset that reads its rows later (a query read a window at a time): a record known by
    // its key alone, whose values ReadWaiting reads when something first needs them.
    void AddWaitingRecord(const Variant& key);
    // Reads the given waiting records (in view order, at most WaitingWindow of them), each through
    // FillWaitingRecord; one left waiting has no row any more and reads as Null but for its key.
    virtual void ReadWaiting(const std::vector<vs::data::RecordBuffer*>& records) {}
    // How many waiting records one read takes: around a record needed, or when every one is.
    virtual int WaitingWindow(bool all) const { return all ? 1000 : 100; }
    // The field a waiting record's key is the value of: a search by it alone reads nothing.
    virtual const TField* WaitingKeyField() const { return nullptr; }
    // A row's values into a waiting record, as AddFetchedRecord takes a new record's.
    void FillWaitingRecord(vs::data::RecordBuffer* record, std::vector<Variant>& columnValues,
                           const std::vector<TField*>& columnFields);
    // A fetched row's values into a record's slots (the row itself when its columns are the slots
    // in order: then it answers true).
    bool TakeRowValues(vs::data::RecordBuffer* record, std::vector<Variant>& columnValues,
                       const std::vector<TField*>& columnFields);
    std::size_t WaitingRecords() const { return waiting_; }
    // Reads the first `count` waiting records (an open reads its first window so).
    void ReadFirstWaiting(std::size_t count);
    // `count` waiting records whose keys are not read yet either: each knows only its place in the
    // order of the keys (RecordBuffer::place), and ReadWaiting reads its key with its row.
    void AddRecordsByPlace(std::size_t count);
    // The records, in browse state, given up for `count` records by place (a new order of the same
    // rows): the first one current, the controls told, AfterScroll run.
    void ReplaceRecordsByPlace(std::size_t count);
    // The keys of every record by place, read at once (a search by a key not read yet).
    virtual void ReadAllKeys() {}
    // Whether any waiting record's key is still to be read.
    bool KeysWaiting() const { return keyless_ > 0; }
    // The keys read for the places from `from` on, each taken by its record by place still waiting
    // for it (a Null key is none: its record reads as a row gone).
    void TakeKeysByPlace(std::int64_t from, std::vector<Variant>& keys);

private:
    friend class TField;
    friend class TDataSource;
    friend class TFields;

    TDataSetState state_ = dsInactive;
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    int cur_ = -1;  // index into view_
    std::vector<std::unique_ptr<vs::data::RecordBuffer>> records_;  // every row, deleted ones too
    std::vector<vs::data::RecordBuffer*> view_;                    // the visible rows in order
    std::unique_ptr<vs::data::RecordBuffer> editBuffer_;
    bool appending_ = false;
    vs::data::RecordBuffer* insertBefore_ = nullptr;
    std::uint64_t nextId_ = 1;
    int slotCount_ = 0;

    // A record made active for a moment: calculating, filtering or applying it.
    std::vector<Variant>* override_ = nullptr;
    const std::vector<Variant>* overrideOld_ = nullptr;
    TDataSetState overrideState_ = dsInactive;
    vs::data::RecordBuffer* overrideRecord_ = nullptr;
    const TField* validating_ = nullptr;
    const Variant* validatingValue_ = nullptr;

    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_;
    std::unique_ptr<vs::data::FilterExpression> filterExpr_;
    std::vector<vs::data::SortKey> sortKeys_;
    bool keepSorted_ = false;

    int disableCount_ = 0;
    TDataSetState disabledState_ = dsInactive;
    std::vector<TDataSource*> sources_;
    bool hasCalcFields_ = false;
    bool inCalc_ = false;
    std::unique_ptr<vs::data::DataSetCache> cache_;
    vs::data::DataSetCache& MakeCache();
    std::size_t waiting_ = 0;         // records not read yet
    std::size_t keyless_ = 0;         // of which records by place, their keys not read yet
    bool readingWaiting_ = false;
    std::uint64_t viewChanges_ = 0;   // grows whenever view_ changes (the bookmarks' index follows)
    void ReadAround(int index);
    void ReadAllWaiting();
    void ReadBatch(const std::vector<vs::data::RecordBuffer*>& batch);
    void ViewChanged() { ++viewChanges_; }

    std::vector<Variant>* ActiveValues() const;
    const std::vector<Variant>* ActiveOldValues() const;
    vs::data::RecordBuffer* CurrentRecord() const;
    void SetState(TDataSetState state);
    void DoEvent(const TDataSetNotifyEvent& event) {
        if (event) event(this);
    }
    void RunWithOverride(std::vector<Variant>* values, const std::vector<Variant>* old, TDataSetState state,
                         vs::data::RecordBuffer* record, const std::function<void()>& body);
    void SetFieldValue(TField* field, const Variant& value);
    Variant GetFieldValue(const TField* field) const;
    const Variant& FieldValueRef(const TField* field) const;
    void CalcRecord(std::vector<Variant>& values);
    bool RecordVisible(vs::data::RecordBuffer* record);
    bool RecordMatches(vs::data::RecordBuffer* record, const std::vector<TField*>& fields,
                       const std::vector<Variant>& values, TLocateOptions options);
    vs::data::RecordBuffer* FindRecord(const std::string& keyFields, const Variant& keyValues,
                                      TLocateOptions options);
    void RebuildView(vs::data::RecordBuffer* keep, int fallbackIndex);
    bool PlainView() const;  // no filter and no kept order: the view is the rows in order
    void CompileFilter();
    void BeginInsertAppend(bool append);
    void CheckRequiredFields();
    void CheckCanModify() const;
    void FreeDynamicFields();
    void ParkOrFreeDynamicFields();
    void UnparkFields();
    // The fields per column (the cache's), or nullptr when they are not bound again so.
    const std::vector<TField*>* RebindParked(const std::vector<TFieldDef>& columns);
    const std::vector<TField*>& BindFieldsAnew(const std::vector<TFieldDef>& columns);
    void AttachField(TField* field);
    void DetachField(TField* field);
    std::vector<TField*> FieldList(const std::string& names) const;
    void MoveTo(int index);
};

// ---------------------------------------------------------------- data sources and links

// The observer through which a bound control follows a dataset: override what you need.
class TDataLink : public TObject {
public:
    TDataLink() = default;
    ~TDataLink() override;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const;   // bound to an open dataset
    bool Editing() const;  // the dataset is in edit or insert state
    bool ReadOnly = false;
    // Puts the dataset in edit when the source allows it (AutoEdit); true when editing.
    bool Edit();
    void UpdateRecord() { UpdateData(); }

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField*) {}
    virtual void UpdateData() {}       // write the control's pending text into its field
    virtual void CheckBrowseMode() {}  // the dataset is about to post or scroll
    virtual void FocusControl(TField*) {}

private:
    friend class TDataSource;
    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    void Notify(TDataEvent event, TField* field);
    void UpdateState();
};

// A link to one field, with plain callbacks, for a control that shows one value.
class TFieldDataLink : public TDataLink {
public:
    std::string FieldName;
    TField* Field() const;
    TNotifyEvent OnDataChange, OnUpdateData, OnEditingChange, OnActiveChange, OnFocus;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;
    void FocusControl(TField* field) override;
};

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TDataSource() override;

    bool AutoEdit = true;
    TDataChangeEvent OnDataChange;  // field change (with the field), row change, scroll
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;  // the dataset is posting

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    void Edit();  // puts the dataset in edit when AutoEdit allows it
    bool IsLinkedTo(const TDataSet* dataSet) const { return dataSet_ == dataSet; }

private:
    friend class TDataSet;
    friend class TDataLink;
    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    TDataSetState lastState_ = dsInactive;
    std::vector<TDataLink*> links_;
    std::uint64_t linksDropped_ = 0;  // grows whenever a link leaves
    void DataEvent(TDataEvent event, TField* field);
    void DropLink(TDataLink* link);
};

// Splits "A;B; C" into names (blanks around each name dropped).
std::vector<std::string> SplitFieldNames(const std::string& names);
