// Recursive-descent parser for the Oracle SQL and PL/SQL subset the system writes.

#include <set>

#include "platform/sql/Ast.h"

namespace vs::sql {

// Joins the parts with dots, so {HR, EMP} gives "HR.EMP" and an empty path gives an empty string.
// The quotes of quoted parts are not put back and the database link is left out, which makes the
// result fit for messages but not for rebuilding SQL.
std::string Path::Joined() const {
    std::string r;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) r += '.';
        r += parts[i];
    }
    return r;
}

// Does not return: it throws ESqlError with code 900, the general code for an invalid statement.
// Callers rely on this and carry on as if the refused construct cannot occur.
void Unsupported(const std::string& what) { throw ESqlError::Make(900, "unsupported SQL construct: " + what); }

// Raised both by the Level guard and by the loops that build left-deep trees without recursing, so
// the limit and its message stay the same for both.
void TooDeep() { Unsupported("nesting deeper than " + std::to_string(kMaxNesting) + " levels"); }

namespace {

// Words that end an expression and cannot be an alias.
const std::set<std::string>& Reserved() {
    // Built once, on first use. Token text of unquoted words is upper case, so the entries must be
    // too. CanBeAlias uses the set: in "FROM t WHERE a = 1" the word WHERE is found here and is
    // not taken as an alias of t. A clause word missing from the set would be swallowed as an
    // alias unless its caller tests for it first.
    static const std::set<std::string> r = {
        "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "MINUS", "INTERSECT", "EXCEPT", "CONNECT",
        "START", "INTO", "FOR", "ON", "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "CROSS", "NATURAL",
        "USING", "AND", "OR", "NOT", "THEN", "ELSE", "END", "WHEN", "AS", "IS", "IN", "LIKE", "BETWEEN",
        "SET", "VALUES", "RETURNING", "RETURN", "WITH", "SELECT", "BY", "ASC", "DESC", "NULLS", "LIMIT",
        "OFFSET", "FETCH", "MODEL", "PIVOT", "UNPIVOT", "WINDOW", "OUTER", "LOOP", "SAMPLE", "ELSIF",
        "EXCEPTION", "DISTINCT", "ALL", "UNIQUE", "PRIOR", "NOCYCLE", "ESCAPE",
    };
    return r;
}

// Words that never start an operand.
const std::set<std::string>& NotOperands() {
    // Primary looks here before it reads a name, so "SELECT FROM t" ends with error 936 instead of
    // a column called FROM. The set is narrower than Reserved because a word listed here can no
    // longer be an unquoted column name.
    static const std::set<std::string> r = {
        "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "MINUS", "INTERSECT", "SELECT", "AND", "OR",
        "THEN", "ELSE", "END", "WHEN", "AS", "IS", "IN", "LIKE", "BETWEEN", "SET", "VALUES", "INTO", "BY", "ON",
    };
    return r;
}

// Holds a cursor into the token list. Each parsing method expects the cursor on the first token of
// its construct and leaves it just behind the last one; a method that finds something else throws.
// There is no recovery, so one instance serves one text and is given up after an error.
class Parser {
public:
    // Only references are kept, so the Lexed object must outlive the parser and its token vector
    // must not change size while parsing; several methods hold a reference to a token while they
    // move the cursor.
    explicit Parser(Lexed& lx) : lx_(lx), t_(lx.tokens) {}

    // Takes one statement with at most one closing semicolon. Text left behind it is error 933, so
    // "COMMIT; COMMIT" is refused. START and CONNECT are tested first because a hierarchical
    // clause placed after GROUP BY is left unread by SelectCore and gets a clearer message here.
    std::unique_ptr<Stmt> Statement() {
        auto s = StatementBody();
        Accept(";");
        if (!AtEnd()) {
            if (IsWord("CONNECT") || IsWord("START")) Unsupported("CONNECT BY");
            Fail(933, "SQL command not properly ended");
        }
        return s;
    }

private:
    Lexed& lx_;
    std::vector<Token>& t_;
    // Index of the current token. It may rest on the closing End token but must not pass it, so
    // code that advances first makes sure that the current token is something else.
    std::size_t p_ = 0;
    // Number of Level objects now alive, which is the nesting depth of the construct being read.
    int depth_ = 0;

    // One level of nesting while it lives.
    struct Level {
        // Bounds the recursion so that deeply nested text ends in an error rather than a stack
        // overflow. If the limit is passed the constructor throws and the destructor does not run,
        // leaving the count one too high; that has no effect because Parse lets the exception
        // through and the parser is gone.
        explicit Level(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxNesting) TooDeep();
        }
        ~Level() { --p_.depth_; }
        Parser& p_;
    };

    // ------------------------------------------------------------ token helpers
    const Token& Cur() const { return t_[p_]; }
    // Looking past the end yields the last token, which is End, so lookahead of two or three
    // tokens needs no length check. With k = 0 this is the current token.
    const Token& Peek(std::size_t k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    bool AtEnd() const { return Cur().kind == Tok::End; }
    // Compares with upper-case text, so w must be given in upper case. A quoted name never
    // matches: "FROM" in double quotes is a name and not the keyword.
    bool IsWord(std::string_view w, std::size_t k = 0) const {
        const Token& t = Peek(k);
        return t.kind == Tok::Ident && t.norm == w;
    }
    // Compares the whole operator token, so asking for "<" does not match "<=".
    bool IsOp(std::string_view o, std::size_t k = 0) const {
        const Token& t = Peek(k);
        return t.kind == Tok::Op && t.norm == o;
    }
    // Moves on only when the operator is there; otherwise the cursor stays put, which lets callers
    // use it for optional tokens and as a loop condition for comma lists.
    bool Accept(std::string_view op) {
        if (IsOp(op)) {
            ++p_;
            return true;
        }
        return false;
    }
    bool AcceptWord(std::string_view w) {
        if (IsWord(w)) {
            ++p_;
            return true;
        }
        return false;
    }
    [[noreturn]] void Fail(int code, const std::string& text) { throw ESqlError::Make(code, text); }
    // For a token that must be present. The usual punctuation maps to Oracle's own error numbers,
    // such as 907 for a missing right parenthesis; other operators give 900.
    void Expect(std::string_view op) {
        if (Accept(op)) return;
        if (op == ")") Fail(907, "missing right parenthesis");
        if (op == "(") Fail(906, "missing left parenthesis");
        if (op == ",") Fail(917, "missing comma");
        Fail(900, "invalid SQL statement: expected '" + std::string(op) + "'");
    }
    // The keyword counterpart of Expect, with Oracle's number for the word that is missing, such
    // as 923 for FROM. Words without a number of their own share 905 and are named in the text.
    void ExpectWord(std::string_view w) {
        if (AcceptWord(w)) return;
        if (w == "FROM") Fail(923, "FROM keyword not found where expected");
        if (w == "THEN") Fail(905, "missing keyword");
        if (w == "BY") Fail(924, "missing BY keyword");
        Fail(905, "missing keyword: " + std::string(w));
    }
    // True for keywords as well, since the lexer does not tell them from identifiers. Where a
    // clause word must not pass as a name, use CanBeAlias or test for the word first.
    bool IsName(std::size_t k = 0) const {
        const Token& t = Peek(k);
        return t.kind == Tok::Ident || t.kind == Tok::QuotedIdent;
    }
    // Returns upper case for an unquoted name and the exact spelling for a quoted one. The flag is
    // what lets later code tell "ABC" in quotes from plain abc, as both come back as ABC. Reserved
    // words are accepted here.
    std::string NamePart(bool* quoted = nullptr) {
        const Token& t = Cur();
        if (t.kind != Tok::Ident && t.kind != Tok::QuotedIdent) Fail(904, "invalid identifier");
        if (quoted) *quoted = t.kind == Tok::QuotedIdent;
        ++p_;
        return t.norm;
    }
    // Keeps parts and quoted the same length, one flag for each part. For hr.emp@remote the parts
    // are HR and EMP and the link is REMOTE. A dot is consumed only when a name follows it, so a
    // stray dot is left for the caller to reject.
    Path ObjectName() {
        Path path;
        bool q = false;
        path.parts.push_back(NamePart(&q));
        path.quoted.push_back(q);
        while (IsOp(".") && IsName(1)) {
            ++p_;
            path.parts.push_back(NamePart(&q));
            path.quoted.push_back(q);
        }
        if (Accept("@")) path.link = NamePart();
        return path;
    }
    // A quoted name always qualifies; an unquoted one only if it does not begin or continue a
    // clause.
    bool CanBeAlias() const {
        const Token& t = Cur();
        if (t.kind == Tok::QuotedIdent) return true;
        return t.kind == Tok::Ident && !Reserved().count(t.norm);
    }
    // After AS the next name is taken even if it is a reserved word, because AS leaves no doubt.
    // Without AS the word must pass CanBeAlias. If there is no alias, neither output is touched.
    void OptionalAlias(std::string& alias, bool& quoted) {
        if (AcceptWord("AS")) {
            alias = NamePart(&quoted);
            return;
        }
        if (CanBeAlias()) alias = NamePart(&quoted);
    }
    // Sets only the kind and the first token. The end of the range is still open until Done is
    // called.
    ExprP Make(EK kind, std::size_t tok) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->tok = tok;
        return e;
    }
    // Records the index one past the last token read, so a node covers the tokens from tok up to
    // but not including endTok. It must be called after the node's last token is consumed, or the
    // range comes out short.
    ExprP Done(ExprP e) {
        e->endTok = p_;
        return e;
    }

