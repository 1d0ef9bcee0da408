// Rewrites the Oracle tree into the SQL of an engine and writes its text: names mangled, built-ins
// mapped to the vs_* functions, (+) joins turned into LEFT JOINs, ROWNUM limits into LIMIT,
// Oracle's NULL ordering made explicit, '' read as NULL. What each engine spells its own way is
// its dialect's (Dialect.h).

#include "platform/sql/Emit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/sql/Builtins.h"
#include "platform/sql/DateMath.h"
#include "platform/sql/Dialect.h"

namespace vs::sql {

// Splits a two-part routine name into schema.function or package.function: LocalRoutineName puts
// the default schema in front only when this says no. The comparison is by exact bytes, so the
// names must come in the upper case the parser's paths use, and a first part that carries the
// common prefix with an underscore counts as a schema without any look at the catalog.
bool IsSchemaName(const std::string& name, const std::string& defaultSchema) {
    return name == "KODRU" || name.rfind("KODRU_", 0) == 0 || name == defaultSchema || name == "SYS" ||
           name == "PUBLIC";
}

namespace {

// Completes a routine's name to schema form without its link. With default schema APP, F becomes
// APP.F, PKG.F becomes APP.PKG.F, and OTHER.F stays as it is when IsSchemaName knows OTHER. Three
// or more parts are taken as already complete. Routine asks the catalog for the result type by
// this name, so the link must stay out of it.
std::string LocalRoutineName(const Path& path, const std::string& defaultSchema) {
    const auto& p = path.parts;
    if (p.size() == 1) return defaultSchema + "." + p[0];
    if (p.size() == 2) {
        if (IsSchemaName(p[0], defaultSchema)) return p[0] + "." + p[1];
        return defaultSchema + "." + p[0] + "." + p[1];
    }
    return path.Joined();
}

}  // namespace

// Adds the link to the local name, as in APP.PKG.F@LINK. A link written in the path wins over the
// connection's default link, and with neither the name stays bare. This full text is what the
// routine call receives as its first argument.
std::string RoutineName(const Path& path, const std::string& defaultSchema, const std::string& defaultLink) {
    std::string name = LocalRoutineName(path, defaultSchema);
    const std::string& link = path.link.empty() ? defaultLink : path.link;
    if (!link.empty()) name += "@" + link;
    return name;
}

namespace {

std::string Quote(const std::string& name) { return QuoteName(name); }
std::string QuoteLiteral(const std::string& v) { return QuoteText(v); }

// Rewrites the spellings of a number that Oracle takes into one form: ".5" becomes "0.5", "5."
// becomes "5", and "1.e5" loses its dot to become "1e5". The text is otherwise kept digit by
// digit, so no precision is lost through a double.
std::string NumberLiteral(const std::string& text) {
    std::string t = text;
    if (!t.empty() && t[0] == '.') t = "0" + t;
    if (!t.empty() && t.back() == '.') t.pop_back();
    auto dot = t.find(".e");
    if (dot == std::string::npos) dot = t.find(".E");
    if (dot != std::string::npos) t.erase(dot, 1);
    return t;
}

// Raises the Oracle error and does not return, which is why functions that end in a call to it
// need no return statement after it.
[[noreturn]] void Fail(int code, const std::string& text) { throw ESqlError::Make(code, text); }

// How tightly the SQLite text of an expression binds; an operand is written in parentheses only
// when it binds more loosely than its place needs.
constexpr int kOr = 1, kAnd = 2, kNot = 3, kCmp = 4, kAdd = 6, kMul = 7, kNeg = 8, kAtom = 10;
// Operands of one flat chain; longer chains are grouped, so SQLite's expression depth stays small.
constexpr std::size_t kChainGroup = 64;
// SQLite takes at most 127 arguments in one call.
constexpr std::size_t kMaxCallArgs = 100;
// Inline views nested this deep are written as WITH clauses of the statement, one after the other.
constexpr int kHoistViewDepth = 3;

// What a written query returns, column by column, as far as it is known. A star over a source
// whose columns are unknown makes it incomplete; from there on a column's index in cols no longer
// tells its place in the result.
struct Shape {
    std::vector<OutCol> cols;
    bool complete = true;
    std::size_t positional = 0;  // when not complete: the columns known by position
    // Only the first call fixes `positional`; later ones must not move it. For SELECT a, b, t.*, c
    // with t unknown, positional stays 2 while cols ends with three entries, so a reader may trust
    // the first two places and no more.
    void Unknown() {
        if (complete) positional = cols.size();
        complete = false;
    }
};

// One table, view, WITH query, inline view or function of a FROM, or the target of an UPDATE or
// DELETE. Scope::sources holds them in the order the FROM names them, and code all over the
// emitter refers to them by that index.
struct Source {
    std::string name;        // the name column references use (alias or table name)
    std::string sqliteName;  // table, view or CTE; empty for a subquery
    std::string schema;      // the attached database of a table over a link, quoted with its dot
    Path path;               // table path as written
    Catalog::ColumnList columns;  // null: none known
    // Gives an empty list in place of null, so loops over the columns need no test. Whoever must
    // tell "no columns" from "columns unknown" has to look at `known` instead.
    const std::vector<ColumnDef>& Columns() const {
        static const std::vector<ColumnDef> none;
        return columns ? *columns : none;
    }
    // Whether `columns` is the full list. It can be false while some columns are there, as for a
    // WITH query that selects a star of an unknown table.
    bool known = false;
    bool dual = false;
    // The FROM item this source was made from, which OuterJoinFrom writes again by index. It stays
    // null for a DML target, so code that follows it must test it first.
    const FromItem* item = nullptr;
};

// A run of LEFT JOINs to tables written as one lateral subquery (SqlDialect::NarrowsLookups):
// its tables' columns read outside it are its own columns, each named once.
struct Lookups {
    std::vector<bool> member;          // per source of the scope
    const FromItem* first = nullptr;   // the join that brings in the run's first table
    const FromItem* last = nullptr;    // ... and its last
    // Raised by FromSql when it writes the run's first join and lowered after its last. While it
    // is above zero LookupColumn stands aside, because within the subquery the tables still go by
    // their own aliases.
    int inside = 0;                    // writing the run itself: its tables are named as they are
    std::string alias, marker;         // the subquery's name; where its column list goes
    std::vector<std::string> columns;  // "T"."C" AS "alias_n"
    // Keeps a column read twice from being selected twice: the second reading finds the name the
    // first one was given. The key is the source's index with the column, since two tables of the
    // run may have columns of the same name.
    std::map<std::pair<int, std::string>, std::string> named;  // (source, column): its name outside
};

// The tables visible at one query level, with a link to the level around it for correlated names.
// Scopes live on the stack of the method that writes the level, and scope_ points to the
// innermost, so a method that sets scope_ must put the former value back before its own scope
// ends.
struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    Lookups* lookups = nullptr;
};

// The functions written under their own name with one argument, and the ones that make a query an
// aggregate one. HasAggregate, AtMostOneRow and the ROWNUM handling rest on this same set.
const std::set<std::string>& Aggregates() {
    static const std::set<std::string> a = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    return a;
}

// Built-ins of Oracle that have no translation here. Func looks at this set after its supported
// names and before it falls back to Routine; without it such a name would be written as a call of
// a stored function in the default schema and fail at run time instead of at translation.
const std::set<std::string>& RefusedBuiltins() {
    static const std::set<std::string> r = {
        "REGEXP_SUBSTR", "REGEXP_REPLACE", "REGEXP_INSTR", "REGEXP_COUNT", "REGEXP_LIKE", "LISTAGG",
        "WM_CONCAT", "XMLAGG", "XMLELEMENT", "XMLTYPE", "XMLFOREST", "SYS_GUID", "SYS_CONTEXT", "USERENV",
        "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_TIMESTAMP", "TO_TIMESTAMP_TZ", "FROM_TZ", "NEW_TIME",
        "NEXT_DAY", "EMPTY_BLOB", "EMPTY_CLOB", "DUMP", "VSIZE", "SOUNDEX", "RATIO_TO_REPORT", "LAG", "LEAD",
        "FIRST_VALUE", "LAST_VALUE", "NTILE", "PERCENT_RANK", "CUME_DIST", "MEDIAN", "CORR", "STDDEV",
        "VARIANCE", "HEXTORAW", "RAWTOHEX", "ORA_HASH", "STANDARD_HASH", "SYS_CONNECT_BY_PATH",
        "CONNECT_BY_ROOT", "NLSSORT", "NLS_UPPER", "NLS_LOWER", "NLS_INITCAP", "CONVERT", "UNISTR", "ASCIISTR",
        "COMPOSE", "DECOMPOSE", "TZ_OFFSET", "SESSIONTIMEZONE", "DBTIMEZONE", "TO_CLOB", "TO_BLOB", "TO_NCHAR",
        "TREAT", "DEREF", "REF", "VALUE", "COLLECT", "CARDINALITY", "GROUPING", "GROUP_ID", "ROWIDTOCHAR",
        "CHARTOROWID", "SYS_EXTRACT_UTC", "APPROX_COUNT_DISTINCT", "WIDTH_BUCKET", "REMAINDER", "NANVL",
        "LNNVL", "REVERSE",
    };
    return r;
}

// Oracle's data dictionary, reached through public synonyms.
bool IsDictionaryView(const std::string& name) {
    // Matched by exact name. TableName asks this for names of one part only and then uses SYS as
    // the schema, so a table of the default schema that bears one of these names has to be written
    // with its schema.
    static const std::set<std::string> v = {
        "ALL_TAB_COLUMNS", "USER_TAB_COLUMNS", "DBA_TAB_COLUMNS", "ALL_USERS", "DBA_USERS", "USER_USERS",
        "ALL_TABLES", "USER_TABLES", "DBA_TABLES", "ALL_VIEWS", "USER_VIEWS", "ALL_OBJECTS", "USER_OBJECTS",
        "DBA_OBJECTS", "ALL_SEQUENCES", "USER_SEQUENCES", "ALL_SYNONYMS", "ALL_CONSTRAINTS", "ALL_CONS_COLUMNS",
        "ALL_INDEXES", "ALL_IND_COLUMNS", "ALL_SOURCE", "ALL_ARGUMENTS", "ALL_PROCEDURES", "SESSION_ROLES",
        "USER_ROLE_PRIVS", "DBA_ROLE_PRIVS",
    };
    return v.count(name) > 0;
}

// Changes the letters a to z and leaves other bytes alone, so UTF-8 text passes through whole and
// the result does not depend on a locale. Bind names are compared through it, which makes :Id and
// :ID one bind.
std::string UpperAscii(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

class Emitter {
public:
    // The context is kept by reference and has to outlive the emitter. A statement made again
    // starts from the bind order of its first making: each name gets its old number before
    // anything is written, so bind 2 stays bind 2 even when a folded condition no longer mentions
    // bind 1. The use counts start at zero because a name here is not yet a use.
    explicit Emitter(const EmitContext& ctx) : ctx_(ctx), d_(DialectOf(ctx.dialect)), def_(ctx.defaultSchema) {
        if (ctx.bindOrder)
            for (const std::string& name : *ctx.bindOrder) {
                binds_.push_back(name);
                bindUses_.push_back(0);
                // The map holds numbers counted from 1, the size after the push; code that indexes
                // a per-bind vector subtracts one.
                bindIndex_[UpperAscii(name)] = binds_.size();
            }
    }
    const std::vector<std::size_t>& TextComparedBinds() const { return textComparedBinds_; }
    const std::vector<std::size_t>& IntegerComparedBinds() const { return integerComparedBinds_; }
    const std::vector<std::size_t>& DatedBinds() const { return datedBinds_; }
    // The stored binds' rules, one per bind, when there are any: a bind written straight into a
    // column and used nowhere else. One used again elsewhere keeps its storing in the SQL.
    std::vector<BindStore> StoreRules() const {
        // storeRules_ reaches only as far as the highest bind that was stored, so the copy is
        // stretched to one entry per bind, the added ones having no rule.
        std::vector<BindStore> r = storeRules_;
        r.resize(bindUses_.size());
        bool any = false;
        for (std::size_t i = 0; i < r.size(); ++i) {
            // A rule stands only for a bind written exactly once. In VALUES (:a, :a) with columns
            // of different types the same bind would have to be stored two ways, so its count of 2
            // clears the rule and the storing stays in the SQL text.
            if (r[i].kind != BindStore::None && bindUses_[i] != 1) r[i] = BindStore{};
            any = any || r[i].kind != BindStore::None;
        }
        // An empty list, not a list of empty rules, tells EmitStatement that there is no reason to
        // make a second form of the statement.
        if (!any) return {};
        return r;
    }

    // Writes one statement and hands over what was gathered on the way. The binds are moved out at
    // the end, so an Emitter serves for one statement; EmitStatement makes a new one for each
    // form. Kinds that have no SQL of their own, such as sequences, locks and roles, fill fields
    // of the Translation and leave the text empty but for comments.
    Translation Statement(const Stmt& s) {
        Translation t;
        std::string o;
        bool ddl = s.kind == SK::CreateTable || s.kind == SK::CreateView || s.kind == SK::CreateIndex ||
                   s.kind == SK::CreateSequence || s.kind == SK::AlterAdd || s.kind == SK::Drop || s.kind == SK::Comment;
        // DDL is refused when its object is named over a link and also when the whole context
        // works over a default link, with ORA-02021.
        if (ddl && (!s.table.link.empty() || !ctx_.defaultLink.empty()))
            Fail(2021, "DDL operations are not allowed on a remote database");
        switch (s.kind) {
            case SK::Query: {
                t.kind = StatementKind::Select;
                // The query is the whole text here, so WITH clauses made from deep inline views go
                // to its start.
                queryStart_ = 0;
                // Turned on for a plain query and off again right after. The query of an INSERT or
                // of a view, a DML subquery and a FOR UPDATE keep their joins as they were
                // written.
                narrowLookups_ = d_.NarrowsLookups() && !s.query->forUpdate;
                Shape shape = Query(*s.query, o, nullptr);
                narrowLookups_ = false;
                // When a star hid some columns, types are reported only for the places before it;
                // a type given by a shifted index would be attached to the wrong column.
                std::size_t n = shape.complete ? shape.cols.size() : shape.positional;
                for (std::size_t i = 0; i < n; ++i) t.columnTypes.push_back(shape.cols[i].type);
                t.forUpdate = s.query->forUpdate;
                t.nowait = s.query->nowait;
                break;
            }
            case SK::Insert:
                t.kind = StatementKind::Insert;
                Insert(s, o, t);
                break;
            case SK::Update:
                t.kind = StatementKind::Update;
                Update(s, o, t);
                break;
            case SK::Delete:
                t.kind = StatementKind::Delete;
                t.truncate = s.truncate;
                Delete(s, o, t);
                break;
            case SK::CreateTable: CreateTable(s, o, t); break;
            case SK::CreateView: CreateView(s, o, t); break;
            case SK::CreateIndex: CreateIndex(s, o, t); break;
            case SK::CreateSequence:
                t.kind = StatementKind::CreateSequence;
                // A sequence is described by its names and numbers alone; no SQL is written for
                // it.
                Object(s.table, t);
                t.seqStart = s.seqStart;
                t.seqIncrement = s.seqIncrement;
                break;
            case SK::AlterAdd: AlterAdd(s, o, t); break;
            case SK::Drop: Drop(s, o, t); break;
            case SK::Comment: t.kind = StatementKind::Comment; break;
            case SK::Lock:
                t.kind = StatementKind::LockTable;
                for (const auto& p : s.lockTables) t.lockTables.push_back(TableName(p));
                t.lockMode = s.lockMode;
                t.nowait = s.nowait;
                break;
            case SK::SetRole:
                t.kind = StatementKind::SetRole;
                t.role = s.role;
                t.rolePassword = s.password;
                break;
            case SK::Commit: t.kind = StatementKind::Commit; break;
            case SK::Rollback: t.kind = StatementKind::Rollback; break;
            case SK::Block: Fail(900, "invalid SQL statement");
        }
        // Writes the comments still waiting, those after the last place that flushed them. The
        // count of tokens is beyond any comment's position within the statement, so none is left
        // over.
        FlushComments(o, ctx_.lexed ? ctx_.lexed->tokens.size() : 0);
        // Deep inline views were set aside while the query was being written, so their WITH
        // clauses can only be put in now, when the text is there.
        if (!hoisted_.empty()) {
            std::string with;
            for (const auto& h : hoisted_) with += (with.empty() ? "" : ", ") + h;
            // The clause goes where the query begins: after AS in a CREATE VIEW, and at the start
            // of the text for the rest, INSERT included, since there the WITH stands before the
            // INSERT.
            std::size_t at = queryStart_ == std::string::npos ? 0 : queryStart_;
            while (at < o.size() && o[at] == ' ') ++at;
            // A statement may have one WITH only. Where the text already starts with one, as
            // INSERT ... SELECT does with its "_inner", the hoisted views are put ahead of it in
            // the same list, because the later query reads them.
            if (o.compare(at, 5, "WITH ") == 0) o.insert(at + 5, with + ", ");
            else o.insert(at, "WITH " + with + " ");
        }
        t.sql = std::move(o);
        t.binds = std::move(binds_);
        t.callsRoutines = callsRoutines_;
        t.queryDepth = maxQueryDepth_;
        t.links.assign(links_.begin(), links_.end());
        // The dialect comes last because it adds to a finished statement and looks at what the
        // fields above hold.
        d_.Finish(t);
        return t;
    }

    // Writes a PL/SQL expression as a SELECT of one value. A condition becomes 1 or 0 through
    // CASE, so one that is null comes back as 0, the way IF treats it. Marking the expression as
    // PL/SQL before writing makes TextFn choose the functions with the longer text limit.
    Translation Expression(const Expr& e, bool condition) {
        Translation t;
        t.kind = StatementKind::Select;
        std::string o = "SELECT ";
        std::string x;
        plsqlExpression_ = true;
        SqlType type = Expr(e, x);
        if (condition) o += "CASE WHEN " + x + " THEN 1 ELSE 0 END";
        else o += x;
        t.columnTypes.push_back(condition ? SqlType::Number : type);
        t.sql = std::move(o);
        t.binds = std::move(binds_);
        // The expression stands inside a SELECT that Query did not write, hence one level more
        // than was counted.
        t.queryDepth = maxQueryDepth_ + 1;
        t.links.assign(links_.begin(), links_.end());
        d_.Finish(t);
        return t;
    }

private:
    const EmitContext& ctx_;
    const SqlDialect& d_;
    std::string def_;
    std::vector<std::string> binds_;
    std::unordered_map<std::string, std::size_t> bindIndex_;
    std::vector<int> bindUses_;           // per bind: the places it is written
    std::vector<BindStore> storeRules_;   // per bind: how it is stored, when written straight into a column
    // The next comment to write. It only moves forward, so each comment of the source appears
    // once, at the first flush that reaches its token.
    std::size_t nextComment_ = 0;
    Scope* scope_ = nullptr;
    // One map per WITH clause being written, the innermost last. FindCte reads it backwards, so a
    // name of an inner WITH hides the same name further out.
    std::vector<std::map<std::string, Shape>> ctes_;
    // True only while OuterJoinFrom writes the ON of a (+) join. A (+) met at another time has no
    // join to belong to, and Name refuses it.
    bool allowOuter_ = false;
    // True while a select list item is written. Conditions use RownumConjunct instead, which turns
    // ROWNUM into a limit.
    bool rownumAllowed_ = false;
    int commentsOff_ = 0;
    // Set by Expr after a node is written. It holds the binding of the operand's own text, also
    // when Operand then put parentheses around it, so a caller that keeps the parenthesised text
    // must not take this for its strength.
    int prec_ = kAtom;   // of the last expression written
    bool computed_ = false;      // the last expression written is arithmetic (compared as a decimal)
    bool markComputed_ = false;  // set by a node that computes, read by Expr
    // Swapped for an empty set at the start of each query block, so that a subquery's sequences
    // are counted apart from those of the block around it.
    std::set<std::string> nextvalSeen_;  // sequences whose NEXTVAL this row has taken already
    mutable std::set<std::string> links_;  // database links the statement reads tables over
    int depth_ = 0;      // expressions and queries being written
    bool plsqlExpression_ = false;  // a PL/SQL expression: texts up to 32,767 bytes
    // Inline views: sized once, written once.
    struct View {
        Shape shape;
        std::string sql;  // without comments
        std::string cte;  // name when written as a WITH clause
    };
    // Keyed by the address of the FROM item, so the tree must live as long as the emitter. An
    // unordered_map keeps its elements in place when it grows, which lets SizedView hand out
    // references while more views are added.
    std::unordered_map<const FromItem*, View> views_;
    int viewDepth_ = 0;
    // Set when a WITH of the statement's own has been met and not cleared. From then on no view is
    // hoisted, since its clause would stand before the statement's own WITH and could not see the
    // names defined there.
    bool userWith_ = false;
    std::vector<std::string> hoisted_;  // "name" AS (...), innermost first
    std::size_t queryStart_ = std::string::npos;  // where the statement's query begins in its text
    bool callsRoutines_ = false;
    bool narrowLookups_ = false;  // a query's lookups may become a lateral subquery (not FOR UPDATE)
    int lookupRuns_ = 0;
    std::vector<std::size_t> textComparedBinds_;
    std::vector<std::size_t> integerComparedBinds_;  // Translation::integerComparedBinds
    std::vector<std::size_t> datedBinds_;  // Translation::datedBinds
    int queryDepth_ = 0, maxQueryDepth_ = 0;

    struct Deeper {
        // Counts a level for as long as the object lives, so a return or an exception further in
        // lowers the count again. The limit turns a tree that is too deep into an error before the
        // recursion uses up the stack.
        explicit Deeper(int& d) : d_(d) {
            if (++d_ > 3 * kMaxNesting) TooDeep();
        }
        ~Deeper() { --d_; }
        int& d_;
    };

    // Picks the variant for PL/SQL, where a text may be 32,767 bytes long: vs_concat in a
    // statement, vs_concat_pl in an expression.
    std::string TextFn(const char* base) const { return std::string(base) + (plsqlExpression_ ? "_pl" : ""); }

    // An operand of arithmetic: a text is read as a number with the session's NLS (ORA-01722 when
    // it is none), where SQLite would take whatever digits it starts with.
    SqlType NumericOperand(const vs::sql::Expr& e, std::string& o, int min) {
        // The operand is first written apart, since its type and its strength are known only
        // afterwards. A whole number, with or without a minus, goes through the dialect: -5 is
        // taken as the literal 5, written by ArithmeticInteger, and given its minus back. Numbers
        // with a dot or an exponent take the ordinary way.
        std::string x;
        SqlType t;
        const vs::sql::Expr* literal = e.kind == EK::Unary && e.text == "-" ? e.args[0].get() : &e;
        if (literal->kind == EK::Number && literal->text.find_first_of(".eE") == std::string::npos) {
            // a whole number as NUMBER computes it
            std::string n;
            Expr(*literal, n);
            x = (literal == &e ? "" : "-") + d_.ArithmeticInteger(n);
            prec_ = literal == &e ? kAtom : kNeg;
            t = SqlType::Number;
        } else {
            t = Expr(e, x);
        }
        // A text operand ends up inside a function call, so it needs no parentheses whatever it
        // was before.
        if (t == SqlType::Text) {
            o += "vs_num(" + x + ")";
            prec_ = kAtom;
            return SqlType::Number;
        }
        // Parentheses are added here without touching prec_. The chain of * and / therefore checks
        // prec_ itself to see that the first operand was put in parentheses.
        if (prec_ < min) o += "(" + x + ")";
        else o += x;
        return t;
    }

    // An operand of + or -: a bind of no known type is noted (Translation::datedBinds), and it is
    // a date in the form made for its value being one.
    SqlType ArithmeticOperand(const vs::sql::Expr& e, std::string& o, int min) {
        // Written as a numeric operand first; the rest concerns binds whose type the text does not
        // tell. Their positions are noted once each, counted from 0, and EmitStatement makes forms
        // of the statement in which chosen ones count as dates. In such a form the type Date flows
        // on through the chain, so :d + 1 becomes a date and is written with vs_date.
        SqlType t = NumericOperand(e, o, min);
        if (t != SqlType::Unknown || e.kind != EK::Bind) return t;
        auto it = bindIndex_.find(UpperAscii(e.text));
        if (it == bindIndex_.end()) return t;
        const std::size_t idx = it->second - 1;
        if (std::find(datedBinds_.begin(), datedBinds_.end(), idx) == datedBinds_.end()) datedBinds_.push_back(idx);
        return idx < ctx_.datedAtBind.size() && ctx_.datedAtBind[idx] ? SqlType::Date : t;
    }

    // The text of e, in parentheses when it binds more loosely than `min`.
    SqlType Operand(const vs::sql::Expr& e, std::string& o, int min) {
        // prec_ and computed_ still describe e after the call. A comparison relies on that and
        // reads computed_ before it writes its other side.
        std::string x;
        SqlType t = Expr(e, x);
        if (prec_ < min) o += "(" + x + ")";
        else o += x;
        return t;
    }

    // Joins operands with their operators (terms[0].first is ignored): flat up to kChainGroup
    // operands, else in groups of groups. flip: the operators that change inside a group that
    // follows a '-' (a - (b - c) == a - b + c).
    static std::string Balanced(std::vector<std::pair<std::string, std::string>> terms, bool additive) {
        // Needs at least one term. Each round turns up to 64 terms into one group, so 4,096 terms
        // take two levels of parentheses. In a chain of 66 operands joined by '-', the first 64
        // form a group and the last two become "- (t65 + t66)": the minus before the group applies
        // to both, so the one inside has to turn into a plus.
        while (terms.size() > kChainGroup) {
            std::vector<std::pair<std::string, std::string>> groups;
            for (std::size_t i = 0; i < terms.size(); i += kChainGroup) {
                std::size_t end = std::min(terms.size(), i + kChainGroup);
                std::string op = terms[i].first;
                // The first group's operator is not written, so nothing in it is turned round. AND
                // and OR chains pass additive as false and keep their operators as they are.
                bool flip = additive && op == "-" && i > 0;
                std::string g = terms[i].second;
                for (std::size_t k = i + 1; k < end; ++k) {
                    std::string kop = terms[k].first;
                    if (flip) kop = kop == "-" ? "+" : "-";
                    g += " " + kop + " " + terms[k].second;
                }
                // A group of one term keeps its text without parentheses; its operator moves up
                // with it.
                groups.emplace_back(op, end - i > 1 ? "(" + g + ")" : g);
            }
            terms = std::move(groups);
        }
        std::string r = terms[0].second;
        for (std::size_t i = 1; i < terms.size(); ++i) r += " " + terms[i].first + " " + terms[i].second;
        return r;
    }

    // vs_concat of many operands, in calls of at most kMaxCallArgs arguments.
    std::string ConcatCall(std::vector<std::string> parts) {
        // Concatenation can be grouped without changing the result, so long lists become calls of
        // calls: 250 parts give three calls of 100, 100 and 50 parts inside a fourth. The loop
        // repeats until the outermost call fits as well.
        while (parts.size() > kMaxCallArgs) {
            std::vector<std::string> groups;
            for (std::size_t i = 0; i < parts.size(); i += kMaxCallArgs) {
                std::string g = TextFn("vs_concat") + "(";
                for (std::size_t k = i; k < std::min(parts.size(), i + kMaxCallArgs); ++k) g += (k > i ? ", " : "") + parts[k];
                groups.push_back(g + ")");
            }
            parts = std::move(groups);
        }
        std::string r = TextFn("vs_concat") + "(";
        for (std::size_t i = 0; i < parts.size(); ++i) r += (i ? ", " : "") + parts[i];
        return r + ")";
    }

    // ------------------------------------------------------------ helpers
    void FlushComments(std::string& o, std::size_t tok) {
        // Writes the waiting comments that stand before token `tok`. While an inline view is being
        // sized commentsOff_ holds them back; otherwise they would be used up in a text that may
        // be written again, or moved into a WITH clause.
        if (!ctx_.lexed || commentsOff_) return;
        const auto& cs = ctx_.lexed->comments;
        while (nextComment_ < cs.size() && cs[nextComment_].beforeToken <= tok) {
            std::string body = cs[nextComment_].body;
            // A line comment may contain the closing mark of a block comment, which would end the
            // written comment early and turn its rest into SQL. A blank is put between the two
            // characters.
            for (std::size_t p = body.find("*/"); p != std::string::npos; p = body.find("*/", p)) body.replace(p, 2, "* /");
            if (!o.empty() && o.back() != ' ') o += ' ';
            o += "/*" + body + "*/ ";
            ++nextComment_;
        }
    }

    // Notes a bind ("?k") compared with a text; true when this emission reads the text as a number.
    bool TextComparedBind(const std::string& ref) {
        // Accepts only the bare text of a bind, such as "?3" or "$3"; an operand that has been
        // wrapped in a function no longer starts that way and is left out. The digits give the
        // number, less one for the index from 0. In the first making the bind is only noted; with
        // numberBinds set the result makes the caller wrap the text side in vs_num.
        if (ref.size() < 2 || (ref[0] != '?' && ref[0] != '$')) return false;
        std::size_t idx = std::stoul(ref.substr(1)) - 1;
        if (std::find(textComparedBinds_.begin(), textComparedBinds_.end(), idx) == textComparedBinds_.end())
            textComparedBinds_.push_back(idx);
        return ctx_.numberBinds;
    }

    // A bind compared with a number, as the dialect reads it; noted where a whole number it holds
    // may be compared as it is.
    std::string NumberCompared(const std::string& ref, bool column) {
        // Where the dialect returns the bind unchanged there is nothing to save and nothing is
        // noted. Otherwise the bind's index is recorded, and in the integerBinds form the bare
        // bind is written so that no function has to be called on it.
        std::string read = d_.NumberComparedBind(ref, column);
        if (read == ref || !d_.ComparesIntegerBindsAsThey() || ref.size() < 2 || (ref[0] != '?' && ref[0] != '$'))
            return read;
        const std::size_t idx = std::stoul(ref.substr(1)) - 1;
        if (std::find(integerComparedBinds_.begin(), integerComparedBinds_.end(), idx) == integerComparedBinds_.end())
            integerComparedBinds_.push_back(idx);
        return ctx_.integerBinds ? ref : read;
    }

    std::string BindRef(const std::string& name) {
        // A name met before keeps its number, and the list keeps the spelling it was first given.
        // Numbers go by the order of writing, which is not the order of the source: inline views
        // are written before the select list of the query that reads them.
        std::string key = UpperAscii(name);
        auto it = bindIndex_.find(key);
        std::size_t idx;
        if (it == bindIndex_.end()) {
            binds_.push_back(name);
            bindUses_.push_back(0);
            idx = binds_.size();
            bindIndex_[key] = idx;
        } else {
            idx = it->second;
        }
        // Every place a bind is written counts, since StoreRules accepts only those that were
        // written once.
        ++bindUses_[idx - 1];
        return d_.Bind(idx);
    }

    std::string ObjectRef(const std::string& mangled) const { return d_.Object(mangled); }
    std::string IndexName(const std::string& mangled) const { return d_.Index(mangled); }

    // Gives the mangled name. A name of one part belongs to the default schema, or to SYS for a
    // dictionary view; a name of two parts is taken as schema and table. Three parts cannot be a
    // table and give ORA-00942.
    std::string TableName(const Path& p) {
        if (p.size() == 1) return MangleName(IsDictionaryView(p.parts[0]) ? "SYS" : def_, p.parts[0]);
        if (p.size() == 2) return MangleName(p.parts[0], p.parts[1]);
        Fail(942, "table or view does not exist");
    }

    // The SQLite schema of a table over a link ("\"vs_link_MASTER\"."), empty in this database.
    std::string LinkPrefix(const Path& p) const {
        // Apart from returning the prefix this records the link, which ends up in
        // Translation::links. That is the reason links_ is mutable: the method is const, yet
        // calling it means the statement reads over that link.
        const std::string& link = p.link.empty() ? ctx_.defaultLink : p.link;
        if (link.empty()) return {};
        links_.insert(link);
        return Quote(LinkSchema(link)) + ".";
    }

    void Object(const Path& p, Translation& t) {
        // Fills in both names of the statement's object: the Oracle one with its schema for
        // whoever looks it up, and the mangled one for the SQL text.
        if (p.size() > 2) Fail(903, "invalid table name");
        t.objectName = (p.size() == 1 ? def_ : p.parts[0]) + "." + p.parts.back();
        t.sqliteName = TableName(p);
    }

    // A quoted "DUAL" is an ordinary table's name and does not count. A schema in front is
    // allowed, whichever it is.
    static bool IsDual(const Path& p) { return p.parts.back() == "DUAL" && !p.quoted.back() && p.size() <= 2; }

    Catalog::ColumnList CatalogColumns(const std::string& sqliteName) {
        // Null says that the columns are unknown. Callers set Source::known from it, and that
        // decides whether a star can be expanded and values can be converted.
        if (!ctx_.catalog) return nullptr;
        return ctx_.catalog->SharedColumns(sqliteName);
    }

    // Passes on name and type alone. A column read through an inline view or a WITH query
    // therefore has no size, blank padding or NOT NULL here, and the code that depends on those
    // leaves it alone.
    static Catalog::ColumnList ShapeColumns(const std::vector<OutCol>& cols) {
        auto list = std::make_shared<std::vector<ColumnDef>>();
        for (const auto& col : cols) list->push_back({col.name, col.type});
        return list;
    }

    const Shape* FindCte(const std::string& name) const {
        for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it) {
            auto f = it->find(name);
            if (f != it->end()) return &f->second;
        }
        return nullptr;
    }

    // ------------------------------------------------------------ names
    struct Resolved {
        // Points into a Scope's vector, so it holds only while that scope is alive and no source
        // is added to it.
        const Source* source = nullptr;
        int sourceIndex = -1;
        Scope* scope = nullptr;
        SqlType type = SqlType::Unknown;
        bool found = false;
    };

    static SqlType ColumnType(const Source& s, const std::string& col, bool* has) {
        // `has` tells an absent column from one whose type is Unknown; both return the same type.
        // Pass null where that does not matter.
        for (const auto& c : s.Columns())
            if (c.name == col) {
                if (has) *has = true;
                return c.type;
            }
        if (has) *has = false;
        return SqlType::Unknown;
    }

    // Finds the source an alias names, innermost scope first.
    bool FindAlias(const std::string& alias, Resolved& r) {
        // An alias of an inner query hides the same alias further out. The type stays Unknown,
        // since the caller still has to look up the column.
        for (Scope* s = scope_; s; s = s->parent) {
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                if (s->sources[i].name == alias) {
                    r.source = &s->sources[i];
                    r.sourceIndex = static_cast<int>(i);
                    r.scope = s;
                    r.found = true;
                    return true;
                }
            }
        }
        return false;
    }

