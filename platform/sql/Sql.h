#pragma once
// Oracle-dialect front end: turns the Oracle SQL the system writes into the SQL of an engine, the
// embedded SQLite or a PostgreSQL server, through one parse and rewrite and a dialect per engine
// (Dialect.h, SqliteDialect.cpp, PostgresDialect.cpp).
//
// What a caller (the embedded engine) does with a statement:
//   auto t = translator.Translate(text, session.CurrentSchema());
//   switch (t->kind) { Select/Insert/Update/Delete: prepare t->sql, bind values in the order of
//   t->binds (?1..?N), step; Block: vs::sql::RunBlock (PlSql.h); DDL: run t->sql with
//   sqlite3_exec and act on the fields below (sequences, temporary tables); hooks: LockTable,
//   SetRole, Commit, Rollback, Noop. }
//
// Names: `SCHEMA.NAME` becomes the one SQLite name SCHEMA__NAME (MangleName); an unqualified name
// takes the caller's default schema, except the data dictionary's views (ALL_TAB_COLUMNS,
// ALL_USERS, USER_TABLES ...), which are SYS's (SYS__ALL_USERS: the engine provides them).
// DUAL needs no table. Package members and stored functions
// (`kodru.pkg_kodru.get_NO_INSERT`, `KODRU.SO_NUMERO(x)`) become vs_pkg('KODRU.SO_NUMERO', 'types',
// args...), sequences vs_nextval('KODRU_MAT.SQ_X') / vs_currval(...); `TABLE(s.pkg.fn(args))` in
// FROM becomes the table-valued function S__PKG__FN(args), which the engine registers as an
// eponymous virtual table. The Oracle built-ins are SQLite functions named vs_*; RegisterBuiltins
// (Builtins.h) installs them on a connection.
//
// Oracle semantics kept: '' is NULL; || skips NULLs and writes numbers and dates as Oracle does;
// '/' is real division (ORA-01476 on zero); NULLs sort last ascending; LIKE is case-sensitive;
// (+) joins become LEFT JOINs; ROWNUM <= n becomes LIMIT; DECODE matches NULL with NULL; unquoted
// result names are upper case ("NVL(UF,0)" for an unaliased expression); comments stay in the
// text. With a Catalog, values written to a column are stored as Oracle stores them (NUMBER(p,s)
// rounded, NLS text read into NUMBER and DATE columns, ORA-12899 for too long a text).
// Binds: ":name" (":1" is named "1"); a repeated name is one value; "::" outside a literal is a
// plain colon.
//
// Anything the front end does not support raises ESqlError "ORA-00900: unsupported SQL construct:
// <what>" (or the Oracle parse error), never a half-translated statement.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/Driver.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vs::sql {

struct PlBlock;

// A database error with its Oracle number and full text ("ORA-00942: table or view does not
// exist"). It is the data layer's EOraError, so callers catch either.
class ESqlError : public vs::data::EOraError {
public:
    using vs::data::EOraError::EOraError;
    // ORA-<code>: <text>
    static ESqlError Make(int code, const std::string& text) { return ESqlError(code, Text(code, text)); }
    const char* ClassName() const override { return "EDBEngineError"; }
};

// ORA-00900: unsupported SQL construct: <what>
[[noreturn]] void Unsupported(const std::string& what);

enum class SqlType { Unknown, Number, Text, Date, Blob };

// The engine the SQL is written for. PostgreSQL: `SCHEMA.NAME` stays a table of a real schema,
// binds are $1..$N, column types are the server's (NUMBER numeric, DATE timestamp(0), VARCHAR2
// varchar), DATE literals timestamps, FOR UPDATE and LOCK TABLE written in `sql`; the built-ins are
// the same vs_* functions, which the server runs (erpdb/postgres/Functions.h).
// Translation::sqliteName keeps the one mangled name either way.
enum class Dialect { SQLite, PostgreSQL };

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    Block,           // anonymous PL/SQL block: run it with RunBlock (PlSql.h)
    CreateTable,     // sql creates it; temporary/onCommitDelete tell a global temporary table
    CreateView,
    CreateIndex,
    CreateSequence,  // no sql: the engine keeps the sequence (objectName, seqStart, seqIncrement)
    AlterTable,
    DropTable,
    DropView,
    DropIndex,
    DropSequence,    // no sql
    Comment,         // COMMENT ON ...: nothing to do
    LockTable,       // lockTables, lockMode, nowait; no sql on SQLite (the server's statement on PostgreSQL)
    SetRole,         // role, rolePassword; no sql
    Commit,
    Rollback,
    Noop,            // nothing to run; reports noopRowCount rows affected (UPDATE DUAL ...)
};

