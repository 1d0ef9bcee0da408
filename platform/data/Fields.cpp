// Fields, field definitions and parameters.

#include <cmath>

#include "platform/data/DataSetInternal.h"
#include "platform/rtl/Math.h"

using vs::data::RecordBuffer;

// Pieces are trimmed and blank ones dropped, so " ID ;; Name" gives "ID" and "Name", and an empty
// text gives an empty list. The loop also runs with start equal to the size, for the piece after a
// last ';'; start then becomes size + 1, which ends it.
std::vector<std::string> SplitFieldNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string name = Trim(names.substr(start, end - start));
        if (!name.empty()) out.push_back(name);
        start = end + 1;
    }
    return out;
}

// ---------------------------------------------------------------- TFieldDefs

TFieldDef* TFieldDefs::Add(const std::string& name, TFieldType dataType, int size, bool required) {
    // The check goes through IndexOf, which ignores case, so "id" is refused when "ID" is there.
    // It comes before anything is made, so a refused name leaves the list as it was.
    if (IndexOf(name) >= 0) throw EDatabaseError("Duplicate field name '" + name + "'");
    auto def = std::make_unique<TFieldDef>();
    def->Name = name;
    def->DataType = dataType;
    def->Size = size;
    def->Required = required;
    items_.push_back(std::move(def));
    // The list owns the definition. The pointer is to the definition itself, not to its place in
    // the vector, so it stays good while the list grows, but not after Assign has cleared it.
    return items_.back().get();
}

// The definition is added with its default members and without the check for a repeated name that
// Add makes. Where two definitions have the same name, IndexOf gives the first.
TFieldDef* TFieldDefs::AddFieldDef() {
    items_.push_back(std::make_unique<TFieldDef>());
    return items_.back().get();
}

TFieldDef& TFieldDefs::operator[](int index) const {
    // The test is made while the index is still signed; a negative one cast to size_t would become
    // a huge position.
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

TFieldDef* TFieldDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].get();
}

int TFieldDefs::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i]->Name, name)) return static_cast<int>(i);
    return -1;
}

void TFieldDefs::Assign(const TFieldDefs& other) {
    // Without this a list assigned to itself would be cleared before it is copied.
    if (this == &other) return;
    items_.clear();
    // Each definition is copied into a new object, so the two lists share nothing and a later
    // change to one does not reach the other.
    for (const auto& d : other.items_) items_.push_back(std::make_unique<TFieldDef>(*d));
}

// ---------------------------------------------------------------- TFields

TField* TFields::Fields(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    TField* f = list_[static_cast<std::size_t>(index)];
    // Marks the field as handed out to a caller. FindField sets the same mark, while the plain
    // Find leaves it alone.
    f->escaped_ = true;
    return f;
}

namespace {

// Lists this long are looked up by their index: a screen's items query has a hundred columns
// and its update statement asks for each.
constexpr std::size_t kIndexedFields = 16;

// Lengths are compared first, then the exact bytes; only names of the same length with other bytes
// go on to SameText, which ignores case. "Name" and "NAME" meet in that last step.
bool SameName(const TField* f, std::string_view name) {
    // mostly spelled as the field is named: no call for it
    return f->FieldName.size() == name.size() && (vs::data::SameBytes(f->FieldName, name) || SameText(f->FieldName, name));
}

}  // namespace