    // Finds the source holding an unqualified column (only where the catalog knows columns).
    bool FindColumn(const std::string& col, Resolved& r) {
        // The first source that has the column wins, from the inner scope outwards; whether two
        // sources of a level share the name is not asked here. A false answer may only mean that
        // the columns are not known, so callers go on to write the name as it stands.
        for (Scope* s = scope_; s; s = s->parent) {
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                bool has = false;
                SqlType t = ColumnType(s->sources[i], col, &has);
                if (has) {
                    r.source = &s->sources[i];
                    r.sourceIndex = static_cast<int>(i);
                    r.scope = s;
                    r.type = t;
                    r.found = true;
                    return true;
                }
            }
        }
        return false;
    }

    // False for no sources at all, so that the empty scopes of DDL and of VALUES do not count as
    // DUAL.
    bool OnlyDual() const {
        if (!scope_ || scope_->sources.empty()) return false;
        for (const auto& s : scope_->sources)
            if (!s.dual) return false;
        return true;
    }

    SqlType Name(const vs::sql::Expr& e, std::string& o) {
        // Resolves a name by its number of parts. Within each case the order of the tests matters:
        // tables in FROM come before sequences, and sequences before stored functions, because A.B
        // may be any of the three.
        if (e.outer && !allowOuter_) Fail(1705, "an outer join cannot be specified on a correlation column");
        const auto& p = e.path.parts;
        const auto& q = e.path.quoted;
        if (p.size() == 1) {
            const std::string& w = p[0];
            // The pseudo-columns are recognised only when they are not quoted; "USER" in quotes is
            // a column.
            if (!q[0]) {
                if (w == "SYSDATE" || w == "CURRENT_DATE" || w == "SYSTIMESTAMP" || w == "CURRENT_TIMESTAMP" ||
                    w == "LOCALTIMESTAMP") {
                    o += "vs_sysdate()";
                    return SqlType::Date;
                }
                if (w == "USER") {
                    o += "vs_user()";
                    return SqlType::Text;
                }
                if (w == "UID") {
                    o += "vs_uid()";
                    return SqlType::Number;
                }
                if (w == "ROWNUM") {
                    if (!rownumAllowed_) Unsupported("ROWNUM in this position");
                    // Numbers the rows as they come out of the query. CoreQuery deals with the
                    // case where a ROWNUM limit and an ORDER BY stand side by side.
                    o += "row_number() OVER ()";
                    return SqlType::Number;
                }
                if (w == "ROWID") {
                    if (!d_.HasRowid()) Unsupported("ROWID on this engine");
                    const Source* single = nullptr;
                    // The table's name is put in front only when the FROM has one source and that
                    // source is a table by name. With several sources the bare rowid is left for
                    // the engine to resolve.
                    if (scope_ && scope_->sources.size() == 1) single = &scope_->sources[0];
                    if (single && !single->sqliteName.empty()) o += Quote(single->name) + ".";
                    o += "rowid";
                    return SqlType::Number;
                }
                if (w == "LEVEL") Unsupported("CONNECT BY");
                if (ctx_.plsql && (w == "SQLCODE" || w == "SQLERRM")) {
                    // The value is supplied at run time through a bind whose name starts with
                    // kAttrPrefix, a mark that keeps it apart from the statement's own binds.
                    o += BindRef(std::string(1, kAttrPrefix) + w);
                    return w == "SQLCODE" ? SqlType::Number : SqlType::Text;
                }
            }
            Resolved r;
            // A column of the query wins over a PL/SQL variable of the same name, as in PL/SQL
            // itself, so the variable is asked for second. A variable becomes a bind whose name
            // starts with kVarPrefix.
            bool isColumn = FindColumn(w, r);
            if (!isColumn && ctx_.isVariable && ctx_.isVariable(w)) {
                o += BindRef(std::string(1, kVarPrefix) + w);
                return SqlType::Unknown;
            }
            if (!isColumn && w == "DUMMY" && OnlyDual()) {
                o += "'X'";
                return SqlType::Text;
            }
            // A name that nothing here knows is still written, quoted. Where the catalog has no
            // columns this is the usual way, and the engine decides whether the column exists.
            o += Quote(w);
            return r.type;
        }
        if (p.size() == 2) {
            Resolved r;
            if (FindAlias(p[0], r)) {
                // DUAL is not written into the FROM, so its one column has to be written as its
                // value.
                if (r.source->dual) {
                    if (p[1] != "DUMMY") Fail(904, "\"" + p[0] + "\".\"" + p[1] + "\": invalid identifier");
                    o += "'X'";
                    return SqlType::Text;
                }
                // A column of a table inside a lateral run is known outside by the run's own name
                // for it; LookupColumn writes that name and returns true. The type still comes
                // from the table itself.
                if (!LookupColumn(r, p[1], o)) o += Quote(p[0]) + "." + Quote(p[1]);
                return ColumnType(*r.source, p[1], nullptr);
            }
            if (!q[1] && (p[1] == "NEXTVAL" || p[1] == "CURRVAL")) {
                o += SequenceCall(OverLink(def_ + "." + p[0], e.path), p[1] == "NEXTVAL");
                return SqlType::Number;
            }
            // No table in FROM is called like the first part, so this is a package function
            // without arguments, or a function behind its schema.
            return Routine(e, o);
        }
        if (p.size() == 3) {
            // With three parts the first two are schema and sequence, so the default schema is not
            // added as it is for two.
            if (!q[2] && (p[2] == "NEXTVAL" || p[2] == "CURRVAL")) {
                o += SequenceCall(OverLink(p[0] + "." + p[1], e.path), p[2] == "NEXTVAL");
                return SqlType::Number;
            }
            // SCHEMA.TABLE.COLUMN of a table in FROM
            for (Scope* s = scope_; s; s = s->parent) {
                for (const auto& src : s->sources) {
                    // The table must be visible under its own name. Once FROM gives it another
                    // alias, Oracle no longer takes the table's name as a qualifier, and neither
                    // does this test.
                    if (!src.sqliteName.empty() && src.sqliteName == MangleName(p[0], p[1]) && src.name == p[1]) {
                        o += Quote(p[1]) + "." + Quote(p[2]);
                        return ColumnType(src, p[2], nullptr);
                    }
                }
            }
            return Routine(e, o);
        }
        Fail(904, "\"" + e.path.Joined() + "\": invalid identifier");
    }

    // A sequence's Oracle name, with "@LINK" when it is read over a link.
    std::string OverLink(std::string name, const Path& p) const {
        const std::string& link = p.link.empty() ? ctx_.defaultLink : p.link;
        if (!link.empty()) name += "@" + link;
        return name;
    }

    // Oracle takes one NEXTVAL per row however often the row names it: the first occurrence
    // draws the value, the later ones read it back (SQLite evaluates a row left to right).
    std::string SequenceCall(const std::string& seq, bool next) {
        // insert tells whether the sequence is new to this row. INSERT ... VALUES (S.NEXTVAL,
        // S.NEXTVAL) writes vs_nextval for the first and vs_currval for the second, so both
        // columns get the same number.
        if (next && nextvalSeen_.insert(seq).second) return "vs_nextval(" + QuoteLiteral(seq) + ")";
        return "vs_currval(" + QuoteLiteral(seq) + ")";
    }

    // The CHAR(n) size of a column reference (0 for anything else).
    int BlankPaddedSize(const vs::sql::Expr& x) {
        // Looks the column up by the same steps Name takes, but writes nothing. A column of an
        // inline view gives 0, because only name and type are passed on from there.
        if (x.kind != EK::Name || x.outer) return 0;
        const auto& p = x.path.parts;
        Resolved r;
        std::string col;
        if (p.size() == 1 && FindColumn(p[0], r)) col = p[0];
        else if (p.size() == 2 && FindAlias(p[0], r)) col = p[1];
        else return 0;
        for (const auto& c : r.source->Columns())
            if (c.name == col) return c.blankPadded ? c.size : 0;
        return 0;
    }

    // Counts characters of UTF-8, not bytes: a byte of the form 10xxxxxx continues a character and
    // is passed over, so an accented letter of two bytes counts once.
    static int Chars(const std::string& text) {
        int chars = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++chars;
        return chars;
    }
    // Pads with blanks up to `size` characters: 'AB' for a CHAR(4) column becomes 'AB' and two
    // blanks. A longer text is not cut, so it stays different from every value the column can
    // hold.
    static std::string PaddedLiteral(const std::string& text, int size) {
        int chars = Chars(text);
        std::string v = text;
        if (chars < size) v.append(static_cast<std::size_t>(size - chars), ' ');
        return QuoteLiteral(v);
    }

    // An argument's letter in a routine call's types: how the routine reads a number it is given.
    static char Signature(SqlType t) {
        return t == SqlType::Date ? 'D' : t == SqlType::Number ? 'N' : t == SqlType::Text ? 'T' : '?';
    }

    // A stored function or package member: vs_pkg('NAME', 'types', args...).
    SqlType Routine(const vs::sql::Expr& e, std::string& o) {
        // Writes a call such as vs_pkg('APP.PKG.F', 'NT', 1, 'x'): the full name, one letter per
        // argument, then the arguments. The letters are needed because a date and a number arrive
        // at the function as the same kind of value, and only the SQL knew which it was.
        const auto& p = e.path.parts;
        if (p.size() > 3) Fail(904, "\"" + e.path.Joined() + "\": invalid identifier");
        std::string first = p[0];
        // The packages that come with Oracle are refused by name, with or without a schema in
        // front, instead of being looked for among the stored functions.
        if (first.rfind("DBMS_", 0) == 0 || first.rfind("UTL_", 0) == 0 || first == "SYS" ||
            (p.size() > 1 && (p[1].rfind("DBMS_", 0) == 0 || p[1].rfind("UTL_", 0) == 0)))
            Unsupported(e.path.Joined());
        for (const auto& n : e.argNames)
            if (!n.empty()) Unsupported("named arguments in SQL");
        std::string name = RoutineName(e.path, def_, ctx_.defaultLink);
        std::string args, sig;
        for (const auto& a : e.args) {
            std::string x;
            // The argument is written and its letter taken in one step; the type is known only
            // once the text is there.
            sig += Signature(Expr(*a, x));
            args += ", " + x;
        }
        // The catalog is asked by the name without the link. Without a catalog the type is
        // Unknown, and the dialect chooses its function with that.
        SqlType type = ctx_.catalog ? ctx_.catalog->FunctionType(LocalRoutineName(e.path, def_)) : SqlType::Unknown;
        o += d_.RoutineFunction(TextFn("vs_pkg"), type) + "(" + QuoteLiteral(name) + ", '" + sig + "'" + args + ")";
        callsRoutines_ = true;
        return type;
    }

    // ------------------------------------------------------------ expressions
    // A number or a text read as the other, as Oracle converts a value to the type it is given.
    static std::string Converted(const std::string& x, SqlType from, SqlType to) {
        // Converts between number and text and leaves the rest alone: a date, or a value of
        // unknown type, is returned as it came. ConvertedMember relies on that, since an unchanged
        // text tells it that no conversion is needed.
        if (to == SqlType::Number && from == SqlType::Text) return "vs_num(" + x + ")";
        if (to == SqlType::Text && from == SqlType::Number) return "vs_to_char(" + x + ", NULL, 'N')";
        return x;
    }

    static std::string Kind(SqlType t) {
        switch (t) {
            case SqlType::Date: return "'D'";
            case SqlType::Number: return "'N'";
            case SqlType::Text: return "'T'";
            default: return "'?'";
        }
    }

    void Flatten(const vs::sql::Expr& e, std::vector<const vs::sql::Expr*>& out) {
        // Gathers the operands of nested || from left to right into one list, so a || b || c
        // becomes one call with three arguments instead of two calls, one inside the other.
        if (e.kind == EK::Binary && e.text == "||") {
            for (const auto& a : e.args) Flatten(*a, out);
        } else {
            out.push_back(&e);
        }
    }

    SqlType Expr(const vs::sql::Expr& e, std::string& o) {
        // The strength is gathered in a local and stored at the end, because writing the operands
        // sets prec_ for each of them. For the same reason a node sets markComputed_ only after
        // its operands: each nested call clears it on the way out.
        Deeper deeper(depth_);
        int p = kAtom;
        markComputed_ = false;
        SqlType t = ExprAt(e, o, p);
        prec_ = p;
        computed_ = markComputed_;
        markComputed_ = false;
        return t;
    }

    SqlType ExprAt(const vs::sql::Expr& e, std::string& o, int& p) {
        // a condition the binds decide (EmitContext::folds) is written as its value
        if (int v = FoldedTruth(e); v >= 0) {
            o += d_.Truth(v != 0);
            return SqlType::Number;
        }
        switch (e.kind) {
            case EK::Number: {
                std::string lit = NumberLiteral(e.text);
                // Only a literal with an exponent or of more than 20 characters can be too large
                // for NUMBER, so the others skip the conversion. 1e126 and above is ORA-01426; the
                // double serves for this test alone, and the text is written as it stands.
                if (lit.find_first_of("eE") != std::string::npos || lit.size() > 20) {
                    double v = std::strtod(lit.c_str(), nullptr);
                    if (!std::isfinite(v) || std::fabs(v) >= 1e126) Fail(1426, "numeric overflow");
                }
                o += lit;
                return SqlType::Number;
            }
            case EK::String:
                // Oracle has no empty string: '' is NULL, but one that still counts as a text for
                // conversions and for the types of CASE branches.
                if (e.text.empty()) {
                    o += "NULL";
                    return SqlType::Text;
                }
                o += QuoteLiteral(e.text);
                return SqlType::Text;
            case EK::Null: o += "NULL"; return SqlType::Unknown;
            case EK::Bool: o += e.text; return SqlType::Number;
            case EK::Bind: o += BindRef(e.text); return SqlType::Unknown;
            case EK::DateLit: {
                int y = 0, m = 0, d = 0;
                // The range of the month is tested first because DaysIn uses it as an index. DATE
                // '2023-02-30' passes the first test, as 30 is at most 31, and fails the second
                // with ORA-01839, as February 2023 has 28 days.
                if (std::sscanf(e.text.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
                    Fail(1861, "literal does not match format string");
                if (d > datemath::DaysIn(y, m)) Fail(1839, "date not valid for month specified");
                o += d_.DateLiteral(y, m, d, datemath::Encode(y, m, d));
                return SqlType::Date;
            }
            case EK::Name: return Name(e, o);
            case EK::Star: Fail(936, "missing expression");
            case EK::Unary: {
                if (e.text == "NOT") {
                    o += "NOT ";
                    Operand(*e.args[0], o, kNot);
                    p = kNot;
                    return SqlType::Number;
                }
                if (e.text == "+") {
                    // A unary plus changes nothing and is not written; its operand keeps its own
                    // strength and type.
                    SqlType t = Expr(*e.args[0], o);
                    p = prec_;
                    return t;
                }
                std::string x;
                SqlType t = Expr(*e.args[0], x);
                // Two minus signs in a row would start a comment in SQL, so an operand whose text
                // begins with one is put in parentheses: -(-5). An operand that binds more loosely
                // gets them for the usual reason, as in -(a + b).
                o += prec_ < kNeg || x[0] == '-' ? "-(" + x + ")" : "-" + x;
                p = kNeg;
                return t == SqlType::Unknown ? SqlType::Number : t;
            }
            case EK::Binary: return Binary(e, o, p);
            case EK::Like: {
                // Both sides need at least the strength of a sum. A comparison or a condition used
                // as an operand is put in parentheses, since it would otherwise be read as
                // belonging to the outer test.
                Operand(*e.args[0], o, kAdd);
                o += e.negated ? " NOT LIKE " : " LIKE ";
                Operand(*e.args[1], o, kAdd);
                if (e.args.size() > 2) {
                    o += " ESCAPE ";
                    Operand(*e.args[2], o, kAdd);
                } else {
                    // Without ESCAPE no character has a special meaning in Oracle apart from % and
                    // _. What the engine must be told for that differs, so the dialect supplies
                    // it.
                    o += d_.LikeWithoutEscape();
                }
                p = kCmp;
                return SqlType::Number;
            }
            case EK::Between: {
                std::string a, lo, hi;
                SqlType ta = Operand(*e.args[0], a, kAdd);
                SqlType tl = Operand(*e.args[1], lo, kAdd);
                SqlType th = Operand(*e.args[2], hi, kAdd);
                // Only a date on the left asks for a conversion of the limits; a text limit is
                // then read with the session's date format.
                if (ta == SqlType::Date) {
                    lo = DateOperand(lo, tl, *e.args[1]);
                    hi = DateOperand(hi, th, *e.args[2]);
                }
                o += a + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo + " AND " + hi;
                p = kCmp;
                // TRUNC(d) lies within a day of d: said beside the test, which it leaves true,
                // false or null as it was, the range lets an index on d serve it.
                std::string d;
                if (!e.negated && ta == SqlType::Date && tl != SqlType::Number && th != SqlType::Number &&
                    TruncatedDateColumn(*e.args[0], d)) {
                    // With limits 10 and 12, a d of 12.5 is cut to 12 and passes; the added range
                    // asks for d between 9 and 13 and lets it pass too. Both comparisons are
                    // strict and a whole day wide, so they exclude no row that the first test
                    // keeps. The result is a chain of ANDs, which is why its strength drops to
                    // kAnd.
                    o += " AND " + d + " > (" + lo + ") - 1 AND " + d + " < (" + hi + ") + 1";
                    p = kAnd;
                }
                return SqlType::Number;
            }
            case EK::InList: {
                std::string v, items;
                SqlType tv = Operand(*e.args[0], v, kAdd);
                // One number in the list is enough to have a text on the left read as a number, as
                // Oracle would do for the comparison with that item.
                bool numbers = false;
                for (std::size_t i = 1; i < e.args.size(); ++i) {
                    if (i > 1) items += ", ";
                    if (Expr(*e.args[i], items) == SqlType::Number) numbers = true;
                }
                o += tv == SqlType::Text && numbers ? "vs_num(" + v + ")" : v;
                o += e.negated ? " NOT IN (" : " IN (";
                o += items + ")";
                p = kCmp;
                return SqlType::Number;
            }
            case EK::InQuery: {
                Operand(*e.args[0], o, kAdd);
                o += e.negated ? " NOT IN (" : " IN (";
                // The current scope is handed on as the parent, so the subquery can name columns
                // of the tables around it. Inline views in FROM get none.
                Query(*e.query, o, scope_);
                o += ")";
                p = kCmp;
                return SqlType::Number;
            }
            case EK::IsNull:
                Operand(*e.args[0], o, kAdd);
                o += e.negated ? " IS NOT NULL" : " IS NULL";
                p = kCmp;
                return SqlType::Number;
            case EK::Exists:
                o += "EXISTS (";
                Query(*e.query, o, scope_);
                o += ")";
                return SqlType::Number;
            case EK::Subquery: {
                std::string q;
                Shape s = Query(*e.query, q, scope_);
                // The dialect's check for a second row names the subquery's first column, so it
                // can be used only where that name is known. Where it is not known, or where one
                // row is certain, plain parentheses do.
                bool named = !s.cols.empty() && (s.complete || s.positional > 0);
                // a second row is ORA-01427
                if (named && !AtMostOneRow(*e.query, q)) {
                    o += d_.ScalarSubquery(q, s.cols[0].name);
                } else {
                    o += "(" + q + ")";
                }
                // A number from a subquery may be the result of a sum in there, so a comparison
                // treats it as computed.
                markComputed_ = !s.cols.empty() && s.cols[0].type == SqlType::Number;
                return s.cols.empty() ? SqlType::Unknown : s.cols[0].type;
            }
            case EK::Case: {
                o += "CASE";
                // With an operand, args[0] is that operand and the pairs of WHEN and THEN start at
                // 1; without one they start at 0. An ELSE is the last argument in both cases.
                std::size_t i = 0;
                if (e.caseOperand) {
                    o += " ";
                    Expr(*e.args[0], o);
                    i = 1;
                }
                SqlType type = SqlType::Unknown;
                // Oracle refuses branches of a number and a text (ORA-00932)
                auto branch = [&](SqlType t) {
                    // The first branch with a known type sets the type of the whole. NULLs and
                    // binds are Unknown and agree with whatever the others are.
                    if (type == SqlType::Unknown) type = t;
                    else if ((type == SqlType::Number && t == SqlType::Text) || (type == SqlType::Text && t == SqlType::Number))
                        Fail(932, std::string("inconsistent datatypes: expected ") +
                                      (type == SqlType::Number ? "NUMBER got CHAR" : "CHAR got NUMBER"));
                };
                // Leaves the ELSE out of the pairs. With the arguments w1, t1, w2, t2, else the
                // end is 4, and the loop writes the pairs at 0 and 2.
                std::size_t end = e.args.size() - (e.caseElse ? 1 : 0);
                for (; i + 1 < end; i += 2) {
                    o += " WHEN ";
                    Expr(*e.args[i], o);
                    o += " THEN ";
                    branch(Expr(*e.args[i + 1], o));
                }
                // ELSE CASE WHEN ... END of a searched CASE is one more branch of this one, so a
                // chain of them does not nest in SQLite's parser
                const vs::sql::Expr* tail = e.caseElse ? e.args.back().get() : nullptr;
                // Unfolds an ELSE that is itself a searched CASE, for as many levels as there are.
                // This keeps the meaning because WHENs are tried in order. A CASE with an operand
                // compares something else and stays nested.
                while (!e.caseOperand && tail && tail->kind == EK::Case && !tail->caseOperand) {
                    std::size_t tend = tail->args.size() - (tail->caseElse ? 1 : 0);
                    for (std::size_t k = 0; k + 1 < tend; k += 2) {
                        o += " WHEN ";
                        Expr(*tail->args[k], o);
                        o += " THEN ";
                        branch(Expr(*tail->args[k + 1], o));
                    }
                    tail = tail->caseElse ? tail->args.back().get() : nullptr;
                }
                if (tail) {
                    o += " ELSE ";
                    branch(Expr(*tail, o));
                }
                o += " END";
                return type;
            }
            case EK::Row: {
                o += "(";
                for (std::size_t i = 0; i < e.args.size(); ++i) {
                    if (i) o += ", ";
                    Expr(*e.args[i], o);
                }
                o += ")";
                return SqlType::Unknown;
            }
            case EK::Attr: {
                // Only the implicit cursor SQL can be asked inside SQL text, and only from PL/SQL.
                // Its attributes arrive as binds, as SQLCODE does.
                if (!ctx_.plsql || e.path.size() != 1 || e.path.parts[0] != "SQL")
                    Unsupported(e.path.Joined() + "%" + e.text);
                if (e.text != "ROWCOUNT" && e.text != "FOUND" && e.text != "NOTFOUND" && e.text != "ISOPEN")
                    Unsupported("SQL%" + e.text);
                o += BindRef(std::string(1, kAttrPrefix) + e.text);
                return SqlType::Number;
            }
            case EK::Func: return Func(e, o);
        }
        Fail(936, "missing expression");
    }

    // TRUNC(column) of a DATE column: the column as written.
    bool TruncatedDateColumn(const vs::sql::Expr& e, std::string& column) {
        // TRUNC with a format may go back to the start of a month or a year, so only the form with
        // one argument lies within a day of the column. The column is written out a second time,
        // into `column`; the caller must ignore that text when the answer is false.
        if (e.kind != EK::Func || e.path.size() != 1 || e.path.parts[0] != "TRUNC" || e.args.size() != 1 ||
            e.args[0]->kind != EK::Name || e.args[0]->outer)
            return false;
        return Operand(*e.args[0], column, kCmp) == SqlType::Date;
    }

    // The other side of a comparison with a DATE: text is read with the NLS date format, as Oracle
    // converts it; a bind may carry either a date or such a text.
    static std::string DateOperand(const std::string& x, SqlType t, const vs::sql::Expr& e) {
        // A text is read at once with the session's format. A bind may turn out to be either, so
        // it goes to a function that looks at the value when the statement runs.
        if (t == SqlType::Text) return "vs_to_date(" + x + ", NULL)";
        if (t == SqlType::Unknown && e.kind == EK::Bind) return "vs_store_date(" + x + ")";
        return x;
    }

    // A condition's value where tests on binds alone decide it (EmitContext::folds): 1 or 0, -1
    // when the rows must tell.
    int FoldedTruth(const vs::sql::Expr& e) const {
        // Follows three-valued logic as far as it helps: one false operand makes an AND false and
        // one true operand makes an OR true, whatever the rest would be. The opposite value needs
        // all operands decided, so a single open one gives -1 unless another settles it.
        if (!ctx_.folds) return -1;
        if (e.kind == EK::Binary && (e.text == "AND" || e.text == "OR")) {
            const int decides = e.text == "AND" ? 0 : 1;
            bool all = true;
            for (const auto& a : e.args) {
                const int v = FoldedTruth(*a);
                if (v == decides) return decides;
                if (v < 0) all = false;
            }
            return all ? 1 - decides : -1;
        }
        // An NVL can be a key of the folds too, but there the outcome says whether the bind is
        // given, not whether a condition holds. Func reads that one, so only comparisons and IS
        // NULL are looked up here.
        if (e.kind != EK::Binary && e.kind != EK::IsNull) return -1;
        auto f = ctx_.folds->find(&e);
        return f == ctx_.folds->end() ? -1 : f->second ? 1 : 0;
    }

    SqlType Binary(const vs::sql::Expr& e, std::string& o, int& p) {
        const std::string& op = e.text;
        if (op == "||") {
            // The operands are converted before they are joined: a date becomes its text in the
            // session's format, for as a plain number it would show its day count.
            std::vector<const vs::sql::Expr*> parts;
            Flatten(e, parts);
            std::vector<std::string> texts;
            for (const auto* part : parts) {
                std::string x;
                SqlType t = Expr(*part, x);
                texts.push_back(t == SqlType::Date ? "vs_to_char(" + x + ", NULL, 'D')" : x);
            }
            o += ConcatCall(std::move(texts));
            return SqlType::Text;
        }
        if (op == "AND" || op == "OR") {
            p = op == "OR" ? kOr : kAnd;
            std::vector<std::pair<std::string, std::string>> terms;
            for (const auto& a : e.args) {
                // A true operand of an AND and a false one of an OR are dropped. At least one
                // operand is left, because a condition whose operands are all decided was written
                // by ExprAt as its value and does not get here, so Balanced has a term to start
                // with.
                if (FoldedTruth(*a) == (op == "AND" ? 1 : 0)) continue;  // it changes nothing here
                std::string x;
                // The operator's own strength is the minimum: an AND inside an OR goes without
                // parentheses, and an OR inside an AND is given them.
                Operand(*a, x, p);
                terms.emplace_back(op, std::move(x));
            }
            o += Balanced(std::move(terms), false);
            return SqlType::Number;
        }
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            std::string a, b;
            // Writes both sides, then adapts them to each other in steps that depend on their
            // order. Dates come first, then texts against numbers, then binds. The steps for binds
            // look for the bare "?k" and so leave a side alone that an earlier step has wrapped.
            SqlType ta = Operand(*e.args[0], a, kAdd);
            // Has to be read here, since writing the right side sets computed_ anew.
            bool ca = computed_;
            SqlType tb = Operand(*e.args[1], b, kAdd);
            bool cb = computed_;
            if (ta == SqlType::Date) b = DateOperand(b, tb, *e.args[1]);
            if (tb == SqlType::Date) a = DateOperand(a, ta, *e.args[0]);
            // a text compared with a number is read as a number, as Oracle converts it
            if (ta == SqlType::Text && tb == SqlType::Number) a = "vs_num(" + a + ")";
            if (tb == SqlType::Text && ta == SqlType::Number) b = "vs_num(" + b + ")";
            // ... and so is a text compared with a bind, when the bind holds a number
            if (ta == SqlType::Text && e.args[1]->kind == EK::Bind && TextComparedBind(b)) a = "vs_num(" + a + ")";
            if (tb == SqlType::Text && e.args[0]->kind == EK::Bind && TextComparedBind(a)) b = "vs_num(" + b + ")";
            // a bind compared with a number is a number, also when the caller gives it as a text
            // (a column's affinity would convert it, a literal's not; the server compares types as told)
            if (ta == SqlType::Number && e.args[1]->kind == EK::Bind) b = NumberCompared(b, e.args[0]->kind == EK::Name);
            if (tb == SqlType::Number && e.args[0]->kind == EK::Bind) a = NumberCompared(a, e.args[1]->kind == EK::Name);
            // a computed number compares as Oracle's decimal NUMBER would (15 significant digits)
            if ((ca || cb) && ta != SqlType::Date && tb != SqlType::Date && ta != SqlType::Text && tb != SqlType::Text) {
                // Both sides are brought to the same digits, though only one may be computed: in
                // binary floating point 0.1 + 0.2 is not 0.3, but rounded to 15 significant digits
                // the two are equal. Dates and texts are left out of this.
                a = "vs_dec(" + a + ")";
                b = "vs_dec(" + b + ")";
            }
            // a literal compared with a CHAR(n) column is blank-padded, as Oracle compares them
            if (e.args[1]->kind == EK::String && !e.args[1]->text.empty())
                if (int n = BlankPaddedSize(*e.args[0])) b = PaddedLiteral(e.args[1]->text, n);
            if (e.args[0]->kind == EK::String && !e.args[0]->text.empty())
                if (int n = BlankPaddedSize(*e.args[1])) a = PaddedLiteral(e.args[0]->text, n);
            // two text literals are CHAR values to Oracle: the shorter is padded with blanks
            if (e.args[0]->kind == EK::String && e.args[1]->kind == EK::String && !e.args[0]->text.empty() &&
                !e.args[1]->text.empty()) {
                // Padding both to the longer one makes 'A' = 'A  ' true, as it is for two CHAR
                // values. This comes last and replaces what the earlier steps wrote. An empty
                // literal is left out because it is NULL and has to stay so.
                int n = std::max(Chars(e.args[0]->text), Chars(e.args[1]->text));
                a = PaddedLiteral(e.args[0]->text, n);
                b = PaddedLiteral(e.args[1]->text, n);
            }
            o += a + " " + op + " " + b;
            p = kCmp;
            return SqlType::Number;
        }
        if (op == "+" || op == "-") {
            // a chain of + and -: the type follows Oracle's date arithmetic from left to right
            std::vector<std::pair<std::string, std::string>> terms;
            std::string x;
            // The first operand may be a sum as it is, but the later ones must bind as tightly as
            // a product: without its parentheses a - (b + c) would be read as a - b + c.
            SqlType acc = ArithmeticOperand(*e.args[0], x, kAdd);
            terms.emplace_back("+", std::move(x));
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                // ops has one entry fewer than args: ops[i - 1] stands before args[i].
                const std::string& o2 = e.ops[i - 1];
                std::string y;
                SqlType tb = ArithmeticOperand(*e.args[i], y, kMul);
                terms.emplace_back(o2, std::move(y));
                // The type is carried along the chain. In d1 - d2 + 1 the difference of two dates
                // is a number, and adding 1 leaves it a number; in d1 + 1 it stays a date. A bind
                // of unknown type counts as a number here, unless this form of the statement takes
                // it for a date.
                if (o2 == "+") acc = acc == SqlType::Date || tb == SqlType::Date ? SqlType::Date : SqlType::Number;
                else acc = acc == SqlType::Date && tb == SqlType::Date ? SqlType::Number
                         : acc == SqlType::Date                          ? SqlType::Date
                                                                          : SqlType::Number;
            }
            if (acc == SqlType::Date) {
                // days added to a date may leave Oracle's calendar
                o += "vs_date(" + Balanced(std::move(terms), true) + ")";
                p = kAtom;
            } else {
                o += Balanced(std::move(terms), true);
                p = kAdd;
            }
            // Only a number is marked: a date is not rounded to decimal digits when it is
            // compared.
            markComputed_ = acc == SqlType::Number;
            return acc;
        }
        // a chain of * and /: '/' is Oracle's real division
        std::string acc;
        // A first operand that was too loose has just been put in parentheses, so the text
        // gathered so far binds as tightly as a name, whatever prec_ says about its inside.
        NumericOperand(*e.args[0], acc, kMul);
        int accPrec = prec_ < kMul ? kAtom : prec_;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            const std::string& o2 = e.ops[i - 1];
            std::string y;
            if (o2 == "/") {
                Expr(*e.args[i], y);
                // All that was gathered so far becomes the dividend, which keeps the order from
                // left to right: a * b / c is vs_div(a * b, c), and a / b * c is vs_div(a, b) * c.
                // Function arguments need no parentheses, so the divisor is written plainly.
                acc = "vs_div(" + acc + ", " + y + ")";
                accPrec = kAtom;
            } else {
                // A negated operand may follow the '*' as it is, but a product or a sum must be
                // put in parentheses to keep its own grouping.
                NumericOperand(*e.args[i], y, kNeg);
                acc += " * " + y;
                accPrec = kMul;
            }
        }
        o += acc;
        p = accPrec;
        markComputed_ = true;
        return SqlType::Number;
    }

    void Args(const vs::sql::Expr& e, std::string& o, std::size_t from = 0, std::vector<SqlType>* types = nullptr) {
        for (std::size_t i = from; i < e.args.size(); ++i) {
            if (i > from) o += ", ";
            SqlType t = Expr(*e.args[i], o);
            if (types) types->push_back(t);
        }
    }

    // Raises ORA-00909 for a count outside the limits, and for f(*), which only COUNT may have.
    void ArgCount(const vs::sql::Expr& e, std::size_t lo, std::size_t hi) {
        if (e.starArg || e.args.size() < lo || e.args.size() > hi) Fail(909, "invalid number of arguments");
    }

    // f(args) -> vs_name(args)
    SqlType Simple(const vs::sql::Expr& e, std::string& o, const char* fn, std::size_t lo, std::size_t hi,
                   SqlType result) {
        ArgCount(e, lo, hi);
        o += std::string(fn) + "(";
        Args(e, o);
        o += ")";
        return result;
    }

    // Writes the window through the emitter's own expressions and ORDER BY items, so names, binds
    // and the place of NULLs follow the same rules as in the query itself.
    void OverClause(const Over& w, std::string& o) {
        o += " OVER (";
        if (!w.partition.empty()) {
            o += "PARTITION BY ";
            for (std::size_t i = 0; i < w.partition.size(); ++i) {
                if (i) o += ", ";
                Expr(*w.partition[i], o);
            }
        }
        if (!w.order.empty()) {
            if (!w.partition.empty()) o += " ";
            o += "ORDER BY ";
            OrderItems(w.order, o);
        }
        o += ")";
    }

    SqlType Func(const vs::sql::Expr& e, std::string& o) {
        // In a folded form an outcome of true for an NVL means that the bind holds a value: column
        // = NVL(:b, column) is then written column = :b, which an index can serve. With false the
        // function is written as usual.
        if (ctx_.folds) {
            auto f = ctx_.folds->find(&e);
            if (f != ctx_.folds->end() && f->second) return Expr(*e.args[0], o);
        }
        const auto& p = e.path.parts;
        // Built-ins are known by a plain name of one part. A package member or a quoted name goes
        // to the stored functions, even when its last part is spelled like a built-in.
        if (p.size() != 1 || e.path.quoted[0]) {
            if (e.over) Unsupported("OVER on a stored function");
            return Routine(e, o);
        }
        const std::string& f = p[0];
        if (e.over && !Aggregates().count(f) && f != "ROW_NUMBER" && f != "RANK" && f != "DENSE_RANK")
            Unsupported(f + " OVER");
        if (Aggregates().count(f)) {
            if (e.starArg && f != "COUNT") Fail(936, "missing expression");
            if (!e.starArg && e.args.size() != 1) Fail(909, "invalid number of arguments");
            o += f + "(";
            SqlType t = SqlType::Number;
            if (e.starArg) o += "*";
            else {
                if (e.distinct) o += "DISTINCT ";
                SqlType at = Expr(*e.args[0], o);
                // MIN and MAX give back one of the values they read and so keep its type; the
                // other aggregates give a number.
                if (f == "MIN" || f == "MAX") t = at;
            }
            o += ")";
            if (e.over) OverClause(*e.over, o);
            // A sum or an average is worked out in floating point and needs the decimal
            // comparison. COUNT is a whole number, and MIN and MAX return a stored value.
            markComputed_ = f == "SUM" || f == "AVG";
            return t;
        }
        if (f == "ROW_NUMBER" || f == "RANK" || f == "DENSE_RANK") {
            if (!e.over) Fail(30484, "missing window specification for this function");
            ArgCount(e, 0, 0);
            o += UpperAscii(f) + "()";
            OverClause(*e.over, o);
            return SqlType::Number;
        }
        if (e.distinct) Fail(30482, "DISTINCT option not allowed for this function");
        if (f == "NVL") {
            ArgCount(e, 2, 2);
            std::string a, b;
            SqlType ta = Expr(*e.args[0], a);
            SqlType tb = Expr(*e.args[1], b);
            // the second argument takes the first one's type, as Oracle converts it
            o += "COALESCE(" + a + ", " + Converted(b, tb, ta) + ")";
            // When the first argument's type is unknown, as for a bind, the second one decides,
            // and Converted has left the text alone.
            return ta != SqlType::Unknown ? ta : tb;
        }
        if (f == "NVL2") {
            ArgCount(e, 3, 3);
            std::string a, b, c;
            // IS NOT NULL follows this text directly, so an operand that binds loosely must stand
            // in parentheses.
            Operand(*e.args[0], a, kAdd);
            SqlType tb = Expr(*e.args[1], b);
            SqlType tc = Expr(*e.args[2], c);
            o += "CASE WHEN " + a + " IS NOT NULL THEN " + b + " ELSE " + c + " END";
            return tb != SqlType::Unknown ? tb : tc;
        }
        if (f == "DECODE") {
            if (e.args.size() < 3) Fail(938, "not enough arguments for function");
            std::string x;
            // The first argument is written once and its text repeated in each WHEN. Writing it
            // anew each time would count its binds several times and draw a sequence differently
            // the second time.
            Operand(*e.args[0], x, kAdd);
            o += "CASE";
            // every result takes the type of the first one, as Oracle converts them
            std::vector<std::pair<std::string, SqlType>> results;
            // Writes a result and puts it aside with its type, returning its index. The conversion
            // has to wait, because the type that counts may come from a later result when the
            // first ones are NULL.
            auto result = [&](const vs::sql::Expr& r) {
                std::string y;
                SqlType t = Expr(r, y);
                results.emplace_back(std::move(y), t);
                return results.size() - 1;
            };
            std::vector<std::pair<std::string, std::size_t>> whens;
            std::size_t i = 1;
            for (; i + 1 < e.args.size(); i += 2) {
                std::string w;
                // DECODE takes two NULLs for equal, which = does not. A search value that is NULL
                // in the text becomes IS NULL; the others go through vs_eq, where the value may
                // turn out to be null only at run time.
                if (e.args[i]->kind == EK::Null || (e.args[i]->kind == EK::String && e.args[i]->text.empty())) {
                    w = " WHEN " + x + " IS NULL THEN ";
                } else {
                    w = " WHEN vs_eq(" + x + ", ";
                    Expr(*e.args[i], w);
                    w += ") THEN ";
                }
                whens.emplace_back(std::move(w), result(*e.args[i + 1]));
            }
            // A single argument left after the pairs is the default. In DECODE(x, 1, 'A', 2, 'B',
            // 'C') the pairs start at 1 and 3, and index 5 remains for 'C'. Without one, elseAt is
            // past the end, no ELSE is written and CASE gives NULL.
            std::size_t elseAt = i < e.args.size() ? result(*e.args[i]) : results.size();
            SqlType type = SqlType::Unknown;
            for (const auto& r : results)
                if (r.second != SqlType::Unknown) {
                    type = r.second;
                    break;
                }
            auto converted = [&](std::size_t k) { return Converted(results[k].first, results[k].second, type); };
            for (const auto& [w, k] : whens) o += w + converted(k);
            if (elseAt < results.size()) o += " ELSE " + converted(elseAt);
            o += " END";
            return type;
        }
        if (f == "COALESCE") {
            if (e.args.size() < 2) Fail(938, "not enough arguments for function");
            std::vector<SqlType> ts;
            o += "COALESCE(";
            Args(e, o, 0, &ts);
            o += ")";
            for (SqlType t : ts)
                if (t != SqlType::Unknown) return t;
            return SqlType::Unknown;
        }
        if (f == "NULLIF") {
            ArgCount(e, 2, 2);
            std::vector<SqlType> ts;
            o += "NULLIF(";
            Args(e, o, 0, &ts);
            o += ")";
            return ts[0];
        }
        if (f == "GREATEST" || f == "LEAST") {
            if (e.args.empty()) Fail(938, "not enough arguments for function");
            std::vector<SqlType> ts;
            o += f == "GREATEST" ? "vs_greatest(" : "vs_least(";
            Args(e, o, 0, &ts);
            o += ")";
            return ts[0];
        }
        if (f == "ROUND" || f == "TRUNC") {
            ArgCount(e, 1, 2);
            std::vector<SqlType> ts;
            o += f == "ROUND" ? "vs_round(" : "vs_trunc(";
            Args(e, o, 0, &ts);
            o += ")";
            // Only an argument known to be a date makes the result a date. For a bind the function
            // decides by the value, but the type told onwards is Number.
            return ts[0] == SqlType::Date ? SqlType::Date : SqlType::Number;
        }
        if (f == "TO_CHAR") {
            ArgCount(e, 1, 3);
            std::string x;
            SqlType t = Expr(*e.args[0], x);
            o += "vs_to_char(" + x + ", ";
            if (e.args.size() > 1) Expr(*e.args[1], o);
            else o += "NULL";
            // The type goes along as a letter, since vs_to_char gets a date as a plain number and
            // would not know which text to make of it.
            o += ", " + Kind(t);
            if (e.args.size() > 2) {
                o += ", ";
                Expr(*e.args[2], o);
            }
            o += ")";
            return SqlType::Text;
        }
        if (f == "TO_DATE") {
            ArgCount(e, 1, 3);
            o += "vs_to_date(";
            Expr(*e.args[0], o);
            o += ", ";
            if (e.args.size() > 1) Expr(*e.args[1], o);
            else o += "NULL";
            o += ")";
            return SqlType::Date;
        }
        if (f == "TO_NUMBER") {
            ArgCount(e, 1, 3);
            o += "vs_to_number(";
            Args(e, o);
            o += ")";
            return SqlType::Number;
        }
        if (f == "CAST") {
            std::string x;
            SqlType t = Expr(*e.args[0], x);
            // e.text holds the target type as written; the size is cut off before it is compared,
            // so VARCHAR2(10) is found as VARCHAR2. Types that are neither a date nor a text are
            // treated as numbers.
            std::string type = e.text.substr(0, e.text.find('('));
            if (type == "DATE" || type == "TIMESTAMP") {
                o += t == SqlType::Text ? "vs_to_date(" + x + ", NULL)" : x;
                return SqlType::Date;
            }
            if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2" || type == "CLOB") {
                o += "vs_to_char(" + x + ", NULL, " + Kind(t) + ")";
                return SqlType::Text;
            }
            o += "vs_to_number(" + x + ")";
            return SqlType::Number;
        }
        if (f == "EXTRACT") {
            static const std::set<std::string> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
            if (!fields.count(e.text)) Unsupported("EXTRACT(" + e.text + ")");
            o += "vs_extract(" + QuoteLiteral(e.text) + ", ";
            Expr(*e.args[0], o);
            o += ")";
            return SqlType::Number;
        }
        if (f == "TRIM") {
            o += "vs_trim(";
            Expr(*e.args[0], o);
            o += ", ";
            if (e.args.size() > 1) Expr(*e.args[1], o);
            else o += "' '";
            o += ", " + QuoteLiteral(e.text) + ")";
            return SqlType::Text;
        }
        if (f == "CONCAT") {
            ArgCount(e, 2, 2);
            o += TextFn("vs_concat") + "(";
            for (std::size_t i = 0; i < 2; ++i) {
                if (i) o += ", ";
                std::string x;
                SqlType t = Expr(*e.args[i], x);
                // Same rule as for ||: a date is given its text first, or its day number would be
                // joined in.
                o += t == SqlType::Date ? "vs_to_char(" + x + ", NULL, 'D')" : x;
            }
            o += ")";
            return SqlType::Text;
        }
        if (f == "BITAND") {
            ArgCount(e, 2, 2);
            std::string a, b;
            Expr(*e.args[0], a);
            Expr(*e.args[1], b);
            // The & operator works on integers, so both sides are cast, and the outer parentheses
            // keep the pair together in whatever surrounds it.
            o += "(CAST(" + a + " AS INTEGER) & CAST(" + b + " AS INTEGER))";
            return SqlType::Number;
        }
        // From here on a built-in only needs its count of arguments checked and its name
        // exchanged. The functions that can build long texts (pad, replace) take their name from
        // TextFn, because their limit differs between SQL and PL/SQL.
        if (f == "ABS") return Simple(e, o, "abs", 1, 1, SqlType::Number);
        if (f == "MOD") return Simple(e, o, "vs_mod", 2, 2, SqlType::Number);
        if (f == "POWER") return Simple(e, o, "vs_power", 2, 2, SqlType::Number);
        if (f == "SQRT") return Simple(e, o, "vs_sqrt", 1, 1, SqlType::Number);
        if (f == "EXP") return Simple(e, o, "vs_exp", 1, 1, SqlType::Number);
        if (f == "LN") return Simple(e, o, "vs_ln", 1, 1, SqlType::Number);
        if (f == "LOG") return Simple(e, o, "vs_log", 2, 2, SqlType::Number);
        if (f == "CEIL") return Simple(e, o, "vs_ceil", 1, 1, SqlType::Number);
        if (f == "FLOOR") return Simple(e, o, "vs_floor", 1, 1, SqlType::Number);
        if (f == "SIGN") return Simple(e, o, "vs_sign", 1, 1, SqlType::Number);
        if (f == "SUBSTR" || f == "SUBSTRB") return Simple(e, o, "vs_substr", 2, 3, SqlType::Text);
        if (f == "INSTR" || f == "INSTRB") return Simple(e, o, "vs_instr", 2, 4, SqlType::Number);
        if (f == "LENGTH" || f == "LENGTHB") return Simple(e, o, "vs_length", 1, 1, SqlType::Number);
        if (f == "LPAD") return Simple(e, o, TextFn("vs_lpad").c_str(), 2, 3, SqlType::Text);
        if (f == "RPAD") return Simple(e, o, TextFn("vs_rpad").c_str(), 2, 3, SqlType::Text);
        if (f == "TRANSLATE") return Simple(e, o, "vs_translate", 3, 3, SqlType::Text);
        if (f == "REPLACE") return Simple(e, o, TextFn("vs_replace").c_str(), 2, 3, SqlType::Text);
        if (f == "UPPER") return Simple(e, o, "vs_upper", 1, 1, SqlType::Text);
        if (f == "LOWER") return Simple(e, o, "vs_lower", 1, 1, SqlType::Text);
        if (f == "INITCAP") return Simple(e, o, "vs_initcap", 1, 1, SqlType::Text);
        if (f == "LTRIM") return Simple(e, o, "vs_ltrim", 1, 2, SqlType::Text);
        if (f == "RTRIM") return Simple(e, o, "vs_rtrim", 1, 2, SqlType::Text);
        if (f == "CHR") return Simple(e, o, "vs_chr", 1, 1, SqlType::Text);
        if (f == "ASCII") return Simple(e, o, "vs_ascii", 1, 1, SqlType::Number);
        if (f == "ADD_MONTHS") return Simple(e, o, "vs_add_months", 2, 2, SqlType::Date);
        if (f == "LAST_DAY") return Simple(e, o, "vs_last_day", 1, 1, SqlType::Date);
        if (f == "MONTHS_BETWEEN") return Simple(e, o, "vs_months_between", 2, 2, SqlType::Number);
        // By now the supported names have been tried. A refused one is named in the error; another
        // unknown name is taken for a stored function of the default schema.
        if (RefusedBuiltins().count(f)) Unsupported(f);
        return Routine(e, o);
    }

    // `neverNull`: how many leading keys can hold no NULL; they need no NULLS FIRST/LAST, which
    // would make SQLite's sorter compare every row the slow general way.
    void OrderItems(const std::vector<OrderItem>& items, std::string& o, std::size_t neverNull = 0) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) o += ", ";
            Expr(*items[i].expr, o);
            o += items[i].desc ? " DESC" : " ASC";
            if (i < neverNull) continue;
            // Oracle sorts NULLs as the greatest value
            int nulls = items[i].nulls ? items[i].nulls : (items[i].desc ? 1 : 2);
            // In `nulls` 1 stands for FIRST and 2 for LAST. Where the query says nothing,
            // ascending order gives LAST and descending gives FIRST, both putting NULL above the
            // other values.
            o += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
        }
    }

    static bool HasOuterJoin(const FromItem& f) {
        if (f.kind != FK::Join) return false;
        // Every join type other than INNER and CROSS counts as outer, so a FULL or a RIGHT join is
        // covered without being named.
        if (f.joinType != "INNER" && f.joinType != "CROSS") return true;
        return (f.left && HasOuterJoin(*f.left)) || (f.right && HasOuterJoin(*f.right));
    }

    // How many leading ORDER BY keys of a query block are columns declared NOT NULL of its own
    // tables that no outer join extends with NULLs (`optional`: the sources (+) makes so).
    std::size_t NeverNullKeys(const std::vector<OrderItem>& items, const Core& c, const std::vector<bool>& optional) {
        for (const auto& f : c.from)
            if (HasOuterJoin(*f)) return 0;
        // Counts from the front and stops at the first key that is in doubt, because OrderItems
        // leaves out the NULLS part for a leading number of keys only.
        std::size_t n = 0;
        for (; n < items.size(); ++n) {
            const vs::sql::Expr& e = *items[n].expr;
            // A name without a table could be the alias of a select list item, which may be null
            // although a column of the same name is not. Only alias.column is sure to mean the
            // table's column.
            if (e.kind != EK::Name || e.outer || e.path.size() != 2) break;
            int s = SourceOf(e);
            if (s < 0 || optional[static_cast<std::size_t>(s)]) break;
            const Source& src = scope_->sources[static_cast<std::size_t>(s)];
            if (!src.item || src.item->kind != FK::Table || src.sqliteName.empty()) break;
            const ColumnDef* def = FindDef(src, e.path.parts[1]);
            if (!def || !def->notNull) break;
        }
        return n;
    }

    // ------------------------------------------------------------ queries
    Shape Query(const vs::sql::Query& q, std::string& o, Scope* parent) {
        // Two counts run here: depth_ is shared with the expressions and limits the recursion as a
        // whole, while queryDepth_ counts queries alone and its peak is reported with the
        // Translation.
        Deeper deeper(depth_);
        Deeper nested(queryDepth_);
        maxQueryDepth_ = std::max(maxQueryDepth_, queryDepth_);
        bool pushed = false;
        // A WITH query's name is registered after its own text is written, so it can be read by
        // the ones that follow it and by the main query, but not by itself. The level is taken
        // away again when this query is done.
        if (!q.with.empty()) {
            userWith_ = true;
            ctes_.emplace_back();
            pushed = true;
            o += "WITH ";
            for (std::size_t i = 0; i < q.with.size(); ++i) {
                const Cte& c = q.with[i];
                if (i) o += ", ";
                o += Quote(c.name);
                if (!c.columns.empty()) {
                    o += " (";
                    for (std::size_t k = 0; k < c.columns.size(); ++k) o += (k ? ", " : "") + Quote(c.columns[k]);
                    o += ")";
                }
                o += " AS (";
                Shape s = Query(*c.query, o, parent);
                o += ")";
                if (!c.columns.empty()) {
                    // The names listed after the WITH name replace the query's own; the types stay
                    // as they were worked out.
                    for (std::size_t k = 0; k < c.columns.size() && k < s.cols.size(); ++k) s.cols[k].name = c.columns[k];
                }
                ctes_.back()[c.name] = s;
            }
            o += " ";
        }
        Shape shape;
        if (q.core) {
            shape = CoreQuery(*q.core, &q.orderBy, o, parent);
        } else {
            // A compound is written in two passes: first every member for itself, then, when the
            // types are settled, the later ones are adapted to the first and all are joined.
            std::vector<const vs::sql::Query*> members;
            std::vector<std::string> ops;
            FlattenCompound(q, members, ops);
            std::vector<std::string> parts;
            std::vector<Shape> shapes;
            std::vector<SqlType> firstTypes;
            for (std::size_t i = 0; i < members.size(); ++i) {
                const vs::sql::Query& m = *members[i];
                std::string part;
                bool limited = false;
                Shape s;
                // A plain member can be written directly into the compound. One with its own ORDER
                // BY, WITH or nested set operation, or with a ROWNUM limit, needs a SELECT around
                // it, because ORDER BY and LIMIT would otherwise belong to the compound as a
                // whole.
                if (m.core && m.orderBy.empty() && m.with.empty()) {
                    s = CoreQuery(*m.core, nullptr, part, parent, &limited);
                } else {
                    s = Query(m, part, parent);
                    limited = true;
                }
                if (limited) part = "SELECT * FROM (" + part + ")";
                if (i == 0) {
                    // The first member gives the result its names and, where it can, its types.
                    // firstTypes remembers which columns it left untyped before later members fill
                    // in the gaps, so that the dialect can give those a type.
                    shape = s;
                    for (const OutCol& c : s.cols) firstTypes.push_back(c.type);
                } else if (s.complete && shape.complete && s.cols.size() == shape.cols.size()) {
                    // a column the first query leaves untyped (a NULL) takes the first type a later one gives it
                    for (std::size_t k = 0; k < s.cols.size(); ++k)
                        if (shape.cols[k].type == SqlType::Unknown) shape.cols[k].type = s.cols[k].type;
                }
                parts.push_back(std::move(part));
                shapes.push_back(std::move(s));
            }
            // Must come after the loop above, since the type a member is converted to may have
            // been found only in a member behind it.
            for (std::size_t i = 1; i < parts.size(); ++i) parts[i] = ConvertedMember(std::move(parts[i]), shapes[i], shape);
            if (shape.complete) parts[0] = d_.TypedFirstMember(std::move(parts[0]), firstTypes, shape.cols);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // Oracle's MINUS is EXCEPT in standard SQL; the other operators are written as
                // they are.
                if (i) o += " " + (ops[i - 1] == "MINUS" ? std::string("EXCEPT") : ops[i - 1]) + " ";
                o += parts[i];
            }
            if (!q.orderBy.empty()) {
                // The ORDER BY of a compound names the columns of its result, not those of a
                // table. The empty scope without a parent keeps a name from being taken for a
                // column of the query around it.
                Scope empty;
                empty.parent = nullptr;
                Scope* save = scope_;
                scope_ = &empty;
                o += " ORDER BY ";
                OrderItems(q.orderBy, o);
                scope_ = save;
            }
        }
        if (pushed) ctes_.pop_back();
        return shape;
    }

    // A later query of a compound whose column is a number where the first query's is a text, or
    // the other way round, is read as the first one's type, as DECODE's results are.
    std::string ConvertedMember(std::string part, const Shape& s, const Shape& first) const {
        // Needs both column lists complete and of equal length, because the columns are matched by
        // position.
        if (!s.complete || !first.complete || s.cols.size() != first.cols.size()) return part;
        bool differ = false;
        std::set<std::string> names;
        for (std::size_t k = 0; k < s.cols.size(); ++k) {
            // Called with an empty text, Converted gives something back only when it would wrap
            // the value, so the size tells whether the types call for a conversion.
            if (Converted("", s.cols[k].type, first.cols[k].type).size()) differ = true;
            // The wrapping SELECT reads each column by name. With a missing or repeated name that
            // cannot be done, and the member stays as it was written.
            if (s.cols[k].name.empty() || !names.insert(s.cols[k].name).second) return part;
        }
        if (!differ) return part;
        std::string list;
        for (std::size_t k = 0; k < s.cols.size(); ++k) {
            const std::string col = Quote(s.cols[k].name);
            std::string x = Converted(col, s.cols[k].type, first.cols[k].type);
            if (s.cols[k].type == SqlType::Unknown) x = d_.UntypedColumn(col, first.cols[k].type);
            list += (k ? ", " : "") + x + " AS " + col;
        }
        return "SELECT " + list + " FROM (" + part + ") AS \"vs_union\"";
    }

    void FlattenCompound(const vs::sql::Query& q, std::vector<const vs::sql::Query*>& members,
                         std::vector<std::string>& ops) {
        // Turns the nested left sides into a flat list: A UNION B MINUS C gives the members A, B,
        // C with UNION and MINUS between them. A left side with its own ORDER BY or WITH stays one
        // member, and a right side is not opened, so a group written in parentheses keeps its
        // meaning.
        const vs::sql::Query& l = *q.left;
        if (!l.core && l.orderBy.empty() && l.with.empty()) FlattenCompound(l, members, ops);
        else members.push_back(&l);
        ops.push_back(q.op);
        members.push_back(q.right.get());
    }

    // Adds the tables of a join from left to right, with no entry for the join itself. FromSql
    // walks the tree in the same order and takes the sources one by one, so the two must agree on
    // which items take an index.
    void AddSources(const FromItem& f, Scope& scope) {
        if (f.kind == FK::Join) {
            AddSources(*f.left, scope);
            AddSources(*f.right, scope);
            return;
        }
        Source s;
        s.item = &f;
        if (f.kind == FK::Table) {
            s.path = f.path;
            if (IsDual(f.path)) {
                s.dual = true;
                s.name = f.alias.empty() ? "DUAL" : f.alias;
            } else if (f.path.size() == 1 && FindCte(f.path.parts[0])) {
                // A name from a WITH clause comes before a table of the same name, but only when
                // it is written without a schema. It keeps its plain name, where a table's is
                // mangled.
                const Shape* c = FindCte(f.path.parts[0]);
                s.sqliteName = f.path.parts[0];
                s.name = f.alias.empty() ? f.path.parts[0] : f.alias;
                s.columns = ShapeColumns(c->cols);
                s.known = c->complete;
            } else {
                s.sqliteName = TableName(f.path);
                s.schema = LinkPrefix(f.path);
                s.name = f.alias.empty() ? f.path.parts.back() : f.alias;
                s.columns = CatalogColumns(s.sqliteName);
                s.known = s.columns != nullptr;
            }
        } else if (f.kind == FK::Sub) {
            // The view is written already at this point, because its columns have to be known
            // before the select list that reads them.
            const View& v = SizedView(f);
            s.name = f.alias;
            s.columns = ShapeColumns(v.shape.cols);
            s.known = v.shape.complete;
        } else {
            const vs::sql::Expr& fn = *f.func;
            s.sqliteName = TableFunctionName(fn.path);
            callsRoutines_ = true;
            s.name = f.alias.empty() ? fn.path.parts.back() : f.alias;
            s.columns = CatalogColumns(s.sqliteName);
            s.known = s.columns != nullptr;
        }
        scope.sources.push_back(std::move(s));
    }

    // An inline view's shape and text, worked out once however often its level is written (the
    // text is written again in place only where comments must stay inside it). Deep ones become
    // WITH clauses, so SQLite's parser never sees them nested.
    const View& SizedView(const FromItem& f) {
        auto it = views_.find(&f);
        if (it != views_.end()) return it->second;
        View v;
        Scope* save = scope_;
        // An inline view cannot see the tables beside it or around it, so it is written without a
        // scope. A name it does not find is then not mistaken for a column of the outer query.
        scope_ = nullptr;
        ++commentsOff_;
        ++viewDepth_;
        v.shape = Query(*f.query, v.sql, nullptr);
        --viewDepth_;
        --commentsOff_;
        scope_ = save;
        // Checked after the view's depth is taken back, so it applies to a view that lies within
        // three others. A view is hoisted only where no WITH of the statement is in play, as its
        // text might name one.
        if (viewDepth_ >= kHoistViewDepth && !userWith_ && ctes_.empty()) {
            v.cte = "_v" + std::to_string(hoisted_.size() + 1);
            // Views inside this one were hoisted while it was being written, so they stand earlier
            // in the list and can be read from here.
            hoisted_.push_back(Quote(v.cte) + " AS (" + v.sql + ")");
        }
        // Stored after the whole text is there. Later calls for the same FROM item return this
        // entry and write nothing again.
        return views_.emplace(&f, std::move(v)).first->second;
    }

    // Builds the name under which the function's columns are known, each dot becoming two
    // underscores: S.PKG_X.FN gives S__PKG_X__FN.
    std::string TableFunctionName(const Path& path) {
        std::string full = RoutineName(path, def_);
        std::string r;
        for (char c : full) {
            if (c == '.') r += "__";
            else r += c;
        }
        return r;
    }

    // Emits one FROM item; sources are consumed in the order AddSources pushed them.
    void FromSql(const FromItem& f, std::size_t& next, std::string& o) {
        if (f.kind == FK::Join) {
            Lookups* lookups = scope_->lookups;
            FromSql(*f.left, next, o);
            if (lookups && &f == lookups->first) {
                // each row of what comes before meets the run's rows as the run joined to one row
                o += " CROSS JOIN LATERAL (SELECT " + lookups->marker + " FROM (SELECT 1) AS " +
                     Quote(lookups->alias + "_row") + " LEFT JOIN ";
                ++lookups->inside;
            } else {
                o += f.joinType == "INNER" ? std::string(" JOIN ") : " " + f.joinType + " JOIN ";
            }
            // The index of the right side's first source, taken before FromSql moves `next` on.
            std::size_t rightIndex = next;
            FromSql(*f.right, next, o);
            if (scope_->sources[rightIndex].dual) Unsupported("JOIN with DUAL");
            // The condition is written after both sides, while lookups->inside is still raised for
            // a join of the run, so it names the run's tables by their own aliases.
            if (f.on) {
                o += " ON ";
                Expr(*f.on, o);
            } else if (!f.usingCols.empty()) {
                o += " USING (";
                for (std::size_t i = 0; i < f.usingCols.size(); ++i) o += (i ? ", " : "") + Quote(f.usingCols[i]);
                o += ")";
            }
            // planned apart (OFFSET 0), not pulled back into the joins around it
            if (lookups && &f == lookups->last) {
                o += " OFFSET 0) AS " + Quote(lookups->alias);
                --lookups->inside;
            }
            return;
        }
        // Takes the next source in the order AddSources pushed them. An item written without
        // moving `next` would shift the names of all that follow.
        const Source& s = scope_->sources[next++];
        FlushComments(o, f.tok);
        if (f.kind == FK::Table) {
            o += s.schema + ObjectRef(s.sqliteName);
            if (s.name != s.sqliteName) o += " AS " + Quote(s.name);
        } else if (f.kind == FK::Sub) {
            const View& v = SizedView(f);
            // A hoisted view is read like a table. It still gets its alias, as the columns are
            // qualified with that.
            if (!v.cte.empty()) {
                o += Quote(v.cte) + " AS " + Quote(s.name.empty() ? v.cte : s.name);
                return;
            }
            // Inside a view that is itself being sized, or anywhere comments are off, the stored
            // text is the same as a new one and is reused. Otherwise the view is written again so
            // that its comments land inside it.
            if (commentsOff_) {
                o += "(" + v.sql + ")";
            } else {
                Scope* save = scope_;
                scope_ = nullptr;
                ++viewDepth_;
                o += "(";
                Query(*f.query, o, nullptr);
                o += ")";
                --viewDepth_;
                scope_ = save;
            }
            if (!s.name.empty()) o += " AS " + Quote(s.name);
            else if (std::string name = d_.ViewName(next); !name.empty()) o += " AS " + name;
        } else {
            TableFunctionSql t;
            t.oracleName = RoutineName(f.func->path, def_);
            t.name = s.sqliteName;
            t.alias = s.name;
            for (const auto& a : f.func->args) {
                std::string x;
                t.signature += Signature(Expr(*a, x));
                t.args.push_back(std::move(x));
            }
            // Points into the source's own list, which lives as long as the scope, so the dialect
            // can read it during the call.
            if (s.known) t.columns = &s.Columns();
            o += d_.TableFunction(t);
        }
    }

    // Splits a condition at its ANDs into conjuncts, in source order; a missing WHERE gives an
    // empty list. An OR is not opened and counts as one condition.
    static void SplitAnd(const vs::sql::Expr* e, std::vector<const vs::sql::Expr*>& out) {
        if (!e) return;
        if (e->kind == EK::Binary && e->text == "AND") {
            for (const auto& a : e->args) SplitAnd(a.get(), out);
        } else {
            out.push_back(e);
        }
    }

    // Walks an expression (not into subqueries) calling fn(name, insideOr).
    template <typename F>
    static void Walk(const vs::sql::Expr& e, F&& fn, bool insideOr = false) {
        // The members of an IN list count as standing inside an OR, since IN means a row of
        // comparisons joined by OR. Oracle's rule against (+) in there covers both.
        if (e.kind == EK::Name) fn(e, insideOr);
        bool orHere = insideOr || (e.kind == EK::Binary && e.text == "OR") || e.kind == EK::InList;
        for (const auto& a : e.args)
            if (a) Walk(*a, fn, orHere);
    }

    // Subqueries are not looked into, so a ROWNUM of their own does not count against this
    // condition.
    static bool MentionsRownum(const vs::sql::Expr& e) {
        bool found = false;
        Walk(e, [&](const vs::sql::Expr& n, bool) {
            if (n.path.size() == 1 && !n.path.quoted[0] && n.path.parts[0] == "ROWNUM") found = true;
        });
        return found;
    }

    int SourceOf(const vs::sql::Expr& n) {
        // Looks in the current scope only and gives the source's index, or -1 for a name from
        // further out or of unknown columns. With SCHEMA.TABLE.COLUMN the middle part is the
        // table. An unqualified name that two sources have is ORA-00918.
        if (n.path.size() >= 2) {
            const std::string& a = n.path.size() == 2 ? n.path.parts[0] : n.path.parts[1];
            for (std::size_t i = 0; i < scope_->sources.size(); ++i)
                if (scope_->sources[i].name == a) return static_cast<int>(i);
            return -1;
        }
        int found = -1;
        for (std::size_t i = 0; i < scope_->sources.size(); ++i) {
            bool has = false;
            ColumnType(scope_->sources[i], n.path.parts[0], &has);
            if (has) {
                if (found >= 0) Fail(918, "column ambiguously defined");
                found = static_cast<int>(i);
            }
        }
        return found;
    }

    struct Limit {
        bool any = false;
        std::string sql;
    };

    // ROWNUM <= n / < n / = 1 conjuncts become a LIMIT.
    bool RownumConjunct(const vs::sql::Expr& c, Limit& limit) {
        // Returns true when the condition has been dealt with and must not be written any more. On
        // false the caller writes it as an ordinary condition, or refuses it when it mentions
        // ROWNUM.
        if (c.kind != EK::Binary || c.args.size() != 2) return false;
        auto isRownum = [](const vs::sql::Expr& x) {
            return x.kind == EK::Name && x.path.size() == 1 && !x.path.quoted[0] && x.path.parts[0] == "ROWNUM";
        };
        // Brought into the form with ROWNUM on the left: 10 >= ROWNUM turns into ROWNUM <= 10.
        std::string op = c.text;
        const vs::sql::Expr* val = nullptr;
        if (isRownum(*c.args[0])) val = c.args[1].get();
        else if (isRownum(*c.args[1])) {
            val = c.args[0].get();
            if (op == "<") op = ">";
            else if (op == ">") op = "<";
            else if (op == "<=") op = ">=";
            else if (op == ">=") op = "<=";
        } else {
            return false;
        }
        // The limit has to be known before a row is read, so only a number or a bind can be used.
        if (val->kind != EK::Number && val->kind != EK::Bind) return false;
        if ((op == ">" || op == ">=") && val->kind == EK::Number) {
            // ROWNUM only reaches 2 after a row numbered 1 was kept: more than 1 is no row at all
            double d = std::stod(val->text);
            if (op == ">" ? d < 1 : d <= 1) return true;  // always true
            // No row can meet the condition, and with val null the limit stays at its starting
            // value "0". ROWNUM > 5 thus gives LIMIT 0, while ROWNUM > 0 was dropped above as true
            // for all rows.
            op = "=";
            val = nullptr;
        }
        std::string lim = "0";
        if (val && val->kind == EK::Number) {
            const double d = std::strtod(val->text.c_str(), nullptr);
            // Fractions are rounded to the last whole row number that passes: ROWNUM <= 10.5 gives
            // 10, ROWNUM < 10 gives 9 and ROWNUM < 10.5 gives ceil(10.5) - 1 = 10. ROWNUM = 1
            // gives 1 and ROWNUM = 2 gives 0, since the second row is never reached.
            lim = std::to_string(op == "<=" ? RowLimit(std::floor(d)) : op == "<" ? RowLimit(std::ceil(d) - 1) : d == 1 ? 1 : 0);
        } else if (val) {
            std::string v;
            Expr(*val, v);
            // A bind's value is not known yet, so the same rounding is left to a function that the
            // engine calls when it evaluates the LIMIT.
            if (op == "<=" || op == "<") lim = "vs_rownum_limit(" + v + ", '" + op + "')";
            else if (op == "=") lim = "CASE WHEN " + v + " = 1 THEN 1 ELSE 0 END";
            else return false;
        }
        // Several ROWNUM conditions all have to hold, so the smallest of their limits counts.
        limit.sql = limit.any ? d_.Least(limit.sql, lim) : lim;
        limit.any = true;
        return true;
    }

    // A query that cannot return two rows: aggregates without GROUP BY, DUAL alone, a LIMIT 1.
    static bool AtMostOneRow(const vs::sql::Query& q, const std::string& sql) {
        // Looks at the end of the written text, since a limit is the last thing a query block
        // writes. A limit from a bind is not recognised, and the query then gets the check for a
        // second row.
        auto ends = [&](const char* tail) {
            std::size_t n = std::strlen(tail);
            return sql.size() >= n && sql.compare(sql.size() - n, n, tail) == 0;
        };
        if (ends(" LIMIT 1") || ends(" LIMIT 0")) return true;
        if (!q.core) return false;
        const Core& c = *q.core;
        // Without GROUP BY a select list made of aggregates gives one row, but every item has to
        // contain one for this test to say so.
        if (c.groupBy.empty() && !c.items.empty()) {
            bool all = true;
            for (const auto& it : c.items)
                if (it.expr->kind == EK::Star || !HasAggregate(*it.expr)) all = false;
            if (all) return true;
        }
        if (c.from.size() == 1 && c.from[0]->kind == FK::Table && IsDual(c.from[0]->path)) return true;
        return false;
    }

    static bool HasWindow(const vs::sql::Expr& e) {
        // ROWNUM counts as a window function here, because in a select list it is written as
        // row_number() OVER ().
        if (e.over) return true;
        if (e.kind == EK::Name && e.path.size() == 1 && !e.path.quoted[0] && e.path.parts[0] == "ROWNUM") return true;
        for (const auto& a : e.args)
            if (a && HasWindow(*a)) return true;
        return false;
    }

    // A LEFT JOIN whose optional side is a subquery, at any depth of the join.
    static bool OuterJoinsDerived(const FromItem& f) {
        if (f.kind != FK::Join) return false;
        if (f.joinType == "LEFT" && f.right && f.right->kind == FK::Sub) return true;
        return (f.left && OuterJoinsDerived(*f.left)) || (f.right && OuterJoinsDerived(*f.right));
    }

    static bool HasAggregate(const vs::sql::Expr& e) {
        // An aggregate with OVER does not group the rows, so it is not counted itself, though its
        // arguments are still looked at. Subqueries are not entered, as they group rows of their
        // own.
        if (e.kind == EK::Func && e.path.size() == 1 && Aggregates().count(e.path.parts[0]) && !e.over) return true;
        for (const auto& a : e.args)
            if (a && HasAggregate(*a)) return true;
        return false;
    }

    std::string DerivedName(const vs::sql::Expr& e) {
        // Gives an item without an alias the name Oracle gives it: a column its own name, anything
        // else its source text in upper case without blanks, so sum( x ) + 1 becomes SUM(X)+1.
        // Programs fetch columns by that name, and outer queries refer to it.
        if (e.kind == EK::Name && !e.outer) return e.path.parts.back();
        if (!ctx_.lexed) return "EXPR";
        std::string r;
        for (std::size_t i = e.tok; i < e.endTok && i < ctx_.lexed->tokens.size(); ++i) {
            const Token& t = ctx_.lexed->tokens[i];
            std::string raw(ctx_.source.substr(t.pos, t.len));
            if (t.kind == Tok::QuotedIdent) r += t.norm;
            else r += UpperAscii(raw);
        }
        return r;
    }

    // Every name and star of an expression, its subqueries' included.
    template <typename F>
    static void EachName(const vs::sql::Expr& e, F& fn) {
        if (e.kind == EK::Name || e.kind == EK::Star) fn(e);
        for (const auto& a : e.args)
            if (a) EachName(*a, fn);
        if (e.query) EachName(*e.query, fn);
        if (e.over) {
            for (const auto& p : e.over->partition)
                if (p) EachName(*p, fn);
            for (const auto& o : e.over->order)
                if (o.expr) EachName(*o.expr, fn);
        }
    }
    template <typename F>
    static void EachName(const FromItem& f, F& fn) {
        if (f.on) EachName(*f.on, fn);
        if (f.query) EachName(*f.query, fn);
        if (f.func) EachName(*f.func, fn);
        if (f.left) EachName(*f.left, fn);
        if (f.right) EachName(*f.right, fn);
    }
    template <typename F>
    static void EachName(const vs::sql::Query& q, F& fn) {
        for (const auto& c : q.with)
            if (c.query) EachName(*c.query, fn);
        if (q.core) {
            for (const auto& it : q.core->items)
                if (it.expr) EachName(*it.expr, fn);
            for (const auto& f : q.core->from) EachName(*f, fn);
            for (const auto* x : {q.core->where.get(), q.core->having.get()})
                if (x) EachName(*x, fn);
            for (const auto& g : q.core->groupBy)
                if (g) EachName(*g, fn);
        }
        if (q.left) EachName(*q.left, fn);
        if (q.right) EachName(*q.right, fn);
        for (const auto& o : q.orderBy)
            if (o.expr) EachName(*o.expr, fn);
    }

    // The joins of a FROM of one chain, `N JOIN A ... LEFT JOIN B ...`: the longest run of at
    // least kLookupRun LEFT JOINs to tables becomes a lateral subquery when nothing would read
    // differently: the run's tables are named outside it only by alias, in the select list and
    // in the ON of a later join; no column without a table's name is one of theirs.
    static constexpr std::size_t kLookupRun = 8;
    bool PlanLookups(const Core& c, const std::vector<OrderItem>* orderBy, const Scope& scope, Lookups& lookups) {
        // Takes a FROM apart into its chain of joins and looks for a run worth moving. It changes
        // `lookups` only when it returns true, so CoreQuery can use the joins as they were after a
        // refusal.
        if (c.from.size() != 1 || c.from[0]->kind != FK::Join) return false;
        std::vector<const FromItem*> joins;
        const FromItem* f = c.from[0].get();
        // Follows the left sides down from the last join to the first. A join on a right side
        // would break the simple relation between joins and sources, so such a FROM is left alone.
        for (; f->kind == FK::Join; f = f->left.get()) {
            if (!f->right || f->right->kind == FK::Join) return false;
            joins.push_back(f);
        }
        // In source order now: joins[i] brings in sources[i + 1], and sources[0] is the table the
        // chain starts from. The index arithmetic below rests on this.
        std::reverse(joins.begin(), joins.end());
        if (scope.sources.size() != joins.size() + 1) return false;
        // A join can be part of a run when it is a LEFT JOIN with ON to a table whose columns are
        // all known. Unknown columns would make it impossible to say whether an unqualified name
        // belongs to the run.
        auto lookup = [&](std::size_t i) {
            const FromItem& j = *joins[i];
            const Source& s = scope.sources[i + 1];
            return j.joinType == "LEFT" && j.right->kind == FK::Table && j.on && j.usingCols.empty() && !s.dual && s.known;
        };
        // Finds the longest run; of two equally long ones the first is taken. The join at `end`
        // has already failed the test, so the search goes on behind it.
        std::size_t best = 0, at = 0;
        for (std::size_t i = 0; i < joins.size(); ++i) {
            std::size_t end = i;
            while (end < joins.size() && lookup(end)) ++end;
            if (end - i > best) {
                best = end - i;
                at = i;
            }
            if (end > i) i = end;
        }
        if (best < kLookupRun) return false;
        // The names to watch for: aliases and columns of the run's tables, and the columns of all
        // tables. A source i belongs to the run when its join i - 1 lies between `at` and `at` +
        // best - 1.
        std::set<std::string> aliases, columns, anyColumn;
        for (std::size_t i = 0; i < scope.sources.size(); ++i) {
            const bool member = i > at && i <= at + best;
            if (member) aliases.insert(scope.sources[i].name);
            for (const auto& col : scope.sources[i].Columns()) {
                anyColumn.insert(col.name);
                if (member) columns.insert(col.name);
            }
        }
        bool ok = true;
        // where the run's tables may be named (by alias): the run itself, the select list, a later ON
        bool named = false;
        const std::set<std::string>* unnamed = &columns;
        // Run over every name of the query, subqueries included. `named` and `unnamed` are
        // captured by reference and changed between the calls, so the same test is stricter or
        // looser depending on the place being looked at.
        auto check = [&](const vs::sql::Expr& n) {
            const auto& p = n.path.parts;
            if (n.kind == EK::Star) {
                if (!p.empty() && aliases.count(p.back())) ok = false;
                return;
            }
            if (p.size() == 1 && unnamed->count(p[0])) ok = false;
            if (p.size() == 2 && aliases.count(p[0]) && !named) ok = false;
            if (p.size() >= 3 && aliases.count(p[1])) ok = false;
        };
        named = true;
        for (const auto& it : c.items) {
            // A bare star would have to list the columns of the run's tables in their old order,
            // which the subquery does not give.
            if (it.expr->kind == EK::Star && it.expr->path.empty()) return false;
            EachName(*it.expr, check);
        }
        for (std::size_t i = 0; i < joins.size(); ++i) {
            const bool member = i >= at && i < at + best;
            // inside the run a column without a table's name could mean a table outside it too
            unnamed = member ? &anyColumn : &columns;
            // The run's tables may be named in the run itself and in joins after it. A join before
            // it cannot know them yet, so a match there means another table of the same name, and
            // the plan is given up.
            named = member || i >= at + best;
            if (joins[i]->on) EachName(*joins[i]->on, check);
            if (joins[i]->right->query) EachName(*joins[i]->right->query, check);
        }
        unnamed = &columns;
        named = false;
        for (const auto* x : {c.where.get(), c.having.get()})
            if (x) EachName(*x, check);
        for (const auto& g : c.groupBy) EachName(*g, check);
        // ORDER BY is written after the run's columns are: it names a select list's column or
        // a table outside the run
        std::set<std::string> outputs;
        for (const auto& it : c.items)
            if (!it.alias.empty()) outputs.insert(it.alias);
        if (orderBy)
            for (const auto& item : *orderBy) {
                const vs::sql::Expr& x = *item.expr;
                // A plain name that is a select list alias refers to the result and does no harm,
                // even if a column of the run has the same name.
                if (x.kind == EK::Name && x.path.size() == 1 && outputs.count(x.path.parts[0])) continue;
                EachName(x, check);
            }
        if (!ok) return false;
        lookups.member.assign(scope.sources.size(), false);
        for (std::size_t i = at; i < at + best; ++i) lookups.member[i + 1] = true;
        lookups.first = joins[at];
        lookups.last = joins[at + best - 1];
        lookups.alias = "vs_lookups" + std::to_string(++lookupRuns_);
        // The place where the column list will go. The list is complete only when the select list
        // and the later joins have been written; the control characters around the name keep the
        // mark from being mistaken for SQL text.
        lookups.marker = "\x01" + lookups.alias + "\x01";
        return true;
    }

    // A column of a table of the scope's lateral run, read outside it: the run's own column.
    bool LookupColumn(const Resolved& r, const std::string& column, std::string& o) {
        Lookups* l = r.scope ? r.scope->lookups : nullptr;
        // Stands aside when the query has no run, while the run itself is being written, and for
        // tables outside it; the caller then writes alias.column as usual.
        if (!l || l->inside || r.sourceIndex < 0 || !l->member[static_cast<std::size_t>(r.sourceIndex)]) return false;
        const auto key = std::make_pair(r.sourceIndex, column);
        auto it = l->named.find(key);
        // The first reading of a column adds it to the run's list under a new name such as
        // vs_lookups1_1. Columns that are not read do not get into the subquery at all, which is
        // what keeps its rows narrow.
        if (it == l->named.end()) {
            std::string name = l->alias + "_" + std::to_string(l->columns.size() + 1);
            l->columns.push_back(Quote(r.source->name) + "." + Quote(column) + " AS " + Quote(name));
            it = l->named.emplace(key, std::move(name)).first;
        }
        o += Quote(l->alias) + "." + Quote(it->second);
        return true;
    }

    // Writes one SELECT block. The order of the steps is fixed: sources first, since names need
    // them; then the WHERE is sorted into limits, outer joins and the rest; then the select list,
    // the FROM and what follows. The caller is told through limitedOut that the block carries a
    // limit.
    Shape CoreQuery(const Core& c, const std::vector<OrderItem>* orderBy, std::string& o, Scope* parent,
                    bool* limitedOut = nullptr) {
        // The block starts with no sequences seen. The former set comes back through the
        // destructor, also when an error leaves the block.
        std::set<std::string> seenOuter;
        seenOuter.swap(nextvalSeen_);
        struct RestoreSeen {
            std::set<std::string>& live;
            std::set<std::string>& saved;
            ~RestoreSeen() { live.swap(saved); }
        } restoreSeen{nextvalSeen_, seenOuter};
        Scope scope;
        scope.parent = parent;
        FlushComments(o, c.tok);
        {
            Scope* save = scope_;
            scope_ = &scope;
            for (const auto& f : c.from) AddSources(*f, scope);
            scope_ = save;
        }
        Scope* save = scope_;
        scope_ = &scope;

        // WHERE: ROWNUM limits and (+) joins
        std::vector<const vs::sql::Expr*> conj;
        SplitAnd(c.where.get(), conj);
        Limit limit;
        std::vector<const vs::sql::Expr*> rest;
        for (const auto* x : conj) {
            // Used up as a limit, the condition leaves the WHERE. If it mentions ROWNUM in another
            // way it is refused, because there is no row number to compare at that point.
            if (RownumConjunct(*x, limit)) continue;
            if (MentionsRownum(*x)) Unsupported("ROWNUM in this condition");
            rest.push_back(x);
        }
        bool agg = false;
        if (limit.any) {
            // Grouping matters only beside a ROWNUM limit, so it is worked out only then.
            agg = !c.groupBy.empty() || c.having;
            for (const auto& it : c.items)
                if (it.expr->kind != EK::Star && HasAggregate(*it.expr)) agg = true;
        }
        // For each remaining condition the index of the source its (+) makes optional, or -1 when
        // it is an ordinary one. deps holds, for each optional source, the sources its conditions
        // read, which must be in the FROM before it can be joined.
        std::vector<int> outerOf(rest.size(), -1);
        std::vector<std::set<int>> deps(scope.sources.size());
        bool anyOuter = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            std::set<int> outers, refs;
            bool inOr = false;
            Walk(*rest[i], [&](const vs::sql::Expr& n, bool insideOr) {
                int s = -1;
                if (n.outer) {
                    s = SourceOf(n);
                    if (s < 0) Unsupported("(+) on a column not in FROM");
                    outers.insert(s);
                    if (insideOr) inOr = true;
                } else if (n.path.size() >= 2 || ctx_.catalog) {
                    // An unqualified name can be placed only with the help of a catalog. Names
                    // from an outer query give -1 and do not count as something to wait for.
                    s = SourceOf(n);
                    if (s >= 0) refs.insert(s);
                }
            });
            if (outers.empty()) continue;
            if (inOr) Fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            if (outers.size() > 1) Fail(1468, "a predicate may reference only one outer-joined table");
            int s = *outers.begin();
            outerOf[i] = s;
            // A condition may name the optional table several times; it must not be made to wait
            // for itself.
            refs.erase(s);
            deps[s].insert(refs.begin(), refs.end());
            anyOuter = true;
        }
        if (anyOuter) {
            for (const auto& f : c.from)
                if (f->kind == FK::Join) Fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        }

        // SQLite reads a derived table on the optional side of an outer join whole, into a
        // table of its own, when the query is DISTINCT, where Oracle joins it row by row: the
        // same rows are kept apart by grouping on every column instead, which lets it join in.
        bool groupedDistinct = c.distinct && c.groupBy.empty() && !c.having && !limit.any && orderBy &&
                               !orderBy->empty() && !c.items.empty();
        if (groupedDistinct) {
            const bool derived =
                std::any_of(c.from.begin(), c.from.end(), [](const auto& f) { return OuterJoinsDerived(*f); }) ||
                std::any_of(outerOf.begin(), outerOf.end(), [&](int s) {
                    const FromItem* item = s >= 0 ? scope.sources[static_cast<std::size_t>(s)].item : nullptr;
                    return item && item->kind == FK::Sub;
                });
            const bool plain = std::none_of(c.items.begin(), c.items.end(), [](const SelectItem& it) {
                return it.expr->kind == EK::Star || HasAggregate(*it.expr) || HasWindow(*it.expr);
            });
            // Grouping can stand in for DISTINCT only when each item is a plain value: a star
            // cannot be grouped by position, and aggregates and window functions are worked out
            // after the grouping.
            groupedDistinct = derived && plain;
        }
        // Lives until the end of the block, as scope.lookups points to it. The run is planned only
        // where no other rewriting of the same FROM is at work.
        Lookups lookups;
        if (narrowLookups_ && !anyOuter && !limit.any && !groupedDistinct && PlanLookups(c, orderBy, scope, lookups))
            scope.lookups = &lookups;
        o += "SELECT ";
        FlushComments(o, c.tok);
        if (c.distinct && !groupedDistinct) o += "DISTINCT ";
        Shape shape;
        // A query on DUAL alone is written as a SELECT without FROM, which gives one row in the
        // engines too.
        bool onlyDual = OnlyDual();
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const SelectItem& it = c.items[i];
            if (i) o += ", ";
            FlushComments(o, it.expr->tok);
            if (it.expr->kind == EK::Star) {
                if (it.expr->path.empty()) {
                    if (onlyDual) {
                        o += "'X' AS \"DUMMY\"";
                        shape.cols.push_back({"DUMMY", SqlType::Text});
                        continue;
                    }
                    o += "*";
                    for (const auto& s : scope.sources) {
                        if (s.dual) continue;
                        // Marked as unknown before the source's own columns are added, so that the
                        // count of reliable places ends with the source before it.
                        if (!s.known) shape.Unknown();
                        for (const auto& col : s.Columns()) shape.cols.push_back({col.name, col.type});
                    }
                } else {
                    Resolved r;
                    const std::string& alias = it.expr->path.parts.back();
                    // The alias of a star must belong to this block; FindAlias would also find one
                    // of an outer query, whose columns cannot be listed here.
                    if (!FindAlias(alias, r) || r.scope != &scope) Fail(904, "\"" + alias + "\": invalid identifier");
                    o += Quote(alias) + ".*";
                    if (!r.source->known) shape.Unknown();
                    for (const auto& col : r.source->Columns()) shape.cols.push_back({col.name, col.type});
                }
                continue;
            }
            rownumAllowed_ = true;
            SqlType t = Expr(*it.expr, o);
            rownumAllowed_ = false;
            std::string name = !it.alias.empty() ? it.alias : DerivedName(*it.expr);
            // Every item is given its name explicitly, because the engines would choose other
            // names for expressions than Oracle does, and outer queries read the columns by name.
            o += " AS " + Quote(name);
            shape.cols.push_back({name, t});
        }
        std::string from;
        if (!onlyDual) {
            if (!anyOuter) {
                std::size_t next = 0;
                bool first = true;
                for (const auto& f : c.from) {
                    if (f->kind == FK::Table && IsDual(f->path) && c.from.size() > 1) {
                        // DUAL beside other tables adds one row and one known value, so it can be
                        // left out of the FROM. Its source must still be passed over, or the next
                        // table would get its name.
                        ++next;
                        continue;
                    }
                    if (!first) from += ", ";
                    first = false;
                    // Written into a text of its own: the run's columns have to be filled in, and
                    // a ROWNUM limit may need the whole FROM inside a subquery.
                    FromSql(*f, next, from);
                }
            } else {
                OuterJoinFrom(rest, outerOf, deps, from);
            }
        }
        std::vector<std::pair<std::string, std::string>> conds;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            // Conditions with (+) belong to the ON of their join. In the WHERE they would throw
            // out the very rows the outer join adds.
            if (outerOf[i] >= 0) continue;
            std::string x;
            FlushComments(x, rest[i]->tok);
            Operand(*rest[i], x, kAnd);
            conds.emplace_back("AND", std::move(x));
        }
        std::string where = conds.empty() ? std::string() : " WHERE " + Balanced(std::move(conds), false);
        // Oracle numbers the rows ROWNUM counts as they are read, before it sorts, removes
        // duplicates or computes analytic functions: the limit goes on the rows of the one table.
        bool windows = false;
        for (const auto& it : c.items)
            if (it.expr->kind != EK::Star && HasWindow(*it.expr)) windows = true;
        // The limit goes inside when something after it would change which rows are counted: a
        // sort, DISTINCT, a window function or grouping. It takes a single source, since the
        // columns of several could not keep their table names behind one subquery.
        bool rownumFirst = limit.any && !onlyDual && !anyOuter && scope.sources.size() == 1 && !scope.sources[0].dual &&
                           ((orderBy && !orderBy->empty()) || c.distinct || windows || agg);
        // ROWNUM limits the rows read before they are grouped: only the one table's rows can be
        if (agg && !rownumFirst) Unsupported("ROWNUM with aggregation");
        if (rownumFirst) {
            // rows in the order they were stored, as Oracle's full scan reads them
            const Source& only = scope.sources[0];
            // Only a real table has a rowid to sort by; a view or a WITH query is read in the
            // order it gives.
            bool table = only.item && only.item->kind == FK::Table && ctx_.catalog && ctx_.catalog->IsTable(only.sqliteName);
            // (an inline view without a name keeps none inside: this one is named for the engine)
            o += " FROM (SELECT * FROM " + from + where + (table ? " ORDER BY " + Quote(only.name) + ".rowid" : std::string()) +
                 " LIMIT " + limit.sql + ") AS " + Quote(only.name.empty() ? std::string("vs_rownum") : only.name);
        } else if (!onlyDual) {
            if (scope.lookups) {
                // every column of the run read outside it has been named by now
                std::string columns;
                for (const std::string& c : lookups.columns) columns += (columns.empty() ? "" : ", ") + c;
                // No column of the run is read outside, yet a SELECT needs a list. The run still
                // has to be joined, as its joins may multiply the rows.
                if (columns.empty()) columns = "NULL AS " + Quote(lookups.alias + "_none");
                const std::size_t at = from.find(lookups.marker);
                if (at == std::string::npos) Unsupported("these joins on this engine");
                from.replace(at, lookups.marker.size(), columns);
            }
            o += " FROM " + from + where;
        } else {
            // A WHERE without FROM decides whether the single row is returned.
            o += where;
        }
        if (!c.groupBy.empty()) {
            o += " GROUP BY ";
            for (std::size_t i = 0; i < c.groupBy.size(); ++i) {
                if (i) o += ", ";
                Expr(*c.groupBy[i], o);
            }
        } else if (groupedDistinct) {
            // Groups by the positions of the select list, one per item, so that two rows are
            // merged only when they agree in all of them, as DISTINCT would do.
            o += " GROUP BY ";
            for (std::size_t i = 1; i <= c.items.size(); ++i) o += (i > 1 ? ", " : "") + std::to_string(i);
        }
        if (c.having) {
            o += " HAVING ";
            Expr(*c.having, o);
        }
        if (orderBy && !orderBy->empty()) {
            o += " ORDER BY ";
            // Tables behind a (+) may be filled with NULLs, so the NOT NULL of their columns says
            // nothing about the sort keys.
            std::vector<bool> optional(scope.sources.size(), false);
            for (int s : outerOf)
                if (s >= 0) optional[static_cast<std::size_t>(s)] = true;
            OrderItems(*orderBy, o, NeverNullKeys(*orderBy, c, optional));
        }
        if (limit.any && !rownumFirst) o += " LIMIT " + limit.sql;
        // Tells a compound query that this member ends in a limit and must be wrapped before it is
        // joined to others.
        if (limitedOut) *limitedOut = limit.any;
        scope_ = save;
        return shape;
    }

    void OuterJoinFrom(const std::vector<const vs::sql::Expr*>& rest, const std::vector<int>& outerOf,
                       const std::vector<std::set<int>>& deps, std::string& o) {
        // Turns the comma list with (+) into joins. For a.id = b.id(+) AND b.x = c.x(+) source b
        // waits for a and c waits for b, which gives a LEFT JOIN b ON ... LEFT JOIN c ON ...,
        // whatever order the FROM lists them in.
        const std::size_t n = scope_->sources.size();
        std::vector<bool> optional(n, false), done(n, false);
        for (int s : outerOf)
            if (s >= 0) optional[static_cast<std::size_t>(s)] = true;
        auto emitSource = [&](std::size_t i) {
            // A copy of the index, because FromSql moves it on and the order of writing is not the
            // order of the sources here.
            std::size_t next = i;
            FromSql(*scope_->sources[i].item, next, o);
            done[i] = true;
        };
        bool first = true;
        // Writes each optional source whose requirements are met, and goes round again as long as
        // one was written, since it may have been what another was waiting for. Nothing is written
        // before the first ordinary source, as a LEFT JOIN needs a left side.
        auto emitReady = [&]() {
            bool progress = true;
            while (progress) {
                progress = false;
                for (std::size_t i = 0; i < n; ++i) {
                    if (done[i] || !optional[i] || first) continue;
                    bool ready = true;
                    for (int d : deps[i])
                        if (!done[static_cast<std::size_t>(d)]) ready = false;
                    if (!ready) continue;
                    o += " LEFT JOIN ";
                    emitSource(i);
                    o += " ON ";
                    bool firstOn = true;
                    // Lets Name accept the (+) marks, which are allowed in these conditions and
                    // nowhere else. The mark itself is not written; its meaning is in the LEFT
                    // JOIN.
                    allowOuter_ = true;
                    for (std::size_t k = 0; k < rest.size(); ++k) {
                        if (outerOf[k] != static_cast<int>(i)) continue;
                        if (!firstOn) o += " AND ";
                        firstOn = false;
                        Operand(*rest[k], o, kAnd);
                    }
                    allowOuter_ = false;
                    progress = true;
                }
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            // Optional sources are left to emitReady. DUAL counts as done without being written,
            // so a source that refers to it does not wait in vain.
            if (optional[i] || scope_->sources[i].dual) {
                if (scope_->sources[i].dual) done[i] = true;
                continue;
            }
            if (!first) o += ", ";
            first = false;
            emitSource(i);
            // Called after each ordinary table, so a join stands as soon as the tables it reads
            // are there.
            emitReady();
        }
        emitReady();
        // What is still not written depends on itself through a circle of (+) conditions, or there
        // is no ordinary table to start from; Oracle refuses such a query with ORA-01416.
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i]) Fail(1416, "two tables cannot be outer-joined to each other");
    }

    // ------------------------------------------------------------ DML
    Source TargetSource(const Stmt& s) {
        // Describes the table a DML statement changes. It has no FROM item, and its columns, when
        // the catalog knows them, decide how the values are stored.
        if (IsDual(s.table)) Fail(1031, "insufficient privileges");
        Source src;
        src.path = s.table;
        src.sqliteName = TableName(s.table);
        src.schema = LinkPrefix(s.table);
        src.name = s.alias.empty() ? s.table.parts.back() : s.alias;
        src.columns = CatalogColumns(src.sqliteName);
        src.known = src.columns != nullptr;
        return src;
    }

    // Returns a pointer into the source's column list, or null when the column is not known;
    // Coerce then leaves the value alone.
    const ColumnDef* FindDef(const Source& s, const std::string& col) {
        for (const auto& c : s.Columns())
            if (c.name == col) return &c;
        return nullptr;
    }

    // Stores a value as an Oracle column of that type would hold it.
    std::string Coerce(const std::string& v, SqlType t, const ColumnDef* def) {
        // Returns the value unchanged when the column would hold it as it is, and Store takes an
        // unchanged text to mean that no storing is needed. A NULL needs none for any type.
        if (!def || v == "NULL") return v;
        switch (def->type) {
            case SqlType::Number:
                // A column with a scale rounds and checks: a value x for NUMBER(10,2) becomes
                // vs_store_num(x, 2, 10), scale first. Without a scale only values that are not
                // known to be numbers need the call.
                if (def->scale >= 0)
                    return "vs_store_num(" + v + ", " + std::to_string(def->scale) + ", " +
                           std::to_string(def->precision) + ")";
                if (t != SqlType::Number) return "vs_store_num(" + v + ", NULL, NULL)";
                return v;
            case SqlType::Date:
                if (t == SqlType::Date) return v;
                return "vs_store_date(" + v + ")";
            case SqlType::Text:
                if (def->blankPadded)
                    return "vs_store_char(" + v + ", " + std::to_string(def->size) + ", " + Kind(t) + ")";
                // The call is needed for either of two reasons: a size that must be checked, or a
                // value that is not a text yet and has to become one. The type's letter tells the
                // function whether it got a date or a number.
                if (def->size > 0 || t != SqlType::Text)
                    return "vs_store_text(" + v + ", " + std::to_string(def->size) + ", " + Kind(t) + ")";
                return v;
            default: return v;
        }
    }

    // The value e (written as x) stored into a column: a bind's storing is noted for the engine,
    // which does it itself in the storedBinds form of the statement.
    std::string Store(const vs::sql::Expr& e, const std::string& x, SqlType t, const ColumnDef* def) {
        std::string stored = Coerce(x, t, def);
        // Only a bind whose value would really be changed is of interest; for the rest the stored
        // text is final. `def` is not null beyond this point, since Coerce gives back x for a null
        // one.
        if (e.kind != EK::Bind || stored == x) return stored;
        std::size_t idx = bindIndex_.at(UpperAscii(e.text));
        BindStore r;
        switch (def->type) {
            case SqlType::Number:
                r.kind = BindStore::Number;
                // Without a declared scale the rule keeps its own initial values and states only
                // that the column holds numbers.
                if (def->scale >= 0) {
                    r.scale = def->scale;
                    r.precision = def->precision;
                }
                break;
            case SqlType::Date: r.kind = BindStore::Date; break;
            default:
                r.kind = def->blankPadded ? BindStore::Char : BindStore::Text;
                r.size = def->size;
        }
        if (storeRules_.size() < idx) storeRules_.resize(idx);
        storeRules_[idx - 1] = r;
        const bool atBind = idx <= ctx_.storedAtBind.size() && ctx_.storedAtBind[idx - 1];
        // In the first making storedAtBind is empty and the storing stays in the SQL. In the form
        // made for it the bare bind is written, and whoever binds the value has to store it by the
        // noted rule.
        return atBind ? x : stored;
    }

    void Insert(const Stmt& s, std::string& o, Translation& t) {
        Source target = TargetSource(s);
        // The values of an INSERT see no table, so they are written in an empty scope and a column
        // name in them is not resolved.
        Scope scope;
        Object(s.table, t);
        o += "INSERT INTO " + target.schema + ObjectRef(target.sqliteName);
        std::vector<std::string> cols = s.columns;
        // An INSERT without a column list gets one from the catalog. Each value can then be
        // matched with its column, and the order no longer depends on the engine's table.
        if (cols.empty() && target.known)
            for (const auto& c : target.Columns()) cols.push_back(c.name);
        if (!cols.empty()) {
            o += " (";
            for (std::size_t i = 0; i < cols.size(); ++i) o += (i ? ", " : "") + Quote(cols[i]);
            o += ")";
        }
        if (!s.values.empty()) {
            // Fewer values than columns is ORA-00947, more is ORA-00913. Without a known list the
            // engine has to do the counting.
            if (!cols.empty() && cols.size() != s.values.size())
                Fail(s.values.size() < cols.size() ? 947 : 913,
                     s.values.size() < cols.size() ? "not enough values" : "too many values");
            Scope* save = scope_;
            scope_ = &scope;
            o += " VALUES (";
            for (std::size_t i = 0; i < s.values.size(); ++i) {
                if (i) o += ", ";
                std::string x;
                SqlType ty = Expr(*s.values[i], x);
                o += Store(*s.values[i], x, ty, i < cols.size() ? FindDef(target, cols[i]) : nullptr);
            }
            o += ")";
            scope_ = save;
            return;
        }
        std::string inner;
        Shape shape = Query(*s.query, inner, nullptr);
        // Storing each value needs the columns on both sides, matched by position. If one side is
        // not fully known, the query is put behind the INSERT unchanged.
        bool coerce = target.known && !cols.empty() && shape.complete && shape.cols.size() == cols.size();
        if (!coerce) {
            o += " " + inner;
            return;
        }
        // the inner result is read back by position so each value is stored as its column expects
        std::string names;
        for (std::size_t i = 0; i < cols.size(); ++i) names += (i ? ", " : "") + Quote(std::to_string(i + 1));
        std::string head = "WITH \"_inner\"(" + names + ") AS (" + inner + ") ";
        // The result reads WITH "_inner"("1", "2") AS (query) INSERT INTO t (a, b) SELECT ... FROM
        // "_inner". The columns are called by their numbers, so items with equal names in the
        // query do not matter. Statement looks for this WITH at the start when it adds hoisted
        // views.
        o = head + o + " SELECT ";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i) o += ", ";
            o += Coerce("\"_inner\"." + Quote(std::to_string(i + 1)), shape.cols[i].type, FindDef(target, cols[i]));
        }
        o += " FROM \"_inner\"";
    }

    void Update(const Stmt& s, std::string& o, Translation& t) {
        Source target = TargetSource(s);
        Object(s.table, t);
        Scope scope;
        // The table itself is the only source, so names in SET and WHERE find its columns, and
        // subqueries see it as the scope around them.
        scope.sources.push_back(target);
        Scope* save = scope_;
        scope_ = &scope;
        o += "UPDATE " + target.schema + ObjectRef(target.sqliteName);
        if (target.name != target.sqliteName) o += " AS " + Quote(target.name);
        o += " SET ";
        for (std::size_t i = 0; i < s.sets.size(); ++i) {
            const SetItem& it = s.sets[i];
            if (i) o += ", ";
            if (it.cols.size() == 1) {
                std::string x;
                SqlType ty = Expr(*it.value, x);
                // The column on the left stays without a table name, as UPDATE demands; the value
                // goes through Store and may be left to the binding.
                o += Quote(it.cols[0]) + " = " + Store(*it.value, x, ty, FindDef(scope.sources[0], it.cols[0]));
            } else {
                o += "(";
                for (std::size_t k = 0; k < it.cols.size(); ++k) o += (k ? ", " : "") + Quote(it.cols[k]);
                o += ") = ";
                // Several columns at once can only be set from a subquery.
                if (it.value->kind != EK::Subquery) Fail(936, "missing expression");
                std::string q;
                Shape sh = Query(*it.value->query, q, scope_);
                if (sh.complete && sh.cols.size() < it.cols.size()) Fail(947, "not enough values");
                if (sh.complete && sh.cols.size() > it.cols.size()) Fail(913, "too many values");
                // The columns are needed by name for the conversions. If a star hides them the
                // subquery is used as it is.
                if (!sh.complete && sh.positional < it.cols.size()) {
                    o += "(" + q + ")";
                    continue;
                }
                // one row at most (ORA-01427), each value stored as its column expects
                o += "(SELECT ";
                for (std::size_t k = 0; k < it.cols.size(); ++k)
                    o += (k ? ", " : "") + Coerce(d_.SingleValue(Quote(sh.cols[k].name)), sh.cols[k].type,
                                                  FindDef(scope.sources[0], it.cols[k]));
                const std::string name = d_.ViewName(1);
                o += " FROM (" + q + ")" + (name.empty() ? "" : " AS " + name) + ")";
            }
        }
        if (s.where) {
            o += " WHERE ";
            Expr(*s.where, o);
        }
        scope_ = save;
    }

    void Delete(const Stmt& s, std::string& o, Translation& t) {
        Source target = TargetSource(s);
        Object(s.table, t);
        Scope scope;
        // The target is the scope's only source, so the condition and its subqueries resolve names
        // against it.
        scope.sources.push_back(target);
        Scope* save = scope_;
        scope_ = &scope;
        o += "DELETE FROM " + target.schema + ObjectRef(target.sqliteName);
        if (target.name != target.sqliteName) o += " AS " + Quote(target.name);
        if (s.where) {
            o += " WHERE ";
            Expr(*s.where, o);
        }
        scope_ = save;
    }

    // ------------------------------------------------------------ DDL
    // A column's definition; `keys`, when given, takes its PRIMARY KEY or UNIQUE instead.
    std::string ColumnSql(const ColumnSpec& c, std::vector<TableSql::Key>* keys = nullptr) {
        std::string o = Quote(c.name) + " " + d_.ColumnType(c.def, c.typeText);
        if (c.defaultExpr) {
            std::string x;
            // A default cannot name a column, so it is written in an empty scope whatever scope is
            // current.
            Scope empty;
            Scope* save = scope_;
            scope_ = &empty;
            Expr(*c.defaultExpr, x);
            scope_ = save;
            // DEFAULT NULL says the same as no default and is left out.
            if (x != "NULL") o += " DEFAULT (" + x + ")";
        }
        if (c.notNull) o += " NOT NULL";
        // With `keys` given the column's key goes into that list and out of the definition.
        // CreateTable asks for this with temporary tables, where the dialect may have to widen the
        // key.
        if (keys && (c.primaryKey || c.unique)) keys->push_back({c.primaryKey ? "PRIMARY KEY" : "UNIQUE", {c.name}});
        else if (c.primaryKey) o += " PRIMARY KEY";
        else if (c.unique) o += " UNIQUE";
        if (c.check) {
            // No scope is given, so the names are written quoted, as they stand, and the engine
            // matches them with the columns of the table.
            Scope empty;
            Scope* save = scope_;
            scope_ = &empty;
            o += " CHECK (";
            Expr(*c.check, o);
            o += ")";
            scope_ = save;
        }
        if (!c.refTable.empty()) {
            o += " REFERENCES " + ObjectRef(TableName(c.refTable));
            if (!c.refCols.empty()) o += " (" + QuotedList(c.refCols) + ")";
            if (!c.onDelete.empty()) o += " ON DELETE " + c.onDelete;
        }
        return o;
    }

    static std::string QuotedList(const std::vector<std::string>& v) {
        std::string r;
        for (std::size_t i = 0; i < v.size(); ++i) r += (i ? ", " : "") + Quote(v[i]);
        return r;
    }

    void CreateTable(const Stmt& s, std::string& o, Translation& t) {
        t.kind = StatementKind::CreateTable;
        Object(s.table, t);
        t.temporary = s.temporary;
        // ON COMMIT has a meaning only for a temporary table; for another one the flag is dropped.
        t.onCommitDelete = s.temporary && s.onCommitDelete;
        for (const auto& c : s.columnSpecs) {
            t.columns.push_back(c.def);
            // The definition does not carry NOT NULL itself here, so it is copied from the
            // specification; the sorting of queries relies on it.
            t.columns.back().notNull = c.notNull;
        }
        TableSql table;
        table.name = t.sqliteName;
        table.temporary = s.temporary;
        table.onCommitDelete = t.onCommitDelete;
        // a temporary table's keys are each session's: the dialect may key them by session
        for (const auto& c : s.columnSpecs) {
            table.names.push_back(c.name);
            table.columns.push_back(ColumnSql(c, s.temporary ? &table.keys : nullptr));
        }
        for (const auto& tc : s.constraints) {
            if (tc.kind == "CHECK") {
                Scope empty;
                Scope* save = scope_;
                scope_ = &empty;
                std::string c = "CHECK (";
                Expr(*tc.check, c);
                table.constraints.push_back(c + ")");
                scope_ = save;
            } else if (tc.kind == "FOREIGN KEY") {
                std::string c = "FOREIGN KEY (" + QuotedList(tc.cols) + ") REFERENCES " + ObjectRef(TableName(tc.refTable));
                if (!tc.refCols.empty()) c += " (" + QuotedList(tc.refCols) + ")";
                if (!tc.onDelete.empty()) c += " ON DELETE " + tc.onDelete;
                table.constraints.push_back(std::move(c));
            } else {
                // What is neither a CHECK nor a FOREIGN KEY is a PRIMARY KEY or UNIQUE, and these
                // are handed over unwritten so that the dialect can change their columns.
                table.keys.push_back({tc.kind, tc.cols});
            }
        }
        o += d_.CreateTable(table);
    }

    void CreateView(const Stmt& s, std::string& o, Translation& t) {
        t.kind = StatementKind::CreateView;
        Object(s.table, t);
        // OR REPLACE is written as two statements, a drop that accepts a missing view and the
        // creation.
        if (s.orReplace) o += "DROP VIEW IF EXISTS " + ObjectRef(t.sqliteName) + "; ";
        o += "CREATE VIEW " + ObjectRef(t.sqliteName);
        if (!s.columns.empty()) o += " (" + QuotedList(s.columns) + ")";
        o += " AS ";
        // Marks the spot behind AS: a WITH made from deep inline views must become part of the
        // view's query, not stand before CREATE.
        queryStart_ = o.size();
        Shape shape = Query(*s.query, o, nullptr);
        bool typed = shape.complete;
        for (std::size_t i = 0; i < shape.cols.size(); ++i) {
            ColumnDef d;
            // The names listed with the view win over those of its query; behind the end of the
            // list the query's own are used.
            d.name = i < s.columns.size() ? s.columns[i] : shape.cols[i].name;
            d.type = shape.cols[i].type;
            t.columns.push_back(d);
        }
        // a view whose columns the catalog could not type is left to the database's own account
        if (!typed) t.columns.clear();
    }

    void CreateIndex(const Stmt& s, std::string& o, Translation& t) {
        t.kind = StatementKind::CreateIndex;
        Object(s.table, t);
        // The indexed table is the only source and is given without its columns. The index entries
        // are written through Expr, so an index on a function works like one on a column.
        Source target;
        target.sqliteName = TableName(s.onTable);
        target.name = target.sqliteName;
        Scope scope;
        scope.sources.push_back(target);
        Scope* save = scope_;
        scope_ = &scope;
        o += s.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
        o += IndexName(t.sqliteName) + " ON " + ObjectRef(target.sqliteName) + " (";
        for (std::size_t i = 0; i < s.indexColumns.size(); ++i) {
            if (i) o += ", ";
            Expr(*s.indexColumns[i].expr, o);
            if (s.indexColumns[i].desc) o += " DESC";
        }
        o += ")";
        scope_ = save;
    }

    void AlterAdd(const Stmt& s, std::string& o, Translation& t) {
        t.kind = StatementKind::AlterTable;
        Object(s.table, t);
        for (std::size_t i = 0; i < s.columnSpecs.size(); ++i) {
            if (i) o += "; ";
            // One ALTER TABLE for each column, parted by semicolons, since a single one takes one
            // ADD COLUMN in SQLite.
            o += "ALTER TABLE " + ObjectRef(t.sqliteName) + " ADD COLUMN " + ColumnSql(s.columnSpecs[i]);
            t.columns.push_back(s.columnSpecs[i].def);
            t.columns.back().notNull = s.columnSpecs[i].notNull;
        }
    }

    void Drop(const Stmt& s, std::string& o, Translation& t) {
        Object(s.table, t);
        // A sequence is not an object of the engine's SQL here, so its kind and names are all
        // there is to say.
        if (s.dropWhat == "SEQUENCE") {
            t.kind = StatementKind::DropSequence;
            return;
        }
        t.kind = s.dropWhat == "TABLE" ? StatementKind::DropTable
               : s.dropWhat == "VIEW"  ? StatementKind::DropView
                                       : StatementKind::DropIndex;
        o += "DROP " + s.dropWhat + " " + ObjectRef(t.sqliteName);
    }
};

