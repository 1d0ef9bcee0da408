/*
 * Conversions and comparison for a tagged value: each conversion switches on Type(), reads the
 * matching alternative with std::get, and leaves the kinds it doesn't list to CastError, which
 * throws. Null is among those in each of them, so callers test for it first or go through VarToStr
 * or VarToStrDef. Equals builds on the same conversions, ordering its checks so that none of them
 * can throw. Array elements sit behind a shared pointer to a const vector, so copies of an array
 * variant share one set of elements.
 */
#include "platform/rtl/Variant.h"

#include <cmath>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

// Both are set during dynamic initialisation, so a static object in another source file can't
// count on them in its own initialiser.
const Variant Null = Variant::Null();
const Variant Unassigned = Variant();

Variant::Variant(std::vector<Variant> items)
    : data_(std::make_shared<const std::vector<Variant>>(std::move(items))) {}

Variant Variant::Null() {
    Variant v;
    v.data_ = NullTag{};
    return v;
}

// Date is left out here, while the numeric test inside Equals includes it.
bool Variant::IsNumeric() const {
    auto t = Type();
    return t == varBoolean || t == varInt64 || t == varDouble;
}

std::string Variant::TypeName() const {
    static const char* kNames[] = {"Empty", "Null", "Boolean", "Int64", "Double",
                                   "String", "Date", "Bytes", "Array"};
    // Indexed by TVarType, so the names must stay in the enum's order.
    return kNames[Type()];
}

// Declared [[noreturn]], which is why the cases that end in a call to it need no return or break.
void Variant::CastError(const char* target) const {
    throw EVariantTypeCastError("Could not convert variant of type (" + TypeName() + ") into type (" +
                                target + ")");
}

// ([[gnu::hot]]: a step of a statement run again and again, row after row: the linker places
// such steps together, apart from the code run once, in fewer instruction-cache lines)
[[gnu::hot]] std::string Variant::AsString() const {
    switch (Type()) {
        case varEmpty: return "";
        case varBoolean: return std::get<bool>(data_) ? "True" : "False";
        case varInt64: return IntToStr(std::get<std::int64_t>(data_));
        case varDouble: return FloatToStr(std::get<double>(data_));
        case varString: return std::get<std::string>(data_);
        case varDate: return DateTimeToStr(std::get<TDateTime>(data_));
        case varBytes: {
            const auto& b = std::get<TBytes>(data_);
            // The bytes become characters one for one, with no check that they form valid UTF-8.
            return std::string(b.begin(), b.end());
        }
        default: CastError("String");
    }
}

[[gnu::hot]] double Variant::AsFloat() const {
    switch (Type()) {
        case varEmpty: return 0;
        // True counts as -1, so in Equals a Boolean true matches the number -1 and not 1.
        case varBoolean: return std::get<bool>(data_) ? -1 : 0;
        case varInt64: return static_cast<double>(std::get<std::int64_t>(data_));
        case varDouble: return std::get<double>(data_);
        case varDate: return std::get<TDateTime>(data_).Value;
        case varString: {
            double v;
            if (TryStrToFloat(Trim(std::get<std::string>(data_)), v)) return v;
            CastError("Double");
        }
        default: CastError("Double");
    }
}

[[gnu::hot]] std::int64_t Variant::AsInteger() const {
    switch (Type()) {
        case varEmpty: return 0;
        case varBoolean: return std::get<bool>(data_) ? -1 : 0;
        case varInt64: return std::get<std::int64_t>(data_);
        case varDouble: return Round(std::get<double>(data_));
        case varDate: return Round(std::get<TDateTime>(data_).Value);
        case varString: {
            const std::string s = Trim(std::get<std::string>(data_));
            std::int64_t i;
            // Whole numbers are tried first because a double can't hold every 64-bit value:
            // 9007199254740993 would come back as 9007199254740992.
            if (TryStrToInt64(s, i)) return i;
            double d;
            if (TryStrToFloat(s, d)) return Round(d);
            CastError("Int64");
        }
        default: CastError("Int64");
    }
}

bool Variant::AsBoolean() const {
    switch (Type()) {
        case varEmpty: return false;
        case varBoolean: return std::get<bool>(data_);
        // Any nonzero number is true, with no rounding first: 0.4 gives true here but 0 from
        // AsInteger.
        case varInt64: return std::get<std::int64_t>(data_) != 0;
        case varDouble: return std::get<double>(data_) != 0;
        case varDate: return std::get<TDateTime>(data_).Value != 0;
        case varString: {
            bool b;
            if (TryStrToBool(Trim(std::get<std::string>(data_)), b)) return b;
            CastError("Boolean");
        }
        default: CastError("Boolean");
    }
}