// Column of a table or view as the catalog knows it.
struct ColumnDef {
    std::string name;  // upper case
    SqlType type = SqlType::Unknown;
    int size = 0;       // VARCHAR2(n)/CHAR(n)
    int precision = 0;  // NUMBER(p,s)
    int scale = -1;     // NUMBER(p,s): s; -1 when not declared (a float NUMBER)
    bool blankPadded = false;  // CHAR(n): values are padded with blanks to n characters
    bool notNull = false;      // declared NOT NULL (the database refuses a NULL there)
    bool operator==(const ColumnDef&) const = default;
};

// How a bind written straight into a column is kept there (Translation::storedBinds).
struct BindStore {
    enum Kind : unsigned char { None, Number, Date, Text, Char };
    Kind kind = None;
    int scale = -1;          // Number: -1 when the column has none
    int precision = 0;       // Number: 0 when the column has none
    std::int64_t size = 0;   // Text, Char: the column's length in characters (0: none)
};

struct Translation {
    StatementKind kind = StatementKind::Noop;
    // SQLite text. DML and SELECT: exactly one statement. DDL: one or more statements separated
    // by ';' (run them with sqlite3_exec).
    std::string sql;
    // Distinct bind names in order of first appearance, as written (without the colon); the SQL
    // uses ?1..?N in this order. Names match case-insensitively, so ":Chave" and ":CHAVE" are one.
    std::vector<std::string> binds;
    // PostgreSQL: per bind, whether every place it has takes a value of any type (an argument of a
    // built-in or a routine, a select-list item, an IS NULL test) or it has none left (a test on it
    // folded away), so that the server cannot tell its type from the statement: a null or a text
    // there is told as text.
    std::vector<bool> anyTypeBinds;
    // Select: the type of each result column the front end knows (Date for SYSDATE, TRUNC of a
    // date, a DATE column ...); Unknown where the declared type of the SQLite column should be
    // asked. May be shorter than the result.
    std::vector<SqlType> columnTypes;
    bool forUpdate = false;  // SELECT ... FOR UPDATE (dropped from sql on SQLite, written in it on PostgreSQL)
    bool nowait = false;     // FOR UPDATE NOWAIT / LOCK TABLE ... NOWAIT
    bool truncate = false;   // TRUNCATE TABLE: a Delete that commits first and reports no rows
    bool callsRoutines = false;  // calls stored functions or table functions (which may run SQL)
    int queryDepth = 0;          // queries nested in queries, the statement's own counted
    std::vector<std::string> links;  // database links whose tables the statement reads or writes

    // DDL and hooks
    std::string objectName;  // Oracle name "SCHEMA.NAME" of the object created, dropped or altered
    std::string sqliteName;  // its SQLite name (MangleName)
    bool temporary = false;        // CREATE GLOBAL TEMPORARY TABLE (sql creates a TEMP table)
    bool onCommitDelete = false;   // ... ON COMMIT DELETE ROWS (the default for a GTT)
    double seqStart = 1;           // CREATE SEQUENCE ... START WITH
    double seqIncrement = 1;       // ... INCREMENT BY
    std::vector<std::string> lockTables;  // LOCK TABLE: SQLite names
    std::string lockMode;                 // "EXCLUSIVE", "ROW SHARE" ...
    std::string role;                     // SET ROLE <role> IDENTIFIED BY <password>
    std::string rolePassword;
    std::int64_t noopRowCount = 0;
    // CreateTable: the declared columns; CreateView: the view's columns as far as known
    // (empty when a column's type cannot be told); AlterTable: the added columns.
    std::vector<ColumnDef> columns;

