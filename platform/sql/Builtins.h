#pragma once
// The Oracle built-ins as SQLite functions (vs_*), and the value conventions between Variants and
// SQLite: NULL for Null and for an empty string, int64/double for NUMBER, a REAL day number
// (TDateTime) for DATE, text, blobs.
//
// RegisterBuiltins installs on one connection everything the translated SQL calls: the string,
// number and date functions, TO_CHAR/TO_DATE/TO_NUMBER with Oracle format models, the
// concatenation with Oracle's null rules, real division, a case-sensitive LIKE, and the session
// callbacks (SYSDATE, USER, UID, sequences, stored functions) that go to a SessionContext.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/sql/Sql.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace vs::sql {

// The longest VARCHAR2 value: in SQL and in PL/SQL (bytes).
inline constexpr std::size_t kSqlTextLimit = 4000;
inline constexpr std::size_t kPlSqlTextLimit = 32767;
// ORA-01426 for what Oracle's NUMBER cannot hold (infinite, or 1e126 and beyond).
void CheckNumberRange(double value);

// The session's NLS settings (what KODRU.SET_NLS_PARAMETERS sets).
struct Nls {
    std::string dateFormat = "DD/MM/YYYY";  // NLS_DATE_FORMAT: TO_CHAR/TO_DATE without a format
    char decimal = ',';                      // NLS_NUMERIC_CHARACTERS
    char group = '.';
    std::string currency = "R$";             // NLS_CURRENCY (format element L)
    bool portuguese = true;                  // NLS_DATE_LANGUAGE: month/day names (else English)
};

// What the built-ins ask of the session. The defaults suit tests: pt-BR NLS, user "KODRU",
// the rtl clock, no sequences and no stored functions (ORA-02289 / ORA-00904).
class SessionContext {
public:
    virtual ~SessionContext() = default;
    virtual const Nls& NlsSettings();
    virtual std::string User();        // USER, upper case
    virtual std::int64_t Uid();        // UID
    virtual double Now();              // SYSDATE/CURRENT_DATE as a TDateTime day number
    // seq is the Oracle name "KODRU_MAT.SQ_NOTA_ENTRADA".
    virtual Variant NextVal(const std::string& seq);
    virtual Variant CurrVal(const std::string& seq);
    // A stored function or package member used in SQL, by Oracle name
    // ("KODRU.PKG_KODRU.GET_EMPRESA"); arguments typed as the SQL knew them (dates as TDateTime).
    // Errors: throw ESqlError ("ORA-20001: ...").
    virtual Variant CallFunction(const std::string& name, const std::vector<Variant>& args);

protected:
    Nls nls_;
};

// Installs the functions on db; ctx must stay alive while db is used (not owned).
// Also makes double-quoted names strictly identifiers on this connection.
void RegisterBuiltins(::sqlite3* db, SessionContext* ctx);

// What a server database makes of a built-in (erpdb/postgres installs its functions from this
// list and runs them with this code): the type of its result there.
enum class ServerResult : unsigned char {
    None,          // not a function of the server: it has its own (sequences, packages) or needs none
    Text,
    Number,
    Integer,
    Date,
    Boolean,
    NumberOrDate,  // a date for a date (ROUND, TRUNC)
    AsFirst,       // the type of its first argument: a date, a text or else a number (GREATEST)
};
struct BuiltinInfo {
    const char* name;
    int argc;  // -1: any number
    bool pure;  // the same value for the same arguments in a statement
    ServerResult server;
    // The same value for the same arguments in any session: what a text or a date gives does not
    // follow the session's NLS (a number's text does, but the session's NLS is the system's own).
    bool fixed;
};
// Every built-in RegisterBuiltins installs.
const std::vector<BuiltinInfo>& Builtins();

// A count of rows as a LIMIT takes it: none below one, all of them beyond any count.
inline std::int64_t RowLimit(double rows) {
    if (!(rows >= 1)) return 0;
    if (rows >= 9.2e18) return INT64_MAX;
    return static_cast<std::int64_t>(rows);
}