// A number is taken directly as the date's value. Boolean has no case here and raises, unlike in
// AsFloat.
TDateTime Variant::AsDateTime() const {
    switch (Type()) {
        case varEmpty: return 0.0;
        case varInt64: return static_cast<double>(std::get<std::int64_t>(data_));
        case varDouble: return std::get<double>(data_);
        case varDate: return std::get<TDateTime>(data_);
        case varString: {
            TDateTime d;
            if (TryStrToDateTime(Trim(std::get<std::string>(data_)), d)) return d;
            CastError("Date");
        }
        default: CastError("Date");
    }
}

TBytes Variant::AsBytes() const {
    switch (Type()) {
        case varEmpty: return {};
        case varBytes: return std::get<TBytes>(data_);
        case varString: {
            const auto& s = std::get<std::string>(data_);
            return TBytes(s.begin(), s.end());
        }
        // Numbers and dates raise too; they are not turned into their text first.
        default: CastError("Bytes");
    }
}

int Variant::ArrayCount() const {
    // Empty raises as well; it doesn't pass for an array of no elements.
    if (Type() != varArray) CastError("Array");
    return static_cast<int>(std::get<Array>(data_)->size());
}

// Indexes start at 0. The reference points into the shared vector, so it stays valid while some
// variant still holds that array.
const Variant& Variant::operator[](int index) const {
    if (Type() != varArray) CastError("Array");
    const auto& a = *std::get<Array>(data_);
    if (index < 0 || index >= static_cast<int>(a.size())) throw EVariantTypeCastError("Variant array index out of bounds");
    return a[static_cast<std::size_t>(index)];
}

// The relation is not transitive: "1" and " 1" both equal the number 1, yet differ from each other
// as text. Don't rely on it for grouping or as a key comparison.
bool Variant::Equals(const Variant& other) const {
    TVarType a = Type(), b = other.Type();
    // Must come before the conversions below, which raise on Null.
    if (a == varNull || b == varNull) return a == b;
    if (a == varEmpty && b == varEmpty) return true;
    // Swaps the sides so the rules for Empty are written once; two Empties have already returned,
    // so this recurses one level at most.
    if (a == varEmpty) return other.Equals(*this);
    if (b == varEmpty) {
        if (a == varString) return std::get<std::string>(data_).empty();
        if (IsNumeric() || a == varDate) return AsFloat() == 0;
        // Bytes and arrays never equal Empty, even when they hold nothing.
        return false;
    }
    auto numeric = [](TVarType t) { return t == varBoolean || t == varInt64 || t == varDouble || t == varDate; };
    if (a == varString && b == varString) return std::get<std::string>(data_) == std::get<std::string>(other.data_);
    // Compared as integers because 9007199254740992 and 9007199254740993 become the same double.
    // An integer against a double does go through AsFloat on the next line.
    if (a == varInt64 && b == varInt64) return std::get<std::int64_t>(data_) == std::get<std::int64_t>(other.data_);
    if (numeric(a) && numeric(b)) return AsFloat() == other.AsFloat();
    if ((a == varString && numeric(b)) || (numeric(a) && b == varString)) {
        const Variant& str = a == varString ? *this : other;
        const Variant& num = a == varString ? other : *this;
        double d;
        if (TryStrToFloat(Trim(std::get<std::string>(str.data_)), d)) return d == num.AsFloat();
        // Text that isn't a number is compared untrimmed with the other side's AsString form, so
        // "True" matches a Boolean true, and a date matches the text DateTimeToStr gives for it.
        return std::get<std::string>(str.data_) == num.AsString();
    }
    if (a == varBytes && b == varBytes) return std::get<TBytes>(data_) == std::get<TBytes>(other.data_);
    if (a == varArray && b == varArray) {
        const auto& x = *std::get<Array>(data_);
        const auto& y = *std::get<Array>(other.data_);
        if (x.size() != y.size()) return false;
        // Elements follow the same loose rules, so (1, "2") equals ("1", 2), and Nulls in the same
        // position match.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!x[i].Equals(y[i])) return false;
        return true;
    }
    // Remaining mixed kinds are unequal rather than an error, such as Bytes against a String with
    // the same content.
    return false;
}

bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsNullOrEmpty(const Variant& v) { return v.IsNullOrEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsEmpty(); }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsNumeric(const Variant& v) { return v.IsNumeric(); }
bool VarIsStr(const Variant& v) { return v.Type() == varString; }
TVarType VarType(const Variant& v) { return v.Type(); }
// Null needs the test because AsString raises on it; Empty already reads as "". An array still
// raises.
std::string VarToStr(const Variant& v) { return v.IsNull() ? std::string() : v.AsString(); }
// A String of length zero is neither Null nor Empty, so it comes back as "" and not as def.
std::string VarToStrDef(const Variant& v, const std::string& def) { return v.IsNullOrEmpty() ? def : v.AsString(); }
// Elements of an initializer list are const and get copied into the vector; the overload below
// moves its vector in instead.
Variant VarArrayOf(std::initializer_list<Variant> items) { return Variant(std::vector<Variant>(items)); }
Variant VarArrayOf(std::vector<Variant> items) { return Variant(std::move(items)); }
