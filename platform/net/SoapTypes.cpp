/*
 * Implements the dynamic value model of the SOAP run time: date-time and decimal texts, a tagged
 * value, the built-in simple types, and records whose members are described at run time. A value
 * pairs a kind with its data, and its accessors check the kind before they touch the data. A
 * record builds one zero value for each member its type lists and keeps values and "specified"
 * flags in parallel by member index. Names are resolved to an index first, and writes then pass
 * through one checking setter, which hands the previous value back. Bad texts, unknown members and
 * wrong kinds are reported as ESOAPError.
 */
#include "platform/net/SoapTypes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vs::soap {

const char* const kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
const char* const kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
const char* const kSoapEnvNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kSoapEncNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

// The texts are worded for error messages, as in "Value is text, not double"; they are not XML
// Schema names, which XsdNameOf gives.
const char* SoapKindName(TSoapKind kind) {
  switch (kind) {
    case TSoapKind::None: return "none";
    case TSoapKind::String: return "text";
    case TSoapKind::Int32: return "32-bit integer";
    case TSoapKind::Int64: return "64-bit integer";
    case TSoapKind::Double: return "double";
    case TSoapKind::Boolean: return "boolean";
    case TSoapKind::Enum: return "enumeration";
    case TSoapKind::DateTime: return "date-time";
    case TSoapKind::Decimal: return "decimal";
    case TSoapKind::Record: return "record";
    case TSoapKind::Array: return "list";
    case TSoapKind::Variant: return "variant";
    case TSoapKind::Binary: return "bytes";
  }
  return "?";
}

// ---------------------------------------------------------------- TXSDateTime

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that the leap day is the last day of the year and needs no special
  // case in the month formula. January and February therefore belong to the year before.
  y -= m <= 2;
  // Rounds towards minus infinity for negative years too, which keeps yoe within 0..399. An era is
  // 400 years, or 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself: y becomes
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras. Day 0 gives
// era 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days counted so far before dividing by 365; without these corrections the
  // last days of a leap cycle would fall into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year, undoing the shift to March.
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kDelphiEpochFromUnix = 25569;  // 1899-12-30 .. 1970-01-01

// The month is checked before it indexes the table. Century years are leap only when divisible by
// 400, so 2000-02-29 passes and 1900-02-29 fails.
bool ValidDate(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads exactly count decimal digits. pos and out change only on success, so after a failure the
// caller still stands at the start of the field.
bool ReadDigits(std::string_view s, size_t& pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  out = v;
  return true;
}

}  // namespace

// Refuses values outside the calendar or the clock, so the conversions below can rely on years 1
// to 9999 and on seconds up to 59; a leap second is refused.
TXSDateTime::TXSDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second),
      millisecond_(millisecond) {
  if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw ESOAPError("Invalid date-time value");
}

// The offset is kept beside the clock fields and does not shift them. An offset of 0 still counts
// as given, and is written as Z.
void TXSDateTime::SetOffset(int minutes) {
  hasOffset_ = true;
  offsetMinutes_ = minutes;
}