// A text as it is bound: one that is not UTF-8 is read as the text functions read it (a byte that
// starts no character as the character of its value, an overlong form as the one it spells), a
// NUL in it is ORA-00911 as in the statement's own text; `spare` holds a text made anew.
const std::string& BindableText(const std::string& text, std::string& spare);
// Binds one value by the conventions above ("" and empty bytes bind NULL; a Boolean binds 0/1).
void BindValue(::sqlite3_stmt* stmt, int index, const Variant& value);
// Whether `value` can be stored at bind time as a column of rule `r` keeps it (a number for a
// NUMBER or DATE column, a text for a text column, and with the session's NLS a date for a text
// column, as its text): the same result as the SQL's own storing.
inline bool StoreAtBind(const BindStore& r, const Variant& v, const Nls* nls = nullptr) {
    switch (v.Type()) {
        case varEmpty:
        case varNull: return true;
        case varInt64: return r.kind == BindStore::Number || r.kind == BindStore::Date;
        case varDouble:
            return (r.kind == BindStore::Number || r.kind == BindStore::Date) && std::isfinite(v.AsFloat());
        case varDate: return r.kind == BindStore::Date || (nls && (r.kind == BindStore::Text || r.kind == BindStore::Char));
        case varString: return r.kind == BindStore::Text || r.kind == BindStore::Char;
        default: return false;
    }
}

// Binds `value` as its column keeps it (StoreAtBind holds); raises the column's ORA error.
void BindStored(::sqlite3_stmt* stmt, int index, const Variant& value, const BindStore& r, const Nls* nls = nullptr);
// The value as its column keeps it (StoreAtBind holds), as BindStored binds it: an integer, a
// number, a date, a text or null; raises the column's ORA error.
Variant StoredValue(const Variant& value, const BindStore& r, const Nls* nls = nullptr);
// t.storedBinds when every stored bind's value allows it, else t (binds: any list of values by
// index, as ForBinds takes).
template <class Binds>
const Translation& StoredBindsFor(const Translation& t, const Binds& binds, const Nls* nls = nullptr) {
    const std::vector<BindStore>& rules = t.storedBinds->storeRules;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].kind != BindStore::None && (i >= binds.size() || !StoreAtBind(rules[i], binds[i], nls))) return t;
    return *t.storedBinds;
}
template <class Binds>
inline const Translation& ForStoredBinds(const Translation& t, const Binds& binds, const Nls* nls = nullptr) {
    return t.storedBinds ? StoredBindsFor(t, binds, nls) : t;  // (most statements have none)
}
// Reads column i of the current row onto the end of `row`; a REAL or INTEGER becomes a
// TDateTime when type is Date.
void AppendColumnValue(::sqlite3_stmt* stmt, int index, SqlType type, std::vector<Variant>& row);
// The current row's columns, types[c] for column c, onto the end of `row`, as AppendColumnValue.
void AppendRowValues(::sqlite3_stmt* stmt, const SqlType* types, int columns, std::vector<Variant>& row);
// The type of result column i: the translation's when known, else from the declared type.
SqlType ResultColumnType(::sqlite3_stmt* stmt, int index, const Translation* translation);

// The SQLite value as a Variant (no date tagging), and back as a function result.
Variant FromSqlite(::sqlite3_value* value);
void ResultVariant(::sqlite3_context* ctx, const Variant& value);

// Oracle's text for a number without a format model (TO_CHAR(n), n || ''): 1.5 -> "1,5",
// 0.5 -> ",5", integers exact, doubles to 15 significant digits.
std::string NumberText(double value, const Nls& nls);
std::string IntegerText(std::int64_t value);

// TO_CHAR / TO_DATE / TO_NUMBER with Oracle format models (empty format: the NLS defaults).
// Failures raise ESqlError with Oracle's code (ORA-01722, ORA-01843, ORA-01830 ...).
std::string FormatNumber(double value, std::string_view format, const Nls& nls);
std::string FormatDate(double dayNumber, std::string_view format, const Nls& nls);
double ParseDate(std::string_view text, std::string_view format, const Nls& nls, double now);
double ParseNumber(std::string_view text, std::string_view format, const Nls& nls);

}  // namespace vs::sql