// A test on a bind alone that a query's WHERE reaches through AND and OR (Translation::bindTests).
struct FoundTest {
    // Points into the parsed tree and is valid as long as that tree is. The folds are keyed by
    // this same address, so they fit only the parse they were found in.
    const Expr* node;
    std::string bind;
    Translation::BindTest test;
    int depth = 0;  // the ANDs and ORs above it, the WHERE's own ANDs not counted
    std::size_t bit = 0;  // its outcome's bit in a mask: the same test of the same bind shares one
};

// Each combination of outcomes is a statement of its own: three tests make eight. Where there
// are more, the shallowest are taken (an OR beside a column's condition, an NVL of the column),
// the others staying as written.
constexpr std::size_t kMaxBindTests = 3;

// What a statement made again later (a folded or a dated form) keeps of its first making: its
// text and context, its binds' order, and its parse when that was the statement's own.
struct MadeAgain {
    std::string source;
    std::string schema, link;
    Catalog* catalog;
    Dialect dialect;
    std::vector<std::string> binds;
    std::shared_ptr<const vs::sql::Parsed> kept;

    // Copies what it needs from the context, since the context is gone by the time a form is asked
    // for. The catalog is kept as a bare pointer and has to outlive the translation.
    MadeAgain(const EmitContext& ctx, std::vector<std::string> binds, std::shared_ptr<const vs::sql::Parsed> kept)
        : source(ctx.source), schema(ctx.defaultSchema), link(ctx.defaultLink), catalog(ctx.catalog),
          dialect(ctx.dialect), binds(std::move(binds)), kept(std::move(kept)) {}
    std::shared_ptr<const vs::sql::Parsed> Parsed() const {
        // Uses the kept parse when there is one and otherwise parses the text anew, which gives
        // the same tree at other addresses.
        return kept ? kept : std::make_shared<const vs::sql::Parsed>(Parse(source));
    }
    // The context of the statement as first made, over `parsed` (which must outlive it).
    EmitContext Context(const std::shared_ptr<const vs::sql::Parsed>& parsed) const {
        // The bind order points into this object and the tokens into `parsed`, so both must stay
        // until the emission is over. With the order given, the new form numbers its binds like
        // the first one and can be run with the same list of values.
        EmitContext c;
        c.lexed = &parsed->lexed;
        c.source = source;
        c.catalog = catalog;
        c.dialect = dialect;
        c.defaultSchema = schema;
        c.defaultLink = link;
        c.bindOrder = &binds;
        return c;
    }
};