// The index is an open-addressed hash table: a slot holds a position in list_ plus one, and 0
// means a free slot. A name whose slot is taken goes to the next one, round the end of the table.
// The number of slots is a power of two, so that "& mask" can stand for the remainder.
[[gnu::noinline]] void TFields::MakeIndex() const {
    // A list that only grew since (a dataset binding its columns one by one, each checked for a
    // repeated name) adds its new fields; anything else is indexed again from the start.
    std::size_t from = 0;
    // New fields are only added when the old part looks unchanged by its first and last field, and
    // the table stays at most half full. A table of 64 slots so takes up to 32 fields; the 33rd
    // makes it be built again, with 256.
    if (indexedSize_ > 0 && indexedSize_ < list_.size() && list_.size() * 2 <= index_.size() &&
        list_[0] == indexedFirst_ && list_[indexedSize_ - 1] == indexedLast_)
        from = indexedSize_;
    if (from == 0) {
        // Doubles from 32 until there are at least four slots for each field: 16 fields get 64
        // slots, 17 get 128. There are then always free slots, and the probing loops here and in
        // Find need one to stop at.
        std::size_t slots = 32;
        while (slots < list_.size() * 4) slots *= 2;
        index_.assign(slots, 0);
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t pos = from; pos < list_.size(); ++pos) {
        const std::string& name = list_[pos]->FieldName;
        std::size_t i = vs::data::NameHash(name) & mask;
        // a name already there keeps its first field
        while (index_[i] != 0 && !SameName(list_[index_[i] - 1], name)) i = (i + 1) & mask;
        if (index_[i] == 0) index_[i] = static_cast<std::uint32_t>(pos + 1);
    }
    // These three are what Find compares to see whether the list has changed. front() and back()
    // need a list that is not empty, which holds because Find comes here only from kIndexedFields
    // fields on.
    indexedSize_ = list_.size();
    indexedFirst_ = list_.front();
    indexedLast_ = list_.back();
}

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines;
// [[gnu::flatten]]: the names' comparison written in, not called for each name; the index is
// made apart)
[[gnu::hot, gnu::flatten]] TField* TFields::Find(std::string_view name) const {
    // Parked fields count as not found. Nothing is unparked here, unlike in TField::Owner.
    if (parked_) return nullptr;
    if (list_.size() >= kIndexedFields) {
        // A cheap test by size, first and last field. It does not see a change in the middle of
        // the list, which is why a hit is compared with the field's present name and a miss is
        // followed by the search below.
        if (indexedSize_ != list_.size() || list_.front() != indexedFirst_ || list_.back() != indexedLast_) MakeIndex();
        const std::size_t mask = index_.size() - 1;
        for (std::size_t i = vs::data::NameHash(name) & mask; index_[i] != 0; i = (i + 1) & mask)
            if (SameName(list_[index_[i] - 1], name)) return list_[index_[i] - 1];
        // not under its name in the index: maybe a field renamed since it was made
    }
    // Short lists are searched only here. In a long list a name that is not there costs both the
    // probe and this whole search.
    for (TField* f : list_)
        if (SameName(f, name)) return f;
    return nullptr;
}

TField* TFields::FindField(std::string_view name) const {
    TField* f = Find(name);
    if (f) f->escaped_ = true;
    return f;
}

namespace {
// (made apart from the look-up, which then keeps few registers and no room for the message)
[[noreturn, gnu::noinline, gnu::cold]] void FieldMissing(const TDataSet& ds, std::string_view name) {
    ds.DatabaseError("Field '" + std::string(name) + "' not found");
}
}  // namespace

// For callers that cannot go on without the field: a missing one ends in the dataset's error, so
// the result is not null. FindField is for those that can do with null.
[[gnu::hot]] TField* TFields::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) [[unlikely]] FieldMissing(*owner_, name);
    return f;
}

void TFields::GetFieldNames(TStringList& list) const {
    list.Clear();
    // The list was cleared before this test, so a dataset with parked fields gives an empty list
    // and not the names of an earlier call.
    if (parked_) return;
    for (TField* f : list_) list.Add(f->FieldName);
}

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* dataSet, const std::string& fieldName, TFieldType dataType, int size, TFieldKind kind)
    : FieldName(fieldName), Size(size), FieldKind(kind), dataType_(dataType) {
    // DefaultText goes by this flag, not by the data type, so a field of another numeric type can
    // be shown as money too.
    if (dataType == ftCurrency) Currency = true;
    // Comes last, so that the dataset gets a field whose name, type and size are already set. An
    // open dataset refuses it with an error, and the construction fails.
    if (dataSet) SetDataSet(dataSet);
}

// The methods here reach the dataset through this one and not through dataSet_ alone, because the
// dataset's fields may be parked and have to be put back before the list or a value is used.
TDataSet* TField::Owner() const {
    if (dataSet_ && dataSet_->Fields.parked_) [[unlikely]] dataSet_->UnparkFields();
    return dataSet_;
}

TDataSet* TField::DataSet() const { return Owner(); }

TField::~TField() {
    // Takes the field out of its dataset before it is gone. Going through Owner unparks the fields
    // first, so that the field is taken from the list as it really stands.
    if (TDataSet* ds = Owner()) ds->DetachField(this);
}

