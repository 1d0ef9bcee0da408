// A company's PostgreSQL server: each Oracle schema a schema of the server, $n binds told their
// types by the session, the server's own types for the columns (NUMBER numeric, DATE
// timestamp(0), VARCHAR2 varchar), the built-ins and the packages in the server module
// (erpdb/postgres), global temporary tables shared by the sessions, each reading its own rows.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sql/Dialect.h"

namespace vs::sql {

namespace {

// The binds of server SQL whose every place takes any type, read from the written text
// (literals, quoted names and comments skipped): an argument of a vs_ function, a select-list
// item, the operand of IS, a result of a CASE whose other results are NULL or such binds.
std::vector<bool> AnyTypeBinds(const std::string& sql, std::size_t n) {
    // the tokens: words, $n binds, one-character signs; a literal or a quoted name as one sign
    std::vector<std::string> tok;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        const auto word = [&](std::size_t at) {
            return at < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[at])) || sql[at] == '_');
        };
        if (c == ' ' || c == '\n' || c == '\t') continue;
        if (c == '\'' || c == '"') {
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != c) continue;
                if (i + 1 < sql.size() && sql[i + 1] == c) ++i;
                else break;
            }
            tok.emplace_back(1, c);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            std::size_t end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end;
        } else if (word(i) || (c == '$' && word(i + 1))) {
            std::size_t e = i + 1;
            while (word(e)) ++e;
            tok.push_back(sql.substr(i, e - i));
            i = e - 1;
        } else {
            tok.emplace_back(1, c);
        }
    }
    std::vector<int> places(n, 0), anyPlaces(n, 0);
    auto bindOf = [&](const std::string& t) -> std::size_t {
        if (t.size() < 2 || t[0] != '$' || !std::isdigit(static_cast<unsigned char>(t[1]))) return n;
        std::size_t k = static_cast<std::size_t>(std::strtoul(t.c_str() + 1, nullptr, 10));
        return k >= 1 && k <= n ? k - 1 : n;
    };
    auto at = [&](std::size_t j) -> const std::string& {
        static const std::string none;
        return j < tok.size() ? tok[j] : none;
    };
    struct Case {
        std::size_t depth;
        bool typed = false;
        std::vector<std::size_t> binds;
    };
    std::vector<bool> calls;  // per open parenthesis: whether it opens a vs_ function's arguments
    std::vector<Case> cases;
    for (std::size_t j = 0; j < tok.size(); ++j) {
        const std::string& t = tok[j];
        if (t == "(") {
            calls.push_back(j > 0 && tok[j - 1].rfind("vs_", 0) == 0);
        } else if (t == ")") {
            if (!calls.empty()) calls.pop_back();
        } else if (t == "CASE") {
            cases.push_back({calls.size()});
        } else if ((t == "THEN" || t == "ELSE") && !cases.empty() && cases.back().depth == calls.size()) {
            const std::string& follow = at(j + 2);
            const bool alone = follow == "WHEN" || follow == "ELSE" || follow == "END";
            std::size_t k = bindOf(at(j + 1));
            if (alone && k < n) cases.back().binds.push_back(k);
            else if (!(alone && at(j + 1) == "NULL")) cases.back().typed = true;
        } else if (t == "END" && !cases.empty() && cases.back().depth == calls.size()) {
            if (!cases.back().typed)
                for (std::size_t k : cases.back().binds) ++anyPlaces[k];
            cases.pop_back();
        } else if (std::size_t k = bindOf(t); k < n) {
            ++places[k];
            const std::string& before = j > 0 ? tok[j - 1] : at(tok.size());
            const std::string& after = at(j + 1);
            const bool argument = (before == "(" || before == ",") && (after == "," || after == ")") && !calls.empty() &&
                                  calls.back();
            const bool item = (before == "," || before == "SELECT") && after == "AS";
            if (argument || item || after == "IS") ++anyPlaces[k];
        }
    }
    std::vector<bool> out(n);
    // (a bind the text no longer has, a test on it folded away, takes any type too)
    for (std::size_t k = 0; k < n; ++k) out[k] = places[k] == anyPlaces[k];
    return out;
}