// Binds of + and - told apart by their values' kinds (Translation::dated): each combination is a
// statement of its own; a bind past these keeps the type the text gives it.
constexpr std::size_t kMaxDatedBinds = 3;

// ":b = literal" or ":b <> literal" (either way round), as a test.
bool BindComparison(const Expr& e, FoundTest& found) {
    // Takes comparisons of one bind with one literal and refuses two binds: after the exchange the
    // other side is then neither a text nor a number. An empty literal is left out, because
    // comparing with NULL gives neither true nor false.
    if (e.kind != EK::Binary || (e.text != "=" && e.text != "<>") || e.args.size() != 2) return false;
    const Expr* bind = e.args[0].get();
    const Expr* lit = e.args[1].get();
    if (bind->kind != EK::Bind) std::swap(bind, lit);
    if (bind->kind != EK::Bind) return false;
    Translation::BindTest t;
    t.kind = e.text == "=" ? Translation::BindTest::Equals : Translation::BindTest::Differs;
    if (lit->kind == EK::String && !lit->text.empty()) {
        t.text = lit->text;
    } else if (lit->kind == EK::Number && !lit->text.empty() &&
               lit->text.find_first_not_of("0123456789.") == std::string::npos &&
               std::count(lit->text.begin(), lit->text.end(), '.') <= 1 && lit->text != ".") {
        t.number = true;
        t.value = std::strtod(lit->text.c_str(), nullptr);
    } else {
        return false;
    }
    found = {&e, bind->text, t};
    return true;
}