// Setting the dataset the field already has does nothing, even when that one is open. An open new
// dataset is refused before the old one is left, so a refusal changes nothing. With null the field
// is only detached.
void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == Owner()) return;
    if (dataSet && dataSet->Active()) dataSet->DatabaseError("Cannot perform this operation on an open dataset");
    if (dataSet_) dataSet_->DetachField(this);
    if (dataSet) dataSet->AttachField(this);
}

void TField::SetDataType(TFieldType type) {
    TDataSet* ds = Owner();
    if (ds && ds->Active()) ds->DatabaseError("Cannot perform this operation on an open dataset");
    dataType_ = type;
}

// Gives -1 without a dataset. place_ is only a guess, compared with the list at each call; a
// negative one turns into a huge size_t and fails the range test.
int TField::Index() const {
    TDataSet* ds = Owner();
    if (!ds) return -1;
    const auto& l = ds->Fields.list_;
    // Asked for every cell a grid draws: the last place is nearly always still the place.
    if (static_cast<std::size_t>(place_) < l.size() && l[static_cast<std::size_t>(place_)] == this) return place_;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == this) {
            // Kept for the next call. When fields have been moved since, the test above fails and
            // one search finds the new place.
            place_ = static_cast<int>(i);
            return place_;
        }
    return -1;
}

// The memo types count here and in IsText as well; ftBlob, ftGraphic and ftOraBlob count only
// here. Convert depends on this overlap: it treats a memo as text but does not cut it to Size.
bool TField::IsBlob() const {
    switch (dataType_) {
        case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftOraBlob: case ftOraClob:
        case ftWideMemo:
            return true;
        default:
            return false;
    }
}

// The whole-number types are included, so code that treats them apart has to ask IsIntegerType
// before or inside this test.
bool TField::IsNumeric() const {
    switch (dataType_) {
        case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
        case ftAutoInc: case ftLargeint: case ftFMTBcd:
            return true;
        default:
            return false;
    }
}

bool TField::IsDateTime() const {
    return dataType_ == ftDate || dataType_ == ftTime || dataType_ == ftDateTime || dataType_ == ftTimeStamp;
}

bool TField::IsText() const {
    switch (dataType_) {
        case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftFmtMemo: case ftOraClob:
        case ftWideMemo:
            return true;
        default:
            return false;
    }
}

static bool IsIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool TField::CanModify() const {
    TDataSet* ds = Owner();
    return !ReadOnly && ds && ds->CanModify();
}

// Brings a value to the kind that the field's type holds. The order of the tests matters: text
// fields leave before the rule for blank texts, and whole numbers before the other numbers.
Variant TField::Convert(const Variant& value) const {
    if (value.IsNullOrEmpty()) return Variant::Null();
    if (IsText()) {
        // Bytes become characters one for one, without any decoding.
        std::string s = value.Type() == varBytes ? [&] {
            TBytes b = value.AsBytes();
            return std::string(b.begin(), b.end());
        }() : value.AsString();
        // A text field gets Null for an empty text. A text of spaces is kept, since the rule for
        // blank texts comes after this branch.
        if (s.empty()) return Variant::Null();
        // With a Size of 5, "ABCDEFG" becomes "ABCDE". Copy counts from 1. A Size of 0 sets no
        // limit, and memos are kept whole.
        if (Size > 0 && !IsBlob() && Length(s) > Size) s = Copy(s, 1, Size);
        return Variant(s);
    }
    // For a number, date or boolean a text of spaces means no value, so "  " gives Null and does
    // not reach a conversion. The binary, variant and unknown types are left out of the rule
    // because there the spaces may be the contents.
    if (value.Type() == varString && Trim(value.AsString()).empty() && dataType_ != ftVariant &&
        dataType_ != ftUnknown && dataType_ != ftBlob && dataType_ != ftGraphic && dataType_ != ftBytes &&
        dataType_ != ftVarBytes && dataType_ != ftOraBlob)
        return Variant::Null();
    if (IsIntegerType(dataType_)) {
        if (value.Type() == varString) return Variant(StrToInt64(Trim(value.AsString())));
        return Variant(value.AsInteger());
    }
    if (IsNumeric()) {
        // A whole number in a field such as ftFloat or ftBCD stays an Int64, since a double cannot
        // hold every whole number above 2^53. AsString and DefaultText test for varInt64 for the
        // same reason.
        if (value.Type() == varInt64) return value;
        return Variant(value.AsFloat());
    }
    switch (dataType_) {
        case ftBoolean:
            return Variant(value.AsBoolean());
        case ftDate:
            // Only the whole days stay: 45000.75 becomes 45000.
            return Variant(TDateTime(std::floor(value.AsDateTime().Value)));
        case ftTime: {
            double d = value.AsDateTime().Value;
            // Only the part of a day stays: 45000.75 becomes 0.75, which is 18:00.
            return Variant(TDateTime(d - std::floor(d)));
        }
        case ftDateTime:
        case ftTimeStamp:
            return Variant(value.AsDateTime());
        case ftBlob: case ftGraphic: case ftBytes: case ftVarBytes: case ftOraBlob:
            if (value.Type() == varBytes) return value;
            {
                // Values of other kinds are stored as the bytes of their text form.
                std::string s = value.AsString();
                return Variant(TBytes(s.begin(), s.end()));
            }
        default:
            return value;
    }
}