// Reads YYYY-MM-DD, then optionally Thh:mm:ss with a fraction, then optionally Z or a signed hh:mm
// offset. A date alone means midnight and may carry an offset as well. Each separator is tested
// against the length before it is read, so a text that ends early is reported as invalid.
TXSDateTime TXSDateTime::FromXSString(std::string_view s) {
  const auto bad = [&]() { return ESOAPError("Invalid dateTime value \"" + std::string(s) + "\""); };
  size_t p = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, ms = 0;
  if (!ReadDigits(s, p, 4, y) || p >= s.size() || s[p++] != '-' || !ReadDigits(s, p, 2, mo) ||
      p >= s.size() || s[p++] != '-' || !ReadDigits(s, p, 2, d))
    throw bad();
  if (p < s.size() && s[p] == 'T') {
    ++p;
    if (!ReadDigits(s, p, 2, h) || p >= s.size() || s[p++] != ':' || !ReadDigits(s, p, 2, mi) ||
        p >= s.size() || s[p++] != ':' || !ReadDigits(s, p, 2, se))
      throw bad();
    if (p < s.size() && s[p] == '.') {
      ++p;
      int scale = 100;
      size_t start = p;
      // Keeps three digits and drops the rest without rounding, because scale runs 100, 10, 1 and
      // then 0: ".5" gives 500 and ".1239" gives 123.
      while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
        ms += (s[p] - '0') * scale;
        scale /= 10;
        ++p;
      }
      // A point must be followed by at least one digit.
      if (p == start) throw bad();
    }
  }
  TXSDateTime r;
  // The constructor does the range checks; its general message is replaced by one that quotes the
  // text.
  try {
    r = TXSDateTime(y, mo, d, h == 24 ? 0 : h, mi, se, ms);
  } catch (const ESOAPError&) {
    throw bad();
  }
  // Whatever is left must be a complete offset that ends the text; trailing characters, blanks
  // included, make the value invalid.
  if (p < s.size()) {
    if (s[p] == 'Z' && p + 1 == s.size()) {
      r.SetOffset(0);
    } else if (s[p] == '+' || s[p] == '-') {
      const int sign = s[p] == '-' ? -1 : 1;
      ++p;
      int oh = 0, om = 0;
      if (!ReadDigits(s, p, 2, oh) || p >= s.size() || s[p++] != ':' || !ReadDigits(s, p, 2, om) ||
          p != s.size() || oh > 14 || om > 59)
        throw bad();
      // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
      r.SetOffset(sign * (oh * 60 + om));
    } else {
      throw bad();
    }
  }
  return r;
}

// Writes the form FromXSString reads. Milliseconds appear only when not zero, padded to three
// digits (50 gives ".050"), and the offset only when one was set.
std::string TXSDateTime::NativeToXS() const {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year_, month_, day_,
                        hour_, minute_, second_);
  std::string out(buf, static_cast<size_t>(n));
  if (millisecond_ != 0) {
    n = std::snprintf(buf, sizeof buf, ".%03d", millisecond_);
    out.append(buf, static_cast<size_t>(n));
  }
  if (hasOffset_) {
    if (offsetMinutes_ == 0) {
      out += 'Z';
    } else {
      // Splits the absolute value so that the minutes carry no sign of their own: -330 gives
      // "-05:30".
      const int a = std::abs(offsetMinutes_);
      n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+', a / 60,
                        a % 60);
      out.append(buf, static_cast<size_t>(n));
    }
  }
  return out;
}

// Days since 1899-12-30 with the time of day as the fraction: 1970-01-01 12:00 gives 25569.5, and
// 1899-12-29 06:00 gives -1.25. The offset is not applied; only the clock fields count.
double TXSDateTime::AsDateTime() const {
  const double days =
      static_cast<double>(DaysFromCivil(year_, static_cast<unsigned>(month_),
                                        static_cast<unsigned>(day_)) +
                          kDelphiEpochFromUnix);
  const double frac = (hour_ * 3600000.0 + minute_ * 60000.0 + second_ * 1000.0 + millisecond_) /
                      86400000.0;
  // Before the epoch the fraction still counts forward from the start of the day.
  return days >= 0 ? days + frac : days - frac;
}

TXSDateTime TXSDateTime::FromDateTime(double dt) {
  // Truncates towards zero and takes the fraction without its sign, matching AsDateTime: -1.25 is
  // day -1 plus 0.25, or 06:00 on 1899-12-29. Rounding down would yield day -2 and 18:00.
  const double whole = std::trunc(dt);
  double frac = std::fabs(dt - whole);
  int64_t msOfDay = static_cast<int64_t>(std::llround(frac * 86400000.0));
  int64_t day = static_cast<int64_t>(whole);
  if (msOfDay >= 86400000) {
    msOfDay -= 86400000;
    day += dt < 0 ? -1 : 1;
  }
  int y, m, d;
  CivilFromDays(day - kDelphiEpochFromUnix, y, m, d);
  return TXSDateTime(y, m, d, static_cast<int>(msOfDay / 3600000),
                     static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                     static_cast<int>(msOfDay % 1000));
}