// ":b IS NULL" or ":b IS NOT NULL", as a test.
bool BindIsNull(const Expr& e, FoundTest& found) {
    // Given and Null are the two ways of asking the same thing; NOT turns one into the other.
    if (e.kind != EK::IsNull || e.args.size() != 1 || e.args[0]->kind != EK::Bind) return false;
    Translation::BindTest t;
    t.kind = e.negated ? Translation::BindTest::Given : Translation::BindTest::Null;
    found = {&e, e.args[0]->text, t};
    return true;
}

// "column = NVL(:b, column)" (or COALESCE, either way round): the NVL, as a test of the bind.
bool NvlOfItself(const Expr& e, FoundTest& found) {
    // Looks for the optional filter in both directions. The column must be spelled the same inside
    // and outside the NVL, with the same qualifier and quoting. The node noted is the NVL, not the
    // comparison, so that folding replaces only the function and the comparison stays.
    if (e.kind != EK::Binary || e.text != "=" || e.args.size() != 2) return false;
    for (int i = 0; i < 2; ++i) {
        const Expr& f = *e.args[static_cast<std::size_t>(i)];
        const Expr& col = *e.args[static_cast<std::size_t>(1 - i)];
        if (f.kind != EK::Func || f.path.size() != 1 || f.path.quoted[0] || f.args.size() != 2 || f.over) continue;
        if (f.path.parts[0] != "NVL" && f.path.parts[0] != "COALESCE") continue;
        const Expr& b = *f.args[0];
        const Expr& same = *f.args[1];
        if (b.kind != EK::Bind || same.kind != EK::Name || col.kind != EK::Name || same.outer || col.outer) continue;
        if (same.path.parts != col.path.parts || same.path.quoted != col.path.quoted || same.path.link != col.path.link)
            continue;
        Translation::BindTest t;
        t.kind = Translation::BindTest::Given;
        found = {&f, b.text, t};
        return true;
    }
    return false;
}

