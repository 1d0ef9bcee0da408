/*
 * Brings the type systems that meet in the driver onto DbType: declared column types as text, the
 * SQL layer's types and the types a Variant can hold. Numbers of every kind count as Float,
 * whether declared as INTEGER or held as an int64 or a boolean. CoerceTo works the other way and
 * converts a value to a requested DbType. No state is kept between calls, so the functions can be
 * used in any order.
 */
#include "erpdb/engine/Values.h"

#include <cctype>
#include <cstdlib>

namespace vs::erpdb {

using vs::data::DbType;

namespace {

// Text without a point or exponent is tried as an int64 first, other text as a double: "15" gives
// the integer 15, "1.5" the double 1.5. The whole text must be used up, so "12abc" fails. Empty
// text is refused at the start, because the parser would stop at once on the terminator and pass
// it off as 0.
bool ParseNumber(const std::string& s, Variant& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    bool integral = s.find_first_of(".eE") == std::string::npos;
    if (integral) {
        long long n = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == 0) {
            out = Variant(static_cast<int64_t>(n));
            return true;
        }
    }
    double d = std::strtod(s.c_str(), &end);
    if (end && *end == 0) {
        out = Variant(d);
        return true;
    }
    return false;
}

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

vs::data::ColumnInfo ParseDeclaredType(const std::string& name, const char* decl) {
    vs::data::ColumnInfo c;
    c.name = name;
    if (!decl || !*decl) return c;
    std::string t = Upper(decl);
    std::string base = t.substr(0, t.find('('));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    // NUMBER(15,2) gives a = 15 and b = 2; without parentheses both stay 0. atoi stops at the
    // first character that is not a digit, so VARCHAR2(60 CHAR) gives 60.
    int a = 0, b = 0;
    auto open = t.find('(');
    if (open != std::string::npos) {
        a = std::atoi(t.c_str() + open + 1);
        auto comma = t.find(',', open);
        if (comma != std::string::npos) b = std::atoi(t.c_str() + comma + 1);
    }
    if (base == "DATE" || base.rfind("TIMESTAMP", 0) == 0 || base == "DATETIME") {
        c.type = DbType::DateTime;
    } else if (base == "CLOB" || base == "NCLOB" || base == "LONG" || base == "TEXT") {
        c.type = DbType::Memo;
    } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
        c.type = DbType::Blob;
        c.size = a;
    } else if (base.find("CHAR") != std::string::npos) {
        c.type = DbType::String;
        c.size = a;
    } else if (base == "NUMBER" || base == "INTEGER" || base == "INT" || base == "FLOAT" || base == "NUMERIC" ||
               base == "DECIMAL" || base == "REAL" || base == "SMALLINT" || base == "DOUBLE PRECISION") {
        c.type = DbType::Float;
        c.precision = a;
        c.scale = b;
    }
    return c;
}

DbType DbTypeOf(vs::sql::SqlType t) {
    switch (t) {
        case vs::sql::SqlType::Number:
            return DbType::Float;
        case vs::sql::SqlType::Text:
            return DbType::String;
        case vs::sql::SqlType::Date:
            return DbType::DateTime;
        case vs::sql::SqlType::Blob:
            return DbType::Blob;
        default:
            return DbType::Unknown;
    }
}

DbType TypeOfValue(const Variant& v) {
    switch (v.Type()) {
        case varBoolean:
        case varInt64:
        case varDouble:
            return DbType::Float;
        case varDate:
            return DbType::DateTime;
        case varBytes:
            return DbType::Blob;
        case varString:
            return DbType::String;
        default:
            return DbType::Unknown;
    }
}

Variant CoerceTo(const Variant& v, DbType type) {
    // Empty becomes Null, and a Null is passed on whatever the requested type.
    if (v.IsNullOrEmpty()) return v.IsEmpty() ? Variant::Null() : v;
    switch (type) {
        case DbType::String:
        case DbType::Memo:
            if (v.Type() == varString) return v;
            return Variant(v.AsString());
        case DbType::Float:
            // An int64 stays an int64 under Float, since a double cannot hold every integer above
            // 2^53.
            if (v.Type() == varInt64 || v.Type() == varDouble) return v;
            if (v.Type() == varString) {
                Variant n;
                if (ParseNumber(v.AsString(), n)) return n;
            }
            return Variant(v.AsFloat());
        case DbType::DateTime:
            if (v.Type() == varDate) return v;
            if (v.IsNumeric()) return Variant(TDateTime(v.AsFloat()));
            return Variant(v.AsDateTime());
        case DbType::Blob:
            return Variant(v.AsBytes());
        case DbType::Unknown:
            break;
    }
    return v;
}

}  // namespace vs::erpdb
