#include "erpdb/postgres/Wire.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "erpdb/engine/Engine.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/Builtins.h"

namespace vs::erpdb::pg {

using vs::data::EOraError;

namespace {

// Server type numbers (pg_type.oid).
constexpr unsigned kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
                   kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

// The shortest text that reads back as the same double: 1234.56 stays "1234.56" on the server,
// equal to the same literal there, as the embedded engine's double is.
std::string Number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// The name between the first pair of double quotes of a server message.
std::string QuotedName(const std::string& message) {
    std::size_t a = message.find('"');
    std::size_t b = a == std::string::npos ? a : message.find('"', a + 1);
    return b == std::string::npos ? std::string() : message.substr(a + 1, b - a - 1);
}

}  // namespace

bool BindText(const Variant& v, std::string& out) {
    using vs::sql::BindableText;
    switch (v.Type()) {
        case varEmpty:
        case varNull: return false;
        case varBoolean: out = v.AsBoolean() ? "1" : "0"; return true;
        case varInt64: out = std::to_string(v.AsInteger()); return true;
        case varDouble: out = Number(v.AsFloat()); return true;
        case varDate: {
            Word y, mo, d, h, mi, s, ms;
            DecodeDateTime(v.AsDateTime(), y, mo, d, h, mi, s, ms);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
            out = buf;
            return true;
        }
        case varString: {
            std::string spare;
            out = BindableText(*v.IfString(), spare);
            return !out.empty();
        }
        default: out = VarToStr(v); return !out.empty();
    }
}

namespace {

// The caller's values by index, as ForBinds and StoredBindsFor read them (a missing one is null).
struct ValuesView {
    const std::vector<const Variant*>& values;
    std::size_t size() const { return values.size(); }
    const Variant& operator[](std::size_t i) const {
        static const Variant none = Variant::Null();
        return values[i] ? *values[i] : none;
    }
};

// A bind stored straight into a column is kept here unless the server's own storing must do it:
// a number into a DATE column (a day with a fraction the server keeps to the microsecond), and a
// number too large for the server's storing to read it as this does.
bool KeptHere(const vs::sql::Translation& stored, const ValuesView& values, const vs::sql::Nls& nls) {
    using vs::sql::BindStore;
    const std::vector<BindStore>& rules = stored.storeRules;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].kind == BindStore::None) continue;
        const Variant& v = i < values.size() ? values[i] : Variant::Null();
        if (!vs::sql::StoreAtBind(rules[i], v, &nls)) return false;
        if (v.Type() == varDouble && (rules[i].kind == BindStore::Date || std::fabs(v.AsFloat()) >= 9.0e15)) return false;
    }
    return true;
}

}  // namespace

BoundStatement::BoundStatement(const vs::sql::Translation& t, const std::vector<const Variant*>& binds,
                               const vs::sql::Nls& nls)
    : form_(&t) {
    // the server has no database links
    if (!t.links.empty())
        throw EOraError::Make(2019, "connection description for remote database not found (" + t.links.front() + ")");
    const ValuesView view{binds};
    form_ = &vs::sql::ForBinds(t, view);
    std::vector<const Variant*> at = binds;
    if (form_->storedBinds && KeptHere(*form_->storedBinds, view, nls)) {
        const std::vector<vs::sql::BindStore>& rules = form_->storedBinds->storeRules;
        kept_.assign(binds.size(), Variant::Null());
        for (std::size_t i = 0; i < rules.size() && i < binds.size(); ++i) {
            if (rules[i].kind == vs::sql::BindStore::None) continue;
            kept_[i] = vs::sql::StoredValue(view[i], rules[i], &nls);
            // a fraction as the server's own storing gave it: to 15 digits
            if (kept_[i].Type() == varDouble) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.15g", kept_[i].AsFloat());
                kept_[i] = Variant(std::string(buf));
            }
            at[i] = &kept_[i];
        }
        form_ = form_->storedBinds.get();
    }
    // numbers and dates typed, so that arithmetic on a bind reads it as one; texts left to the
    // server to read as their place in the statement asks
    texts_.resize(at.size());
    values_.assign(at.size(), nullptr);
    told_.assign(at.size(), 0);
    key_.reserve(form_->sql.size() + 1 + at.size());
    key_ = form_->sql;
    key_ += '\x01';
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (at[i] && BindText(*at[i], texts_[i])) {
            values_[i] = texts_[i].c_str();
            switch (at[i]->Type()) {
                case varInt64:
                case varBoolean: told_[i] = kInt8; break;
                case varDouble: told_[i] = kNumeric; break;
                case varDate: told_[i] = kTimestamp; break;
                default: break;
            }
        }
        // (the kind told is part of the prepared form: a whole number's is not a fraction's nor a date's)
        key_ += !values_[i] ? 'n' : told_[i] == kInt8 ? 'i' : told_[i] == kNumeric ? 'v' : told_[i] == kTimestamp ? 'd' : 't';
    }
}