Variant TField::Value() const {
    TDataSet* ds = Owner();
    if (!ds) return Variant::Null();
    return ds->GetFieldValue(this);
}

// Spares the copy that Value makes, for callers that use the value at once. Code that sets values
// or runs events in between should take Value, since what is referred to may then change.
const Variant& TField::ValueRef() const {
    TDataSet* ds = Owner();
    return ds ? ds->FieldValueRef(this) : vs::data::NullValue();
}

void TField::SetValue(const Variant& value) {
    TDataSet* ds = Owner();
    // Reading a field without a dataset gives Null, but a write has nowhere to go and is an error.
    if (!ds) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
    ds->SetFieldValue(this, value);
}

Variant TField::OldValue() const { return OldValueRef(); }

// slot_ is the field's place in the record's values. Null stands for each case without an old
// value: no dataset, no slot, no old values, or a list of them that ends before the slot.
const Variant& TField::OldValueRef() const {
    TDataSet* ds = Owner();
    if (!ds || slot_ < 0) return vs::data::NullValue();
    const std::vector<Variant>* old = ds->ActiveOldValues();
    if (!old || static_cast<std::size_t>(slot_) >= old->size()) return vs::data::NullValue();
    const Variant& v = (*old)[static_cast<std::size_t>(slot_)];
    // An Empty place is given as Null, so callers have one form of "no value" to test for.
    return v.IsEmpty() ? vs::data::NullValue() : v;
}

// A string is returned as it is, and bytes are taken as characters one for one, so that text kept
// in a blob does not go through the Variant's own conversion.
static std::string BytesText(const Variant& v) {
    if (const std::string* s = v.IfString()) return *s;
    if (v.Type() == varBytes) {
        TBytes b = v.AsBytes();
        return std::string(b.begin(), b.end());
    }
    return v.AsString();
}

[[gnu::hot]] std::string TField::AsString() const {
    TDataSet* ds = Owner();
    // While the dataset validates this very field the short way is not taken, so that
    // FieldValueRef decides which value is read.
    if (ds && slot_ >= 0 && ds->validating_ != this && (IsText() || IsBlob())) {
        // Text read in place from the active record (what screens read most), without a copy
        // of the value first.
        const std::vector<Variant>* values = ds->ActiveValues();
        if (!values || static_cast<std::size_t>(slot_) >= values->size()) return "";
        const Variant& v = (*values)[static_cast<std::size_t>(slot_)];
        if (const std::string* s = v.IfString()) return *s;
        return v.IsNullOrEmpty() ? std::string() : BytesText(v);
    }
    const Variant& v = ValueRef();  // (read at once: nothing runs meanwhile)
    if (v.IsNullOrEmpty()) return "";
    if (IsText() || IsBlob()) return BytesText(v);
    if (IsNumeric()) {
        // Asked inside IsNumeric, so a whole number is written from the integer and keeps all its
        // digits; the next line does the same for an Int64 held in a floating field.
        if (IsIntegerType(dataType_)) return IntToStr(v.AsInteger());
        if (v.Type() == varInt64) return IntToStr(v.AsInteger());
        return FloatToStr(v.AsFloat());
    }
    switch (dataType_) {
        case ftDate:
            return DateToStr(v.AsDateTime());
        case ftTime:
            return TimeToStr(v.AsDateTime());
        case ftDateTime:
        case ftTimeStamp:
            return DateTimeToStr(v.AsDateTime());
        case ftBoolean: {
            // With DisplayValues "Yes;No" true reads as "Yes" and false as "No". Any other number
            // of parts falls back to "True" and "False".
            std::vector<std::string> parts = SplitString(DisplayValues, ";");
            bool b = v.AsBoolean();
            if (parts.size() == 2) return b ? parts[0] : parts[1];
            return b ? "True" : "False";
        }
        default:
            return v.AsString();
    }
}