void TestsOfQuery(const Query& q, std::vector<FoundTest>& out);

// Looks for queries inside an expression and does not treat the expression itself as a condition.
// Only a query's own WHERE gives tests.
void TestsOfExpr(const Expr& e, std::vector<FoundTest>& out) {
    if (e.query) TestsOfQuery(*e.query, out);
    for (const auto& a : e.args)
        if (a) TestsOfExpr(*a, out);
}

void TestsOfFrom(const FromItem& f, std::vector<FoundTest>& out) {
    if (f.query) TestsOfQuery(*f.query, out);
    if (f.left) TestsOfFrom(*f.left, out);
    if (f.right) TestsOfFrom(*f.right, out);
    if (f.on) TestsOfExpr(*f.on, out);
    if (f.func) TestsOfExpr(*f.func, out);
}

void TestsOfQuery(const Query& q, std::vector<FoundTest>& out) {
    // Visits every part of the query that can hold another query, then looks at its own WHERE. A
    // compound has no core and ends after its two sides and its ORDER BY.
    for (const Cte& c : q.with)
        if (c.query) TestsOfQuery(*c.query, out);
    if (q.left) TestsOfQuery(*q.left, out);
    if (q.right) TestsOfQuery(*q.right, out);
    for (const OrderItem& o : q.orderBy)
        if (o.expr) TestsOfExpr(*o.expr, out);
    if (!q.core) return;
    const Core& c = *q.core;
    for (const SelectItem& it : c.items)
        if (it.expr) TestsOfExpr(*it.expr, out);
    for (const auto& f : c.from) TestsOfFrom(*f, out);
    for (const auto& g : c.groupBy)
        if (g) TestsOfExpr(*g, out);
    if (c.having) TestsOfExpr(*c.having, out);
    if (!c.where) return;
    TestsOfExpr(*c.where, out);
    // The WHERE's own conditions, joined by AND and OR only: there a null outcome filters as a
    // false one.
    std::vector<std::pair<const Expr*, int>> conds{{c.where.get(), -1}};
    // The list grows while it is read, which is why the loop goes by index and copies the entry
    // before adding to it; a reference would not survive the vector's growth.
    for (std::size_t i = 0; i < conds.size(); ++i) {
        const auto [x, depth] = conds[i];
        if (x->kind == EK::Binary && (x->text == "AND" || x->text == "OR")) {
            // The ANDs at the top of the WHERE keep -1 and cost nothing. In a AND (b OR (c AND d))
            // the test a ends with depth 0, b with 0, and c and d with 1.
            const int below = depth < 0 && x->text == "AND" ? -1 : depth + 1;
            for (const auto& a : x->args) conds.emplace_back(a.get(), below);
            continue;
        }
        FoundTest f;
        if (BindComparison(*x, f) || BindIsNull(*x, f) || NvlOfItself(*x, f)) {
            f.depth = std::max(depth, 0);
            out.push_back(f);
        }
    }
}

