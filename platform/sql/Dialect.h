#pragma once
// What the SQL of each engine writes its own way, over the one tree the emitter walks (internal
// to platform/sql): the emitter (Emit.cpp) decides what a statement means in Oracle's terms, a
// dialect how its engine spells it. SqliteDialect.cpp and PostgresDialect.cpp are the two.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sql/Sql.h"

namespace vs::sql {

// A result column as the emitter knows it.
struct OutCol {
    std::string name;
    SqlType type = SqlType::Unknown;
};

// "name" and 'text', with their quotes doubled.
std::string QuoteName(const std::string& name);
std::string QuoteText(const std::string& text);

// A table as CREATE TABLE declares it, its parts already written.
struct TableSql {
    std::string name;                  // mangled
    bool temporary = false;            // a global temporary table
    bool onCommitDelete = false;       // ... whose rows go at commit
    std::vector<std::string> names;    // the columns' names
    std::vector<std::string> columns;  // each column's definition
    struct Key {
        std::string kind;  // PRIMARY KEY, UNIQUE
        std::vector<std::string> columns;
    };
    std::vector<Key> keys;
    std::vector<std::string> constraints;  // CHECK and FOREIGN KEY, written
};

// A row-returning function read in FROM: TABLE(fn(args)) alias.
struct TableFunctionSql {
    std::string oracleName;  // "KODRU_MAT.PKG_X.FN"
    std::string name;        // its mangled name ("KODRU_MAT__PKG_X__FN")
    std::string alias;
    std::string signature;   // each argument's kind, as routine calls give it
    std::vector<std::string> args;
    const std::vector<ColumnDef>* columns = nullptr;  // the columns it registered; null: not known
};

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The bind numbered `index` (from 1).
    virtual std::string Bind(std::size_t index) const = 0;
    // A table, view or sequence by its mangled name; an index's own name.
    virtual std::string Object(const std::string& mangled) const = 0;
    virtual std::string Index(const std::string& mangled) const = 0;
    // DATE 'yyyy-mm-dd' (`day` its day number).
    virtual std::string DateLiteral(int year, int month, int dayOfMonth, double day) const = 0;
    // A condition's value written in (the binds decided it).
    virtual std::string Truth(bool value) const = 0;
    // The smaller of two counts.
    virtual std::string Least(const std::string& a, const std::string& b) const = 0;
    // Whether the engine's tables have a ROWID.
    virtual bool HasRowid() const = 0;
    // The function that calls a stored function whose result type the catalog tells (`base`
    // is vs_pkg or vs_pkg_pl).
    virtual std::string RoutineFunction(const std::string& base, SqlType result) const = 0;
    // The value of `column`, the one column of a subquery whose second row is ORA-01427.
    virtual std::string SingleValue(const std::string& column) const = 0;
    // A scalar subquery that may return two rows, as ORA-01427 refuses them: `query` returns
    // `column` first.
    virtual std::string ScalarSubquery(const std::string& query, const std::string& column) const = 0;
    // A whole number written in an operand of arithmetic, which Oracle's NUMBER computes with
    // beyond any integer type.
    virtual std::string ArithmeticInteger(const std::string& literal) const = 0;
    // What LIKE without ESCAPE is given, so that no character escapes another (Oracle's).
    virtual std::string LikeWithoutEscape() const = 0;
    // Whether a query's long run of LEFT JOINs to tables is written as one lateral subquery, so
    // that the columns of the tables before it are carried through one join instead of one per
    // table: a server that builds each join's row type at every run pays for width times depth.
    virtual bool NarrowsLookups() const = 0;
    // A bind compared with a number (a column's when `column`): read as a number, also when the
    // caller gives a text.
    virtual std::string NumberComparedBind(const std::string& bind, bool column) const = 0;
    // Whether such a bind that holds a whole number is compared as it is (Translation::integerBinds):
    // a server that calls a function to read it pays for the call at every scan.
    virtual bool ComparesIntegerBindsAsThey() const { return false; }
    // A column a later query of a compound leaves untyped (a NULL), read as the first query's
    // type; and the first query's own untyped items, where `before` tells which it left so.
    virtual std::string UntypedColumn(const std::string& column, SqlType first) const = 0;
    virtual std::string TypedFirstMember(std::string part, const std::vector<SqlType>& before,
                                         const std::vector<OutCol>& first) const = 0;
    // The name of the `n`th inline view written without one ("" where none is needed).
    virtual std::string ViewName(std::size_t n) const = 0;
    // TABLE(fn(args)) in FROM.
    virtual std::string TableFunction(const TableFunctionSql& f) const = 0;
    // A column's type in CREATE TABLE and ALTER TABLE ADD.
    virtual std::string ColumnType(const ColumnDef& def, const std::string& declared) const = 0;
    // CREATE TABLE, global temporary tables included.
    virtual std::string CreateTable(const TableSql& t) const = 0;
    // What the engine needs written of a finished statement beside its text: FOR UPDATE, LOCK
    // TABLE, the binds whose type the engine cannot tell.
    virtual void Finish(Translation& t) const = 0;
};

const SqlDialect& SqliteSql();
const SqlDialect& PostgresSql();
inline const SqlDialect& DialectOf(Dialect d) { return d == Dialect::PostgreSQL ? PostgresSql() : SqliteSql(); }

}  // namespace vs::sql