    // Block: the compiled block (opaque, see PlSql.h).
    std::shared_ptr<const PlBlock> block;
    // Binds (indexes into binds) compared with a text column or expression. Oracle reads the text
    // as a number when such a bind holds a number; numberBinds is then the statement to run (see
    // ForBinds), the text comparison keeping the column's index otherwise.
    std::vector<std::size_t> textComparedBinds;
    std::shared_ptr<const Translation> numberBinds;
    // Binds compared with a number, read through a conversion the dialect calls for a text they may
    // hold; integerBinds is the statement to run when each holds a whole number (WholeNumber),
    // which compares as it is (see ForBinds).
    std::vector<std::size_t> integerComparedBinds;
    std::shared_ptr<const Translation> integerBinds;
    // Binds written straight into a column (INSERT ... VALUES, UPDATE ... SET c = :b) and used
    // nowhere else: storedBinds is the statement that leaves storing them to the engine, which
    // keeps each value as its column would (storeRules, one per bind) when the value's kind
    // allows it without the session's NLS (StoreAtBind, Builtins.h).
    std::vector<BindStore> storeRules;
    std::shared_ptr<const Translation> storedBinds;
    // Conditions on binds alone in a query's WHERE ("... OR :ALL = 1", ":K IS NULL OR ...",
    // "col = NVL(:key, col)"). SQLite plans before it sees the binds, so such a condition kept
    // every index of its column out of use, where Oracle expands it by the binds' values. The
    // folded statement of a mask has each test's outcome (bit i for bindTests[i]) written in;
    // ForBinds takes it when every outcome is known, the statement as written otherwise.
    struct BindTest {
        std::size_t bind = 0;  // index into binds
        enum Kind : unsigned char { Equals, Differs, Given, Null } kind = Equals;
        bool number = false;  // Equals, Differs: the literal is a number (else a text)
        double value = 0;
        std::string text;
    };
    std::vector<BindTest> bindTests;
    // The folded statements, each made the first time its binds ask for it (FoldedFor).
    struct Folded {
        explicit Folded(std::size_t masks) : made(masks), failed(masks) {}
        std::function<std::shared_ptr<const Translation>(std::size_t mask)> build;
        std::mutex mutex;
        std::vector<std::shared_ptr<const Translation>> made;  // one per mask, sized once
        std::vector<bool> failed;
    };
    std::shared_ptr<Folded> folded;
    // Binds (indexes into binds) of no type the text tells, met as an operand of + or -
    // (":d + 1", "DATE '2024-03-15' - :d"). Oracle's date arithmetic follows each one's value, a
    // date or a number: the dated statement of a mask types the binds of its bits (bit i for
    // datedBinds[i]) as dates; ForBinds takes it when a run's values hold dates there.
    std::vector<std::size_t> datedBinds;
    std::shared_ptr<Folded> dated;
};

// The statement folded by `mask` (Translation::folded), made now if it is not yet; the statement
// as written when it cannot be made.
const Translation& FoldedFor(const Translation& written, std::size_t mask);

// The statement of `written` whose binds of `mask` are dates (Translation::dated), made now if it
// is not yet; the statement as written when it cannot be made.
const Translation& DatedFor(const Translation& written, std::size_t mask);

// The outcome of a test on the bind's value, as the statement as written would compute it:
// 1 true, 0 false (a null compares as neither), -1 when only the statement can tell.
template <class Value>
int BindTestOutcome(const Translation::BindTest& t, const Value& v) {
    const std::string* s = v.IfString();
    const bool none = v.IsNullOrEmpty() || (s && s->empty());  // an empty text binds as null
    if (t.kind == Translation::BindTest::Given) return none ? 0 : 1;
    if (t.kind == Translation::BindTest::Null) return none ? 1 : 0;
    if (none) return 0;
    bool same;
    if (t.number) {
        if (v.Type() != varInt64 && v.Type() != varDouble) return -1;
        same = v.AsFloat() == t.value;
    } else {
        if (!s) return -1;
        same = *s == t.text;
    }
    return (t.kind == Translation::BindTest::Equals) == same ? 1 : 0;
}