// The tests a query's binds can fold, the shallowest first, as many as fold.
std::vector<FoundTest> FoldableTests(const Query& q) {
    std::vector<FoundTest> found;
    TestsOfQuery(q, found);
    // The sort is stable, so tests of equal depth keep the order in which they were found. This
    // matters: the forms call this function again, on a new parse of the same text, and must give
    // each test the same bit.
    std::stable_sort(found.begin(), found.end(), [](const FoundTest& a, const FoundTest& b) { return a.depth < b.depth; });
    // A statement that repeats its conditions (a count in parts) tests each bind as often: one
    // outcome, so one bit, and the limit counts the tests that differ.
    std::vector<FoundTest> kept;
    std::vector<FoundTest> bits;  // the first test of each bit
    for (FoundTest& f : found) {
        auto same = std::find_if(bits.begin(), bits.end(), [&](const FoundTest& b) {
            return UpperAscii(b.bind) == UpperAscii(f.bind) && b.test.kind == f.test.kind && b.test.number == f.test.number &&
                   b.test.value == f.test.value && b.test.text == f.test.text;
        });
        // Once three different tests are taken, a further one is passed over and stays in the SQL
        // as written. A repetition of one already taken is still accepted, since it brings no new
        // bit.
        if (same == bits.end() && bits.size() == kMaxBindTests) continue;
        f.bit = same == bits.end() ? bits.size() : static_cast<std::size_t>(same - bits.begin());
        kept.push_back(f);
        if (same == bits.end()) bits.push_back(f);
    }
    return kept;
}

}  // namespace