void TField::SetAsString(const std::string& value) {
    // An empty text means Null for every type, also for text fields. A text that cannot be read
    // raises its error in the conversion, before SetValue, so the field keeps its value.
    if (value.empty()) {
        SetValue(Variant::Null());
        return;
    }
    if (IsText() || dataType_ == ftVariant || dataType_ == ftUnknown) {
        SetValue(Variant(value));
        return;
    }
    // Has to come before IsNumeric, which is true for these types as well and would read "1.5" as
    // a float.
    if (IsIntegerType(dataType_)) {
        SetValue(Variant(StrToInt64(Trim(value))));
        return;
    }
    if (IsNumeric()) {
        SetValue(Variant(StrToFloat(Trim(value))));
        return;
    }
    switch (dataType_) {
        case ftDate:
            SetValue(Variant(StrToDate(value)));
            return;
        case ftTime:
            SetValue(Variant(StrToTime(value)));
            return;
        case ftDateTime:
        case ftTimeStamp:
            SetValue(Variant(StrToDateTime(value)));
            return;
        case ftBoolean: {
            std::vector<std::string> parts = SplitString(DisplayValues, ";");
            // The field's own two words are tried first, ignoring case, and only then the words
            // StrToBool knows. With "Yes;No" the text "no" gives false.
            if (parts.size() == 2 && AnsiSameText(value, parts[0])) SetValue(Variant(true));
            else if (parts.size() == 2 && AnsiSameText(value, parts[1])) SetValue(Variant(false));
            else SetValue(Variant(StrToBool(value)));
            return;
        }
        default:
            SetValue(Variant(TBytes(value.begin(), value.end())));
    }
}

// Null reads as 0, so the result alone does not tell a missing value from a zero. The other typed
// readers do the same with 0, false and day zero.
double TField::AsFloat() const {
    const Variant& v = ValueRef();  // (read at once: nothing runs meanwhile)
    if (v.IsNullOrEmpty()) return 0;
    return v.AsFloat();
}

void TField::SetAsFloat(double value) { SetValue(Variant(value)); }

std::int64_t TField::AsInteger() const {
    const Variant& v = ValueRef();  // (read at once: nothing runs meanwhile)
    if (v.IsNullOrEmpty()) return 0;
    return v.AsInteger();
}

void TField::SetAsInteger(std::int64_t value) { SetValue(Variant(value)); }

bool TField::AsBoolean() const {
    const Variant& v = ValueRef();  // (read at once: nothing runs meanwhile)
    if (v.IsNullOrEmpty()) return false;
    if (v.Type() == varString) {
        std::string s = v.AsString();
        // Flags kept as text are judged by their first character only: "Yes", "true" and "1" are
        // true, while "No", "0" and an empty text are false.
        char c = s.empty() ? 'F' : s[0];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || c == '1' || c == 'S' || c == 's';
    }
    return v.AsBoolean();
}

void TField::SetAsBoolean(bool value) { SetValue(Variant(value)); }

TDateTime TField::AsDateTime() const {
    const Variant& v = ValueRef();  // (read at once: nothing runs meanwhile)
    if (v.IsNullOrEmpty()) return TDateTime(0);
    return v.AsDateTime();
}

void TField::SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }

// A handler takes the place of the default. It has to set the value itself, because SetAsString is
// then not called.
void TField::SetText(const std::string& text) {
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

// The default text is made first and handed to OnGetText as its starting point, so a handler may
// change it or leave it as it is.
std::string TField::GetText(bool displayText) const {
    Variant v = Value();
    std::string text = DefaultText(v, displayText);
    if (OnGetText) OnGetText(const_cast<TField*>(this), text, displayText);
    return text;
}

// v has to be the field's current value: the branches that end in AsString read the field again
// and do not use v.
std::string TField::DefaultText(const Variant& v, bool displayText) const {
    if (v.IsNullOrEmpty()) return "";
    if (IsNumeric()) {
        // DisplayFormat serves for editing too when no EditFormat is set. EditFormat is not used
        // for display.
        std::string fmt = (displayText || EditFormat.empty()) ? DisplayFormat : EditFormat;
        if (!fmt.empty()) return FormatFloat(fmt, v.AsFloat());
        if (IsIntegerType(dataType_) || v.Type() == varInt64) {
            if (Currency && displayText) return FloatToStrF(v.AsFloat(), ffCurrency, Precision, FormatSettings.CurrencyDecimals);
            return IntToStr(v.AsInteger());
        }
        // For editing, ffFixed leaves out the currency sign and the thousands separators, which
        // StrToFloat would not take back when the text is set again.
        if (Currency)
            return FloatToStrF(v.AsFloat(), displayText ? ffCurrency : ffFixed, Precision,
                               FormatSettings.CurrencyDecimals);
        return FloatToStrF(v.AsFloat(), ffGeneral, Precision, 0);
    }
    if (IsDateTime()) {
        if (displayText && !DisplayFormat.empty()) return FormatDateTime(DisplayFormat, v.AsDateTime());
        return AsString();
    }
    // Binary contents are not turned into text: a display gets a placeholder and an editor
    // nothing. Memos do not stop here and are shown through AsString.
    if (dataType_ == ftBlob || dataType_ == ftGraphic || dataType_ == ftOraBlob) return displayText ? "(BLOB)" : "";
    return AsString();
}

void TField::FocusControl() {
    // The field keeps no list of controls; the request goes out as an event of its dataset, with
    // the field as the argument. Without a dataset nothing happens.
    if (TDataSet* ds = Owner()) ds->DataEvent(deFocusControl, this);
}

// ---------------------------------------------------------------- TParam

static TFieldType TypeOfVariant(const Variant& v) {
    switch (v.Type()) {
        case varString: return ftString;
        case varInt64: return ftInteger;
        case varDouble: return ftFloat;
        case varBoolean: return ftBoolean;
        case varDate: return ftDateTime;
        case varBytes: return ftBlob;
        // Null has no type of its own, so a parameter first set to Null stays ftUnknown and takes
        // its type from a later value.
        default: return ftUnknown;
    }
}

// A type set before is kept, and the value is not converted to it. Only an unknown type is taken
// from the value: Null and then 5 ends as ftInteger. Bound becomes true for Null also, since Null
// is a value given on purpose.
void TParam::SetValue(const Variant& value) {
    value_ = value.IsEmpty() ? Variant::Null() : value;
    if (DataType == ftUnknown) DataType = TypeOfVariant(value_);
    Bound = true;
}

// (the setters a query's runs call for each parameter: a text made once in its place, not copied
// into a Variant and then moved; a number copied from a const value, a store over one of its kind)
[[gnu::hot]] void TParam::SetAsString(const std::string& value) {
    // The typed setters replace the type at each call, unlike SetValue, which keeps a known one.
    DataType = ftString;
    value_ = Variant(std::string_view(value));
    Bound = true;
}

double TParam::AsFloat() const { return value_.IsNullOrEmpty() ? 0.0 : value_.AsFloat(); }

[[gnu::hot]] void TParam::SetAsFloat(double value) {
    DataType = ftFloat;
    // The cast makes this a copy assignment; the temporary alone would choose the move.
    value_ = static_cast<const Variant&>(Variant(value));
    Bound = true;
}

void TParam::SetAsCurrency(double value) {
    // The value is held as the same double as in SetAsFloat; only the type tells that it is money.
    DataType = ftCurrency;
    value_ = Variant(value);
    Bound = true;
}

std::int64_t TParam::AsInteger() const { return value_.IsNullOrEmpty() ? 0 : value_.AsInteger(); }

[[gnu::hot]] void TParam::SetAsInteger(std::int64_t value) {
    DataType = ftInteger;
    value_ = static_cast<const Variant&>(Variant(value));
    Bound = true;
}

bool TParam::AsBoolean() const { return value_.IsNullOrEmpty() ? false : value_.AsBoolean(); }

void TParam::SetAsBoolean(bool value) {
    DataType = ftBoolean;
    value_ = Variant(value);
    Bound = true;
}

TDateTime TParam::AsDateTime() const { return value_.IsNullOrEmpty() ? TDateTime(0) : value_.AsDateTime(); }

[[gnu::hot]] void TParam::SetAsDateTime(TDateTime value) {
    DataType = ftDateTime;
    value_ = Variant(value);
    Bound = true;
}

void TParam::SetAsDate(TDateTime value) {
    DataType = ftDate;
    value_ = Variant(value);
    Bound = true;
}

void TParam::SetAsMemo(const std::string& value) {
    DataType = ftMemo;
    value_ = Variant(value);
    Bound = true;
}

void TParam::SetAsBlob(const TBytes& value) {
    DataType = ftBlob;
    value_ = Variant(value);
    Bound = true;
}

// DataType and Bound stay, so a parameter that was set before becomes a typed, bound Null.
void TParam::Clear() { value_ = Variant::Null(); }

void TParam::Assign(const TParam& other) {
    Name = other.Name;
    DataType = other.DataType;
    ParamType = other.ParamType;
    Size = other.Size;
    Bound = other.Bound;
    value_ = other.value_;
}

// The name is taken from the field too, so a parameter found in its list by name may afterwards
// answer to another one. AssignFieldValue leaves the name alone. The field must not be null.
void TParam::AssignField(const TField* field) {
    Name = field->FieldName;
    AssignFieldValue(field, field->Value());
}

void TParam::AssignFieldValue(const TField* field, const Variant& value) {
    // The type follows the field even when the value is Null, so that a Null also carries a proper
    // type.
    DataType = field->DataType();
    // (assigned over the last value: a number is stored in place, a text keeps its room)
    if (value.IsEmpty()) value_ = Variant::Null();
    else value_ = value;
    Bound = true;
}

// ---------------------------------------------------------------- TParams

void TParams::FillPending() const {
    // Runs a fill that was put off until the list is needed. There has to be one pending, since
    // the pointer is called without a test.
    void (*fill)(void*) = pending_;
    pending_ = nullptr;  // (the fill reads and replaces the list itself)
    fill(pendingOwner_);
}

TParam& TParams::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

// ([[gnu::flatten]]: asked for each parameter of each run, the names' bytes compared in place)
TParam* TParams::ParamByName(std::string_view name) const {
    TParam* p = FindParam(name);
    // The message is built only on this path. FindParam is for callers that can do without the
    // parameter.
    if (!p) throw EDatabaseError("Parameter '" + std::string(name) + "' not found");
    return p;
}

TParam* TParams::CreateParam(TFieldType dataType, const std::string& name, TParamType paramType) {
    // A pending fill replaces the list, so it has to run before the new parameter is added;
    // afterwards it would throw that parameter away. The other methods that change the list call
    // Use first for the same reason.
    Use();
    items_.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return items_.back().get();
}

// The list gets and owns a copy, and the caller's parameter stays apart from it. Names are not
// compared, so a repeated one is added as well.
TParam* TParams::AddParam(const TParam& param) {
    Use();
    auto p = std::make_unique<TParam>();
    p->Assign(param);
    items_.push_back(std::move(p));
    return items_.back().get();
}

void TParams::RemoveParam(TParam* param) {
    Use();
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->get() == param) {
            // This destroys the parameter, so the caller's pointer is dead afterwards. The return
            // follows at once because the iterator is no longer good. A parameter that is not in
            // the list is ignored.
            items_.erase(it);
            return;
        }
    }
}

void TParams::Assign(const TParams& other) {
    if (this == &other) return;
    Use();
    // The source may have a fill pending as well; without this its old list would be copied.
    other.Use();
    items_.clear();
    for (const auto& p : other.items_) AddParam(*p);
}

// Goes by name and neither adds nor removes parameters. With A and B here and B and C in the
// other, B is taken over, A stays as it was and C is ignored. Type, size and Bound come along with
// the value.
void TParams::AssignValues(const TParams& other) {
    Use();
    other.Use();
    for (const auto& src : other.items_) {
        TParam* p = FindParam(src->Name);
        if (p) p->Assign(*src);
    }
}