// Whether a bind's value is a whole number that the conversion of a number-compared bind gives
// back as it is: an integer, or a double without a fraction of fewer than 16 digits.
template <class Value>
bool WholeNumber(const Value& v) {
    if (v.Type() == varInt64) return true;
    if (v.Type() != varDouble) return false;
    const double d = v.AsFloat();
    return d == std::trunc(d) && std::fabs(d) < 1e15;
}

// The translation to run with these bind values (Translation::folded, then dated, then
// integerBinds, then numberBinds); `binds` is any list of values by index (a vector, or a view of
// the caller's parameters).
template <class Binds>
const Translation& ForBinds(const Translation& written, const Binds& binds) {
    const Translation* chosen = &written;
    if (!written.bindTests.empty()) {
        std::size_t mask = 0;
        bool known = true;
        for (std::size_t i = 0; i < written.bindTests.size() && known; ++i) {
            const Translation::BindTest& test = written.bindTests[i];
            const int r = test.bind < binds.size() ? BindTestOutcome(test, binds[test.bind]) : -1;
            if (r < 0) known = false;
            else if (r) mask |= std::size_t{1} << i;
        }
        if (known && written.folded && mask < written.folded->made.size()) chosen = &FoldedFor(written, mask);
    }
    if (chosen->dated) {
        std::size_t mask = 0;
        for (std::size_t i = 0; i < chosen->datedBinds.size(); ++i) {
            const std::size_t b = chosen->datedBinds[i];
            if (b < binds.size() && binds[b].Type() == varDate) mask |= std::size_t{1} << i;
        }
        if (mask && mask < chosen->dated->made.size()) chosen = &DatedFor(*chosen, mask);
    }
    if (chosen->integerBinds) {
        bool whole = true;
        for (std::size_t i : chosen->integerComparedBinds)
            if (i >= binds.size() || !WholeNumber(binds[i])) whole = false;
        if (whole) chosen = chosen->integerBinds.get();
    }
    const Translation& t = *chosen;
    if (t.numberBinds)
        for (std::size_t i : t.textComparedBinds)
            if (i < binds.size() && binds[i].IsNumeric() && binds[i].Type() != varBoolean) return *t.numberBinds;
    return t;
}
using TranslationPtr = std::shared_ptr<const Translation>;

// What the front end may ask about the schema to type expressions (TO_CHAR of a DATE column,
// a DATE column in a concatenation) and to store values as Oracle would (NUMBER(p,s) rounded to
// its scale, text bound to a DATE column read with the NLS date format). Optional.
class Catalog {
public:
    virtual ~Catalog() = default;
    // Columns of a table or view by SQLite name, in declared order; false when unknown.
    virtual bool Columns(const std::string& sqliteName, std::vector<ColumnDef>& out) = 0;
    // The same columns, shared and never changed (a catalog that keeps them hands out its own list
    // instead of a copy per statement); null when unknown.
    using ColumnList = std::shared_ptr<const std::vector<ColumnDef>>;
    virtual ColumnList SharedColumns(const std::string& sqliteName);
    // Result type of a stored function by Oracle name ("KODRU_PDV.DATAVIGENCIANOTATECNICA").
    virtual SqlType FunctionType(const std::string& oracleName) { return SqlType::Unknown; }
    // Whether the name is a stored table (which has a rowid), not a view or a function.
    virtual bool IsTable(const std::string& sqliteName) { return false; }
    // Forget anything cached (the schema changed).
    virtual void Invalidate() {}
    // Told by the Translator when it translates DDL: the columns of a table or view it creates
    // (so temporary tables and view expressions are typed even where the catalog's own source
    // cannot see them), more columns added, or an empty list when the object is dropped.
    virtual void Declare(const std::string& sqliteName, const std::vector<ColumnDef>& columns, bool append) {}
};

