// SOAP run time: type descriptors, values and the generic remotable record.
//
// A contract's record classes are not C++ classes: each is a TRecordType (its
// members with their kinds and flags) built from the contract's table, and every
// record object is a TRemotable holding one TSoapValue per member. Optional
// members carry a specified mark; the run time writes a member only when its
// stored test (IsSpecified) is true.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net/NetErrors.h"

namespace vs::soap {

// Member-option bits (a property's index in the contract's records).
constexpr uint32_t IS_OPTN = 0x0001;  // optional: minOccurs 0, written only when specified
constexpr uint32_t IS_UNBD = 0x0002;  // unbounded: list items repeat inline, no wrapper element
constexpr uint32_t IS_NLBL = 0x0004;  // nillable: an absent value travels as xsi:nil
constexpr uint32_t IS_UNQL = 0x0008;  // unqualified: element written without namespace
constexpr uint32_t IS_ATTR = 0x0010;  // written as an attribute of the record's element

extern const char* const kXsdNamespace;       // http://www.w3.org/2001/XMLSchema
extern const char* const kXsiNamespace;       // http://www.w3.org/2001/XMLSchema-instance
extern const char* const kSoapEnvNamespace;   // SOAP 1.1 envelope
extern const char* const kSoapEncNamespace;   // SOAP 1.1 encoding

// Kind of a value as it is held.
enum class TSoapKind : uint8_t {
  None,      // no value (a procedure's result)
  String,
  Int32,
  Int64,
  Double,
  Boolean,
  Enum,      // ordinal of an enumeration value
  DateTime,  // owned TXSDateTime, may be absent
  Decimal,   // owned TXSDecimal, may be absent
  Record,    // owned TRemotable, may be absent
  Array,     // list of values of the list type's element kind
  Variant,   // any simple value
  Binary,    // bytes (a byte list such as a streamed file), base64 on the wire
};

const char* SoapKindName(TSoapKind kind);

// XML Schema dateTime value: date, time, optional fraction and optional offset.
class TXSDateTime {
 public:
  TXSDateTime() = default;
  TXSDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
              int millisecond = 0);
  // Parses "yyyy-mm-ddThh:nn:ss[.fff][Z|+hh:nn|-hh:nn]" (a date alone is accepted too).
  static TXSDateTime FromXSString(std::string_view text);  // ESOAPError when malformed
  std::string NativeToXS() const;

  // Days since 1899-12-30 plus fraction of day (the RTL's TDateTime), local to the offset.
  double AsDateTime() const;
  static TXSDateTime FromDateTime(double dateTime);

  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  int Millisecond() const { return millisecond_; }
  bool HasOffset() const { return hasOffset_; }
  int OffsetMinutes() const { return offsetMinutes_; }
  void SetOffset(int minutes);  // marks the value as carrying an offset
  void ClearOffset() { hasOffset_ = false; offsetMinutes_ = 0; }

  bool operator==(const TXSDateTime&) const = default;

 private:
  int year_ = 1899, month_ = 12, day_ = 30, hour_ = 0, minute_ = 0, second_ = 0, millisecond_ = 0;
  bool hasOffset_ = false;
  int offsetMinutes_ = 0;
};

// XML Schema decimal value, kept exactly as its canonical decimal text.
class TXSDecimal {
 public:
  TXSDecimal() : text_("0") {}
  explicit TXSDecimal(std::string_view text);  // ESOAPError when not a decimal
  static TXSDecimal FromDouble(double value, int decimals);
  const std::string& DecimalString() const { return text_; }
  double AsDouble() const;
  bool operator==(const TXSDecimal&) const = default;

 private:
  std::string text_;
};

// "Any simple value": null, Boolean, whole number, real number or text.
using TSoapVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;

class TRemotable;
class TSoapValue;
struct TTypeInfo;
struct TRecordType;

// A held value: one member of a record, one item of a list, one parameter.
// Objects (records, date-times, decimals and list items) are owned by the value.
class TSoapValue {
 public:
  TSoapValue() = default;
  TSoapValue(TSoapValue&&) noexcept = default;
  TSoapValue& operator=(TSoapValue&&) noexcept = default;
  TSoapValue(const TSoapValue&) = delete;
  TSoapValue& operator=(const TSoapValue&) = delete;
  ~TSoapValue();

