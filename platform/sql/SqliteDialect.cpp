// The embedded engine's SQL: one SQLite database whose tables are named SCHEMA__NAME, ?n binds,
// values typed by the built-ins themselves.

#include "platform/sql/Dialect.h"

#include <cstdio>

namespace vs::sql {

namespace {

// The text between two `quote`s, each quote inside it doubled; written a run at a time.
std::string Quoted(const std::string& s, char quote) {
    std::string r;
    r.reserve(s.size() + 2);
    r += quote;
    std::size_t from = 0;
    for (std::size_t at = s.find(quote); at != std::string::npos; at = s.find(quote, from)) {
        r.append(s, from, at + 1 - from);
        r += quote;
        from = at + 1;
    }
    r.append(s, from, std::string::npos);
    r += quote;
    return r;
}

}  // namespace

std::string QuoteName(const std::string& name) { return Quoted(name, '"'); }

std::string QuoteText(const std::string& text) { return Quoted(text, '\''); }

namespace {

class SqliteDialect final : public SqlDialect {
public:
    std::string Bind(std::size_t index) const override { return "?" + std::to_string(index); }
    std::string Object(const std::string& mangled) const override { return QuoteName(mangled); }
    std::string Index(const std::string& mangled) const override { return QuoteName(mangled); }
    // dates are day numbers
    std::string DateLiteral(int, int, int, double day) const override {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", day);
        std::string r = buf;
        return r.find_first_of(".eEn") == std::string::npos ? r + ".0" : r;
    }
    std::string Truth(bool value) const override { return value ? "1" : "0"; }
    std::string Least(const std::string& a, const std::string& b) const override { return "min(" + a + ", " + b + ")"; }
    bool HasRowid() const override { return true; }
    std::string RoutineFunction(const std::string& base, SqlType) const override { return base; }
    // SQLite would take the first row: vs_single refuses a second one
    std::string SingleValue(const std::string& column) const override { return "vs_single(" + column + ")"; }
    std::string ScalarSubquery(const std::string& query, const std::string& column) const override {
        return "(SELECT " + SingleValue(QuoteName(column)) + " FROM (" + query + "))";
    }
    // (integers past 64 bits go on as doubles)
    std::string ArithmeticInteger(const std::string& literal) const override { return literal; }
    // (the engine's own LIKE has no escape character)
    std::string LikeWithoutEscape() const override { return {}; }
    bool NarrowsLookups() const override { return false; }
    // (a column's affinity converts a text bind, which its index then serves)
    std::string NumberComparedBind(const std::string& bind, bool column) const override {
        return column ? bind : "vs_num(" + bind + ")";
    }
    std::string UntypedColumn(const std::string& column, SqlType) const override { return column; }
    std::string TypedFirstMember(std::string part, const std::vector<SqlType>&, const std::vector<OutCol>&) const override {
        return part;
    }
    std::string ViewName(std::size_t) const override { return {}; }
    // an eponymous virtual table the engine registers (TableFunctions.cpp)
    std::string TableFunction(const TableFunctionSql& f) const override {
        std::string o = QuoteName(f.name) + "(";
        for (std::size_t i = 0; i < f.args.size(); ++i) o += (i ? ", " : "") + f.args[i];
        return o + ") AS " + QuoteName(f.alias);
    }
    // the Oracle type as declared: the engine's catalog reads it back
    std::string ColumnType(const ColumnDef& def, const std::string& declared) const override {
        switch (def.type) {
            case SqlType::Blob: return declared.rfind("BLOB", 0) == 0 ? declared : "BLOB";
            case SqlType::Text: return declared.rfind("LONG", 0) == 0 ? std::string("CLOB") : declared;
            default: return declared;
        }
    }
    // a global temporary table is a TEMP table of each connection
    std::string CreateTable(const TableSql& t) const override {
        std::string o = (t.temporary ? "CREATE TEMP TABLE " : "CREATE TABLE ") + QuoteName(t.name) + " (";
        for (std::size_t i = 0; i < t.columns.size(); ++i) o += (i ? ", " : "") + t.columns[i];
        for (const TableSql::Key& k : t.keys) {
            o += ", " + k.kind + " (";
            for (std::size_t i = 0; i < k.columns.size(); ++i) o += (i ? ", " : "") + QuoteName(k.columns[i]);
            o += ")";
        }
        for (const std::string& c : t.constraints) o += ", " + c;
        return o + ")";
    }
    // FOR UPDATE and LOCK TABLE are the engine's own locks (Translation::forUpdate, lockTables)
    void Finish(Translation&) const override {}
};

}  // namespace

const SqlDialect& SqliteSql() {
    static const SqliteDialect d;
    return d;
}

}  // namespace vs::sql