// A Catalog read from a SQLite connection (PRAGMA table_info and the Oracle types the DDL
// translation declares). The connection must outlive it.
class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(::sqlite3* db) : db_(db) {}
    bool Columns(const std::string& sqliteName, std::vector<ColumnDef>& out) override;
    ColumnList SharedColumns(const std::string& sqliteName) override;
    bool IsTable(const std::string& sqliteName) override;
    void Invalidate() override;
    void Declare(const std::string& sqliteName, const std::vector<ColumnDef>& columns, bool append) override;
    SqlType FunctionType(const std::string& oracleName) override;
    // The result type of a stored function the engine registers ("KODRU_PDV.DATAVIGENCIANOTATECNICA"
    // returns a Date), so its value in a SELECT reads as that type.
    void DeclareFunction(const std::string& oracleName, SqlType type);

private:
    ::sqlite3* db_;
    std::mutex mutex_;
    std::unordered_map<std::string, ColumnList> cache_;
    std::unordered_map<std::string, ColumnList> declared_;
    std::unordered_map<std::string, SqlType> functions_;
};

// The declared type of a SQLite column as the DDL translation writes it ("NUMBER(15,2)",
// "VARCHAR2(60)", "DATE" ...), read back.
ColumnDef ParseDeclaredType(std::string_view declaredType);

// Translates and caches by (text, default schema, default link). Thread-safe; translations are
// immutable.
class Translator {
public:
    explicit Translator(Catalog* catalog = nullptr, Dialect dialect = Dialect::SQLite)
        : catalog_(catalog), dialect_(dialect) {}
    // Raises ESqlError for a parse error or an unsupported construct. A default link reads every
    // table, sequence and routine named without one over that link (the SQL of a package called
    // over a link runs in the linked database).
    TranslationPtr Translate(std::string_view oracleSql, std::string_view defaultSchema = "KODRU",
                             std::string_view defaultLink = {});
    // Call after DDL ran: drops cached translations and the catalog's cache.
    void SchemaChanged();
    std::size_t CacheSize() const;

private:
    Catalog* catalog_;
    Dialect dialect_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, TranslationPtr> cache_;
};

// Translates without caching.
TranslationPtr TranslateOnce(std::string_view oracleSql, std::string_view defaultSchema = "KODRU",
                             Catalog* catalog = nullptr, std::string_view defaultLink = {},
                             Dialect dialect = Dialect::SQLite);

// Database links: a table written NAME@LINK is read from the database attached to the
// connection under LinkSchema(LINK); a sequence or routine over a link keeps "@LINK" at the end
// of its Oracle name ("KODRU_VEN.SQ_X@MASTER") for the engine to route.
std::string LinkSchema(std::string_view link);

// The one SQLite name of an Oracle object: MangleName("kodru_mat", "nota_entrada") ==
// "KODRU_MAT__NOTA_ENTRADA". Unquoted names are case-insensitive (upper-cased).
std::string MangleName(std::string_view schema, std::string_view name);
// "KODRU_MAT.NOTA_ENTRADA" or "NOTA_ENTRADA" (takes defaultSchema) -> SQLite name.
std::string MangleQualified(std::string_view qualifiedName, std::string_view defaultSchema = "KODRU");
// "kodru_mat.nota_entrada" -> "KODRU_MAT.NOTA_ENTRADA"; an unqualified name takes defaultSchema.
std::string OracleName(std::string_view qualifiedName, std::string_view defaultSchema = "KODRU");

// Splits a script (schema file) into statements: ';' ends a statement outside strings and
// comments; a PL/SQL block or CREATE PROCEDURE/PACKAGE ... runs to a line holding only '/'.
// Empty statements are dropped; a lone '/' line also ends a plain statement.
std::vector<std::string> SplitScript(std::string_view script);

// Maps a SQLite error (result code and message) to the Oracle error the system expects:
// "no such table" -> ORA-00942, "no such column" -> ORA-00904, UNIQUE -> ORA-00001,
// NOT NULL -> ORA-01400, a message already "ORA-nnnnn: ..." keeps its code.
ESqlError ErrorFromSqlite(int resultCode, std::string_view message);

// sqlite3_prepare_v3 of t.sql. A statement nesting queries deeper than any screen writes is
// planned without moving outer conditions into inline views: SQLite copies each level's
// condition into the next, so that plan's cost doubles with every level.
int PrepareTranslated(::sqlite3* db, const Translation& t, unsigned flags, ::sqlite3_stmt** st);

}  // namespace vs::sql