  static TSoapValue String(std::string v);
  static TSoapValue Int32(int32_t v);
  static TSoapValue Int64(int64_t v);
  static TSoapValue Double(double v);
  static TSoapValue Boolean(bool v);
  static TSoapValue Enum(int ordinal);
  static TSoapValue DateTime(std::unique_ptr<TXSDateTime> v);
  static TSoapValue Decimal(std::unique_ptr<TXSDecimal> v);
  static TSoapValue Record(std::unique_ptr<TRemotable> v);
  static TSoapValue Array(std::vector<TSoapValue> items = {});
  static TSoapValue Variant(TSoapVariant v);
  static TSoapValue Binary(std::string bytes);
  // The zero value of a kind: empty text, 0, false, ordinal 0, absent object, empty list.
  static TSoapValue Zero(TSoapKind kind);

  TSoapKind Kind() const { return kind_; }
  // True for an absent object (record, date-time, decimal) and a null variant.
  bool IsNull() const;

  // Readers; ESOAPError when the value is of another kind.
  const std::string& AsString() const;
  int32_t AsInt32() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBoolean() const;
  int AsEnum() const;
  TXSDateTime* AsDateTime() const;
  TXSDecimal* AsDecimal() const;
  TRemotable* AsRecord() const;
  const std::vector<TSoapValue>& Items() const;
  std::vector<TSoapValue>& Items();
  const TSoapVariant& AsVariant() const;
  const std::string& AsBinary() const;

  // Hands an owned object over to the caller (the value keeps an absent object).
  std::unique_ptr<TRemotable> ReleaseRecord();
  std::unique_ptr<TXSDateTime> ReleaseDateTime();
  std::unique_ptr<TXSDecimal> ReleaseDecimal();

 private:
  using Data = std::variant<std::monostate, std::string, int64_t, double, bool,
                            std::unique_ptr<TXSDateTime>, std::unique_ptr<TXSDecimal>,
                            std::unique_ptr<TRemotable>, std::vector<TSoapValue>, TSoapVariant>;
  TSoapValue(TSoapKind kind, Data data);
  void Expect(TSoapKind kind) const;

  TSoapKind kind_ = TSoapKind::None;
  Data data_;
};

// ---------------------------------------------------------------- type descriptors

enum class TTypeKind : uint8_t { Simple, Enum, List, Record };

// A type that values can have: a built-in simple type, a named simple type of a contract,
// an enumeration, a list type or a record class. Contract types live as long as the process.
struct TTypeInfo {
  TTypeKind Kind = TTypeKind::Simple;
  TSoapKind ValueKind = TSoapKind::String;
  std::string Name;    // the type's own name (class name)
  std::string Module;  // contract module that declares it; empty for built-ins
  virtual ~TTypeInfo() = default;
};

// Built-in simple types (XML Schema namespace): "string", "int", "long", "double",
// "boolean", "dateTime", "decimal", "anyType" (the variant) and "base64Binary" (bytes).
const TTypeInfo& BuiltinType(TSoapKind kind);
const TTypeInfo* BuiltinTypeByXsdName(std::string_view xsdName);
const char* XsdNameOf(TSoapKind kind);

struct TEnumType : TTypeInfo {
  std::vector<std::string> Values;  // in ordinal order; the wire form is the name
  int Ordinal(std::string_view value) const;  // -1 when unknown
};

// A list type. A list of bytes (ValueKind Binary, Element nullptr) travels as one base64 text.
struct TListType : TTypeInfo {
  const TTypeInfo* Element = nullptr;
};

struct TMemberInfo {
  std::string Name;
  const TTypeInfo* Type = nullptr;
  uint32_t Flags = 0;
  TSoapKind Kind() const { return Type->ValueKind; }
  bool IsOptional() const { return (Flags & IS_OPTN) != 0; }
  bool IsNillable() const { return (Flags & IS_NLBL) != 0; }
};

struct TRecordType : TTypeInfo {
  // For an element class: the record class it derives from (it shares its members).
  const TRecordType* Base = nullptr;
  std::vector<TMemberInfo> OwnMembers;