// ---------------------------------------------------------------- TXSDecimal

TXSDecimal::TXSDecimal(std::string_view text) {
  // Reduces the text to one canonical form, so equal numbers end up with equal texts: "+007.50"
  // becomes "7.5", ".5" becomes "0.5" and "5." becomes "5". Digits are kept as text, hence no
  // precision is lost. Exponents and blanks are refused.
  size_t p = 0;
  std::string sign;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
    if (text[p] == '-') sign = "-";
    ++p;
  }
  std::string intPart, fracPart;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') intPart += text[p++];
  if (p < text.size() && text[p] == '.') {
    ++p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') fracPart += text[p++];
  }
  // One side of the point may be empty, but not both, so "", "-" and "." all fail.
  if (p != text.size() || (intPart.empty() && fracPart.empty()))
    throw ESOAPError("Invalid decimal value \"" + std::string(text) + "\"");
  const size_t nz = intPart.find_first_not_of('0');
  // No digit other than 0 was found, or there was no integer part at all; either way a single 0
  // stands before the point.
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
  // Zero has no sign: "-0.00" becomes "0". This must come after both parts are stripped, or the
  // test would miss it.
  if (intPart == "0" && fracPart.empty()) sign.clear();
  text_ = sign + intPart + (fracPart.empty() ? "" : "." + fracPart);
}

TXSDecimal TXSDecimal::FromDouble(double value, int decimals) {
  if (!std::isfinite(value)) throw ESOAPError("Invalid decimal value");
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
  return TXSDecimal(buf);
}

// The nearest double; digits beyond its precision are lost, so use the text where the exact value
// matters.
double TXSDecimal::AsDouble() const { return std::strtod(text_.c_str(), nullptr); }

// ---------------------------------------------------------------- TSoapValue

TSoapValue::TSoapValue(TSoapKind kind, Data data) : kind_(kind), data_(std::move(data)) {}
// Defined here, where TRemotable is a complete type, as destroying the owned record requires.
TSoapValue::~TSoapValue() = default;

TSoapValue TSoapValue::String(std::string v) { return TSoapValue(TSoapKind::String, std::move(v)); }
// Int32, Int64 and Enum share the int64_t alternative, and String and Binary share std::string.
// The data alone thus cannot tell them apart; the kind must be passed along correctly by each
// factory.
TSoapValue TSoapValue::Int32(int32_t v) { return TSoapValue(TSoapKind::Int32, int64_t{v}); }
TSoapValue TSoapValue::Int64(int64_t v) { return TSoapValue(TSoapKind::Int64, v); }
TSoapValue TSoapValue::Double(double v) { return TSoapValue(TSoapKind::Double, v); }
TSoapValue TSoapValue::Boolean(bool v) { return TSoapValue(TSoapKind::Boolean, v); }
TSoapValue TSoapValue::Enum(int ordinal) { return TSoapValue(TSoapKind::Enum, int64_t{ordinal}); }
TSoapValue TSoapValue::DateTime(std::unique_ptr<TXSDateTime> v) {
  return TSoapValue(TSoapKind::DateTime, std::move(v));
}
TSoapValue TSoapValue::Decimal(std::unique_ptr<TXSDecimal> v) {
  return TSoapValue(TSoapKind::Decimal, std::move(v));
}
TSoapValue TSoapValue::Record(std::unique_ptr<TRemotable> v) {
  return TSoapValue(TSoapKind::Record, std::move(v));
}
TSoapValue TSoapValue::Array(std::vector<TSoapValue> items) {
  return TSoapValue(TSoapKind::Array, std::move(items));
}
TSoapValue TSoapValue::Variant(TSoapVariant v) {
  return TSoapValue(TSoapKind::Variant, std::move(v));
}
TSoapValue TSoapValue::Binary(std::string bytes) {
  return TSoapValue(TSoapKind::Binary, std::move(bytes));
}