// How the server is told the binds' types, per statement and which binds are null, texts or
// typed: 0 numbers and dates typed, texts left to their place (a null or a text whose every place
// takes any type is text from the first); 1 texts and nulls told as text too (a built-in takes any
// type); 2 and 3 numbers left to their place as well (a text column compared with a number bind),
// texts as text or as their place asks; 4 and 5 besides nulls told as a number or a date (a null
// bind compared with a column and tested with IS NULL).
std::vector<unsigned> BoundStatement::Types(int mode) const {
    std::vector<unsigned> t = told_;
    const std::vector<bool>& anyType = form_->anyTypeBinds;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (mode == 0 && t[i] == 0 && i < anyType.size() && anyType[i]) t[i] = kText;
        if (mode >= 2 && t[i] != 0 && t[i] != kTimestamp) t[i] = 0;
        if (t[i] == 0 && mode != 0 && mode != 3 && (!values_[i] || told_[i] == 0)) t[i] = kText;
        if (!values_[i] && mode >= 4) t[i] = mode == 4 ? kNumeric : kTimestamp;
    }
    return t;
}

// a plain query changes nothing a failure after it would have to undo
bool BoundStatement::Changes() const {
    return form_->kind != vs::sql::StatementKind::Select || form_->forUpdate || form_->callsRoutines;
}

bool TypingFailure(const std::string& state) {
    return state == "42P18" || state == "42P08" || state == "42883" || state == "42804";
}

