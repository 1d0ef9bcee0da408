#pragma once
// Syntax tree of the Oracle SQL and PL/SQL the front end accepts (internal to platform/sql).

#include <memory>
#include <string>
#include <vector>

#include "platform/sql/Lexer.h"
#include "platform/sql/Sql.h"

namespace vs::sql {

struct Expr;
struct Query;
struct FromItem;
using ExprP = std::unique_ptr<Expr>;
using QueryP = std::unique_ptr<Query>;
using FromP = std::unique_ptr<FromItem>;

// A dotted name; each part upper case unless quoted.
struct Path {
    std::vector<std::string> parts;
    std::vector<bool> quoted;
    std::string link;  // NAME@LINK: the database link, upper case; empty for this database
    std::size_t size() const { return parts.size(); }
    bool empty() const { return parts.empty(); }
    std::string Joined() const;  // "A.B.C"
};

struct OrderItem {
    ExprP expr;
    bool desc = false;
    int nulls = 0;  // 0 default, 1 NULLS FIRST, 2 NULLS LAST
};

struct Over {
    std::vector<ExprP> partition;
    std::vector<OrderItem> order;
};

enum class EK {
    Number,    // text
    String,    // text (value)
    Null,
    Bool,      // text "1"/"0" (PL/SQL TRUE/FALSE)
    Bind,      // text = name
    Name,      // path; outer = (+)
    Star,      // path = prefix (may be empty)
    Unary,     // text = "-", "+", "NOT"; args[0]
    Binary,    // text = operator: OR AND = <> < > <= >= + - * / ||; a chain of OR, AND, ||, + and -,
               // * and / holds every operand (args) and the operator before each (ops[i-1])
    Like,      // negated; args: value, pattern [, escape]
    Between,   // negated; args: value, low, high
    InList,    // negated; args: value, items...
    InQuery,   // negated; args: value; query
    IsNull,    // negated; args[0]
    Exists,    // query
    Subquery,  // query (scalar)
    Func,      // path; args; argNames (named notation); distinct; starArg; over; text = modifier
    Case,      // args: [operand] when then ... [else]; caseOperand, caseElse
    Row,       // (a, b, ...)
    Attr,      // path%text (SQL%ROWCOUNT)
    DateLit,   // DATE 'yyyy-mm-dd'
};

struct Expr {
    EK kind = EK::Null;
    std::size_t tok = 0;     // first token
    std::size_t endTok = 0;  // one past the last token
    std::string text;
    Path path;
    bool outer = false;
    bool negated = false;
    bool distinct = false;
    bool starArg = false;
    bool caseOperand = false;
    bool caseElse = false;
    std::vector<ExprP> args;
    std::vector<std::string> ops;  // Binary chains: ops[i] joins args[i] and args[i + 1]
    std::vector<std::string> argNames;
    QueryP query;
    std::unique_ptr<Over> over;
};

struct SelectItem {
    ExprP expr;
    std::string alias;  // "" when none
    bool aliasQuoted = false;
};

struct Core {
    std::size_t tok = 0;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<ExprP> into;  // PL/SQL SELECT ... INTO
    std::vector<FromP> from;
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
};

struct Cte {
    std::string name;
    std::vector<std::string> columns;
    QueryP query;
};

struct Query {
    std::size_t tok = 0;
    std::unique_ptr<Core> core;  // a simple SELECT when set
    std::string op;              // compound: "UNION", "UNION ALL", "MINUS", "INTERSECT"
    QueryP left, right;
    bool parenthesized = false;
    std::vector<Cte> with;
    std::vector<OrderItem> orderBy;
    bool forUpdate = false;
    bool nowait = false;
};

enum class FK { Table, Sub, Join, TableFunc };

struct FromItem {
    FK kind = FK::Table;
    std::size_t tok = 0;
    Path path;  // Table
    std::string alias;
    bool aliasQuoted = false;
    QueryP query;  // Sub
    ExprP func;    // TableFunc
    std::string joinType;  // Join: INNER LEFT RIGHT FULL CROSS
    FromP left, right;
    ExprP on;
    std::vector<std::string> usingCols;
};

struct SetItem {
    std::vector<std::string> cols;  // upper case (or as quoted)
    std::vector<bool> quoted;
    ExprP value;                    // for several columns: a Subquery
};

struct ColumnSpec {
    std::string name;
    bool quoted = false;
    std::string typeText;  // Oracle type as declared, normalised ("NUMBER(15,2)")
    ColumnDef def;
    ExprP defaultExpr;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    ExprP check;
    Path refTable;
    std::vector<std::string> refCols;
    std::string onDelete;
};

struct TableConstraint {
    std::string kind;  // PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY
    std::vector<std::string> cols;
    ExprP check;
    Path refTable;
    std::vector<std::string> refCols;
    std::string onDelete;
};

struct IndexColumn {
    ExprP expr;
    bool desc = false;
};

enum class SK {
    Query, Insert, Update, Delete, CreateTable, CreateView, CreateIndex, CreateSequence, AlterAdd,
    Drop, Comment, Lock, SetRole, Commit, Rollback, Block,
};

struct PlBlockAst;

struct Stmt {
    SK kind = SK::Query;
    std::size_t tok = 0;
    QueryP query;            // Query, Insert ... SELECT, CreateView
    Path table;              // DML target, DDL object
    std::string alias;
    bool aliasQuoted = false;
    std::vector<std::string> columns;  // Insert columns, view columns
    std::vector<bool> columnsQuoted;
    std::vector<ExprP> values;         // Insert VALUES
    std::vector<SetItem> sets;         // Update
    ExprP where;
    // DDL
    bool orReplace = false;
    bool temporary = false;
    bool onCommitDelete = true;
    bool unique = false;
    std::vector<ColumnSpec> columnSpecs;
    std::vector<TableConstraint> constraints;
    Path onTable;                      // CREATE INDEX ... ON
    std::vector<IndexColumn> indexColumns;
    double seqStart = 1, seqIncrement = 1;
    bool seqStartGiven = false;
    std::string dropWhat;              // TABLE VIEW INDEX SEQUENCE
    bool truncate = false;             // Delete: TRUNCATE TABLE
    // LOCK TABLE
    std::vector<Path> lockTables;
    std::string lockMode;
    bool nowait = false;
    // SET ROLE
    std::string role, password;
    std::shared_ptr<PlBlockAst> block;
};

// ---------------------------------------------------------------- PL/SQL

struct PlStmt;
using PlStmtP = std::unique_ptr<PlStmt>;

enum class PK { Null, Assign, Call, Sql, If, Block, Raise, Commit, Rollback };

struct PlHandlerAst {
    std::vector<std::string> names;  // exception names, OTHERS
    std::vector<PlStmtP> body;
};

struct PlDecl {
    std::string name;
    std::string type;
    ExprP init;
};

struct PlBlockAst {
    std::vector<PlDecl> decls;
    std::vector<PlStmtP> body;
    std::vector<PlHandlerAst> handlers;
    bool hasHandlers = false;
};

struct PlStmt {
    PK kind = PK::Null;
    std::size_t tok = 0;
    ExprP target;  // Assign: a Bind or a Name
    ExprP value;   // Assign
    ExprP call;    // Call: a Func (or Name without arguments)
    std::unique_ptr<Stmt> sql;  // Sql
    std::vector<ExprP> conds;   // If
    std::vector<std::vector<PlStmtP>> branches;  // If: one per cond, plus else when hasElse
    bool hasElse = false;
    std::shared_ptr<PlBlockAst> block;  // Block
};

struct Parsed {
    Lexed lexed;
    std::unique_ptr<Stmt> stmt;
};

// How deeply expressions, queries and blocks may nest; deeper text is refused with ORA-00900
// before the parser's or the emitter's recursion could put the stack at risk.
inline constexpr int kMaxNesting = 200;
[[noreturn]] void TooDeep();

// Parses one statement (a trailing ';' is allowed). Raises ESqlError.
Parsed Parse(std::string_view text);

}  // namespace vs::sql