// The value a member holds before it is set. Date-times, decimals and records become null
// pointers, lists and texts empty, numbers 0 and enumerations ordinal 0. The kind is kept even
// where the content is null, which lets a record check later assignments against it.
TSoapValue TSoapValue::Zero(TSoapKind kind) {
  switch (kind) {
    case TSoapKind::None: return TSoapValue();
    case TSoapKind::String: return String({});
    case TSoapKind::Int32: return Int32(0);
    case TSoapKind::Int64: return Int64(0);
    case TSoapKind::Double: return Double(0);
    case TSoapKind::Boolean: return Boolean(false);
    case TSoapKind::Enum: return Enum(0);
    case TSoapKind::DateTime: return DateTime(nullptr);
    case TSoapKind::Decimal: return Decimal(nullptr);
    case TSoapKind::Record: return Record(nullptr);
    case TSoapKind::Array: return Array();
    case TSoapKind::Variant: return Variant(std::monostate{});
    case TSoapKind::Binary: return Binary({});
  }
  return TSoapValue();
}

// Only the pointer kinds, an empty variant and None can be null. An empty text, an empty list or a
// number 0 is a value.
bool TSoapValue::IsNull() const {
  switch (kind_) {
    case TSoapKind::None: return true;
    case TSoapKind::DateTime: return !std::get<std::unique_ptr<TXSDateTime>>(data_);
    case TSoapKind::Decimal: return !std::get<std::unique_ptr<TXSDecimal>>(data_);
    case TSoapKind::Record: return !std::get<std::unique_ptr<TRemotable>>(data_);
    case TSoapKind::Variant: return std::holds_alternative<std::monostate>(std::get<TSoapVariant>(data_));
    default: return false;
  }
}

// Kinds must match exactly, with no conversion: AsInt64 on an Int32 value throws, although both
// are stored as int64_t.
void TSoapValue::Expect(TSoapKind kind) const {
  if (kind_ != kind)
    throw ESOAPError(std::string("Value is ") + SoapKindName(kind_) + ", not " +
                     SoapKindName(kind));
}

const std::string& TSoapValue::AsString() const {
  Expect(TSoapKind::String);
  return std::get<std::string>(data_);
}
const std::string& TSoapValue::AsBinary() const {
  Expect(TSoapKind::Binary);
  return std::get<std::string>(data_);
}
int32_t TSoapValue::AsInt32() const {
  Expect(TSoapKind::Int32);
  return static_cast<int32_t>(std::get<int64_t>(data_));
}
int64_t TSoapValue::AsInt64() const {
  Expect(TSoapKind::Int64);
  return std::get<int64_t>(data_);
}
double TSoapValue::AsDouble() const {
  Expect(TSoapKind::Double);
  return std::get<double>(data_);
}
bool TSoapValue::AsBoolean() const {
  Expect(TSoapKind::Boolean);
  return std::get<bool>(data_);
}
int TSoapValue::AsEnum() const {
  Expect(TSoapKind::Enum);
  return static_cast<int>(std::get<int64_t>(data_));
}
// The value keeps ownership, and the pointer may be null. It is good only until the value is
// replaced, released or destroyed. The same goes for AsDecimal and AsRecord.
TXSDateTime* TSoapValue::AsDateTime() const {
  Expect(TSoapKind::DateTime);
  return std::get<std::unique_ptr<TXSDateTime>>(data_).get();
}
TXSDecimal* TSoapValue::AsDecimal() const {
  Expect(TSoapKind::Decimal);
  return std::get<std::unique_ptr<TXSDecimal>>(data_).get();
}
TRemotable* TSoapValue::AsRecord() const {
  Expect(TSoapKind::Record);
  return std::get<std::unique_ptr<TRemotable>>(data_).get();
}
const std::vector<TSoapValue>& TSoapValue::Items() const {
  Expect(TSoapKind::Array);
  return std::get<std::vector<TSoapValue>>(data_);
}
std::vector<TSoapValue>& TSoapValue::Items() {
  Expect(TSoapKind::Array);
  return std::get<std::vector<TSoapValue>>(data_);
}
const TSoapVariant& TSoapValue::AsVariant() const {
  Expect(TSoapKind::Variant);
  return std::get<TSoapVariant>(data_);
}
// Moves ownership to the caller and leaves a null value of the same kind behind. The explicit move
// is needed because the pointer is a part of data_, not a local variable. ReleaseDateTime and
// ReleaseDecimal work likewise.
std::unique_ptr<TRemotable> TSoapValue::ReleaseRecord() {
  Expect(TSoapKind::Record);
  return std::move(std::get<std::unique_ptr<TRemotable>>(data_));
}