Variant FromText(const char* s, unsigned type) {
    switch (type) {
        case kNumeric:
        case kInt2:
        case kInt4:
        case kInt8:
        case kFloat4:
        case kFloat8: {
            if (!std::strpbrk(s, ".eEN")) {
                errno = 0;
                char* end = nullptr;
                long long v = std::strtoll(s, &end, 10);
                if (errno == 0 && *end == 0) return Variant(static_cast<int64_t>(v));
            }
            return Variant(std::strtod(s, nullptr));
        }
        case kBool: return Variant(static_cast<int64_t>(s[0] == 't' ? 1 : 0));
        case kDate:
        case kTimestamp:
        case kTimestampTz: {
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
            std::sscanf(s, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
            return Variant(EncodeDateTime(y, mo, d, h, mi, sec, 0));
        }
        default: return Variant(std::string(s));
    }
}

EOraError ErrorFromServer(const std::string& state, const std::string& message) {
    ServerFailure f;
    f.state = state;
    f.message = message;
    return ErrorFromServer(f);
}

namespace {

// A table of the server as Oracle names it: the global temporary table's rows are its own.
std::string OracleTable(const std::string& table) { return table.rfind("vs_gtt_", 0) == 0 ? table.substr(7) : table; }

// The key's columns of a detail "Key (A, B)=(...) already exists.", the session's own left out.
std::vector<std::string> KeyColumns(const std::string& detail) {
    std::vector<std::string> out;
    std::size_t open = detail.find("Key ("), close = detail.find(")=(");
    if (open == std::string::npos || close == std::string::npos || close < open) return out;
    std::string list = detail.substr(open + 5, close - open - 5);
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(", ", at);
        std::string c = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
        if (c != "vs_session") out.push_back(c);
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return out;
}

}  // namespace

EOraError ErrorFromServer(const ServerFailure& f) {
    const std::string& state = f.state;
    const std::string& message = f.message;
    if (message.rfind("ORA-", 0) == 0) return EOraError(std::atoi(message.c_str() + 4), message);  // a built-in's
    const std::string table = f.schema + "." + OracleTable(f.table);
    if (state == "23505") {
        // the columns of the key, or an index of expressions by its name
        std::vector<std::string> cols = KeyColumns(f.detail);
        bool expression = cols.empty();
        std::string named;
        for (const std::string& c : cols) {
            if (c.find('(') != std::string::npos) expression = true;
            named += (named.empty() ? "" : ", ") + table + "." + c;
        }
        if (expression) named = "index '" + f.schema + "." + f.constraint + "'";
        return EOraError::Make(1, "unique constraint (" + named + ") violated");
    }
    if (state == "23502")
        return EOraError::Make(1400, "cannot insert NULL into (\"" + f.schema + "\".\"" + OracleTable(f.table) + "\".\"" +
                                         f.column + "\")");
    if (state == "23503") {
        if (message.find("still referenced") != std::string::npos || message.find("update or delete") != std::string::npos)
            return EOraError::Make(2292, "integrity constraint violated - child record found");
        return EOraError::Make(2291, "integrity constraint violated - parent key not found");
    }
    if (state == "23514") return EOraError::Make(2290, "check constraint (" + f.constraint + ") violated");
    if (state == "42P01") return EOraError::Make(942, "table or view does not exist");
    if (state == "42703") return EOraError::Make(904, "\"" + QuotedName(message) + "\": invalid identifier");
    if (state == "42883") {
        // "function vs_x(numeric) does not exist", "operator does not exist: timestamp + integer"
        std::size_t at = message.rfind("function ", 0) == 0 ? 9 : std::string::npos;
        std::string name = at == std::string::npos ? message : message.substr(at, message.find('(') - at);
        return EOraError::Make(904, "\"" + name + "\": invalid identifier");
    }
    if (state == "22P02") return EOraError::Make(1722, "invalid number");
    if (state == "22012") return EOraError::Make(1476, "divisor is equal to zero");
    // a number past a column's precision; any other past the server's own
    if (state == "22003")
        return message.find("numeric field overflow") != std::string::npos
                   ? EOraError::Make(1438, "value larger than specified precision allowed for this column")
                   : EOraError::Make(1426, "numeric overflow");
    if (state == "22021") return EOraError::Make(29275, "partial multibyte character");
    if (state == "22001") return EOraError::Make(12899, "value too large for column");
    if (state == "55P03") return EOraError::Make(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (state == "40P01") return EOraError::Make(60, "deadlock detected while waiting for resource");
    if (state == "21000") return EOraError::Make(1427, "single-row subquery returns more than one row");
    if (state == "28P01" || state == "28000") return EOraError::Make(1017, "invalid username/password; logon denied");
    if (state == "42601") return EOraError::Make(900, "invalid SQL statement");
    if (state.rfind("08", 0) == 0) return EOraError::Make(3113, "end-of-file on communication channel");
    return EOraError::Make(604, "error occurred at recursive SQL level 1: " + message);
}

namespace {

vs::sql::SqlType SqlTypeOf(vs::data::DbType t) {
    switch (t) {
        case vs::data::DbType::Float: return vs::sql::SqlType::Number;
        case vs::data::DbType::DateTime: return vs::sql::SqlType::Date;
        case vs::data::DbType::String:
        case vs::data::DbType::Memo: return vs::sql::SqlType::Text;
        case vs::data::DbType::Blob: return vs::sql::SqlType::Blob;
        default: return vs::sql::SqlType::Unknown;
    }
}

}  // namespace

const char* const kCatalogColumnsSql =
    "SELECT a.attname, t.typname, a.atttypmod, a.attnotnull FROM pg_catalog.pg_attribute a"
    " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
    " WHERE n.nspname = $1 AND c.relname = $2 AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";

const char* const kSchemaChangedChannel = "vs_schema_changed";

// The server's types as the DDL translation writes Oracle's (PostgresDialect.cpp), and those a
// table made some other way may have.
vs::sql::ColumnDef CatalogColumn(const std::string& name, const std::string& type, int typmod, bool notNull) {
    using vs::sql::SqlType;
    vs::sql::ColumnDef d;
    d.name = name;
    d.notNull = notNull;
    if (type == "numeric") {
        d.type = SqlType::Number;
        if (typmod >= 4) {
            d.precision = ((typmod - 4) >> 16) & 0xFFFF;
            d.scale = (typmod - 4) & 0xFFFF;
        }
    } else if (type == "int2" || type == "int4" || type == "int8") {
        d.type = SqlType::Number;
        d.precision = type == "int2" ? 5 : type == "int4" ? 10 : 19;
        d.scale = 0;
    } else if (type == "float4" || type == "float8" || type == "bool") {
        d.type = SqlType::Number;
    } else if (type == "timestamp" || type == "timestamptz" || type == "date") {
        d.type = SqlType::Date;
    } else if (type == "bytea") {
        d.type = SqlType::Blob;
    } else {
        d.type = SqlType::Text;
        if ((type == "varchar" || type == "bpchar") && typmod >= 4) d.size = typmod - 4;
        d.blankPadded = type == "bpchar";
    }
    return d;
}

bool PackageCatalog::Columns(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out) {
    // a row-returning function read with TABLE(...): the columns it registered
    if (const ProcDef* def = Engine::Instance().Packages().FindTableFunction(sqliteName)) {
        out.clear();
        for (const ResultColumn& c : def->columns) {
            vs::sql::ColumnDef d;
            d.name = c.name;
            d.type = SqlTypeOf(c.type);
            out.push_back(d);
        }
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = known_.find(sqliteName);
        if (it != known_.end()) {
            out = it->second;
            return !out.empty();
        }
    }
    std::vector<vs::sql::ColumnDef> live;
    const std::size_t cut = sqliteName.find("__");
    if (read_ && cut != std::string::npos && !read_(sqliteName.substr(0, cut), sqliteName.substr(cut + 2), live))
        live.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    known_[sqliteName] = live;
    out = std::move(live);
    return !out.empty();
}

bool PackageCatalog::Kept(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = known_.find(sqliteName);
    if (it == known_.end()) return false;
    out = it->second;
    return true;
}

void PackageCatalog::Invalidate() {
    std::lock_guard<std::mutex> lock(mutex_);
    known_.clear();
}

// The session's own DDL: the table is read again as the server has it now.
void PackageCatalog::Declare(const std::string& sqliteName, const std::vector<vs::sql::ColumnDef>&, bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    known_.erase(sqliteName);
}

vs::sql::SqlType PackageCatalog::FunctionType(const std::string& oracleName) {
    const ProcDef* def = Engine::Instance().Packages().Find(oracleName);
    if (!def || !def->isFunction || def->ReturnsRows()) return vs::sql::SqlType::Unknown;
    return SqlTypeOf(def->returnType);
}

// Each value: a type letter (U unassigned, Z null, B, I, F, D a day number, S text, X bytes), the
// length of its text, ':' and the text.
std::string Pack(const std::vector<Variant>& values) {
    std::string out;
    for (const Variant& v : values) {
        char kind = 'S';
        std::string text;
        switch (v.Type()) {
            case varEmpty: kind = 'U'; break;
            case varNull: kind = 'Z'; break;
            case varBoolean: kind = 'B'; text = v.AsBoolean() ? "1" : "0"; break;
            case varInt64: kind = 'I'; text = std::to_string(v.AsInteger()); break;
            case varDouble: kind = 'F'; text = Number(v.AsFloat()); break;
            case varDate: kind = 'D'; text = Number(v.AsDateTime().Value); break;
            case varBytes: {
                kind = 'X';
                const TBytes& b = v.AsBytes();
                text.assign(b.begin(), b.end());
                break;
            }
            default: text = VarToStr(v); break;
        }
        out += kind + std::to_string(text.size()) + ":" + text;
    }
    return out;
}

std::vector<Variant> Unpack(const std::string& packed) {
    std::vector<Variant> out;
    std::size_t i = 0;
    while (i < packed.size()) {
        char kind = packed[i++];
        std::size_t colon = packed.find(':', i);
        if (colon == std::string::npos) throw EOraError::Make(3113, "end-of-file on communication channel");
        std::size_t n = std::strtoull(packed.c_str() + i, nullptr, 10);
        std::string text = packed.substr(colon + 1, n);
        i = colon + 1 + n;
        switch (kind) {
            case 'U': out.emplace_back(); break;
            case 'Z': out.push_back(Variant::Null()); break;
            case 'B': out.emplace_back(text == "1"); break;
            case 'I': out.emplace_back(static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10))); break;
            case 'F': out.emplace_back(std::strtod(text.c_str(), nullptr)); break;
            case 'D': out.emplace_back(TDateTime(std::strtod(text.c_str(), nullptr))); break;
            case 'X': out.emplace_back(TBytes(text.begin(), text.end())); break;
            default: out.emplace_back(std::move(text)); break;
        }
    }
    return out;
}

}  // namespace vs::erpdb::pg
