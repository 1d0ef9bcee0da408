// The PL/SQL block compiler and interpreter.

#include "platform/sql/PlSql.h"

#include <cstdlib>
#include <exception>
#include <set>
#include <unordered_map>

#include "platform/rtl/SysUtils.h"
#include "platform/sql/PlSqlCompile.h"

namespace vs::sql {

namespace {

// Bad blocks raise one error number, 6550, with the PLS text as message. The runner uses it too,
// for faults it can only see while the block runs. It never returns, so callers need no return
// statement after it.
[[noreturn]] void Pls(const std::string& text) { throw ESqlError::Make(6550, text); }

// Text without a point or exponent and of at most 18 characters becomes a 64-bit integer, since 18
// digits always fit. Everything else becomes a double: "42" gives the integer 42, "1e3" gives
// 1000.0, and a 19-digit number may lose its last digits.
Variant NumberVariant(const std::string& text) {
    bool integral = text.find_first_of(".eE") == std::string::npos;
    if (integral && text.size() < 19) return Variant(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
    return Variant(std::strtod(text.c_str(), nullptr));
}

const std::set<std::string>& KnownExceptions() {
    static const std::set<std::string> e = {"OTHERS", "NO_DATA_FOUND", "TOO_MANY_ROWS", "DUP_VAL_ON_INDEX",
                                            "ZERO_DIVIDE", "VALUE_ERROR", "INVALID_NUMBER", "TIMEOUT_ON_RESOURCE",
                                            "LOGIN_DENIED", "INVALID_CURSOR", "CURSOR_ALREADY_OPEN"};
    return e;
}

// Gives the handler name for an Oracle error number, so 1403 gives NO_DATA_FOUND. Other numbers
// give an empty name, which equals no entry of KnownExceptions, so only WHEN OTHERS can catch
// them.
std::string ExceptionName(int code) {
    switch (code) {
        case 1403: return "NO_DATA_FOUND";
        case 1422: return "TOO_MANY_ROWS";
        case 1: return "DUP_VAL_ON_INDEX";
        case 1476: return "ZERO_DIVIDE";
        case 6502: return "VALUE_ERROR";
        case 1722: return "INVALID_NUMBER";
        case 51: return "TIMEOUT_ON_RESOURCE";
        case 1017: return "LOGIN_DENIED";
        case 1001: return "INVALID_CURSOR";
        case 6511: return "CURSOR_ALREADY_OPEN";
        default: return "";
    }
}

// Turns the syntax tree into a PlBlock the Runner can walk. Simple values become a PlRef read
// straight from memory; other expressions and the SQL become Translations whose inputs are listed
// as PlRefs in bind order. One Compiler serves one block, because the bind positions and scopes
// build up as it goes.
class Compiler {
public:
    Compiler(const EmitContext& base, std::vector<std::string>& binds) : binds_(binds) {
        ctx_ = base;
        ctx_.plsql = true;
        // The emitter asks this callback whether a name is a PL/SQL variable, and the answer
        // depends on the scopes open at that moment. It captures this, so the object must stay
        // where it was built while ctx_ is in use.
        ctx_.isVariable = [this](const std::string& n) { return IsVar(n); };
    }

    std::shared_ptr<const PlBlock> Compile(const PlBlockAst& ast) {
        auto b = std::make_shared<PlBlock>();
        b->root = Block(ast);
        // Target only grows the flags as far as the last bind written to. Binds after that one are
        // read only and get false here, so there is a flag for each bind.
        assigned_.resize(binds_.size(), false);
        b->assigned = assigned_;
        return b;
    }

private:
    EmitContext ctx_;
    std::vector<std::string>& binds_;
    // Keyed by the upper-case name, so :id and :ID share one position.
    std::unordered_map<std::string, std::size_t> bindIndex_;
    std::vector<bool> assigned_;
    // Names declared in the open blocks, innermost last.
    std::vector<std::set<std::string>> scopes_;

    bool IsVar(const std::string& n) const {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
            if (it->count(n)) return true;
        return false;
    }

    // Returns the position of a bind in the caller's list, adding it on first sight. The list
    // keeps the first spelling; later uses in any case get the same position.
    std::size_t Bind(const std::string& name) {
        std::string key = Upper(name);
        auto it = bindIndex_.find(key);
        if (it != bindIndex_.end()) return it->second;
        binds_.push_back(name);
        bindIndex_[key] = binds_.size() - 1;
        return binds_.size() - 1;
    }

    // A bind name in a Translation can stand for three sources, told apart by its first character:
    // a variable, a cursor or error attribute, or a real bind of the block. Only the last kind
    // takes a position in binds_. An attribute name that matches none of the tests is read as
    // SQLERRM.
    PlRef RefFromBindName(const std::string& n) {
        PlRef r;
        if (!n.empty() && n[0] == kVarPrefix) {
            r.kind = PlRef::Var;
            r.name = n.substr(1);
        } else if (!n.empty() && n[0] == kAttrPrefix) {
            std::string a = n.substr(1);
            r.kind = a == "ROWCOUNT" ? PlRef::RowCount
                   : a == "FOUND"    ? PlRef::Found
                   : a == "NOTFOUND" ? PlRef::NotFound
                   : a == "ISOPEN"   ? PlRef::IsOpen
                   : a == "SQLCODE"  ? PlRef::SqlCode
                                     : PlRef::SqlErrm;
        } else {
            r.kind = PlRef::Bind;
            r.bind = Bind(n);
        }
        return r;
    }

    // Keeps the order of t.binds, repeats included, because the runner passes the values to the
    // statement by position.
    std::vector<PlRef> Inputs(const Translation& t) {
        std::vector<PlRef> r;
        for (const auto& n : t.binds) r.push_back(RefFromBindName(n));
        return r;
    }

    // Fills r and returns true when the value can be had without running SQL: a literal, a bind, a
    // variable or a SQL% attribute. False sends the expression to the emitter instead.
    bool DirectRef(const Expr& e, PlRef& r) {
        switch (e.kind) {
            case EK::Number: r.kind = PlRef::Literal; r.literal = NumberVariant(e.text); return true;
            case EK::String:
                r.kind = PlRef::Literal;
                // Oracle treats an empty string as NULL, so the literal is stored as NULL.
                r.literal = e.text.empty() ? Variant::Null() : Variant(e.text);
                return true;
            case EK::Null: r.kind = PlRef::Literal; r.literal = Variant::Null(); return true;
            case EK::Bool: r.kind = PlRef::Literal; r.literal = Variant(e.text == "1"); return true;
            case EK::Bind: r.kind = PlRef::Bind; r.bind = Bind(e.text); return true;
            case EK::Name:
                // Only a one-part name can be a variable. A dotted name, or one not declared in an
                // open scope, is left to the emitter.
                if (e.path.size() == 1 && IsVar(e.path.parts[0])) {
                    r.kind = PlRef::Var;
                    r.name = e.path.parts[0];
                    return true;
                }
                return false;
            case EK::Attr:
                if (e.path.size() == 1 && e.path.parts[0] == "SQL") {
                    r = RefFromBindName(std::string(1, kAttrPrefix) + e.text);
                    return true;
                }
                return false;
            default: return false;
        }
    }

    // Conditions skip the direct route, even for a bare variable, because they must go through the
    // emitter with its condition flag set. For the rest, DirectRef is tried first and a query is
    // built only when it fails.
    PlValue Value(const Expr& e, bool condition = false) {
        PlValue v;
        if (!condition && DirectRef(e, v.ref)) return v;
        v.direct = false;
        auto t = std::make_shared<Translation>(EmitExpression(e, ctx_, condition));
        v.inputs = Inputs(*t);
        v.query = t;
        return v;
    }

    // Resolves something that gets written to: a bind or a declared variable, nothing else. A bind
    // is also flagged in assigned_, which is how AssignedBinds later knows which values may come
    // back changed.
    PlRef Target(const Expr& e) {
        PlRef r;
        if (e.kind == EK::Bind) {
            r.kind = PlRef::Bind;
            r.bind = Bind(e.text);
            if (assigned_.size() <= r.bind) assigned_.resize(r.bind + 1, false);
            assigned_[r.bind] = true;
            return r;
        }
        if (e.kind == EK::Name && e.path.size() == 1 && IsVar(e.path.parts[0])) {
            r.kind = PlRef::Var;
            r.name = e.path.parts[0];
            return r;
        }
        Pls("PLS-00201: identifier '" + e.path.Joined() + "' must be declared");
    }

    // Opens a scope for the declarations, body and handlers together, so handlers see the block's
    // own variables. Declarations are compiled in order, and an initial value can use the names
    // declared before it.
    PlCompiledBlock Block(const PlBlockAst& ast) {
        PlCompiledBlock b;
        scopes_.emplace_back();
        for (const auto& d : ast.decls) {
            PlCompiledBlock::Decl cd;
            cd.name = d.name;
            {
                // Only string types with a length in brackets get a size. VARCHAR2(20) counts 20
                // bytes, while VARCHAR2(20 CHAR) and NVARCHAR2(20) count 20 characters. strtoul
                // stops at the first non-digit, so a unit after the number does no harm.
                std::string base = d.type.substr(0, d.type.find('('));
                if ((base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" ||
                     base == "NCHAR" || base == "STRING") &&
                    d.type.find('(') != std::string::npos) {
                    cd.size = static_cast<std::size_t>(std::strtoul(d.type.c_str() + d.type.find('(') + 1, nullptr, 10));
                    cd.blankPadded = base == "CHAR" || base == "NCHAR";
                    cd.sizeInChars = d.type.find("CHAR)") != std::string::npos || base.rfind("N", 0) == 0;
                }
            }
            if (d.init) {
                cd.hasInit = true;
                cd.init = Value(*d.init);
            }
            // The name is added after its initial value is compiled, so that expression does not
            // resolve to the variable being declared.
            scopes_.back().insert(d.name);
            b.decls.push_back(std::move(cd));
        }
        b.body = Statements(ast.body);
        for (const auto& h : ast.handlers) {
            PlHandler ch;
            for (const auto& n : h.names) {
                if (!KnownExceptions().count(n)) Unsupported("exception " + n);
                ch.names.push_back(n);
            }
            ch.body = Statements(h.body);
            b.handlers.push_back(std::move(ch));
        }
        scopes_.pop_back();
        return b;
    }

    std::vector<PlCompiledStmt> Statements(const std::vector<PlStmtP>& list) {
        std::vector<PlCompiledStmt> r;
        for (const auto& s : list) r.push_back(Statement(*s));
        return r;
    }

    PlCompiledStmt Statement(const PlStmt& s) {
        PlCompiledStmt c;
        switch (s.kind) {
            case PK::Null: c.kind = PlCompiledStmt::Null; break;
            case PK::Commit: c.kind = PlCompiledStmt::Commit; break;
            case PK::Rollback: c.kind = PlCompiledStmt::Rollback; break;
            case PK::Raise: c.kind = PlCompiledStmt::Raise; break;
            case PK::Assign:
                c.kind = PlCompiledStmt::Assign;
                // The value is compiled before the target, and this order numbers the binds: with
                // an empty list, :a := :b puts b at position 0 and a at position 1.
                c.value = Value(*s.value);
                c.target = Target(*s.target);
                break;
            case PK::Block:
                c.kind = PlCompiledStmt::Block;
                c.block = std::make_shared<PlCompiledBlock>(Block(*s.block));
                break;
            case PK::If:
                c.kind = PlCompiledStmt::If;
                // conds[i] belongs to branches[i]. An ELSE adds one more branch at the end without
                // a condition, so IF, ELSIF, ELSE gives two conditions and three branches.
                for (const auto& cond : s.conds) c.conds.push_back(Value(*cond, true));
                for (const auto& br : s.branches) c.branches.push_back(Statements(br));
                c.hasElse = s.hasElse;
                break;
            case PK::Sql: {
                const Stmt& st = *s.sql;
                auto t = std::make_shared<Translation>(EmitStatement(st, ctx_));
                c.inputs = Inputs(*t);
                // A query used as a statement always becomes SELECT INTO. Other statements only
                // report a row count.
                if (st.kind == SK::Query) {
                    c.kind = PlCompiledStmt::SelectInto;
                    const Core& core = *st.query->core;
                    // The width of a star is not known from the text, so the count check is put
                    // off to the runner, which compares the row it gets with the INTO list.
                    bool star = false;
                    for (const auto& it : core.items)
                        if (it.expr->kind == EK::Star) star = true;
                    if (!star && core.items.size() != core.into.size())
                        Pls(core.items.size() > core.into.size() ? "PLS-00394: wrong number of values in the INTO list of a FETCH statement"
                                                                 : "PLS-00394: wrong number of values in the INTO list of a FETCH statement");
                    for (const auto& x : core.into) c.into.push_back(Target(*x));
                } else {
                    c.kind = PlCompiledStmt::Sql;
                }
                c.sql = t;
                break;
            }
            case PK::Call: {
                const Expr& call = *s.call;
                std::string name = call.path.Joined();
                if (name == "RAISE_APPLICATION_ERROR") {
                    // The third argument is accepted but not compiled, so it has no effect on the
                    // error raised.
                    if (call.args.size() < 2 || call.args.size() > 3) Pls("PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'");
                    c.kind = PlCompiledStmt::RaiseApplicationError;
                    c.value = Value(*call.args[0]);
                    c.message = Value(*call.args[1]);
                    break;
                }
                if (name.rfind("DBMS_OUTPUT.", 0) == 0) {  // nobody reads the output buffer
                    // The arguments are dropped without being compiled, so an expression or bind
                    // used only there is neither evaluated nor given a position.
                    c.kind = PlCompiledStmt::Null;
                    break;
                }
                if (call.path.size() == 1 && IsVar(call.path.parts[0]))
                    Pls("PLS-00221: '" + name + "' is not a procedure or is undefined");
                const std::string& first = call.path.parts[0];
                // Matches system packages with or without an owner, as in DBMS_X.Y, UTL_X.Y, SYS.X
                // or OWNER.DBMS_X.Y. DBMS_OUTPUT calls written without an owner have already been
                // handled above.
                if (first.rfind("DBMS_", 0) == 0 || first.rfind("UTL_", 0) == 0 || first == "SYS" ||
                    (call.path.size() > 1 && (call.path.parts[1].rfind("DBMS_", 0) == 0)))
                    Unsupported(name);
                c.kind = PlCompiledStmt::Call;
                c.routine = RoutineName(call.path, ctx_.defaultSchema, ctx_.defaultLink);
                for (std::size_t i = 0; i < call.args.size(); ++i) {
                    const Expr& a = *call.args[i];
                    // An empty name marks an argument passed by position.
                    c.argNames.push_back(i < call.argNames.size() ? Upper(call.argNames[i]) : "");
                    c.args.push_back(Value(a));
                    // The parameter modes are not known here, so each plain bind or variable is
                    // taken as a possible output. For p(:a, 1) the flags are true and false, and
                    // :a counts as assigned even if p only reads it. The four argument lists must
                    // stay the same length, as the runner indexes them together.
                    bool assignable = a.kind == EK::Bind || (a.kind == EK::Name && a.path.size() == 1 && IsVar(a.path.parts[0]));
                    c.argAssignable.push_back(assignable);
                    c.argTargets.push_back(assignable ? Target(a) : PlRef{});
                }
                break;
            }
        }
        return c;
    }
};

// ---------------------------------------------------------------- runtime

struct Raised {
    // Holds the SQLCODE value, not the error number: 0 when no error is being handled, 100 for no
    // data found, otherwise the negated number.
    int code = 0;
    std::string message;
};

// Walks the compiled tree and keeps the variables, the SQL% state and the error being handled.
// SQL, calls, commits and rollbacks go to the Executor. PL/SQL errors travel as C++ exceptions,
// caught in Block when it has a matching handler. The binds belong to the caller and are changed
// in place.
class Runner {
public:
    Runner(Executor& ex, std::vector<Variant>& binds) : ex_(ex), binds_(binds) {}

    // Result of RunBlock. Unlike rowCount_, it keeps its earlier value when a SELECT INTO finds no
    // row or too many.
    std::int64_t lastRowCount = 0;

    void Block(const PlCompiledBlock& b) {
        frames_.emplace_back();
        sizes_.emplace_back();
        // Removes both maps on every way out, exceptions included. Sized relies on frames_ and
        // sizes_ having equal length and matching indexes. The frame outlives the catch below, so
        // a handler can still use the block's variables.
        struct Pop {
            std::vector<std::unordered_map<std::string, Variant>>& f;
            std::vector<std::unordered_map<std::string, const PlCompiledBlock::Decl*>>& s;
            ~Pop() {
                f.pop_back();
                s.pop_back();
            }
        } pop{frames_, sizes_};
        // Runs outside the try, so an error in an initial value goes to the enclosing block and
        // not to this block's own handlers, as in Oracle.
        for (const auto& d : b.decls) {
            // Recorded before the initial value is set, so that value is checked as well:
            // VARCHAR2(2) := 'abc' raises 6502. The pointer leads into the compiled block, which
            // must outlive the run.
            if (d.size) sizes_.back()[d.name] = &d;
            frames_.back()[d.name] = Variant::Null();
            if (d.hasInit) Set(PlRef{PlRef::Var, {}, 0, d.name}, Eval(d.init));
        }
        if (b.handlers.empty()) {
            Statements(b.body);
            return;
        }
        try {
            Statements(b.body);
        } catch (const EAbort&) {
            // An abort passes through all handlers, WHEN OTHERS included, so a block cannot
            // swallow it.
            throw;
        } catch (const Exception& e) {
            // Errors that carry no Oracle number count as 6510. That number has no name in
            // ExceptionName, so only OTHERS catches them, with SQLCODE -6510.
            int code = 6510;
            if (auto* ora = dynamic_cast<const vs::data::EOraError*>(&e)) code = ora->Code();
            std::string name = ExceptionName(code);
            const PlHandler* handler = nullptr;
            // Handlers are tried as written and the first match wins, so the order of b.handlers
            // must be kept.
            for (const auto& h : b.handlers) {
                for (const auto& n : h.names)
                    if (n == name || n == "OTHERS") {
                        handler = &h;
                        break;
                    }
                if (handler) break;
            }
            if (!handler) throw;
            // the handler runs with SQLCODE/SQLERRM of this error; RAISE throws it again
            Raised saved = raised_;
            std::exception_ptr savedPtr = raisedPtr_;
            // SQLCODE is the negated number, so division by zero gives -1476. No data found is the
            // exception and gives 100, not -1403.
            raised_ = {code == 1403 ? 100 : -code, e.Message};
            // Keeps the exception object itself, so a bare RAISE throws the same type and contents
            // again rather than a copy built from code and text.
            raisedPtr_ = std::current_exception();
            // Puts back the error of an enclosing handler when this one ends, also when it ends by
            // throwing. Without it, SQLCODE in the outer handler would show the inner error after
            // a nested block.
            struct Restore {
                Runner& r;
                Raised saved;
                std::exception_ptr ptr;
                ~Restore() {
                    r.raised_ = saved;
                    r.raisedPtr_ = ptr;
                }
            } restore{*this, saved, savedPtr};
            Statements(handler->body);
        }
    }

private:
    Executor& ex_;
    std::vector<Variant>& binds_;
    // One map for each running block, innermost last. Searching from the back lets an inner
    // variable hide an outer one of the same name.
    std::vector<std::unordered_map<std::string, Variant>> frames_;
    std::vector<std::unordered_map<std::string, const PlCompiledBlock::Decl*>> sizes_;  // sized variables

    // A VARCHAR2(n) or CHAR(n) variable holds at most n; CHAR is blank-padded to n.
    Variant Sized(const std::string& name, const Variant& v) {
        // NULL is neither measured nor padded, so a CHAR variable set to NULL stays NULL.
        if (v.IsNullOrEmpty()) return v;
        const PlCompiledBlock::Decl* d = nullptr;
        // Stops at the innermost block that declares the name, as Var does. If that variable has
        // no size, the size of an outer variable with the same name must not be applied.
        for (std::size_t i = frames_.size(); i-- > 0;) {
            if (frames_[i].count(name)) {
                auto it = sizes_[i].find(name);
                if (it != sizes_[i].end()) d = it->second;
                break;
            }
        }
        if (!d) return v;
        std::string s = VarToStr(v);
        std::size_t chars = 0;
        // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. An é
        // is two bytes but one character, so it fits a one-character variable and not a one-byte
        // one.
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++chars;
        std::size_t len = d->sizeInChars ? chars : s.size();
        if (len > d->size)
            throw ESqlError::Make(6502, "PL/SQL: numeric or value error: character string buffer too small");
        // The missing length is in the same unit as the size, and a space is one byte and one
        // character, so this works for both: 'ab' in CHAR(5) gets three spaces.
        if (d->blankPadded && len < d->size) s.append(d->size - len, ' ');
        return Variant(s);
    }
    // False until the first SQL statement or SELECT INTO has set a row count. Until then
    // SQL%ROWCOUNT, %FOUND and %NOTFOUND are NULL, not zero or false.
    bool haveRowCount_ = false;
    std::int64_t rowCount_ = 0;
    Raised raised_;
    // Empty outside a handler, which is how Raise knows there is nothing to throw again.
    std::exception_ptr raisedPtr_;

    Variant* Var(const std::string& name) {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return &f->second;
        }
        Pls("PLS-00201: identifier '" + name + "' must be declared");
    }

    Variant Get(const PlRef& r) {
        switch (r.kind) {
            case PlRef::Literal: return r.literal;
            case PlRef::Bind: return r.bind < binds_.size() ? binds_[r.bind] : Variant::Null();
            case PlRef::Var: return *Var(r.name);
            case PlRef::RowCount: return haveRowCount_ ? Variant(rowCount_) : Variant::Null();
            case PlRef::Found: return haveRowCount_ ? Variant(rowCount_ > 0 ? 1 : 0) : Variant::Null();
            case PlRef::NotFound: return haveRowCount_ ? Variant(rowCount_ > 0 ? 0 : 1) : Variant::Null();
            // The implicit cursor is closed by the time its attributes can be read, so SQL%ISOPEN
            // is always false.
            case PlRef::IsOpen: return Variant(0);
            case PlRef::SqlCode: return Variant(static_cast<std::int64_t>(raised_.code));
            case PlRef::SqlErrm:
                return raised_.code == 0 ? Variant("ORA-0000: normal, successful completion") : Variant(raised_.message);
        }
        return Variant::Null();
    }

    // All writes to variables and binds pass here, so the rule that an empty string becomes NULL
    // holds for assignments, INTO lists and call results alike. Variables are also held to their
    // declared size; binds are not.
    void Set(const PlRef& r, const Variant& v) {
        Variant value = v;
        if (value.Type() == varString && value.AsString().empty()) value = Variant::Null();
        if (r.kind == PlRef::Bind) {
            if (r.bind >= binds_.size()) binds_.resize(r.bind + 1);
            binds_[r.bind] = value;
        } else if (r.kind == PlRef::Var) {
            Variant* slot = Var(r.name);
            *slot = Sized(r.name, value);
        }
    }

    std::vector<Variant> Values(const std::vector<PlRef>& refs) {
        std::vector<Variant> r;
        r.reserve(refs.size());
        for (const auto& x : refs) r.push_back(Get(x));
        return r;
    }

    // A value that needs SQL is the first column of the first row, or NULL when there is none. It
    // leaves the row counts alone, so evaluating an expression does not disturb SQL%ROWCOUNT.
    Variant Eval(const PlValue& v) {
        if (v.direct) return Get(v.ref);
        ExecResult res = ex_.Execute(*v.query, Values(v.inputs), 1);
        if (res.rows.empty() || res.rows[0].empty()) return Variant::Null();
        return res.rows[0][0];
    }

    // NULL counts as not true, so IF NULL takes the ELSE branch. A result that is not boolean is
    // true when it differs from zero.
    bool Condition(const PlValue& v) {
        Variant x = Eval(v);
        if (x.IsNullOrEmpty()) return false;
        if (x.Type() == varBoolean) return x.AsBoolean();
        return x.AsFloat() != 0;
    }

    void Statements(const std::vector<PlCompiledStmt>& list) {
        for (const auto& s : list) Statement(s);
    }

    void Statement(const PlCompiledStmt& s) {
        switch (s.kind) {
            case PlCompiledStmt::Null: return;
            case PlCompiledStmt::Commit: ex_.Commit(); return;
            case PlCompiledStmt::Rollback: ex_.Rollback(); return;
            case PlCompiledStmt::Raise:
                if (!raisedPtr_) Pls("PLS-00367: a RAISE statement with no exception name must be inside an exception handler");
                std::rethrow_exception(raisedPtr_);
            case PlCompiledStmt::Assign: Set(s.target, Eval(s.value)); return;
            case PlCompiledStmt::Block: Block(*s.block); return;
            case PlCompiledStmt::If:
                // The first true condition ends the search; later ones are not evaluated, so their
                // queries do not run.
                for (std::size_t i = 0; i < s.conds.size(); ++i) {
                    if (Condition(s.conds[i])) {
                        Statements(s.branches[i]);
                        return;
                    }
                }
                if (s.hasElse) Statements(s.branches.back());
                return;
            case PlCompiledStmt::RaiseApplicationError: {
                Variant code = Eval(s.value);
                Variant msg = Eval(s.message);
                // A NULL number becomes 0, which falls outside the allowed range and raises 21000.
                std::int64_t n = code.IsNullOrEmpty() ? 0 : code.AsInteger();
                if (n > -20000 || n < -20999)
                    throw ESqlError::Make(21000, "error number argument to raise_application_error of " +
                                                     std::to_string(n) + " is out of range");
                // Make takes the number without its sign, so -20001 is passed as 20001.
                throw ESqlError::Make(static_cast<int>(-n), VarToStr(msg));
            }
            case PlCompiledStmt::Sql: {
                ExecResult r = ex_.Execute(*s.sql, Values(s.inputs), 0);
                haveRowCount_ = true;
                rowCount_ = r.rowsAffected;
                lastRowCount = r.rowsAffected;
                return;
            }
            case PlCompiledStmt::SelectInto: {
                // The 2 lets a second row come back, which is enough to tell a single match from
                // several without reading them all.
                ExecResult r = ex_.Execute(*s.sql, Values(s.inputs), 2);
                if (r.rows.empty()) {
                    // Set before throwing, so a handler for this error can already read
                    // SQL%NOTFOUND and SQL%ROWCOUNT.
                    haveRowCount_ = true;
                    rowCount_ = 0;
                    throw ESqlError::Make(1403, "no data found");
                }
                if (r.rows.size() > 1) {
                    haveRowCount_ = true;
                    rowCount_ = 2;
                    throw ESqlError::Make(1422, "exact fetch returns more than requested number of rows");
                }
                const auto& row = r.rows[0];
                // Needed for SELECT *, which the compiler lets through without counting columns.
                if (row.size() != s.into.size())
                    Pls("PLS-00394: wrong number of values in the INTO list of a FETCH statement");
                for (std::size_t i = 0; i < s.into.size(); ++i) Set(s.into[i], row[i]);
                haveRowCount_ = true;
                rowCount_ = 1;
                lastRowCount = 1;
                return;
            }
            case PlCompiledStmt::Call: {
                std::vector<CallArg> args;
                args.reserve(s.args.size());
                for (std::size_t i = 0; i < s.args.size(); ++i) {
                    CallArg a;
                    a.name = s.argNames[i];
                    a.value = Eval(s.args[i]);
                    a.assignable = s.argAssignable[i];
                    args.push_back(std::move(a));
                }
                ex_.Call(s.routine, args);
                // Results are copied back only after the call returns, so a call that throws
                // leaves the variables and binds as they were. Arguments that are expressions have
                // no target and are skipped.
                for (std::size_t i = 0; i < s.args.size() && i < args.size(); ++i)
                    if (s.argAssignable[i]) Set(s.argTargets[i], args[i].value);
                return;
            }
        }
    }
};

}  // namespace

// Appends the names of the block's binds to binds. Their order there gives the positions that
// RunBlock expects the values in.
std::shared_ptr<const PlBlock> CompileBlock(const PlBlockAst& ast, const EmitContext& ctx,
                                            std::vector<std::string>& binds) {
    Compiler c(ctx, binds);
    return c.Compile(ast);
}

std::int64_t RunBlock(const Translation& block, Executor& executor, std::vector<Variant>& binds) {
    if (block.kind != StatementKind::Block || !block.block) throw ESqlError::Make(900, "invalid SQL statement");
    // Binds the caller gave no value for start as NULL, so a pure output bind may be left out at
    // the end of the list.
    if (binds.size() < block.binds.size()) binds.resize(block.binds.size(), Variant::Null());
    Runner r(executor, binds);
    r.Block(block.block->root);
    return r.lastRowCount;
}

namespace {

// The block's statements when it has nothing else (declarations, handlers), else none.
const std::vector<PlCompiledStmt>* PlainBody(const Translation& block) {
    // The result points into the compiled block and is valid only while that block is kept alive.
    if (block.kind != StatementKind::Block || !block.block) return nullptr;
    const PlCompiledBlock& b = block.block->root;
    if (!b.decls.empty() || !b.handlers.empty()) return nullptr;
    return &b.body;
}

// A call or a SQL statement all or nothing by itself, with nothing to work out around it.
bool AllOrNothing(const PlCompiledStmt& s) {
    // An argument that is not direct needs a query of its own, so p(:a, 1) passes and p(:a + 1)
    // does not.
    for (const PlValue& a : s.args)
        if (!a.direct) return false;
    switch (s.kind) {
        case PlCompiledStmt::Call: return true;
        // LOCK TABLE is left out, since what it does is hold a lock until the transaction ends.
        case PlCompiledStmt::Sql: return s.sql && s.sql->kind != StatementKind::LockTable;
        // a read that calls no routine changes nothing its "no data found" would have to undo
        case PlCompiledStmt::SelectInto: return s.sql && !s.sql->callsRoutines;
        default: return false;
    }
}

}  // namespace

bool IsOneStatement(const Translation& block) {
    const auto* body = PlainBody(block);
    return body && body->size() == 1 && AllOrNothing((*body)[0]);
}

// The COMMIT must be the second and last statement; a ROLLBACK there, or anything after it, gives
// false.
bool IsOneStatementThenCommit(const Translation& block) {
    const auto* body = PlainBody(block);
    return body && body->size() == 2 && AllOrNothing((*body)[0]) && (*body)[1].kind == PlCompiledStmt::Commit;
}

// One flag for each bind of the translation, true where the block may write to it: as an
// assignment or INTO target, or passed bare to a call. A translation without a block gives an
// empty list.
std::vector<bool> AssignedBinds(const Translation& block) {
    if (!block.block) return {};
    std::vector<bool> r = block.block->assigned;
    r.resize(block.binds.size(), false);
    return r;
}

namespace {
// Visits the compiled tree without running it, so statements in branches and handlers that may
// never execute are reported too. It holds the callbacks by reference and must not outlive them.
struct BlockWalker {
    const std::function<void(const Translation&)>& onStatement;
    const std::function<void(const std::string&)>& onCall;
    void Value(const PlValue& v) {
        // Direct values run no SQL. The query test also skips the value fields that a statement
        // kind leaves unset, so Stmts can visit them all without looking at the kind.
        if (!v.direct && v.query) onStatement(*v.query);
    }
    void Stmts(const std::vector<PlCompiledStmt>& body) {
        for (const PlCompiledStmt& s : body) {
            Value(s.value);
            Value(s.message);
            for (const PlValue& a : s.args) Value(a);
            for (const PlValue& c : s.conds) Value(c);
            if (s.kind == PlCompiledStmt::Call) onCall(s.routine);
            if (s.sql) onStatement(*s.sql);
            for (const auto& b : s.branches) Stmts(b);
            if (s.block) Block(*s.block);
        }
    }
    void Block(const PlCompiledBlock& b) {
        for (const auto& d : b.decls)
            if (d.hasInit) Value(d.init);
        Stmts(b.body);
        for (const PlHandler& h : b.handlers) Stmts(h.body);
    }
};
}  // namespace

void ForEachInBlock(const Translation& block, const std::function<void(const Translation&)>& onStatement,
                    const std::function<void(const std::string&)>& onCall) {
    if (!block.block) return;
    BlockWalker{onStatement, onCall}.Block(block.block->root);
}

}  // namespace vs::sql