std::unique_ptr<TXSDateTime> TSoapValue::ReleaseDateTime() {
  Expect(TSoapKind::DateTime);
  return std::move(std::get<std::unique_ptr<TXSDateTime>>(data_));
}
std::unique_ptr<TXSDecimal> TSoapValue::ReleaseDecimal() {
  Expect(TSoapKind::Decimal);
  return std::move(std::get<std::unique_ptr<TXSDecimal>>(data_));
}

// ---------------------------------------------------------------- built-in types

namespace {

struct TBuiltin {
  TSoapKind kind;
  const char* xsd;
};
// The single source for both directions between kind and XML Schema name. None, Enum, Record and
// Array have no row, as no single schema type stands for them.
constexpr TBuiltin kBuiltins[] = {
    {TSoapKind::String, "string"},     {TSoapKind::Int32, "int"},
    {TSoapKind::Int64, "long"},        {TSoapKind::Double, "double"},
    {TSoapKind::Boolean, "boolean"},   {TSoapKind::DateTime, "dateTime"},
    {TSoapKind::Decimal, "decimal"},   {TSoapKind::Variant, "anyType"},
    {TSoapKind::Binary, "base64Binary"},
};

// Built on first use and never changed afterwards, so addresses of its elements can be handed out
// and kept for the life of the process.
const std::vector<TTypeInfo>& Builtins() {
  static const std::vector<TTypeInfo> types = [] {
    std::vector<TTypeInfo> v;
    for (const auto& b : kBuiltins) {
      TTypeInfo t;
      t.Kind = TTypeKind::Simple;
      t.ValueKind = b.kind;
      t.Name = b.xsd;
      v.push_back(t);
    }
    return v;
  }();
  return types;
}

}  // namespace

// Throws for a kind without a built-in type, whereas XsdNameOf answers nullptr for the same kinds.
const TTypeInfo& BuiltinType(TSoapKind kind) {
  for (const auto& t : Builtins())
    if (t.ValueKind == kind) return t;
  throw ESOAPError(std::string("No built-in type for ") + SoapKindName(kind));
}

// Letter case counts and no prefix is stripped: "dateTime" is found, "datetime" and "xs:dateTime"
// are not.
const TTypeInfo* BuiltinTypeByXsdName(std::string_view xsdName) {
  for (const auto& t : Builtins())
    if (t.Name == xsdName) return &t;
  return nullptr;
}

const char* XsdNameOf(TSoapKind kind) {
  for (const auto& b : kBuiltins)
    if (b.kind == kind) return b.xsd;
  return nullptr;
}

// Exact match; -1 when the name is unknown, which callers must test before they use the result as
// an ordinal.
int TEnumType::Ordinal(std::string_view value) const {
  for (size_t i = 0; i < Values.size(); ++i)
    if (Values[i] == value) return static_cast<int>(i);
  return -1;
}

int TRecordType::IndexOf(std::string_view member) const {
  const auto& ms = Members();
  for (size_t i = 0; i < ms.size(); ++i)
    if (ms[i].Name == member) return static_cast<int>(i);
  return -1;
}

