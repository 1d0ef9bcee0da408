#pragma once
// Delphi SysUtils for the system's code: exceptions, 1-based string routines that count
// UTF-8 characters, number/date formatting and parsing under the pt-BR FormatSettings.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

// ---------------------------------------------------------------- the runtime's own texts

// The language of the texts the runtime itself puts before a person (conversion errors, the
// abort's message, the message boxes' captions): 1 Portuguese (the default), 2 Spanish,
// 3 English. The screens' language dispatcher sets it with its own.
void SetRuntimeLanguage(int Language);
int RuntimeLanguage();
// The text of the runtime's language among its Portuguese, Spanish and English forms.
const char* ByLanguage(const char* Portuguese, const char* Spanish, const char* English);

// ---------------------------------------------------------------- exceptions

class Exception : public std::exception {
public:
    std::string Message;

    Exception() = default;
    explicit Exception(std::string message) : Message(std::move(message)) {}
    Exception(const std::string& format, std::initializer_list<Variant> args);  // CreateFmt
    ~Exception() override;
    const char* what() const noexcept override { return Message.c_str(); }
    // Delphi's ClassName, for the error dialog and logs.
    virtual const char* ClassName() const { return "Exception"; }
};

#define VS_RTL_EXCEPTION(Name, Base)                               \
    class Name : public Base {                                     \
    public:                                                        \
        using Base::Base;                                          \
        const char* ClassName() const override { return #Name; }  \
    }

// EAbort is the silent exception: the application's error handler ignores it.
class EAbort : public Exception {
public:
    EAbort();
    using Exception::Exception;
    const char* ClassName() const override { return "EAbort"; }
};
VS_RTL_EXCEPTION(EConvertError, Exception);
VS_RTL_EXCEPTION(EVariantTypeCastError, EConvertError);
VS_RTL_EXCEPTION(EInOutError, Exception);
VS_RTL_EXCEPTION(EMathError, Exception);
VS_RTL_EXCEPTION(EZeroDivide, EMathError);
VS_RTL_EXCEPTION(EInvalidOp, EMathError);
VS_RTL_EXCEPTION(EDivByZero, Exception);
VS_RTL_EXCEPTION(EArgumentException, Exception);
VS_RTL_EXCEPTION(EInvalidOperation, Exception);
VS_RTL_EXCEPTION(ENotSupportedException, Exception);

[[noreturn]] void Abort();  // throws EAbort
// True for an exception the error handler must ignore (EAbort and its kin).
bool IsSilentException(const std::exception& e);

// ---------------------------------------------------------------- format settings

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "R$";
    int CurrencyFormat = 2;   // 0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$"
    int NegCurrFormat = 9;    // 9 "-R$ 1" (Windows' numbering)
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    std::string ShortMonthNames[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
    std::string LongMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",
                                      "maio",    "junho",     "julho",    "agosto",
                                      "setembro", "outubro",  "novembro", "dezembro"};
    std::string ShortDayNames[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::string LongDayNames[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                   "quinta-feira", "sexta-feira",   "sábado"};

    static TFormatSettings PtBR() { return TFormatSettings{}; }
    // Culture-free settings: '.' decimals, no thousands, "MM/dd/yyyy" style, English names.
    static TFormatSettings Invariant();
};

// The process-wide settings the routines below use unless given their own.
extern TFormatSettings FormatSettings;

inline constexpr const char* sLineBreak = "\r\n";

// ---------------------------------------------------------------- strings (1-based, characters)

int Length(std::string_view s);
std::string Copy(std::string_view s, int index, int count);
std::string Copy(std::string_view s, int index);  // to the end
int Pos(std::string_view sub, std::string_view s);                 // 0 when absent
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
int AnsiPos(std::string_view sub, std::string_view s);
int LastDelimiter(std::string_view delimiters, std::string_view s);
void Delete(std::string& s, int index, int count);
void Insert(std::string_view sub, std::string& s, int index);
std::string CharAt(std::string_view s, int index);  // the character at a 1-based position, "" outside

std::string LeftStr(std::string_view s, int count);
std::string RightStr(std::string_view s, int count);
std::string MidStr(std::string_view s, int index, int count);
std::string StringOfChar(char c, int count);
std::string StringOfChar(std::string_view ch, int count);
std::string DupeString(std::string_view s, int count);
std::string ReverseString(std::string_view s);

std::string Trim(std::string_view s);       // drops characters <= ' ' at both ends
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string UpperCase(std::string_view s);  // ASCII letters only, as Delphi
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);  // also accented letters
std::string AnsiLowerCase(std::string_view s);

int CompareStr(std::string_view a, std::string_view b);      // byte order, case-sensitive
int CompareText(std::string_view a, std::string_view b);     // ASCII case-insensitive
bool SameStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);  // collation: letters ignoring accents first
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);

