#pragma once
// Rewrite and emission of a parsed statement as SQLite or PostgreSQL SQL (internal to platform/sql).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/Ast.h"

namespace vs::sql {

// Internal bind names of PL/SQL statements: a variable, or a cursor attribute.
inline constexpr char kVarPrefix = '\x01';
inline constexpr char kAttrPrefix = '\x02';

struct EmitContext {
    const Lexed* lexed = nullptr;
    std::string_view source;
    Catalog* catalog = nullptr;
    Dialect dialect = Dialect::SQLite;
    std::string defaultSchema = "KODRU";
    std::string defaultLink;  // names without "@LINK" go over this link (empty: this database)
    // PL/SQL: is this (upper-case) name a variable in scope?
    std::function<bool(const std::string&)> isVariable;
    bool plsql = false;
    // emit text compared with a bind as a number (Translation::numberBinds)
    bool numberBinds = false;
    // emit a bind compared with a number as the bind alone, for binds that hold whole numbers
    // (Translation::integerBinds)
    bool integerBinds = false;
    // leave the binds marked here (by index), each written straight into a column, to the engine
    // (Translation::storedBinds); empty: the statement stores every value itself
    std::vector<bool> storedAtBind;
    // Translation::folded: the outcome of each test on binds alone, by its node (a comparison or
    // IS NULL of a bind, met through AND and OR only), written in as 1 or 0 with what it decides
    // of its AND or OR; an NVL(:b, column) whose bind is given reads the bind alone.
    const std::map<const Expr*, bool>* folds = nullptr;
    // Translation::dated: the binds (by index) whose value is a date, typed so where they are an
    // operand of + or -; empty: the statement as written
    std::vector<bool> datedAtBind;
    // the binds of the statement as written, so that a folded one numbers them alike
    const std::vector<std::string>* bindOrder = nullptr;
    // the parse of `source` the statement is a part of: the folded statements are made from it
    // instead of parsing the text again (null: they parse it)
    std::shared_ptr<const Parsed> parsed;
};

// Emits a SQL statement (not a block). Raises ESqlError.
Translation EmitStatement(const Stmt& stmt, const EmitContext& ctx);
// Emits "SELECT <expr>" (PL/SQL expressions and conditions). condition: CASE WHEN e THEN 1 ELSE 0.
Translation EmitExpression(const Expr& expr, const EmitContext& ctx, bool condition);

// Oracle name of a stored function/procedure path ("pkg.fn" takes the default schema); over a
// link it ends in "@LINK".
std::string RoutineName(const Path& path, const std::string& defaultSchema, const std::string& defaultLink = {});
bool IsSchemaName(const std::string& name, const std::string& defaultSchema);

}  // namespace vs::sql