    // ------------------------------------------------------------ statements
    std::unique_ptr<Stmt> StatementBody() {
        // Picks the parser by the first word and leaves a closing semicolon unread. Both callers
        // depend on that: Statement accepts an optional one, PlStatement demands it.
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        // A statement that opens with a parenthesis can only be a query here, such as "(SELECT
        // ...) UNION ...".
        if (IsWord("SELECT") || IsWord("WITH") || IsOp("(")) {
            s->kind = SK::Query;
            s->query = QueryExpr();
            return s;
        }
        if (IsWord("INSERT")) return Insert();
        if (IsWord("UPDATE")) return Update();
        if (IsWord("DELETE")) return Delete();
        if (IsWord("BEGIN") || IsWord("DECLARE")) {
            s->kind = SK::Block;
            s->block = Block(true);
            return s;
        }
        if (AcceptWord("COMMIT")) {
            AcceptWord("WORK");
            s->kind = SK::Commit;
            return s;
        }
        if (AcceptWord("ROLLBACK")) {
            AcceptWord("WORK");
            if (IsWord("TO")) Unsupported("ROLLBACK TO SAVEPOINT");
            s->kind = SK::Rollback;
            return s;
        }
        if (IsWord("LOCK")) return Lock();
        if (IsWord("SET")) {
            ++p_;
            if (!AcceptWord("ROLE")) Unsupported("SET " + Cur().norm);
            s->kind = SK::SetRole;
            s->role = NamePart();
            if (AcceptWord("IDENTIFIED")) {
                ExpectWord("BY");
                if (!IsName()) Fail(988, "missing or invalid password(s)");
                // The token text of an unquoted word is already upper case, so the password is
                // taken from the raw spelling to keep its case. A quoted one has its exact text in
                // norm.
                s->password = Cur().kind == Tok::Ident ? Cur().raw : Cur().norm;
                ++p_;
            }
            return s;
        }
        if (IsWord("CREATE")) return Create();
        if (IsWord("DROP")) return Drop();
        if (IsWord("ALTER")) return Alter();
        if (IsWord("COMMENT") || IsWord("GRANT") || IsWord("REVOKE")) {
            // comments and grants carry nothing for the embedded database
            while (!AtEnd() && !IsOp(";")) ++p_;
            s->kind = SK::Comment;
            return s;
        }
        // Truncation is a Delete statement with the truncate flag set and no condition, so code
        // that handles SK::Delete must look at the flag. Trailing options such as REUSE STORAGE
        // are not read and end in error 933.
        if (IsWord("TRUNCATE")) {
            ++p_;
            ExpectWord("TABLE");
            s->kind = SK::Delete;
            s->truncate = true;
            s->table = ObjectName();
            return s;
        }
        if (IsWord("MERGE")) Unsupported("MERGE");
        // An unknown leading word is named in the message; a leading number, string or operator
        // gives the plain 900 error.
        if (Cur().kind == Tok::Ident) Unsupported(Cur().norm);
        Fail(900, "invalid SQL statement");
    }