bool ContainsStr(std::string_view text, std::string_view sub);
bool ContainsText(std::string_view text, std::string_view sub);
bool StartsStr(std::string_view sub, std::string_view text);
bool StartsText(std::string_view sub, std::string_view text);
bool EndsStr(std::string_view sub, std::string_view text);
bool EndsText(std::string_view sub, std::string_view text);
inline bool AnsiContainsStr(std::string_view t, std::string_view s) { return ContainsStr(t, s); }
inline bool AnsiContainsText(std::string_view t, std::string_view s) { return ContainsText(t, s); }
inline bool AnsiStartsStr(std::string_view s, std::string_view t) { return StartsStr(s, t); }
inline bool AnsiStartsText(std::string_view s, std::string_view t) { return StartsText(s, t); }
inline bool AnsiEndsStr(std::string_view s, std::string_view t) { return EndsStr(s, t); }
inline bool AnsiEndsText(std::string_view s, std::string_view t) { return EndsText(s, t); }
int IndexStr(std::string_view text, std::initializer_list<std::string_view> values);   // -1 if absent
int IndexText(std::string_view text, std::initializer_list<std::string_view> values);
inline int AnsiIndexStr(std::string_view t, std::initializer_list<std::string_view> v) { return IndexStr(t, v); }
inline int AnsiIndexText(std::string_view t, std::initializer_list<std::string_view> v) { return IndexText(t, v); }
bool MatchStr(std::string_view text, std::initializer_list<std::string_view> values);
bool MatchText(std::string_view text, std::initializer_list<std::string_view> values);

enum TReplaceFlags : unsigned { rfNone = 0, rfReplaceAll = 1, rfIgnoreCase = 2 };
inline constexpr TReplaceFlags operator|(TReplaceFlags a, TReplaceFlags b) {
    return static_cast<TReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags = rfNone);
std::string ReplaceStr(std::string_view s, std::string_view from, std::string_view to);   // all, case-sensitive
std::string ReplaceText(std::string_view s, std::string_view from, std::string_view to);  // all, ignoring case

std::string QuotedStr(std::string_view s);  // 'it''s'
std::string AnsiQuotedStr(std::string_view s, char quote);
std::string AnsiDequotedStr(std::string_view s, char quote);  // inverse; returns s when not quoted
std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters);

// ---------------------------------------------------------------- numbers to text

std::string IntToStr(std::int64_t value);
std::string IntToHex(std::int64_t value, int digits);  // upper case
std::string BoolToStr(bool value, bool useBoolStrs = false);  // "-1"/"0" or "True"/"False"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs);
std::string CurrToStr(double value);
std::string FormatFloat(std::string_view format, double value);
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs);
inline std::string FormatCurr(std::string_view format, double value) { return FormatFloat(format, value); }

// Delphi's Format: %s %d %u %x %f %e %g %n %m %%, with index ("%1:s"), '-' justification,
// width and precision ("%-10s", "%8.2f", "%.3d", "%*d").
std::string Format(std::string_view format, std::initializer_list<Variant> args);
std::string Format(std::string_view format, const std::vector<Variant>& args);
std::string Format(std::string_view format, const std::vector<Variant>& args, const TFormatSettings& fs);

// ---------------------------------------------------------------- text to numbers

int StrToInt(std::string_view s);  // EConvertError "'x' is not a valid integer value"
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);

// Only FormatSettings.DecimalSeparator is taken as the decimal point; no thousands.
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs);
inline double StrToCurr(std::string_view s) { return StrToFloat(s); }
inline double StrToCurrDef(std::string_view s, double def) { return StrToFloatDef(s, def); }

bool StrToBool(std::string_view s);  // "True"/"False" (any case) or a number (0 = false)
bool StrToBoolDef(std::string_view s, bool def);
bool TryStrToBool(std::string_view s, bool& value);

// ---------------------------------------------------------------- dates and text

std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs);
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt);  // time left out when it is midnight
std::string DateToStr(TDateTime dt, const TFormatSettings& fs);
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs);
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs);

// Day, month, year in the order of ShortDateFormat, separated by DateSeparator; two-digit
// years use TwoDigitYearCenturyWindow; a missing year is the current one.
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
TDateTime StrToDateDef(std::string_view s, TDateTime def);
bool TryStrToDate(std::string_view s, TDateTime& value);
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToTime(std::string_view s);
TDateTime StrToTimeDef(std::string_view s, TDateTime def);
bool TryStrToTime(std::string_view s, TDateTime& value);
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);
TDateTime StrToDateTimeDef(std::string_view s, TDateTime def);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