class PostgresDialect final : public SqlDialect {
public:
    std::string Bind(std::size_t index) const override { return "$" + std::to_string(index); }
    std::string Object(const std::string& mangled) const override {
        std::size_t cut = mangled.find("__");
        if (cut == std::string::npos) return QuoteName(mangled);
        return QuoteName(mangled.substr(0, cut)) + "." + QuoteName(mangled.substr(cut + 2));
    }
    // an index lives in its table's schema
    std::string Index(const std::string& mangled) const override {
        std::size_t cut = mangled.find("__");
        return QuoteName(cut == std::string::npos ? mangled : mangled.substr(cut + 2));
    }
    std::string DateLiteral(int year, int month, int dayOfMonth, double) const override {
        char buf[40];
        std::snprintf(buf, sizeof buf, "TIMESTAMP '%04d-%02d-%02d'", year, month, dayOfMonth);
        return buf;
    }
    std::string Truth(bool value) const override { return value ? "TRUE" : "FALSE"; }
    std::string Least(const std::string& a, const std::string& b) const override { return "LEAST(" + a + ", " + b + ")"; }
    bool HasRowid() const override { return false; }
    // the server's functions have one result type each: a number or a date by its own
    std::string RoutineFunction(const std::string& base, SqlType result) const override {
        return base + (result == SqlType::Number ? "_n" : result == SqlType::Date ? "_d" : "");
    }
    // the server refuses a second row itself
    std::string SingleValue(const std::string& column) const override { return column; }
    std::string ScalarSubquery(const std::string& query, const std::string&) const override { return "(" + query + ")"; }
    // (the server's integers stop at 32 bits, its numeric does not)
    std::string ArithmeticInteger(const std::string& literal) const override { return "CAST(" + literal + " AS numeric)"; }
    std::string LikeWithoutEscape() const override { return " ESCAPE ''"; }
    bool NarrowsLookups() const override { return true; }
    std::string NumberComparedBind(const std::string& bind, bool) const override { return "vs_num(" + bind + ")"; }
    // (a whole number told as bigint compares with a numeric column by the column's index)
    bool ComparesIntegerBindsAsThey() const override { return true; }
    // an untyped column (a NULL) leaves the server's subquery as a text: it is told the type
    std::string UntypedColumn(const std::string& column, SqlType first) const override {
        if (first == SqlType::Number) return "vs_num(" + column + ")";
        if (first == SqlType::Date) return "CAST(" + column + " AS timestamp)";
        return column;
    }
    // the server types a column the first query leaves untyped (a NULL) from the queries after
    // it two at a time, and two NULLs make a text: the first query's is given the type
    std::string TypedFirstMember(std::string part, const std::vector<SqlType>& before,
                                 const std::vector<OutCol>& first) const override {
        if (before.size() != first.size()) return part;
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (before[k] != SqlType::Unknown || first[k].name.empty()) continue;
            const char* type = first[k].type == SqlType::Number ? "numeric" : first[k].type == SqlType::Date ? "timestamp" : nullptr;
            if (!type) continue;
            // the first query's own NULL item, written in its select list
            const std::string item = "NULL AS " + QuoteName(first[k].name);
            for (const char* lead : {", ", "SELECT "}) {
                std::size_t at = part.find(lead + item);
                if (at == std::string::npos) continue;
                at += std::strlen(lead);
                part.replace(at, 4, std::string("CAST(NULL AS ") + type + ")");
                break;
            }
        }
        return part;
    }
    // the server names every one
    std::string ViewName(std::size_t n) const override { return QuoteName("vs_view_" + std::to_string(n)); }
    // the server's vs_pkg_rows runs the registered function; its rows take the columns the
    // function registered
    std::string TableFunction(const TableFunctionSql& f) const override {
        if (!f.columns) throw ESqlError::Make(904, "\"" + f.name + "\": invalid identifier");
        std::string o = "vs_pkg_rows(" + QuoteText(f.oracleName) + ", '" + f.signature + "'";
        for (const std::string& a : f.args) o += ", " + a;
        o += ") AS " + QuoteName(f.alias) + "(";
        for (std::size_t i = 0; i < f.columns->size(); ++i) {
            const SqlType t = (*f.columns)[i].type;
            o += (i ? ", " : "") + QuoteName((*f.columns)[i].name) + " " +
                 (t == SqlType::Number ? "numeric" : t == SqlType::Date ? "timestamp" : t == SqlType::Blob ? "bytea" : "text");
        }
        return o + ")";
    }
    // the server's type that keeps a column's values as Oracle's does
    std::string ColumnType(const ColumnDef& d, const std::string&) const override {
        switch (d.type) {
            case SqlType::Number:
                if (d.precision > 0)
                    return "numeric(" + std::to_string(d.precision) + "," + std::to_string(d.scale > 0 ? d.scale : 0) + ")";
                return "numeric";
            case SqlType::Date: return "timestamp(0)";
            case SqlType::Blob: return "bytea";
            // texts compare and sort by their bytes, as Oracle's binary sort does, whatever
            // collation the database was made with
            case SqlType::Text:
                if (d.size <= 0) return "text COLLATE \"C\"";
                return (d.blankPadded ? "char(" : "varchar(") + std::to_string(d.size) + ") COLLATE \"C\"";
            default: return "text COLLATE \"C\"";
        }
    }
    // A global temporary table is a table of every session's rows, each row marked with its
    // session (the server process), read through a view of the session's own; a session's rows
    // go when it ends or when its process number comes again.
    std::string CreateTable(const TableSql& t) const override {
        if (t.temporary && t.onCommitDelete)
            Unsupported("GLOBAL TEMPORARY TABLE ... ON COMMIT DELETE ROWS on this engine");
        std::string base = Object(t.name);
        if (t.temporary) {
            std::size_t cut = t.name.find("__");
            base = Object(cut == std::string::npos ? "vs_gtt_" + t.name
                                                   : t.name.substr(0, cut + 2) + "vs_gtt_" + t.name.substr(cut + 2));
        }
        std::string o = (t.temporary ? "CREATE UNLOGGED TABLE " : "CREATE TABLE ") + base + " (";
        if (t.temporary) o += "\"vs_session\" integer NOT NULL DEFAULT pg_backend_pid(), ";
        for (std::size_t i = 0; i < t.columns.size(); ++i) o += (i ? ", " : "") + t.columns[i];
        for (const TableSql::Key& k : t.keys) {
            o += ", " + k.kind + " (" + (t.temporary ? "\"vs_session\", " : "");
            for (std::size_t i = 0; i < k.columns.size(); ++i) o += (i ? ", " : "") + QuoteName(k.columns[i]);
            o += ")";
        }
        for (const std::string& c : t.constraints) o += ", " + c;
        o += ")";
        if (t.temporary) {
            o += "; CREATE VIEW " + Object(t.name) + " AS SELECT ";
            for (std::size_t i = 0; i < t.names.size(); ++i) o += (i ? ", " : "") + QuoteName(t.names[i]);
            o += " FROM " + base + " WHERE \"vs_session\" = pg_backend_pid()";
        }
        return o;
    }
    void Finish(Translation& t) const override {
        if (t.kind == StatementKind::LockTable) {
            t.sql = "LOCK TABLE ";
            for (std::size_t i = 0; i < t.lockTables.size(); ++i) t.sql += (i ? ", " : "") + Object(t.lockTables[i]);
            t.sql += " IN " + t.lockMode + " MODE";
            if (t.nowait) t.sql += " NOWAIT";
            return;
        }
        if (t.forUpdate) t.sql += t.nowait ? " FOR UPDATE NOWAIT" : " FOR UPDATE";
        if (t.kind == StatementKind::Select || t.kind == StatementKind::Insert || t.kind == StatementKind::Update ||
            t.kind == StatementKind::Delete)
            t.anyTypeBinds = AnyTypeBinds(t.sql, t.binds.size());
    }
};

}  // namespace

const SqlDialect& PostgresSql() {
    static const PostgresDialect d;
    return d;
}

}  // namespace vs::sql
