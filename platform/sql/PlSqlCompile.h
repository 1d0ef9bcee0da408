#pragma once
// The compiled form of an anonymous PL/SQL block (internal to platform/sql).

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/sql/Ast.h"
#include "platform/sql/Emit.h"

namespace vs::sql {

// Where a value comes from or goes to.
struct PlRef {
    enum Kind { Literal, Bind, Var, RowCount, Found, NotFound, IsOpen, SqlCode, SqlErrm } kind = Literal;
    Variant literal;
    std::size_t bind = 0;  // index into the block's binds
    std::string name;      // variable, upper case
};

// A value: a plain reference, or a SELECT run through the executor.
struct PlValue {
    bool direct = true;
    PlRef ref;
    TranslationPtr query;       // SELECT <expr> (or CASE WHEN <cond> THEN 1 ELSE 0 END)
    std::vector<PlRef> inputs;  // one per query->binds entry
};

struct PlCompiledStmt;

struct PlHandler {
    std::vector<std::string> names;  // OTHERS, NO_DATA_FOUND ...
    std::vector<PlCompiledStmt> body;
};

struct PlCompiledBlock {
    struct Decl {
        std::string name;
        bool hasInit = false;
        PlValue init;
        std::size_t size = 0;      // VARCHAR2(n)/CHAR(n): the most it holds; 0 for anything else
        bool blankPadded = false;  // CHAR(n)
        bool sizeInChars = false;  // VARCHAR2(n CHAR)
    };
    std::vector<Decl> decls;
    std::vector<PlCompiledStmt> body;
    std::vector<PlHandler> handlers;
};

struct PlCompiledStmt {
    enum Kind { Null, Assign, Call, Sql, SelectInto, If, Block, Raise, RaiseApplicationError, Commit, Rollback } kind =
        Null;
    PlRef target;                 // Assign
    PlValue value;                // Assign; RaiseApplicationError: the code
    PlValue message;              // RaiseApplicationError
    std::string routine;          // Call: Oracle name
    std::vector<std::string> argNames;
    std::vector<PlValue> args;
    std::vector<bool> argAssignable;
    std::vector<PlRef> argTargets;
    TranslationPtr sql;           // Sql, SelectInto
    std::vector<PlRef> inputs;    // one per sql->binds entry
    std::vector<PlRef> into;      // SelectInto targets
    std::vector<PlValue> conds;   // If
    std::vector<std::vector<PlCompiledStmt>> branches;
    bool hasElse = false;
    std::shared_ptr<PlCompiledBlock> block;  // Block
};

struct PlBlock {
    PlCompiledBlock root;
    std::vector<bool> assigned;  // per bind: the block writes it
};

// Compiles a parsed block; fills binds with the block's bind names.
std::shared_ptr<const PlBlock> CompileBlock(const PlBlockAst& ast, const EmitContext& ctx,
                                            std::vector<std::string>& binds);

}  // namespace vs::sql