// Types are compared by address, so each record type must exist as one object; a second
// description with the same name would not match. A type counts as derived from itself.
bool TRecordType::IsOrDerivesFrom(const TRecordType& other) const {
  for (const TRecordType* t = this; t; t = t->Base)
    if (t == &other) return true;
  return false;
}

// ---------------------------------------------------------------- TRemotable

TRemotable::TRemotable(const TRecordType& type) : type_(&type) {
  const auto& ms = type.Members();
  values_.reserve(ms.size());
  for (const auto& m : ms) values_.push_back(TSoapValue::Zero(m.Kind()));
  specified_.assign(ms.size(), false);
}

// Releases the owned objects explicitly, because std::vector does not promise an order in which it
// destroys its elements.
TRemotable::~TRemotable() {
  // Lists of records first, item by item, then the object members, both in member order.
  for (auto& v : values_) {
    if (v.Kind() != TSoapKind::Array) continue;
    auto& items = v.Items();
    // Nulls the records one at a time from the front; clear() then finds nothing left whose order
    // would matter.
    for (auto& item : items)
      if (item.Kind() == TSoapKind::Record) item = TSoapValue::Record(nullptr);
    items.clear();
    items.shrink_to_fit();
  }
  for (auto& v : values_) {
    switch (v.Kind()) {
      case TSoapKind::Record:
      case TSoapKind::DateTime:
      case TSoapKind::Decimal: v = TSoapValue::Zero(v.Kind()); break;
      default: break;
    }
  }
}

size_t TRemotable::MemberIndex(std::string_view member) const {
  const int i = type_->IndexOf(member);
  if (i < 0)
    throw ESOAPError("\"" + std::string(member) + "\" is not a member of " + type_->Name);
  return static_cast<size_t>(i);
}

bool TRemotable::IsSpecified(std::string_view member) const {
  return IsSpecified(MemberIndex(member));
}

// A member that is not optional always counts as specified; an optional one only once Set has
// stored something, even a null. Both at() calls throw std::out_of_range for a bad index.
bool TRemotable::IsSpecified(size_t index) const {
  return !Members().at(index).IsOptional() || specified_.at(index);
}

// Needs no range check of its own: MemberIndex throws for unknown names, and values_ has a slot
// for every member.
const TSoapValue& TRemotable::Get(std::string_view member) const { return values_[MemberIndex(member)]; }
const TSoapValue& TRemotable::Get(size_t index) const { return values_.at(index); }

// Runs before anything is stored. Since it insists on the member's kind, a slot never changes its
// kind, and code that takes a value back out can rely on that.
void TRemotable::CheckKind(size_t index, const TSoapValue& value) const {
  const auto& m = Members().at(index);
  if (value.Kind() != m.Kind())
    throw ESOAPError(type_->Name + "." + m.Name + " takes a " + SoapKindName(m.Kind()) +
                     ", not a " + SoapKindName(value.Kind()));
  // A null record fits any record member; otherwise the object's type must be the declared one or
  // derive from it. The cast relies on the kinds having been found equal above.
  if (value.Kind() == TSoapKind::Record && value.AsRecord()) {
    const auto* want = static_cast<const TRecordType*>(m.Type);
    if (!value.AsRecord()->Type().IsOrDerivesFrom(*want))
      throw ESOAPError(type_->Name + "." + m.Name + " takes a " + want->Name + ", not a " +
                       value.AsRecord()->Type().Name);
  }
  if (value.Kind() == TSoapKind::Enum) {
    const auto* e = static_cast<const TEnumType*>(m.Type);
    // Ordinals run from 0 to the number of values less one; with three values, 3 is refused.
    if (value.AsEnum() < 0 || value.AsEnum() >= static_cast<int>(e->Values.size()))
      throw ESOAPError(type_->Name + "." + m.Name + ": ordinal out of range of " + e->Name);
  }
}

TSoapValue TRemotable::Set(std::string_view member, TSoapValue value) {
  return Set(MemberIndex(member), std::move(value));
}

