#pragma once
// The PL/SQL interpreter for anonymous blocks (BEGIN ... END; and DECLARE ... BEGIN ... END;).
//
// Supported: declarations with an initial value, NULL;, assignments to variables and to binds
// (:x := ...), procedure calls with positional and named (=>) arguments, INSERT/UPDATE/DELETE,
// SELECT ... INTO, LOCK TABLE, COMMIT/ROLLBACK, IF/ELSIF/ELSE, nested blocks, SQL%ROWCOUNT
// (%FOUND, %NOTFOUND), RAISE_APPLICATION_ERROR, RAISE, and EXCEPTION WHEN OTHERS / NO_DATA_FOUND /
// TOO_MANY_ROWS / DUP_VAL_ON_INDEX / ZERO_DIVIDE / VALUE_ERROR / INVALID_NUMBER ... THEN, with
// SQLCODE and SQLERRM inside a handler. Everything else is refused when the block is translated.
//
// Inside the block's SQL an unqualified name that is a declared variable is that variable
// (name your variables apart from columns, as the system does: v_..., p_...).
//
// The interpreter runs nothing itself: every statement and every expression that is not a plain
// literal, bind or variable goes to the Executor as a translated statement (a SELECT of the
// expression for expressions), so SQL and PL/SQL share one set of built-ins.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/sql/Sql.h"

namespace vs::sql {

struct ExecResult {
    std::int64_t rowsAffected = 0;             // DML: rows changed
    std::vector<std::vector<Variant>> rows;    // SELECT: the rows read (at most maxRows)
};

// One argument of a procedure call. The engine matches named arguments by name
// (case-insensitively) and the others by position, and writes OUT / IN OUT values back into
// `value`; the interpreter then stores them into the argument's variable or bind when
// `assignable` (it leaves IN arguments alone if the engine does).
struct CallArg {
    std::string name;  // "" for a positional argument; upper case otherwise
    Variant value;
    bool assignable = false;  // the argument is a variable or a bind
};

// Implemented by the engine, on the session that runs the block.
class Executor {
public:
    virtual ~Executor() = default;
    // Runs a translated statement (Select, Insert, Update, Delete, LockTable) with its binds in the
    // order of stmt.binds; reads at most maxRows rows of a SELECT.
    virtual ExecResult Execute(const Translation& stmt, const std::vector<Variant>& binds,
                               std::size_t maxRows) = 0;
    // Calls a stored procedure by Oracle name ("KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA").
    virtual void Call(const std::string& name, std::vector<CallArg>& args) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// Runs a Block translation. binds holds one value per block.binds entry (IN values); values
// assigned to binds inside the block are written back. Returns SQL%ROWCOUNT of the last DML.
// Unhandled errors propagate (ESqlError, or whatever the executor threw); the engine decides what
// of the block's work to keep (Oracle rolls the failed block's statement back).
std::int64_t RunBlock(const Translation& block, Executor& executor, std::vector<Variant>& binds);

// Whether the block is one call or one SQL statement and nothing else (no declarations, no
// handlers, no expression to work out, nothing after it that could fail): all or nothing as that
// statement alone is. A LOCK TABLE is not: its lock lasts for the transaction.
bool IsOneStatement(const Translation& block);
// Whether the block is such a statement followed by COMMIT and nothing else.
bool IsOneStatementThenCommit(const Translation& block);

// The binds a block assigns (":x := ..." or an assignable call argument), by index into binds.
std::vector<bool> AssignedBinds(const Translation& block);

// What a block would run, without running it: every translated statement and expression query
// in it (each branch and handler), and the Oracle name of every procedure it calls. For checking
// a block against the schema.
void ForEachInBlock(const Translation& block, const std::function<void(const Translation&)>& onStatement,
                    const std::function<void(const std::string&)>& onCall);

}  // namespace vs::sql