  const std::vector<TMemberInfo>& Members() const { return Base ? Base->Members() : OwnMembers; }
  int IndexOf(std::string_view member) const;  // -1 when not a member
  bool IsOrDerivesFrom(const TRecordType& other) const;
};

// ---------------------------------------------------------------- records

// A record object of a contract: one value and one specified mark per member, in member
// order. It owns the objects of its object members and the records in its lists; freeing it
// frees them (lists of records first, then object members, both in member order).
class TRemotable {
 public:
  explicit TRemotable(const TRecordType& type);
  virtual ~TRemotable();
  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;

  const TRecordType& Type() const { return *type_; }
  const std::vector<TMemberInfo>& Members() const { return type_->Members(); }
  size_t MemberIndex(std::string_view member) const;  // ESOAPError when not a member

  // Stored test: the specified mark of an optional member, true for the others.
  bool IsSpecified(std::string_view member) const;
  bool IsSpecified(size_t index) const;

  const TSoapValue& Get(std::string_view member) const;
  const TSoapValue& Get(size_t index) const;

  // Write accessor: stores the value and marks the member specified. The value must be of the
  // member's kind. Returns the value it replaces, whose objects the caller now holds.
  TSoapValue Set(std::string_view member, TSoapValue value);
  TSoapValue Set(size_t index, TSoapValue value);

  // Typed shorthands over Get and Set.
  const std::string& GetString(std::string_view m) const { return Get(m).AsString(); }
  int32_t GetInt(std::string_view m) const { return Get(m).AsInt32(); }
  int64_t GetInt64(std::string_view m) const { return Get(m).AsInt64(); }
  double GetDouble(std::string_view m) const { return Get(m).AsDouble(); }
  bool GetBool(std::string_view m) const { return Get(m).AsBoolean(); }
  int GetEnumOrdinal(std::string_view m) const { return Get(m).AsEnum(); }
  const std::string& GetEnum(std::string_view m) const;  // the value's name
  TXSDateTime* GetDateTime(std::string_view m) const { return Get(m).AsDateTime(); }
  TXSDecimal* GetDecimal(std::string_view m) const { return Get(m).AsDecimal(); }
  TRemotable* GetRecord(std::string_view m) const { return Get(m).AsRecord(); }
  const std::vector<TSoapValue>& GetArray(std::string_view m) const { return Get(m).Items(); }
  const TSoapVariant& GetVariant(std::string_view m) const { return Get(m).AsVariant(); }
  const std::string& GetBinary(std::string_view m) const { return Get(m).AsBinary(); }

  void SetString(std::string_view m, std::string v) { Set(m, TSoapValue::String(std::move(v))); }
  void SetInt(std::string_view m, int32_t v) { Set(m, TSoapValue::Int32(v)); }
  void SetInt64(std::string_view m, int64_t v) { Set(m, TSoapValue::Int64(v)); }
  void SetDouble(std::string_view m, double v) { Set(m, TSoapValue::Double(v)); }
  void SetBool(std::string_view m, bool v) { Set(m, TSoapValue::Boolean(v)); }
  void SetEnum(std::string_view m, std::string_view valueName);  // ESOAPError when unknown
  void SetEnumOrdinal(std::string_view m, int ordinal);
  std::unique_ptr<TXSDateTime> SetDateTime(std::string_view m, std::unique_ptr<TXSDateTime> v);
  std::unique_ptr<TXSDecimal> SetDecimal(std::string_view m, std::unique_ptr<TXSDecimal> v);
  // Stores the record; returns the one it held before (not freed: it is the caller's now).
  std::unique_ptr<TRemotable> SetRecord(std::string_view m, std::unique_ptr<TRemotable> v);
  void SetArray(std::string_view m, std::vector<TSoapValue> items);
  void SetVariant(std::string_view m, TSoapVariant v) { Set(m, TSoapValue::Variant(std::move(v))); }
  void SetBinary(std::string_view m, std::string bytes) { Set(m, TSoapValue::Binary(std::move(bytes))); }

 private:
  void CheckKind(size_t index, const TSoapValue& value) const;

  const TRecordType* type_;
  std::vector<TSoapValue> values_;
  std::vector<bool> specified_;
};

// Makes an empty record of the given class.
std::unique_ptr<TRemotable> NewRecord(const TRecordType& type);

}  // namespace vs::soap
