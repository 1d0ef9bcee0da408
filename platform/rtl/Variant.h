#pragma once
// A Delphi-style variant: Unassigned (Empty), Null, Boolean, integer (64-bit), double,
// UTF-8 string, date-time, bytes (blob) or an array of variants.
// Conversions follow Delphi: Empty reads as 0/""/false, Null raises
// EVariantTypeCastError (an EConvertError) except through VarToStr and the *Def forms.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/DateTime.h"

enum TVarType {
    varEmpty,
    varNull,
    varBoolean,
    varInt64,
    varDouble,
    varString,
    varDate,
    varBytes,
    varArray
};

using TBytes = std::vector<std::uint8_t>;

class Variant {
public:
    Variant() = default;
    Variant(bool v) : data_(v) {}
    Variant(int v) : data_(std::int64_t{v}) {}
    Variant(unsigned v) : data_(std::int64_t{v}) {}
    Variant(long v) : data_(std::int64_t{v}) {}
    Variant(unsigned long v) : data_(static_cast<std::int64_t>(v)) {}
    Variant(long long v) : data_(std::int64_t{v}) {}
    Variant(unsigned long long v) : data_(static_cast<std::int64_t>(v)) {}
    Variant(short v) : data_(std::int64_t{v}) {}
    Variant(unsigned short v) : data_(std::int64_t{v}) {}
    Variant(float v) : data_(double{v}) {}
    Variant(double v) : data_(v) {}
    Variant(long double v) : data_(static_cast<double>(v)) {}
    Variant(TDateTime v) : data_(v) {}
    Variant(const char* v) : data_(std::string(v ? v : "")) {}
    Variant(std::string v) : data_(std::move(v)) {}
    Variant(std::string_view v) : data_(std::in_place_type<std::string>, v) {}  // made in place
    Variant(TBytes v) : data_(std::move(v)) {}
    Variant(std::vector<Variant> items);

    Variant(const Variant&) = default;
    Variant(Variant&&) = default;
    Variant& operator=(Variant&&) = default;
    // A number written over a number of its kind is a plain store (binds and parameters, every run).
    Variant& operator=(const Variant& other) {
        if (data_.index() == other.data_.index()) {
            if (auto* i = std::get_if<std::int64_t>(&data_)) {
                *i = *std::get_if<std::int64_t>(&other.data_);
                return *this;
            }
            if (auto* d = std::get_if<double>(&data_)) {
                *d = *std::get_if<double>(&other.data_);
                return *this;
            }
        }
        data_ = other.data_;
        return *this;
    }

    static Variant Null();
    static Variant Unassigned() { return Variant(); }

    // The alternatives are in TVarType's order (a valueless variant says varArray, as before).
    TVarType Type() const {
        static_assert(std::variant_size_v<decltype(data_)> == varArray + 1);
        std::size_t i = data_.index();
        return i < varArray ? static_cast<TVarType>(i) : varArray;
    }
    bool IsNull() const { return Type() == varNull; }
    bool IsEmpty() const { return Type() == varEmpty; }
    bool IsNullOrEmpty() const { return IsNull() || IsEmpty(); }
    bool IsNumeric() const;   // Boolean, integer or double
    bool IsArray() const { return Type() == varArray; }

    std::string AsString() const;
    // The text held, read in place (no copy); nullptr when the value is not a String.
    const std::string* IfString() const { return std::get_if<std::string>(&data_); }
    double AsFloat() const;
    std::int64_t AsInteger() const;  // doubles round half to even, as Delphi
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    TBytes AsBytes() const;

    // Array access (VarArrayOf); raise EVariantTypeCastError on a non-array.
    int ArrayCount() const;
    const Variant& operator[](int index) const;

    // Delphi's loose comparison: Null equals only Null; Empty equals Empty, "" and 0;
    // numbers and dates compare by value; text against a number compares as numbers
    // when the text converts, else as text.
    friend bool operator==(const Variant& a, const Variant& b) { return a.Equals(b); }
    bool Equals(const Variant& other) const;

    std::string TypeName() const;  // "Empty", "Null", "Boolean", "Int64", "Double", "String", "Date", "Bytes", "Array"

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Array = std::shared_ptr<const std::vector<Variant>>;
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, std::string, TDateTime, TBytes,
                 Array>
        data_;
    [[noreturn]] void CastError(const char* target) const;
};


bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsNullOrEmpty(const Variant& v);
bool VarIsClear(const Variant& v);  // same as VarIsEmpty
bool VarIsArray(const Variant& v);
bool VarIsNumeric(const Variant& v);
bool VarIsStr(const Variant& v);
TVarType VarType(const Variant& v);
std::string VarToStr(const Variant& v);                              // "" for Null/Empty
std::string VarToStrDef(const Variant& v, const std::string& def);   // def for Null/Empty
Variant VarArrayOf(std::initializer_list<Variant> items);
Variant VarArrayOf(std::vector<Variant> items);
extern const Variant Null;        // Delphi's Null
extern const Variant Unassigned;  // Delphi's Unassigned