// Returns the previous value, so the caller takes over any object in it; ignoring the result
// destroys that object. If the check throws, the record is unchanged, but the new value was passed
// in by value and is destroyed.
TSoapValue TRemotable::Set(size_t index, TSoapValue value) {
  CheckKind(index, value);
  TSoapValue old = std::move(values_[index]);
  values_[index] = std::move(value);
  specified_[index] = true;
  return old;
}

// An enumeration member that was never set holds ordinal 0 and so reads as the first value name;
// for an optional member, IsSpecified tells the difference.
const std::string& TRemotable::GetEnum(std::string_view m) const {
  const size_t i = MemberIndex(m);
  const auto* e = static_cast<const TEnumType*>(Members()[i].Type);
  return e->Values.at(static_cast<size_t>(values_[i].AsEnum()));
}

void TRemotable::SetEnum(std::string_view m, std::string_view valueName) {
  const size_t i = MemberIndex(m);
  const auto& mi = Members()[i];
  // Must precede the cast below, which is valid only for an enumeration type.
  if (mi.Kind() != TSoapKind::Enum)
    throw ESOAPError(type_->Name + "." + mi.Name + " is not an enumeration");
  const int ord = static_cast<const TEnumType*>(mi.Type)->Ordinal(valueName);
  if (ord < 0)
    throw ESOAPError("\"" + std::string(valueName) + "\" is not a value of " + mi.Type->Name);
  Set(i, TSoapValue::Enum(ord));
}

void TRemotable::SetEnumOrdinal(std::string_view m, int ordinal) { Set(m, TSoapValue::Enum(ordinal)); }

std::unique_ptr<TXSDateTime> TRemotable::SetDateTime(std::string_view m,
                                                     std::unique_ptr<TXSDateTime> v) {
  // The release cannot fail on the kind: the old value came from the same slot and is a date-time
  // as well. The result is the previous object, or null if there was none. SetDecimal and
  // SetRecord follow the same pattern.
  return Set(m, TSoapValue::DateTime(std::move(v))).ReleaseDateTime();
}

std::unique_ptr<TXSDecimal> TRemotable::SetDecimal(std::string_view m, std::unique_ptr<TXSDecimal> v) {
  return Set(m, TSoapValue::Decimal(std::move(v))).ReleaseDecimal();
}

std::unique_ptr<TRemotable> TRemotable::SetRecord(std::string_view m, std::unique_ptr<TRemotable> v) {
  return Set(m, TSoapValue::Record(std::move(v))).ReleaseRecord();
}

// Checks every item before storing, as Set compares only the kind of the list itself. One wrong
// item leaves the old list in place; on success the old list and its records are destroyed.
void TRemotable::SetArray(std::string_view m, std::vector<TSoapValue> items) {
  const size_t i = MemberIndex(m);
  const auto& mi = Members()[i];
  if (mi.Kind() != TSoapKind::Array)
    throw ESOAPError(type_->Name + "." + mi.Name + " is not a list");
  const auto* list = static_cast<const TListType*>(mi.Type);
  for (const auto& item : items) {
    if (item.Kind() != list->Element->ValueKind)
      throw ESOAPError(type_->Name + "." + mi.Name + " holds " +
                       SoapKindName(list->Element->ValueKind) + " items, not " +
                       SoapKindName(item.Kind()));
    // Null records are accepted as items, and derived types may be mixed with the declared element
    // type.
    if (item.Kind() == TSoapKind::Record && item.AsRecord() &&
        !item.AsRecord()->Type().IsOrDerivesFrom(*static_cast<const TRecordType*>(list->Element)))
      throw ESOAPError(type_->Name + "." + mi.Name + " holds " + list->Element->Name +
                       " items, not " + item.AsRecord()->Type().Name);
  }
  Set(i, TSoapValue::Array(std::move(items)));
}

std::unique_ptr<TRemotable> NewRecord(const TRecordType& type) {
  return std::make_unique<TRemotable>(type);
}

}  // namespace vs::soap