// Makes the statement and, beside it, the other forms a run may choose between, according to what
// the first emission noted. Some are made at once, others when they are first asked for. Each form
// sets a field of the context that keeps this function from making the same kind again, which ends
// the recursion.
Translation EmitStatement(const Stmt& stmt, const EmitContext& ctx) {
    Emitter e(ctx);
    Translation t = e.Statement(stmt);
    t.textComparedBinds = e.TextComparedBinds();
    if (!t.textComparedBinds.empty() && !ctx.numberBinds) {
        // Made when a text meets a bind: if the bind turns out to hold a number, the form in which
        // the text side is read as a number applies. It is written by an Emitter directly and has
        // no further forms of its own.
        EmitContext numbers = ctx;
        numbers.numberBinds = true;
        Emitter n(numbers);
        t.numberBinds = std::make_shared<const Translation>(n.Statement(stmt));
    }
    if (!e.IntegerComparedBinds().empty() && !ctx.integerBinds) {
        EmitContext integers = ctx;
        integers.integerBinds = true;
        t.integerComparedBinds = e.IntegerComparedBinds();
        // Calls EmitStatement rather than an Emitter, so this form comes with its own stored,
        // folded and dated forms where they apply.
        t.integerBinds = std::make_shared<const Translation>(EmitStatement(stmt, integers));
    }
    // Left out where a bind is compared with a text, so that a run does not have to choose between
    // the number form and this one.
    const std::vector<BindStore> rules = ctx.storedAtBind.empty() && t.textComparedBinds.empty() ? e.StoreRules()
                                                                                               : std::vector<BindStore>{};
    if (!rules.empty()) {
        EmitContext stored = ctx;
        // One flag per bind tells the second emission which ones to write bare. The rules travel
        // with the new form, since it is right only for values stored by them.
        for (const BindStore& r : rules) stored.storedAtBind.push_back(r.kind != BindStore::None);
        Emitter n(stored);
        Translation v = n.Statement(stmt);
        v.storeRules = rules;
        t.storedBinds = std::make_shared<const Translation>(std::move(v));
    }
    // Folded forms are made for queries of their own text, not within a form that is already
    // folded or dated and not for PL/SQL, where the text would have to be read with variables in
    // mind.
    if (!ctx.folds && ctx.datedAtBind.empty() && !ctx.plsql && stmt.kind == SK::Query && stmt.query && !ctx.source.empty()) {
        std::vector<FoundTest> found = FoldableTests(*stmt.query);
        std::vector<Translation::BindTest> tests;
        std::size_t bits = 0;
        for (const FoundTest& f : found) {
            const std::string key = UpperAscii(f.bind);
            // The test refers to its bind by its place in the statement's list, found by name
            // without regard to case. Repeated tests are passed over: bits are given out in order,
            // so a bit below the count has its entry already, and tests[n] stands for bit n.
            auto at = std::find_if(t.binds.begin(), t.binds.end(), [&](const std::string& b) { return UpperAscii(b) == key; });
            if (at == t.binds.end()) break;
            if (f.bit < bits) continue;
            bits = f.bit + 1;
            tests.push_back(f.test);
            tests.back().bind = static_cast<std::size_t>(at - t.binds.begin());
        }
        // The number of different bits found. If a bind was not in the list the loop stopped
        // early, the counts differ and no folded forms are made.
        const std::size_t wanted = found.empty() ? 0 : std::max_element(found.begin(), found.end(), [](const FoundTest& a, const FoundTest& b) {
                                                           return a.bit < b.bit;
                                                       })->bit + 1;
        if (!tests.empty() && tests.size() == wanted) {
            // Each is made from the text again when first asked for: most are never run.
            auto folded = std::make_shared<Translation::Folded>(std::size_t{1} << tests.size());
            // (the parse is kept only where it is this statement's own, not a part of a larger one)
            std::shared_ptr<const Parsed> kept =
                ctx.parsed && ctx.parsed->stmt.get() == &stmt ? ctx.parsed : nullptr;
            // Bit n of the mask tells whether test n holds: with mask 5 the tests 0 and 2 are true
            // and test 1 is false. The tests are looked up again because their nodes belong to the
            // parse used now. The map is local, and a dated form made from this one takes its own
            // copy.
            folded->build = [again = MadeAgain(ctx, t.binds, std::move(kept))](std::size_t mask) {
                std::shared_ptr<const Parsed> parsed = again.Parsed();
                std::map<const Expr*, bool> folds;
                for (const FoundTest& f : FoldableTests(*parsed->stmt->query)) folds[f.node] = (mask >> f.bit) & 1;
                EmitContext c = again.Context(parsed);
                c.folds = &folds;
                c.parsed = parsed;  // (its dated statements are made from it, with these folds)
                return std::make_shared<const Translation>(EmitStatement(*parsed->stmt, c));
            };
            t.folded = std::move(folded);
            t.bindTests = std::move(tests);
        }
    }
    // The statement again for binds of + and - that hold dates, each made the first time a run
    // asks for it: from this parse, with this statement's folds (a folded one's pointers are into
    // it), or from the text again.
    const bool ownParse = ctx.parsed && ctx.parsed->stmt.get() == &stmt;
    // The folds are keyed by addresses in the parse. A folded statement can therefore have dated
    // forms only if the very same parse can be kept; a statement without folds may be parsed
    // again.
    if (!e.DatedBinds().empty() && ctx.datedAtBind.empty() && !ctx.plsql && !ctx.source.empty() &&
        (ownParse || !ctx.folds)) {
        std::vector<std::size_t> dated = e.DatedBinds();
        // Three binds make eight combinations. Those beyond the third keep the type the text gives
        // them.
        if (dated.size() > kMaxDatedBinds) dated.resize(kMaxDatedBinds);
        auto forms = std::make_shared<Translation::Folded>(std::size_t{1} << dated.size());
        forms->build = [again = MadeAgain(ctx, t.binds, ownParse ? ctx.parsed : nullptr), dated,
                        folds = ctx.folds ? std::make_shared<const std::map<const Expr*, bool>>(*ctx.folds) : nullptr](std::size_t mask) {
            std::shared_ptr<const Parsed> parsed = again.Parsed();
            EmitContext c = again.Context(parsed);
            c.folds = folds.get();
            // One flag for each bind, set from the mask for those told apart. The list is not
            // empty, and that keeps the call below from making dated forms in turn.
            c.datedAtBind.assign(again.binds.size(), false);
            for (std::size_t i = 0; i < dated.size(); ++i) c.datedAtBind[dated[i]] = (mask >> i) & 1;
            return std::make_shared<const Translation>(EmitStatement(*parsed->stmt, c));
        };
        t.dated = std::move(forms);
        t.datedBinds = std::move(dated);
    }
    return t;
}

// An expression is written once, with no other forms beside it; `condition` asks for 1 or 0 in
// place of the value.
Translation EmitExpression(const Expr& expr, const EmitContext& ctx, bool condition) {
    Emitter e(ctx);
    return e.Expression(expr, condition);
}

}  // namespace vs::sql