    // The statement ends up with either values or query filled, not both. The columns list stays
    // empty when the text names no columns.
    std::unique_ptr<Stmt> Insert() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::Insert;
        ++p_;
        if (IsWord("ALL") || IsWord("FIRST")) Unsupported("INSERT ALL");
        ExpectWord("INTO");
        s->table = ObjectName();
        if (CanBeAlias() && !IsWord("VALUES") && !IsWord("SELECT") && !IsWord("WITH")) s->alias = NamePart(&s->aliasQuoted);
        // A parenthesis here can open a column list or a query. One token of lookahead settles it:
        // "(a, b)" is a list, "(SELECT ..." is left for the query branch below.
        if (IsOp("(") && !IsWord("SELECT", 1) && !IsWord("WITH", 1)) {
            ++p_;
            do {
                bool q = false;
                std::string c = NamePart(&q);
                // INSERT INTO t (t.col) is accepted by Oracle
                while (Accept(".")) c = NamePart(&q);
                // Only the last part of a qualified name is kept, together with its own quoted
                // flag, so t.col is stored as COL. The two lists stay the same length.
                s->columns.push_back(c);
                s->columnsQuoted.push_back(q);
            } while (Accept(","));
            Expect(")");
        }
        if (AcceptWord("VALUES")) {
            Expect("(");
            // The number of values is not compared with the number of columns, so "(a, b) VALUES
            // (1)" gets through the parser and has to be caught later.
            do s->values.push_back(Expression());
            while (Accept(","));
            Expect(")");
        } else if (IsWord("SELECT") || IsWord("WITH") || IsOp("(")) {
            s->query = QueryExpr();
        } else {
            Fail(926, "missing VALUES keyword");
        }
        if (IsWord("RETURNING")) Unsupported("RETURNING");
        if (IsWord("LOG")) Unsupported("LOG ERRORS");
        return s;
    }

    // Each assignment becomes one SetItem: several columns with one subquery, or one column with
    // one expression.
    std::unique_ptr<Stmt> Update() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::Update;
        ++p_;
        if (IsOp("(")) Unsupported("UPDATE of a subquery");
        s->table = ObjectName();
        if (CanBeAlias()) s->alias = NamePart(&s->aliasQuoted);
        ExpectWord("SET");
        do {
            SetItem item;
            if (Accept("(")) {
                do {
                    bool q = false;
                    std::string c = NamePart(&q);
                    while (Accept(".")) c = NamePart(&q);
                    item.cols.push_back(c);
                    item.quoted.push_back(q);
                } while (Accept(","));
                Expect(")");
                Expect("=");
                // Remembered before the parenthesis is consumed, so that the Subquery node covers
                // its parentheses, as it does when Primary builds one.
                std::size_t tok = p_;
                Expect("(");
                auto e = Make(EK::Subquery, tok);
                e->query = QueryExpr();
                Expect(")");
                item.value = Done(std::move(e));
            } else {
                // The target is read as a name and not by Expression, which would take "a = 1" as
                // a comparison and leave no value to assign.
                bool q = false;
                std::string c = NamePart(&q);
                while (Accept(".")) c = NamePart(&q);  // alias.col
                item.cols.push_back(c);
                item.quoted.push_back(q);
                Expect("=");
                item.value = Expression();
            }
            s->sets.push_back(std::move(item));
        } while (Accept(","));
        // Without a WHERE clause the condition stays null. CURRENT is tested first because
        // Expression would read it as a column name and the error would then point at the word OF.
        if (AcceptWord("WHERE")) {
            if (IsWord("CURRENT")) Unsupported("WHERE CURRENT OF");
            s->where = Expression();
        }
        if (IsWord("RETURNING")) Unsupported("RETURNING");
        return s;
    }

    // FROM is optional, as in Oracle, so "DELETE t" and "DELETE FROM t" give the same result. The
    // condition stays null when there is no WHERE clause.
    std::unique_ptr<Stmt> Delete() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::Delete;
        ++p_;
        AcceptWord("FROM");
        if (IsOp("(")) Unsupported("DELETE of a subquery");
        s->table = ObjectName();
        if (CanBeAlias()) s->alias = NamePart(&s->aliasQuoted);
        if (AcceptWord("WHERE")) {
            if (IsWord("CURRENT")) Unsupported("WHERE CURRENT OF");
            s->where = Expression();
        }
        if (IsWord("RETURNING")) Unsupported("RETURNING");
        return s;
    }

    std::unique_ptr<Stmt> Lock() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::Lock;
        ++p_;
        ExpectWord("TABLE");
        do s->lockTables.push_back(ObjectName());
        while (Accept(","));
        ExpectWord("IN");
        std::string mode;
        // Collects the words up to MODE with single spaces between them, so IN SHARE ROW EXCLUSIVE
        // MODE gives "SHARE ROW EXCLUSIVE". The words are not checked. The loop also stops at a
        // token that is not a word, and ExpectWord then reports the missing MODE.
        while (Cur().kind == Tok::Ident && !IsWord("MODE")) {
            if (!mode.empty()) mode += ' ';
            mode += Cur().norm;
            ++p_;
        }
        ExpectWord("MODE");
        s->lockMode = mode;
        // Only NOWAIT is recorded. WAIT and its number of seconds are read and dropped, so WAIT 5
        // yields the same statement as no clause at all.
        if (AcceptWord("NOWAIT")) s->nowait = true;
        else if (AcceptWord("WAIT")) {
            if (Cur().kind == Tok::Number) ++p_;
        }
        return s;
    }

    // ------------------------------------------------------------ DDL
    std::unique_ptr<Stmt> Create() {
        // Reads the modifiers in front of the object kind first and stores them in the statement,
        // which CreateTable then takes over. The table field holds the name of the new object
        // whatever its kind; an index keeps the table it belongs to in onTable.
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        ++p_;
        if (AcceptWord("OR")) {
            ExpectWord("REPLACE");
            s->orReplace = true;
        }
        AcceptWord("FORCE");
        AcceptWord("NOFORCE");
        if (AcceptWord("GLOBAL")) {
            ExpectWord("TEMPORARY");
            s->temporary = true;
            // GLOBAL TEMPORARY makes sense for a table only, so it is checked before the other
            // kinds are tried.
            if (!IsWord("TABLE")) Fail(901, "invalid CREATE command");
        }
        if (AcceptWord("TABLE")) return CreateTable(std::move(s));
        if (AcceptWord("VIEW")) {
            s->kind = SK::CreateView;
            s->table = ObjectName();
            if (Accept("(")) {
                do {
                    bool q = false;
                    s->columns.push_back(NamePart(&q));
                    s->columnsQuoted.push_back(q);
                } while (Accept(","));
                Expect(")");
            }
            ExpectWord("AS");
            // A WITH at the front of the query belongs to QueryExpr. One that follows the finished
            // query is the view's own option and is still unread at this point.
            s->query = QueryExpr();
            if (AcceptWord("WITH")) {
                // WITH READ ONLY / WITH CHECK OPTION: nothing to keep
                while (!AtEnd() && !IsOp(";")) ++p_;
            }
            return s;
        }
        // UNIQUE and BITMAP are read before it is known that an index follows. If something else
        // comes next, the code falls through to the sequence test or the error at the end.
        bool unique = AcceptWord("UNIQUE");
        AcceptWord("BITMAP");
        if (AcceptWord("INDEX")) {
            s->kind = SK::CreateIndex;
            s->unique = unique;
            s->table = ObjectName();
            ExpectWord("ON");
            s->onTable = ObjectName();
            Expect("(");
            do {
                IndexColumn c;
                // A full expression is read, not just a name, so an index on UPPER(name) is
                // accepted. ASC and DESC are not operators, so the expression stops in front of
                // them.
                c.expr = Expression();
                if (AcceptWord("DESC")) c.desc = true;
                else AcceptWord("ASC");
                s->indexColumns.push_back(std::move(c));
            } while (Accept(","));
            Expect(")");
            SkipStorage();
            return s;
        }
        if (AcceptWord("SEQUENCE")) {
            s->kind = SK::CreateSequence;
            s->table = ObjectName();
            // The options may come in any order. Those that matter are stored, the known remaining
            // ones are read past, and an unknown word is an error.
            while (Cur().kind == Tok::Ident) {
                std::string w = Cur().norm;
                ++p_;
                if (w == "START") {
                    ExpectWord("WITH");
                    s->seqStart = SignedNumber();
                    s->seqStartGiven = true;
                } else if (w == "INCREMENT") {
                    ExpectWord("BY");
                    s->seqIncrement = SignedNumber();
                } else if (w == "MINVALUE" || w == "MAXVALUE" || w == "CACHE") {
                    SignedNumber();
                } else if (w == "NOMINVALUE" || w == "NOMAXVALUE" || w == "NOCACHE" || w == "CYCLE" ||
                           w == "NOCYCLE" || w == "ORDER" || w == "NOORDER" || w == "NOKEEP" || w == "NOSCALE") {
                } else {
                    Fail(933, "SQL command not properly ended");
                }
            }
            // Checked after the loop because START WITH may come before or after INCREMENT BY.
            // "INCREMENT BY -1" alone starts at -1, the start of a descending sequence in Oracle,
            // while "START WITH 10 INCREMENT BY -1" keeps 10.
            if (!s->seqStartGiven && s->seqIncrement < 0) s->seqStart = -1;
            return s;
        }
        if (Cur().kind == Tok::Ident) Unsupported("CREATE " + Cur().norm);
        Fail(901, "invalid CREATE command");
    }

    // The sign arrives as an operator token of its own, so it is joined with the number here: "-"
    // followed by "5" gives -5. A leading plus is accepted and has no effect.
    double SignedNumber() {
        bool neg = false;
        if (Accept("-")) neg = true;
        else Accept("+");
        if (Cur().kind != Tok::Number) Fail(933, "SQL command not properly ended");
        double v = std::stod(Cur().norm);
        ++p_;
        return neg ? -v : v;
    }

    void SkipStorage() {
        // TABLESPACE x, PCTFREE n, STORAGE (...), LOGGING ... carry nothing here
        while (!AtEnd() && !IsOp(";")) {
            // ON COMMIT is left unread because CreateTable needs it. This is the only stop before
            // a semicolon or the end of the text.
            if (IsWord("ON") && IsWord("COMMIT", 1)) return;
            if (Accept("(")) {
                // Starts at one since the opening parenthesis is already consumed. For "(a (b) c)"
                // the count runs 1, 2, 1, 0, and the cursor ends just behind the last parenthesis.
                int depth = 1;
                while (!AtEnd() && depth) {
                    if (IsOp("(")) ++depth;
                    if (IsOp(")")) --depth;
                    ++p_;
                }
                continue;
            }
            ++p_;
        }
    }

    // The quoted flags are dropped, so a caller cannot tell whether a name in the list was quoted.
    // An empty pair of parentheses fails with 904, since at least one name is required.
    std::vector<std::string> NameList() {
        std::vector<std::string> r;
        Expect("(");
        do r.push_back(NamePart());
        while (Accept(","));
        Expect(")");
        return r;
    }

    // Fills def with the storage class and the sizes and returns a tidy spelling of the type:
    // "varchar2(20 char)" gives "VARCHAR2(20)" with size 20. The column name in def is left to the
    // caller. The CAST branch of Primary uses only the returned text.
    std::string TypeSpec(ColumnDef& def) {
        std::string name = NamePart();
        // The two words are joined before any size is read, and the comparisons further down
        // expect the joined form.
        if (name == "LONG" && IsWord("RAW")) {
            ++p_;
            name = "LONG RAW";
        }
        if (name == "DOUBLE" && IsWord("PRECISION")) {
            ++p_;
            name = "DOUBLE PRECISION";
        }
        std::string text = name;
        std::vector<std::string> nums;
        if (Accept("(")) {
            do {
                // The star stands for an open precision, as in NUMBER(*,2). It is kept in the text
                // but counts as 0 when n1 is worked out.
                if (Accept("*")) nums.push_back("*");
                else if (Cur().kind == Tok::Number) {
                    nums.push_back(Cur().norm);
                    ++p_;
                } else Fail(910, "invalid column size");
                AcceptWord("CHAR");
                AcceptWord("BYTE");
            } while (Accept(","));
            Expect(")");
            text += "(";
            for (std::size_t i = 0; i < nums.size(); ++i) text += (i ? "," : "") + nums[i];
            text += ")";
        }
        // The clause follows the optional precision, so it can only be seen after the parentheses
        // have been read.
        if (name == "TIMESTAMP" && IsWord("WITH")) Unsupported("TIMESTAMP WITH TIME ZONE");
        int n1 = nums.size() > 0 && nums[0] != "*" ? std::stoi(nums[0]) : 0;
        int n2 = nums.size() > 1 ? std::stoi(nums[1]) : 0;
        if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL" || name == "DEC") {
            def.type = SqlType::Number;
            def.precision = n1;
            // A scale of -1 means that none is fixed. NUMBER and NUMBER(*) give -1, NUMBER(10)
            // gives 0, NUMBER(10,2) and NUMBER(*,2) give 2.
            def.scale = nums.empty() || nums[0] == "*" ? (nums.size() > 1 ? n2 : -1) : (nums.size() > 1 ? n2 : 0);
        } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT") {
            def.type = SqlType::Number;
            def.precision = 38;
            def.scale = 0;
        } else if (name == "FLOAT" || name == "REAL" || name == "DOUBLE PRECISION" || name == "BINARY_DOUBLE" ||
                   name == "BINARY_FLOAT") {
            // Precision and scale keep the defaults of ColumnDef. A size as in FLOAT(63) stays in
            // the returned text but is not stored in def.
            def.type = SqlType::Number;
        } else if (name == "VARCHAR2" || name == "VARCHAR" || name == "NVARCHAR2" || name == "CHAR" ||
                   name == "NCHAR" || name == "CHARACTER") {
            def.type = SqlType::Text;
            // Without a length the size is 1, which is Oracle's default for CHAR. The fixed-length
            // types are marked because their values are padded with blanks, which matters when
            // they are compared.
            def.size = nums.empty() ? 1 : n1;
            def.blankPadded = name == "CHAR" || name == "NCHAR" || name == "CHARACTER";
        } else if (name == "CLOB" || name == "NCLOB" || name == "LONG") {
            def.type = SqlType::Text;
        } else if (name == "DATE" || name == "TIMESTAMP") {
            def.type = SqlType::Date;
        } else if (name == "BLOB" || name == "RAW" || name == "LONG RAW") {
            def.type = SqlType::Blob;
            def.size = n1;
        } else {
            Unsupported("data type " + name);
        }
        return text;
    }

    // Reads the constraints of one column in any order until a token fits none of them, normally
    // the comma or the closing parenthesis, which is left for the caller.
    void ColumnConstraints(ColumnSpec& c) {
        for (;;) {
            // The constraint name is dropped. There is no jump back to the top here, so the
            // constraint it names is read by one of the tests below in the same pass.
            if (AcceptWord("CONSTRAINT")) NamePart();
            if (AcceptWord("DEFAULT")) {
                // In "DEFAULT 0 NOT NULL" the expression ends after 0: Comparison takes NOT only
                // in front of LIKE, IN or BETWEEN, so NOT NULL is left for the next pass.
                c.defaultExpr = Expression();
                continue;
            }
            if (IsWord("NOT") && IsWord("NULL", 1)) {
                p_ += 2;
                c.notNull = true;
                continue;
            }
            // A lone NULL allows nulls, which is the default already, so there is nothing to
            // store.
            if (AcceptWord("NULL")) continue;
            if (IsWord("PRIMARY")) {
                ++p_;
                ExpectWord("KEY");
                c.primaryKey = true;
                continue;
            }
            if (AcceptWord("UNIQUE")) {
                c.unique = true;
                continue;
            }
            if (AcceptWord("CHECK")) {
                Expect("(");
                c.check = Expression();
                Expect(")");
                continue;
            }
            if (AcceptWord("REFERENCES")) {
                c.refTable = ObjectName();
                // The list stays empty when the reference names no columns; in Oracle such a
                // reference means the primary key of the other table.
                if (IsOp("(")) c.refCols = NameList();
                c.onDelete = OnDelete();
                continue;
            }
            // These words set the state of a constraint and are read without being kept, so a
            // constraint declared DISABLE looks the same in the result as an enabled one.
            if (AcceptWord("ENABLE") || AcceptWord("DISABLE") || AcceptWord("VALIDATE") || AcceptWord("NOVALIDATE") ||
                AcceptWord("DEFERRABLE") || AcceptWord("RELY"))
                continue;
            if (AcceptWord("INITIALLY")) {
                NamePart();
                continue;
            }
            if (IsWord("USING") && IsWord("INDEX", 1)) {
                p_ += 2;
                continue;
            }
            break;
        }
    }

    // Returns an empty string when there is no such clause and leaves the cursor where it was. Two
    // tokens are tested because ON may start something else, such as ON COMMIT.
    std::string OnDelete() {
        if (IsWord("ON") && IsWord("DELETE", 1)) {
            p_ += 2;
            if (AcceptWord("CASCADE")) return "CASCADE";
            ExpectWord("SET");
            ExpectWord("NULL");
            return "SET NULL";
        }
        return "";
    }

    // Takes over the statement begun by Create, with the temporary and orReplace flags already
    // set. It reads the list of columns and constraints first, then the table options.
    std::unique_ptr<Stmt> CreateTable(std::unique_ptr<Stmt> s) {
        s->kind = SK::CreateTable;
        s->table = ObjectName();
        if (IsWord("AS")) Unsupported("CREATE TABLE AS SELECT");
        Expect("(");
        do {
            // These words open a table constraint, so a column with such a name must be quoted. A
            // column definition is what remains when none of them is found.
            if (IsWord("CONSTRAINT") || IsWord("PRIMARY") || IsWord("UNIQUE") || IsWord("CHECK") ||
                IsWord("FOREIGN")) {
                TableConstraint tc;
                if (AcceptWord("CONSTRAINT")) NamePart();
                if (AcceptWord("PRIMARY")) {
                    ExpectWord("KEY");
                    tc.kind = "PRIMARY KEY";
                    tc.cols = NameList();
                } else if (AcceptWord("UNIQUE")) {
                    tc.kind = "UNIQUE";
                    tc.cols = NameList();
                } else if (AcceptWord("CHECK")) {
                    tc.kind = "CHECK";
                    Expect("(");
                    tc.check = Expression();
                    Expect(")");
                } else {
                    ExpectWord("FOREIGN");
                    ExpectWord("KEY");
                    tc.kind = "FOREIGN KEY";
                    tc.cols = NameList();
                    ExpectWord("REFERENCES");
                    tc.refTable = ObjectName();
                    if (IsOp("(")) tc.refCols = NameList();
                    tc.onDelete = OnDelete();
                }
                while (IsWord("ENABLE") || IsWord("DISABLE") || IsWord("VALIDATE") || IsWord("NOVALIDATE") ||
                       IsWord("DEFERRABLE") || IsWord("RELY"))
                    ++p_;
                // A constraint given for the table may carry a whole index description, which has
                // to be skipped up to the next comma or closing parenthesis of the table's own
                // list.
                if (IsWord("USING") && IsWord("INDEX", 1)) {
                    p_ += 2;
                    SkipIndexClause();
                }
                s->constraints.push_back(std::move(tc));
                // In a do-while loop this jumps to the condition and not to the top, so the comma
                // behind the constraint is still consumed before the next entry.
                continue;
            }
            ColumnSpec c;
            c.name = NamePart(&c.quoted);
            c.typeText = TypeSpec(c.def);
            c.def.name = c.name;
            ColumnConstraints(c);
            s->columnSpecs.push_back(std::move(c));
        } while (Accept(","));
        Expect(")");
        // ON COMMIT can stand before or after the storage options. SkipStorage stops in front of
        // it or at the end of the statement, so each pass either reads an ON COMMIT clause or
        // moves past other options.
        while (!AtEnd() && !IsOp(";")) {
            if (IsWord("ON") && IsWord("COMMIT", 1)) {
                p_ += 2;
                if (AcceptWord("DELETE")) s->onCommitDelete = true;
                else {
                    ExpectWord("PRESERVE");
                    s->onCommitDelete = false;
                }
                ExpectWord("ROWS");
                continue;
            }
            if (IsWord("AS")) Unsupported("CREATE TABLE AS SELECT");
            SkipStorage();
        }
        return s;
    }

    // Stops in front of a comma or closing parenthesis at its own level. Those inside nested
    // parentheses are passed over, so for "TABLESPACE x STORAGE (a 1, b 2), c" the cursor ends on
    // the comma before c.
    void SkipIndexClause() {
        while (!AtEnd() && !IsOp(",") && !IsOp(")")) {
            if (Accept("(")) {
                int depth = 1;
                while (!AtEnd() && depth) {
                    if (IsOp("(")) ++depth;
                    if (IsOp(")")) --depth;
                    ++p_;
                }
                continue;
            }
            ++p_;
        }
    }

    // The kind is kept as a word in dropWhat and the name goes to table, even for a view, an index
    // or a sequence. CASCADE CONSTRAINTS and PURGE are accepted and leave no trace in the result.
    std::unique_ptr<Stmt> Drop() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::Drop;
        ++p_;
        if (!(IsWord("TABLE") || IsWord("VIEW") || IsWord("INDEX") || IsWord("SEQUENCE")))
            Unsupported("DROP " + Cur().norm);
        s->dropWhat = Cur().norm;
        ++p_;
        s->table = ObjectName();
        if (AcceptWord("CASCADE")) AcceptWord("CONSTRAINTS");
        AcceptWord("PURGE");
        return s;
    }

    // Supports adding columns only. The definitions are read by the same helpers as in CreateTable
    // and land in the same columnSpecs list.
    std::unique_ptr<Stmt> Alter() {
        auto s = std::make_unique<Stmt>();
        s->tok = p_;
        s->kind = SK::AlterAdd;
        ++p_;
        if (!AcceptWord("TABLE")) Unsupported("ALTER " + Cur().norm);
        s->table = ObjectName();
        if (!AcceptWord("ADD")) Unsupported("ALTER TABLE " + Cur().norm);
        if (IsWord("CONSTRAINT") || IsWord("PRIMARY") || IsWord("FOREIGN") || IsWord("UNIQUE") || IsWord("CHECK"))
            Unsupported("ALTER TABLE ADD CONSTRAINT");
        bool paren = Accept("(");
        do {
            ColumnSpec c;
            c.name = NamePart(&c.quoted);
            c.typeText = TypeSpec(c.def);
            c.def.name = c.name;
            ColumnConstraints(c);
            // Several columns need parentheses. Without them the loop ends after the first, and a
            // comma that follows is refused by Statement.
            s->columnSpecs.push_back(std::move(c));
        } while (paren && Accept(","));
        if (paren) Expect(")");
        return s;
    }

    // ------------------------------------------------------------ queries
    QueryP QueryExpr() {
        // Reads a WITH list, then the set operations, then ORDER BY and FOR UPDATE, which belong
        // to the query as a whole. Subqueries come back here, so the guard counts one level for
        // each.
        Level level(*this);
        std::vector<Cte> with;
        if (AcceptWord("WITH")) {
            do {
                Cte c;
                c.name = NamePart();
                if (IsOp("(")) c.columns = NameList();
                ExpectWord("AS");
                Expect("(");
                c.query = QueryExpr();
                Expect(")");
                with.push_back(std::move(c));
            } while (Accept(","));
        }
        QueryP q = QueryTerm();
        // each set operation of a chain is a level: the emitter walks the chain as a tree
        int branches = 0;
        // Set operators are equal in rank and group from the left: "a UNION b MINUS c" becomes (a
        // UNION b) MINUS c. EXCEPT is stored as MINUS, so later code sees one spelling.
        for (;;) {
            std::string op;
            if (AcceptWord("UNION")) op = AcceptWord("ALL") ? "UNION ALL" : "UNION";
            else if (AcceptWord("MINUS") || AcceptWord("EXCEPT")) op = "MINUS";
            else if (AcceptWord("INTERSECT")) op = "INTERSECT";
            else break;
            // The loop does not recurse, so Level cannot count these nodes. The running number is
            // added to the current depth instead, and the check comes before the tree grows.
            if (depth_ + ++branches > kMaxNesting) TooDeep();
            auto c = std::make_unique<Query>();
            // Must be read before q is moved into the new node on one of the next lines.
            c->tok = q->tok;
            c->op = op;
            c->left = std::move(q);
            c->right = QueryTerm();
            q = std::move(c);
        }
        if (IsWord("ORDER")) {
            ++p_;
            if (IsWord("SIBLINGS")) Unsupported("ORDER SIBLINGS BY");
            ExpectWord("BY");
            // Needed when the query was in parentheses and has an order of its own. "(SELECT a
            // FROM t ORDER BY a) ORDER BY b" would otherwise lose the first ORDER BY, since a
            // query has one orderBy list.
            q = WrapIfOrdered(std::move(q));
            q->orderBy = OrderList();
        }
        if (IsWord("OFFSET") || IsWord("FETCH")) Unsupported("OFFSET/FETCH");
        if (IsWord("FOR") && IsWord("UPDATE", 1)) {
            p_ += 2;
            q->forUpdate = true;
            if (AcceptWord("OF")) {
                // The columns after OF may be qualified, hence ObjectName. Their names are
                // dropped, so FOR UPDATE OF t.a has the same result as plain FOR UPDATE.
                do ObjectName();
                while (Accept(","));
            }
            if (AcceptWord("NOWAIT")) q->nowait = true;
            else if (AcceptWord("WAIT")) {
                if (Cur().kind == Tok::Number) ++p_;
            } else if (IsWord("SKIP")) Unsupported("SKIP LOCKED");
        }
        if (!with.empty()) {
            // A query in parentheses may bring its own WITH list. The forced outer level gives the
            // new list a place of its own, as the assignment below would otherwise overwrite the
            // inner one.
            if (!q->with.empty()) q = WrapIfOrdered(std::move(q), true);
            q->with = std::move(with);
        }
        return q;
    }

    // A parenthesised query that already has its own ORDER BY gets an outer level for the next.
    QueryP WrapIfOrdered(QueryP q, bool always = false) {
        // Otherwise it builds the tree of SELECT * FROM (q). The new nodes have no tokens of their
        // own in the text, so they borrow the first token of q, which is read before q is moved.
        if (q->orderBy.empty() && !always) return q;
        auto c = std::make_unique<Core>();
        c->tok = q->tok;
        SelectItem it;
        it.expr = Make(EK::Star, q->tok);
        c->items.push_back(std::move(it));
        auto f = std::make_unique<FromItem>();
        f->kind = FK::Sub;
        f->tok = q->tok;
        f->query = std::move(q);
        c->from.push_back(std::move(f));
        auto w = std::make_unique<Query>();
        w->tok = c->tok;
        w->core = std::move(c);
        return w;
    }

    // One operand of a set operation. Parentheses add no node; the inner query is returned with a
    // flag, so its own ORDER BY stays with it and the caller may still add clauses.
    QueryP QueryTerm() {
        if (Accept("(")) {
            QueryP q = QueryExpr();
            Expect(")");
            q->parenthesized = true;
            return q;
        }
        auto q = std::make_unique<Query>();
        q->tok = p_;
        q->core = SelectCore();
        return q;
    }

    // Reads the clauses from SELECT to HAVING in their fixed order. ORDER BY is left alone because
    // it applies to a whole chain of set operations and is read by QueryExpr.
    std::unique_ptr<Core> SelectCore() {
        auto c = std::make_unique<Core>();
        c->tok = p_;
        ExpectWord("SELECT");
        if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE")) c->distinct = true;
        else AcceptWord("ALL");
        do {
            SelectItem it;
            // Only the bare star is handled here. The form t.* comes out of Primary as a Star node
            // with a path.
            if (IsOp("*")) {
                it.expr = Make(EK::Star, p_);
                ++p_;
                it.expr->endTok = p_;
            } else {
                it.expr = Expression();
                OptionalAlias(it.alias, it.aliasQuoted);
            }
            c->items.push_back(std::move(it));
        } while (Accept(","));
        if (AcceptWord("INTO")) {
            // Targets are read by Primary because they are plain variables or binds and no
            // operators are wanted. Whether INTO is allowed or required is not decided here;
            // PlStatement insists on it inside a block.
            do c->into.push_back(Primary());
            while (Accept(","));
        }
        ExpectWord("FROM");
        do c->from.push_back(FromEntry());
        while (Accept(","));
        if (AcceptWord("WHERE")) c->where = Expression();
        if (IsWord("START") || IsWord("CONNECT")) Unsupported("CONNECT BY");
        if (IsWord("GROUP")) {
            ++p_;
            ExpectWord("BY");
            // Tested before the expressions are read, since ROLLUP(a, b) would pass as an ordinary
            // function call.
            if (IsWord("ROLLUP") || IsWord("CUBE") || IsWord("GROUPING")) Unsupported("GROUP BY " + Cur().norm);
            do c->groupBy.push_back(Expression());
            while (Accept(","));
        }
        if (AcceptWord("HAVING")) c->having = Expression();
        if (IsWord("MODEL")) Unsupported("MODEL");
        return c;
    }

    // Joins group from the left: "a JOIN b ON x JOIN c ON y" becomes a join whose left side is the
    // join of a and b. The tok of a join node is its first join word, not the start of its left
    // side.
    FromP FromEntry() {
        FromP left = FromPrimary();
        for (;;) {
            std::string type;
            std::size_t tok = p_;
            if (AcceptWord("JOIN")) type = "INNER";
            else if (IsWord("INNER") && IsWord("JOIN", 1)) {
                p_ += 2;
                type = "INNER";
            } else if (IsWord("LEFT") || IsWord("RIGHT") || IsWord("FULL")) {
                type = Cur().norm;
                ++p_;
                AcceptWord("OUTER");
                ExpectWord("JOIN");
            } else if (IsWord("CROSS") && IsWord("JOIN", 1)) {
                p_ += 2;
                type = "CROSS";
            } else if (IsWord("NATURAL")) {
                Unsupported("NATURAL JOIN");
            } else {
                break;
            }
            auto j = std::make_unique<FromItem>();
            j->kind = FK::Join;
            j->tok = tok;
            j->joinType = type;
            j->left = std::move(left);
            j->right = FromPrimary();
            // CROSS JOIN takes no condition. Each other kind must have ON or USING, and a missing
            // one is error 905.
            if (type != "CROSS") {
                if (AcceptWord("ON")) j->on = Expression();
                else if (AcceptWord("USING")) j->usingCols = NameList();
                else Fail(905, "missing keyword");
            }
            left = std::move(j);
        }
        return left;
    }

    FromP FromPrimary() {
        auto f = std::make_unique<FromItem>();
        f->tok = p_;
        if (IsOp("(")) {
            // The token after the parenthesis decides: SELECT, WITH or another parenthesis means a
            // subquery, anything else a group of joins.
            if (IsWord("SELECT", 1) || IsWord("WITH", 1) || IsOp("(", 1)) {
                ++p_;
                f->kind = FK::Sub;
                f->query = QueryExpr();
                Expect(")");
            } else {
                // a parenthesised join
                Level level(*this);
                // The guard is needed because this recursion runs through FromEntry and so passes
                // neither QueryExpr nor Expression, where nesting is otherwise counted.
                ++p_;
                FromP inner = FromEntry();
                Expect(")");
                // Leaves before the alias is read, since the group itself carries no alias. The
                // node begun in f is thrown away and the join tree is returned as it is.
                return inner;
            }
        } else if (IsWord("TABLE") && IsOp("(", 1)) {
            p_ += 2;
            f->kind = FK::TableFunc;
            f->func = Expression();
            // A name is allowed besides a call, because a function without arguments can be
            // written without parentheses.
            if (f->func->kind != EK::Func && f->func->kind != EK::Name) Unsupported("TABLE() of an expression");
            Expect(")");
        } else if (IsWord("LATERAL")) {
            Unsupported("LATERAL");
        } else {
            f->kind = FK::Table;
            f->path = ObjectName();
            // These tests must come before OptionalAlias. PARTITION is not in the reserved set and
            // would become the alias of the table, and in "AS OF" the word OF would be taken as
            // one.
            if (IsWord("PARTITION")) Unsupported("PARTITION");
            if (IsWord("SAMPLE")) Unsupported("SAMPLE");
            if (IsWord("AS") && IsWord("OF", 1)) Unsupported("flashback query");
        }
        if (IsWord("PIVOT") || IsWord("UNPIVOT")) Unsupported(Cur().norm);
        OptionalAlias(f->alias, f->aliasQuoted);
        return f;
    }

    // Serves both the ORDER BY of a query and that of an OVER clause. The nulls field is 1 for
    // NULLS FIRST and 2 for NULLS LAST; without the clause it keeps its default.
    std::vector<OrderItem> OrderList() {
        std::vector<OrderItem> r;
        do {
            OrderItem o;
            o.expr = Expression();
            if (AcceptWord("DESC")) o.desc = true;
            else AcceptWord("ASC");
            if (AcceptWord("NULLS")) {
                if (AcceptWord("FIRST")) o.nulls = 1;
                else {
                    ExpectWord("LAST");
                    o.nulls = 2;
                }
            }
            r.push_back(std::move(o));
        } while (Accept(","));
        return r;
    }

    // ------------------------------------------------------------ expressions
public:
    // Entry point for a complete expression. The methods below go from the loosest binding to the
    // tightest: OR, AND, NOT, comparison, additive, multiplicative, sign, primary. Parentheses,
    // arguments and list items return here, so this guard counts their nesting.
    ExprP Expression() {
        Level level(*this);
        return OrExpr();
    }

private:
    // Builds a node with two operands. It keeps the rule that a Binary node has one operator fewer
    // than it has arguments, ops[i] standing between args[i] and args[i + 1].
    ExprP Bin(const std::string& op, ExprP a, ExprP b) {
        auto e = Make(EK::Binary, a->tok);
        e->text = op;
        e->ops.push_back(op);
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return Done(std::move(e));
    }

    // Plus and minus form one family, times and divide another, and concatenation a third.
    // Anything else gets 0 and matches nothing, not even itself, so a comparison is never merged
    // into a chain.
    static bool Family(const std::string& a, const std::string& b) {
        auto f = [](const std::string& o) { return o == "+" || o == "-" ? 1 : o == "*" || o == "/" ? 2 : o == "||" ? 3 : 0; };
        return f(a) == f(b) && f(a) != 0;
    }

    // A run of ORs becomes one flat node: "a OR b OR c" has three arguments and two operators. The
    // depth of the tree thus does not grow with the length of the list. Without an OR the operand
    // is returned unchanged.
    ExprP OrExpr() {
        ExprP a = AndExpr();
        if (!IsWord("OR")) return a;
        auto e = Make(EK::Binary, a->tok);
        e->text = "OR";
        e->args.push_back(std::move(a));
        while (AcceptWord("OR")) {
            e->ops.push_back("OR");
            e->args.push_back(AndExpr());
        }
        return Done(std::move(e));
    }
    // Flat in the same way as OrExpr. Because it is called for each operand of OR, AND binds
    // tighter: "a OR b AND c" is a OR (b AND c).
    ExprP AndExpr() {
        ExprP a = NotExpr();
        if (!IsWord("AND")) return a;
        auto e = Make(EK::Binary, a->tok);
        e->text = "AND";
        e->args.push_back(std::move(a));
        while (AcceptWord("AND")) {
            e->ops.push_back("AND");
            e->args.push_back(NotExpr());
        }
        return Done(std::move(e));
    }
    // Sits above Comparison, so "NOT a = b" negates the whole comparison. Repeated NOTs recurse
    // without passing Expression, hence a guard of its own.
    ExprP NotExpr() {
        if (IsWord("NOT")) {
            Level level(*this);
            std::size_t tok = p_++;
            auto e = Make(EK::Unary, tok);
            e->text = "NOT";
            e->args.push_back(NotExpr());
            return Done(std::move(e));
        }
        return Comparison();
    }
    // Loops so that a test can follow a finished one: "a = b IS NULL" becomes (a = b) IS NULL.
    // Operands are read by Additive, which leaves AND, OR and NOT to the callers.
    ExprP Comparison() {
        ExprP a = Additive();
        for (;;) {
            static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
            bool matched = false;
            for (const char* op : ops) {
                if (IsOp(op)) {
                    ++p_;
                    // These words would otherwise be read as the name of a function called with a
                    // subquery.
                    if (IsWord("ANY") || IsWord("SOME") || IsWord("ALL")) Unsupported(Cur().norm + " comparison");
                    a = Bin(op, std::move(a), Additive());
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            bool neg = false;
            std::size_t save = p_;
            // NOT is consumed only when the next word shows that it belongs to this operator.
            // Elsewhere, as in a column's NOT NULL, it has to stay for the caller.
            if (IsWord("NOT") && (IsWord("LIKE", 1) || IsWord("IN", 1) || IsWord("BETWEEN", 1))) {
                neg = true;
                ++p_;
            }
            if (AcceptWord("LIKE")) {
                auto e = Make(EK::Like, a->tok);
                e->negated = neg;
                e->args.push_back(std::move(a));
                e->args.push_back(Additive());
                // The arguments are the tested value, the pattern and, if given, the escape
                // character, so a size of three tells that ESCAPE was present.
                if (AcceptWord("ESCAPE")) e->args.push_back(Additive());
                a = Done(std::move(e));
                continue;
            }
            if (IsWord("LIKEC") || IsWord("LIKE2") || IsWord("LIKE4") || IsWord("REGEXP_LIKE")) Unsupported(Cur().norm);
            if (AcceptWord("BETWEEN")) {
                auto e = Make(EK::Between, a->tok);
                e->negated = neg;
                e->args.push_back(std::move(a));
                // Both bounds come from Additive. Expression would treat the AND in "BETWEEN 1 AND
                // 5" as the logical operator and swallow the upper bound.
                e->args.push_back(Additive());
                ExpectWord("AND");
                e->args.push_back(Additive());
                a = Done(std::move(e));
                continue;
            }
            if (AcceptWord("IN")) {
                Expect("(");
                if (IsWord("SELECT") || IsWord("WITH")) {
                    auto e = Make(EK::InQuery, a->tok);
                    e->negated = neg;
                    e->args.push_back(std::move(a));
                    e->query = QueryExpr();
                    Expect(")");
                    a = Done(std::move(e));
                } else {
                    auto e = Make(EK::InList, a->tok);
                    e->negated = neg;
                    // The tested value comes first and the list items follow, so "a IN (1, 2)" has
                    // three arguments. InQuery keeps the tested value the same way but has its
                    // rows in query.
                    e->args.push_back(std::move(a));
                    do e->args.push_back(Expression());
                    while (Accept(","));
                    Expect(")");
                    a = Done(std::move(e));
                }
                continue;
            }
            p_ = save;
            if (IsWord("IS")) {
                ++p_;
                bool n = AcceptWord("NOT");
                if (!AcceptWord("NULL")) Unsupported("IS " + Cur().norm);
                auto e = Make(EK::IsNull, a->tok);
                e->negated = n;
                e->args.push_back(std::move(a));
                a = Done(std::move(e));
                continue;
            }
            break;
        }
        return a;
    }
    // Operand chains of one family stay one flat node; a change of family nests the chain so
    // far as the first operand of the next (each nesting counts as a level).
    template <typename Next>
    ExprP Chain(bool (Parser::*isOp)() const, Next next) {
        // "a + b - c" gives one node with ops + and - and three arguments. "a + b || c" gives a ||
        // node whose first argument is the node for a + b. The text field of a mixed chain keeps
        // the first operator, so ops is the list to go by.
        ExprP a = (this->*next)();
        // Keeps explicit grouping apart. In "(a - b) - c" the first operand is already a Binary
        // node, but it came from parentheses and must not be extended. The flag also guards the
        // look at ops.back(), which would fail on an operand without operators.
        bool chain = false;  // a is this loop's own chain
        int nested = 0;
        while ((this->*isOp)()) {
            std::string op = Cur().norm;
            ++p_;
            ExprP b = (this->*next)();
            if (chain && Family(a->ops.back(), op)) {
                a->ops.push_back(op);
                a->args.push_back(std::move(b));
                // The node was closed by Bin when it had two operands, so its range has to be
                // stretched for each operand added.
                a->endTok = p_;
            } else {
                // The first node of the loop is not counted. Each further change of family puts
                // the tree so far one level deeper, and this has to be added by hand because no
                // call recurses.
                if (chain && depth_ + ++nested > kMaxNesting) TooDeep();
                a = Bin(op, std::move(a), std::move(b));
                chain = true;
            }
        }
        return a;
    }
    bool AdditiveOp() const { return IsOp("+") || IsOp("-") || IsOp("||"); }
    bool MultiplicativeOp() const {
        if (IsOp("**")) Unsupported("**");
        return IsOp("*") || IsOp("/");
    }
    ExprP Additive() { return Chain(&Parser::AdditiveOp, &Parser::Multiplicative); }
    ExprP Multiplicative() { return Chain(&Parser::MultiplicativeOp, &Parser::Unary); }
    // The sign binds tighter than multiplication, so "-a * b" is (-a) * b. A negative number is a
    // Unary node around a Number, since the number token has no sign. A run of signs recurses,
    // which is why the guard is taken.
    ExprP Unary() {
        if (IsOp("-") || IsOp("+")) {
            Level level(*this);
            std::size_t tok = p_;
            std::string op = Cur().norm;
            ++p_;
            auto e = Make(EK::Unary, tok);
            e->text = op;
            e->args.push_back(Unary());
            return Done(std::move(e));
        }
        if (IsWord("PRIOR")) Unsupported("CONNECT BY");
        return Primary();
    }

public:
    // Reads an operand without operators around it. It is public along with Expression, and it is
    // also used where only a target or a call may stand: in SELECT INTO and at the start of a
    // PL/SQL statement.
    ExprP Primary() {
        std::size_t tok = p_;
        const Token& t = Cur();
        if (t.kind == Tok::Number) {
            auto e = Make(EK::Number, tok);
            e->text = t.norm;
            ++p_;
            return Done(std::move(e));
        }
        if (t.kind == Tok::String) {
            auto e = Make(EK::String, tok);
            e->text = t.norm;
            ++p_;
            return Done(std::move(e));
        }
        if (t.kind == Tok::Bind) {
            auto e = Make(EK::Bind, tok);
            e->text = t.norm;
            ++p_;
            if (IsOp("(") && IsOp("+", 1)) Unsupported("(+) on a bind");
            return Done(std::move(e));
        }
        // A parenthesis opens one of three things: a subquery, a row such as (a, b), or simple
        // grouping. The first two are told by the leading word and by a comma after the first
        // expression.
        if (IsOp("(")) {
            ++p_;
            if (IsWord("SELECT") || IsWord("WITH")) {
                auto e = Make(EK::Subquery, tok);
                e->query = QueryExpr();
                Expect(")");
                return Done(std::move(e));
            }
            ExprP first = Expression();
            if (Accept(",")) {
                auto e = Make(EK::Row, tok);
                e->args.push_back(std::move(first));
                do e->args.push_back(Expression());
                while (Accept(","));
                Expect(")");
                return Done(std::move(e));
            }
            Expect(")");
            // Grouping leaves no node, and the range of the inner expression does not include the
            // parentheses. The grouping survives only in the shape of the tree.
            return first;
        }
        if (t.kind == Tok::Ident) {
            const std::string& w = t.norm;
            // Applies to unquoted words only, so a column quoted as "FROM" is still read as a name
            // further down.
            if (NotOperands().count(w)) Fail(936, "missing expression");
            if (w == "NULL") {
                ++p_;
                return Done(Make(EK::Null, tok));
            }
            if (w == "TRUE" || w == "FALSE") {
                auto e = Make(EK::Bool, tok);
                // Truth values are stored as the text 1 or 0, not as the words.
                e->text = w == "TRUE" ? "1" : "0";
                ++p_;
                return Done(std::move(e));
            }
            if (w == "CASE") return Case();
            if (w == "EXISTS" && IsOp("(", 1)) {
                p_ += 2;
                auto e = Make(EK::Exists, tok);
                e->query = QueryExpr();
                Expect(")");
                return Done(std::move(e));
            }
            // The word counts as a literal only if a string follows; otherwise it falls through
            // and is read as a name. The content of the string is not checked here.
            if (w == "DATE" && Peek().kind == Tok::String) {
                auto e = Make(EK::DateLit, tok);
                e->text = Peek().norm;
                p_ += 2;
                return Done(std::move(e));
            }
            if ((w == "TIMESTAMP" || w == "INTERVAL") && Peek().kind == Tok::String) Unsupported(w + " literal");
            // The special call forms below are taken only in front of a parenthesis, so CAST,
            // EXTRACT and TRIM can still be column names. They fill no argNames, unlike an
            // ordinary call.
            if (w == "CAST" && IsOp("(", 1)) {
                p_ += 2;
                auto e = Make(EK::Func, tok);
                e->path.parts = {"CAST"};
                e->path.quoted = {false};
                e->args.push_back(Expression());
                ExpectWord("AS");
                ColumnDef def;
                // The target type is kept as text, for example "NUMBER(10,2)". The column
                // definition is filled only because TypeSpec needs one, and is then dropped.
                e->text = TypeSpec(def);
                Expect(")");
                return Done(std::move(e));
            }
            if (w == "EXTRACT" && IsOp("(", 1)) {
                p_ += 2;
                auto e = Make(EK::Func, tok);
                e->path.parts = {"EXTRACT"};
                e->path.quoted = {false};
                // The field to extract goes into text and the date into args, so EXTRACT(YEAR FROM
                // d) has the text YEAR and one argument.
                e->text = NamePart();
                ExpectWord("FROM");
                e->args.push_back(Expression());
                Expect(")");
                return Done(std::move(e));
            }
            if (w == "TRIM" && IsOp("(", 1)) {
                p_ += 2;
                auto e = Make(EK::Func, tok);
                e->path.parts = {"TRIM"};
                e->path.quoted = {false};
                std::string mode = "BOTH";
                if (IsWord("LEADING") || IsWord("TRAILING") || IsWord("BOTH")) {
                    mode = Cur().norm;
                    ++p_;
                }
                e->text = mode;
                if (AcceptWord("FROM")) {
                    e->args.push_back(Expression());
                } else {
                    // What comes first is either the characters to trim or the source, and only a
                    // following FROM tells which. The source is always stored first: TRIM(LEADING
                    // '0' FROM x) gives x and then '0', with LEADING as text; TRIM(x) gives x
                    // alone, with BOTH.
                    ExprP a = Expression();
                    if (AcceptWord("FROM")) {
                        ExprP src = Expression();
                        e->args.push_back(std::move(src));
                        e->args.push_back(std::move(a));
                    } else {
                        e->args.push_back(std::move(a));
                    }
                }
                Expect(")");
                return Done(std::move(e));
            }
        }
        if (t.kind == Tok::Ident || t.kind == Tok::QuotedIdent) {
            Path path;
            bool q = false;
            path.parts.push_back(NamePart(&q));
            path.quoted.push_back(q);
            // Reads a dotted name part by part. A star after a dot ends it as t.*, and a dot that
            // no name follows is left unread.
            while (IsOp(".")) {
                if (IsOp("*", 1)) {
                    p_ += 2;
                    auto e = Make(EK::Star, tok);
                    e->path = std::move(path);
                    return Done(std::move(e));
                }
                if (!IsName(1)) break;
                ++p_;
                path.parts.push_back(NamePart(&q));
                path.quoted.push_back(q);
            }
            if (Accept("@")) path.link = NamePart();
            if (IsOp("%") && IsName(1)) {
                p_ += 2;
                auto e = Make(EK::Attr, tok);
                e->path = std::move(path);
                // The cursor already stands behind the attribute, so its name is the token before
                // it. For SQL%ROWCOUNT the path is SQL and the text is ROWCOUNT.
                e->text = t_[p_ - 1].norm;
                return Done(std::move(e));
            }
            // Oracle's outer join mark must be tested before the call below, which would take
            // a.id(+) for a function with an argument list.
            if (IsOp("(") && IsOp("+", 1) && IsOp(")", 2)) {
                p_ += 3;
                auto e = Make(EK::Name, tok);
                e->path = std::move(path);
                e->outer = true;
                return Done(std::move(e));
            }
            if (IsOp("(")) {
                ++p_;
                auto e = Make(EK::Func, tok);
                e->path = std::move(path);
                if (Accept("*")) {
                    e->starArg = true;
                } else if (!IsOp(")")) {
                    if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE")) e->distinct = true;
                    else AcceptWord("ALL");
                    do {
                        std::string name;
                        // A named argument needs two tokens of lookahead, since a name may also
                        // start an ordinary expression.
                        if (IsName() && IsOp("=>", 1)) {
                            name = NamePart();
                            ++p_;
                        }
                        // An entry is added for positional arguments too, as an empty string, so
                        // argNames and args run in step. f(1, p => 2) gives an empty name and P.
                        e->argNames.push_back(name);
                        e->args.push_back(Expression());
                    } while (Accept(","));
                }
                Expect(")");
                if (IsWord("WITHIN") || IsWord("KEEP")) Unsupported(e->path.Joined());
                if (IsWord("OVER")) {
                    ++p_;
                    Expect("(");
                    // Created even for an empty OVER (), so a null pointer means that the call is
                    // not a window function.
                    e->over = std::make_unique<Over>();
                    if (IsWord("PARTITION")) {
                        ++p_;
                        ExpectWord("BY");
                        do e->over->partition.push_back(Expression());
                        while (Accept(","));
                    }
                    if (IsWord("ORDER")) {
                        ++p_;
                        ExpectWord("BY");
                        e->over->order = OrderList();
                    }
                    if (IsWord("ROWS") || IsWord("RANGE")) Unsupported("window frame");
                    Expect(")");
                }
                return Done(std::move(e));
            }
            // What is left is a plain name. Columns, variables, sequence values such as s.NEXTVAL
            // and functions called without parentheses look alike here and have to be told apart
            // later.
            auto e = Make(EK::Name, tok);
            e->path = std::move(path);
            return Done(std::move(e));
        }
        if (t.kind == Tok::End) Fail(936, "missing expression");
        Fail(936, "missing expression");
    }

private:
    // The arguments lie in one list: the operand if there is one, then a pair for each WHEN, then
    // the ELSE value. "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives x, 1, 'a', 'b', and the two
    // flags tell how to read the ends. The caller has already seen the word CASE.
    ExprP Case() {
        std::size_t tok = p_++;
        auto e = Make(EK::Case, tok);
        if (!IsWord("WHEN")) {
            e->caseOperand = true;
            e->args.push_back(Expression());
        }
        // At least one WHEN is required, after an operand as well as without one.
        if (!IsWord("WHEN")) Fail(905, "missing keyword");
        while (AcceptWord("WHEN")) {
            e->args.push_back(Expression());
            ExpectWord("THEN");
            e->args.push_back(Expression());
        }
        if (AcceptWord("ELSE")) {
            e->caseElse = true;
            e->args.push_back(Expression());
        }
        ExpectWord("END");
        return Done(std::move(e));
    }

    // ------------------------------------------------------------ PL/SQL
    std::shared_ptr<PlBlockAst> Block(bool top) {
        // Reads the declarations, the body and the handlers. At the top the closing semicolon is
        // left to Statement, where it is optional; a nested block must have it and consumes it
        // here.
        Level level(*this);
        auto b = std::make_shared<PlBlockAst>();
        if (AcceptWord("DECLARE")) {
            while (!IsWord("BEGIN")) {
                if (AtEnd()) Fail(6550, "PLS-00103: Encountered the symbol \"end-of-file\"");
                if (IsWord("PROCEDURE") || IsWord("FUNCTION") || IsWord("CURSOR") || IsWord("TYPE") ||
                    IsWord("PRAGMA"))
                    Unsupported("PL/SQL " + Cur().norm + " declaration");
                PlDecl d;
                d.name = NamePart();
                if (IsWord("EXCEPTION")) Unsupported("user-defined exceptions");
                AcceptWord("CONSTANT");
                // the type: words, dots, %TYPE, sizes
                std::string type;
                // The type is gathered as plain text without spaces, so t.col %TYPE gives
                // "T.COL%TYPE". It ends at the semicolon, the initial value or NOT NULL; that last
                // one is then skipped and not recorded.
                while (!AtEnd() && !IsOp(";") && !IsOp(":=") && !IsWord("DEFAULT") && !(IsWord("NOT") && IsWord("NULL", 1))) {
                    if (IsOp("%") && (IsWord("ROWTYPE", 1))) Unsupported("%ROWTYPE");
                    type += Cur().norm;
                    ++p_;
                }
                if (IsWord("NOT")) p_ += 2;
                if (Accept(":=") || AcceptWord("DEFAULT")) d.init = Expression();
                Expect(";");
                d.type = type;
                b->decls.push_back(std::move(d));
            }
        }
        ExpectWord("BEGIN");
        // END and EXCEPTION are left unread, so the code below can tell whether handlers follow.
        b->body = PlStatements({"END", "EXCEPTION"});
        if (AcceptWord("EXCEPTION")) {
            b->hasHandlers = true;
            while (AcceptWord("WHEN")) {
                PlHandlerAst h;
                do h.names.push_back(NamePart());
                while (AcceptWord("OR"));
                ExpectWord("THEN");
                h.body = PlStatements({"END", "WHEN"});
                b->handlers.push_back(std::move(h));
            }
        }
        ExpectWord("END");
        // The name after END is skipped without being compared with a label.
        if (Cur().kind == Tok::Ident && !IsWord("END")) ++p_;  // END label
        if (!top) Expect(";");
        return b;
    }

    // Reads statements until one of the stop words is current and leaves that word for the caller,
    // who knows what it means there. Extra semicolons are skipped. Reaching the end of the text is
    // an error, because a stop word is always due.
    std::vector<PlStmtP> PlStatements(std::initializer_list<std::string_view> stops) {
        std::vector<PlStmtP> r;
        for (;;) {
            if (AtEnd()) Fail(6550, "PLS-00103: Encountered the symbol \"end-of-file\"");
            bool stop = false;
            for (auto w : stops)
                if (IsWord(w)) stop = true;
            if (stop) break;
            if (Accept(";")) continue;
            r.push_back(PlStatement());
        }
        // PL/SQL wants at least one statement in each body, which is what NULL; is for. A body
        // made of semicolons only is refused as well.
        if (r.empty()) Fail(6550, "PLS-00103: Encountered the symbol \"" + Cur().norm + "\"");
        return r;
    }

    // Each form consumes its own closing semicolon, so PlStatements can go straight on to the next
    // statement.
    PlStmtP PlStatement() {
        auto s = std::make_unique<PlStmt>();
        s->tok = p_;
        if (IsWord("NULL") && IsOp(";", 1)) {
            p_ += 2;
            s->kind = PK::Null;
            return s;
        }
        if (IsWord("BEGIN") || IsWord("DECLARE")) {
            s->kind = PK::Block;
            s->block = Block(false);
            return s;
        }
        if (IsWord("IF")) {
            // An IF inside an IF recurses through PlStatements and not through Block, so it needs
            // a guard of its own.
            Level level(*this);
            ++p_;
            s->kind = PK::If;
            s->conds.push_back(Expression());
            ExpectWord("THEN");
            // Condition i belongs to branch i. An ELSE adds one branch without a condition, so
            // with hasElse set there is one branch more than there are conditions.
            s->branches.push_back(PlStatements({"ELSIF", "ELSE", "END"}));
            while (AcceptWord("ELSIF")) {
                s->conds.push_back(Expression());
                ExpectWord("THEN");
                s->branches.push_back(PlStatements({"ELSIF", "ELSE", "END"}));
            }
            if (AcceptWord("ELSE")) {
                s->hasElse = true;
                s->branches.push_back(PlStatements({"END"}));
            }
            ExpectWord("END");
            ExpectWord("IF");
            Expect(";");
            return s;
        }
        if (IsWord("COMMIT") || IsWord("ROLLBACK")) {
            s->kind = IsWord("COMMIT") ? PK::Commit : PK::Rollback;
            ++p_;
            AcceptWord("WORK");
            if (IsWord("TO")) Unsupported("ROLLBACK TO SAVEPOINT");
            Expect(";");
            return s;
        }
        if (IsWord("RAISE")) {
            ++p_;
            if (!IsOp(";")) Unsupported("RAISE of a named exception");
            Expect(";");
            s->kind = PK::Raise;
            return s;
        }
        if (IsWord("SELECT") || IsWord("INSERT") || IsWord("UPDATE") || IsWord("DELETE") || IsWord("LOCK") ||
            IsWord("WITH") || (IsWord("MERGE"))) {
            s->kind = PK::Sql;
            // StatementBody stops before the semicolon, which is then required below. MERGE is let
            // in by the test above so that it is refused there with its own message.
            s->sql = StatementBody();
            // A query without INTO has nowhere to put its row. A set operation has no core of its
            // own, so it is refused here too, whatever its operands contain.
            if (s->sql->kind == SK::Query && (!s->sql->query->core || s->sql->query->core->into.empty()))
                Fail(6550, "PLS-00428: an INTO clause is expected in this SELECT statement");
            Expect(";");
            return s;
        }
        static const char* const refused[] = {"FOR", "LOOP", "WHILE", "GOTO", "EXIT", "OPEN", "FETCH", "CLOSE",
                                              "EXECUTE", "CASE", "RETURN", "SAVEPOINT", "FORALL", "PIPE", "CONTINUE"};
        // Must run before the name test below, which would read a word such as LOOP or EXIT as a
        // procedure call.
        for (const char* w : refused)
            if (IsWord(w)) Unsupported("PL/SQL " + std::string(w));
        if (Cur().kind == Tok::Bind) {
            s->kind = PK::Assign;
            s->target = Primary();
            Expect(":=");
            s->value = Expression();
            Expect(";");
            return s;
        }
        if (IsName()) {
            // An assignment and a call both start with a name, so the operand is read first and :=
            // decides. "f(1) := 2" is then refused because its target came out as a call and not
            // as a name.
            ExprP target = Primary();
            if (Accept(":=")) {
                if (target->kind != EK::Name) Fail(6550, "PLS-00363: expression cannot be used as an assignment target");
                s->kind = PK::Assign;
                s->target = std::move(target);
                s->value = Expression();
                Expect(";");
                return s;
            }
            // A plain name is accepted because a procedure without arguments is called without
            // parentheses, as in "p;".
            if (target->kind != EK::Func && target->kind != EK::Name)
                Fail(6550, "PLS-00221: not a procedure or is undefined");
            s->kind = PK::Call;
            s->call = std::move(target);
            Expect(";");
            return s;
        }
        Fail(6550, "PLS-00103: Encountered the symbol \"" + Cur().norm + "\"");
    }
};

}  // namespace

// The lexed text is returned together with the tree because the tok and endTok values in the nodes
// are indexes into its token list.
Parsed Parse(std::string_view text) {
    Parsed r;
    // Stored in the result before the parser is made, since the parser keeps references to it.
    r.lexed = Lex(text);
    // The list ends with one End token, so a size of one means that the text is empty or holds
    // nothing but blanks and comments.
    if (r.lexed.tokens.size() == 1) throw ESqlError::Make(900, "invalid SQL statement");
    Parser p(r.lexed);
    r.stmt = p.Statement();
    return r;
}

}  // namespace vs::sql
