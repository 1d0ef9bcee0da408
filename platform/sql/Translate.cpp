// Translation entry points, the cache, names, script splitting and error mapping.

#include <sqlite3.h>

#include <cctype>

#include "platform/rtl/Encoding.h"
#include "platform/sql/Ast.h"
#include "platform/sql/Emit.h"
#include "platform/sql/PlSqlCompile.h"
#include "platform/sql/Sql.h"

namespace vs::sql {

namespace {

// A part in double quotes loses them and keeps its case; any other part is upper-cased, so emp and
// EMP meet in one name while "Emp" stays apart. The size check keeps a lone quote mark from
// counting as both ends.
std::string NamePart(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return std::string(s.substr(1, s.size() - 2));
    return Upper(s);
}

// Text made only of blanks leaves b equal to e and gives an empty string. The casts are needed
// because isspace is undefined for the negative values that bytes from 0x80 up take where char is
// signed.
std::string Trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// Joins schema and object into one SQLite name: kodru_mat and x become KODRU_MAT__X.
// ErrorFromSqlite turns the double underscore back into a dot, so both places must agree on the
// separator.
std::string MangleName(std::string_view schema, std::string_view name) {
    return NamePart(schema) + "__" + NamePart(name);
}

// The first dot separates schema from name; without a dot the name goes into defaultSchema, so x
// under kodru_mat also gives KODRU_MAT__X.
std::string MangleQualified(std::string_view qualifiedName, std::string_view defaultSchema) {
    std::string q = Trimmed(qualifiedName);
    auto dot = q.find('.');
    if (dot == std::string::npos) return MangleName(defaultSchema, q);
    return MangleName(q.substr(0, dot), q.substr(dot + 1));
}

// Each dotted part is normalised on its own, and the default schema is put in front only when
// there was a single part: x becomes KODRU_MAT.X, while a.b.c becomes A.B.C.
std::string OracleName(std::string_view qualifiedName, std::string_view defaultSchema) {
    std::string q = Trimmed(qualifiedName);
    std::string r;
    std::size_t start = 0;
    int parts = 0;
    for (;;) {
        std::size_t dot = q.find('.', start);
        std::string part = NamePart(q.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        r += (parts++ ? "." : "") + part;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts == 1) r = NamePart(defaultSchema) + "." + r;
    return r;
}

// The text is upper-cased and cut at the parenthesis to get the base name, and the numbers are
// read from behind it. VARCHAR2(20 CHAR) gives base VARCHAR2 and size 20, since the scan stops at
// the word. A base that matches no branch returns the ColumnDef with its default type.
ColumnDef ParseDeclaredType(std::string_view declaredType) {
    ColumnDef d;
    std::string t = Upper(Trimmed(declaredType));
    std::string base = t.substr(0, t.find('('));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    // count tells the branches which numbers were given: 1 for (p), 2 for (p,s), 3 for (*,s),
    // where only n2 is set, and zero or less for none.
    int n1 = 0, n2 = 0, count = 0;
    auto open = t.find('(');
    if (open != std::string::npos) {
        count = std::sscanf(t.c_str() + open + 1, "%d , %d", &n1, &n2);
        if (count < 1) {
            // NUMBER(*,s)
            if (std::sscanf(t.c_str() + open + 1, "* , %d", &n2) == 1) count = 3;
        }
    }
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "DEC") {
        d.type = SqlType::Number;
        // NUMBER(10,2) sets precision 10 and scale 2; NUMBER(5) sets precision 5 and scale 0.
        // NUMBER(*,2) sets the scale alone, and a bare NUMBER leaves both at their defaults.
        if (count == 3) {
            d.scale = n2;
        } else if (count >= 1) {
            d.precision = n1;
            d.scale = count == 2 ? n2 : 0;
        }
    } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
        d.type = SqlType::Number;
        d.precision = 38;
        d.scale = 0;
    } else if (base == "FLOAT" || base == "REAL" || base == "DOUBLE PRECISION" || base == "BINARY_DOUBLE" ||
               base == "BINARY_FLOAT" || base == "DOUBLE") {
        d.type = SqlType::Number;
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" || base == "NCHAR" ||
               base == "CHARACTER" || base == "TEXT") {
        d.type = SqlType::Text;
        // A bare CHAR or NCHAR has length 1, as in Oracle; a size of 0 means that no length was
        // declared.
        d.size = count >= 1 ? n1 : (base == "CHAR" || base == "NCHAR" ? 1 : 0);
        d.blankPadded = base == "CHAR" || base == "NCHAR" || base == "CHARACTER";
    } else if (base == "CLOB" || base == "NCLOB" || base == "LONG") {
        d.type = SqlType::Text;
    } else if (base == "DATE" || base.rfind("TIMESTAMP", 0) == 0) {
        // The prefix match also takes TIMESTAMP WITH TIME ZONE. For TIMESTAMP(6) the precision was
        // already cut off with the parenthesis.
        d.type = SqlType::Date;
    } else if (base == "BLOB" || base == "RAW" || base == "LONG RAW") {
        d.type = SqlType::Blob;
    }
    return d;
}

// A view gives false, and so does a failed prepare. The name is compared byte for byte, so callers
// must pass the mangled form in its exact case.
bool SqliteCatalog::IsTable(const std::string& sqliteName) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_stmt* st = nullptr;
    bool table = false;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, sqliteName.c_str(), static_cast<int>(sqliteName.size()), SQLITE_TRANSIENT);
        table = sqlite3_step(st) == SQLITE_ROW;
    }
    // Also reached after a failed prepare: st is then null, which SQLite accepts as a no-op.
    sqlite3_finalize(st);
    return table;
}

// Wraps the result of Columns in a fresh list on each call. SqliteCatalog overrides both methods
// and turns the dependency around; a catalog whose Columns calls SharedColumns without overriding
// it would recurse without end.
Catalog::ColumnList Catalog::SharedColumns(const std::string& sqliteName) {
    auto columns = std::make_shared<std::vector<ColumnDef>>();
    if (!Columns(sqliteName, *columns)) return nullptr;
    return columns;
}

// Takes no lock itself, because SharedColumns locks mutex_ and a std::mutex must not be locked
// twice by one thread.
bool SqliteCatalog::Columns(const std::string& sqliteName, std::vector<ColumnDef>& out) {
    ColumnList columns = SharedColumns(sqliteName);
    if (!columns) {
        out.clear();
        return false;
    }
    out = *columns;
    return true;
}

// Looks in the declared lists, then in the cache, then in the database, so a declaration made from
// DDL wins over what SQLite reports. The list is shared, so a caller's copy of the pointer stays
// valid after the entry is replaced or cleared. Null means an unknown table.
Catalog::ColumnList SqliteCatalog::SharedColumns(const std::string& sqliteName) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto d = declared_.find(sqliteName);
    if (d != declared_.end()) return d->second;
    auto it = cache_.find(sqliteName);
    if (it != cache_.end()) return it->second;
    std::vector<ColumnDef> cols;
    std::string sql = "PRAGMA table_info(\"";
    // The name goes into the SQL as a quoted identifier, so a quote inside it is doubled: A"B
    // becomes "A""B".
    for (char c : sqliteName) {
        if (c == '"') sql += '"';
        sql += c;
    }
    sql += "\")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        // table_info returns one row per column, with the name in field 1, the declared type in
        // field 2 and the not-null flag in field 3. A missing table yields no rows rather than an
        // error, which is why empty cols means unknown below.
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            ColumnDef d = ParseDeclaredType(type ? type : "");
            d.name = Upper(name ? name : "");
            d.notNull = sqlite3_column_int(st, 3) != 0;
            cols.push_back(std::move(d));
        }
    }
    sqlite3_finalize(st);
    // unknown tables are not cached: they may be created later
    if (cols.empty()) return nullptr;
    auto made = std::make_shared<const std::vector<ColumnDef>>(std::move(cols));
    cache_[sqliteName] = made;
    return made;
}

// Drops only the lists read from the database. Entries in declared_ and functions_ stay and keep
// their precedence.
void SqliteCatalog::Invalidate() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

// Names are upper-cased here and in DeclareFunction, so the lookup ignores case.
SqlType SqliteCatalog::FunctionType(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = functions_.find(Upper(oracleName));
    return it == functions_.end() ? SqlType::Unknown : it->second;
}

void SqliteCatalog::DeclareFunction(const std::string& oracleName, SqlType type) {
    std::lock_guard<std::mutex> lock(mutex_);
    functions_[Upper(oracleName)] = type;
}

// Without append, columns replaces the declaration, and an empty list removes it, as Translate
// asks for on a DROP. With append, columns extends an existing declaration only; a table known
// just from the database loses its cache entry and is read again at the next lookup.
void SqliteCatalog::Declare(const std::string& sqliteName, const std::vector<ColumnDef>& columns, bool append) {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.erase(sqliteName);
    // (a list handed out is never changed: a statement being translated may still read it)
    if (append) {
        auto it = declared_.find(sqliteName);
        if (it != declared_.end()) {
            auto more = std::make_shared<std::vector<ColumnDef>>(*it->second);
            more->insert(more->end(), columns.begin(), columns.end());
            it->second = std::move(more);
        }
        return;
    }
    if (columns.empty()) declared_.erase(sqliteName);
    else declared_[sqliteName] = std::make_shared<const std::vector<ColumnDef>>(columns);
}

std::string LinkSchema(std::string_view link) { return "vs_link_" + NamePart(link); }

namespace {

// Builds the form for mask on first use and keeps it in f, so the returned reference is good only
// while written and f live. The lock is held during the build: a second thread asking for the same
// form waits and gets the finished one instead of building it again.
const Translation& FormFor(const Translation& written, Translation::Folded& f, std::size_t mask) {
    std::lock_guard lock(f.mutex);
    if (!f.made[mask] && !f.failed[mask]) {
        try {
            f.made[mask] = f.build(mask);
        } catch (const std::exception&) {
            // The failure is remembered, so later calls go straight to the written form instead of
            // repeating a build that throws.
            f.failed[mask] = true;
        }
    }
    return f.made[mask] ? *f.made[mask] : written;
}

}  // namespace

// Precondition: written.folded is set and mask is a valid index into its made and failed entries.
// DatedFor asks the same of written.dated.
const Translation& FoldedFor(const Translation& written, std::size_t mask) { return FormFor(written, *written.folded, mask); }

const Translation& DatedFor(const Translation& written, std::size_t mask) { return FormFor(written, *written.dated, mask); }

// Does the whole translation without the cache and without declaring the result in the catalog;
// Translate adds both. Blocks are compiled, an UPDATE of DUAL becomes a no-op, and other
// statements go through EmitStatement.
TranslationPtr TranslateOnce(std::string_view oracleSql, std::string_view defaultSchema, Catalog* catalog,
                             std::string_view defaultLink, Dialect dialect) {
    // statements are UTF-8 text; anything else is refused, never read in another encoding
    if (oracleSql.find('\0') != std::string_view::npos) throw ESqlError::Make(911, "invalid character");
    if (!IsValidUtf8(oracleSql)) throw ESqlError::Make(29275, "partial multibyte character");
    // ctx.lexed points into this Parsed object and ctx.parsed shares its ownership, so whoever
    // keeps ctx.parsed also keeps the tokens alive.
    auto kept = std::make_shared<Parsed>(Parse(oracleSql));
    const Parsed& parsed = *kept;
    EmitContext ctx;
    ctx.parsed = kept;
    ctx.lexed = &parsed.lexed;
    ctx.source = oracleSql;
    ctx.catalog = catalog;
    ctx.dialect = dialect;
    ctx.defaultSchema = NamePart(defaultSchema);
    if (!defaultLink.empty()) ctx.defaultLink = NamePart(defaultLink);
    if (parsed.stmt->kind == SK::Block) {
        auto t = std::make_shared<Translation>();
        t->kind = StatementKind::Block;
        t->block = CompileBlock(*parsed.stmt->block, ctx, t->binds);
        return t;
    }
    // A plain UPDATE of DUAL is the system's way of saying "nothing to write".
    if (parsed.stmt->kind == SK::Update && parsed.stmt->table.parts.back() == "DUAL" &&
        parsed.stmt->table.size() <= 2) {
        auto t = std::make_shared<Translation>();
        t->kind = StatementKind::Noop;
        // DUAL holds one row, so the statement reports one row as updated although nothing runs.
        t->noopRowCount = 1;
        return t;
    }
    return std::make_shared<Translation>(EmitStatement(*parsed.stmt, ctx));
}

// mutex_ is held for the lookup and for the insert, but not while translating, so a slow statement
// does not hold up other threads. Two threads that miss the same key both translate it; emplace
// keeps the first result and the other thread returns its own.
TranslationPtr Translator::Translate(std::string_view oracleSql, std::string_view defaultSchema,
                                     std::string_view defaultLink) {
    // Schema, link and text all shape the result, so all are part of the key: schema KODRU_MAT
    // with link prod starts it as KODRU_MAT@prod, then come a newline and the text. Texts that
    // differ only in spacing or case get separate entries.
    std::string key(defaultSchema);
    if (!defaultLink.empty()) {
        key += '@';
        key += defaultLink;
    }
    key += '\n';
    key += oracleSql;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
    }
    TranslationPtr t = TranslateOnce(oracleSql, defaultSchema, catalog_, defaultLink, dialect_);
    // DDL is declared as soon as it is translated, so later statements can be translated against
    // its columns before it has run in the database.
    if (catalog_) {
        switch (t->kind) {
            case StatementKind::CreateTable:
            case StatementKind::CreateView: catalog_->Declare(t->sqliteName, t->columns, false); break;
            case StatementKind::AlterTable: catalog_->Declare(t->sqliteName, t->columns, true); break;
            case StatementKind::DropTable:
            case StatementKind::DropView: catalog_->Declare(t->sqliteName, {}, false); break;
            default: break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Past 20000 entries the whole cache is dropped instead of single entries. Translations
    // already handed out live on through their shared pointers.
    if (cache_.size() > 20000) cache_.clear();
    cache_.emplace(std::move(key), t);
    return t;
}

// Translations go as well as column lists, because they were made with the old columns in view.
// The lock is released before the catalog is called, so the two mutexes are not held together
// here.
void Translator::SchemaChanged() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cache_.clear();
    }
    if (catalog_) catalog_->Invalidate();
}

std::size_t Translator::CacheSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_.size();
}

// Copies the script into cur in one pass and cuts at a semicolon or, for PL/SQL, at a line holding
// only a slash. Comments and quoted text are copied whole, so nothing inside them cuts. The
// semicolon that ends plain SQL is dropped, those of a block are kept: "SELECT 1; BEGIN x; END;",
// a newline and "/" give "SELECT 1" and "BEGIN x; END;".
std::vector<std::string> SplitScript(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    std::size_t i = 0, n = s.size();
    bool plsql = false;  // the current statement runs to a '/' line
    // Blank text is skipped, so a slash line after a statement already ended by its semicolon adds
    // nothing.
    auto flush = [&]() {
        std::string t = Trimmed(cur);
        if (!t.empty()) out.push_back(t);
        cur.clear();
        plsql = false;
    };
    // Judges the text gathered so far. After CREATE the keyword must begin within the first 40
    // characters, which keeps the test to the header: in CREATE OR REPLACE PROCEDURE it begins at
    // 18.
    auto startsBlock = [&]() {
        std::string head = Upper(Trimmed(cur));
        auto word = [&](std::string_view w) { return head.rfind(w, 0) == 0; };
        if (word("BEGIN") || word("DECLARE")) return true;
        if (word("CREATE")) {
            for (const char* k : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
                if (head.find(k) != std::string::npos && head.find(k) < 40) return true;
        }
        return false;
    };
    bool lineStart = true;
    while (i < n) {
        char c = s[i];
        if (lineStart) {
            // a line holding only '/'
            std::size_t j = i;
            while (j < n && (s[j] == ' ' || s[j] == '\t')) ++j;
            if (j < n && s[j] == '/') {
                std::size_t k = j + 1;
                while (k < n && (s[k] == ' ' || s[k] == '\t' || s[k] == '\r')) ++k;
                if (k >= n || s[k] == '\n') {
                    flush();
                    i = k < n ? k + 1 : k;
                    lineStart = true;
                    continue;
                }
            }
        }
        lineStart = false;
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            std::size_t e = s.find('\n', i);
            if (e == std::string_view::npos) e = n;
            cur.append(s.substr(i, e - i));
            // Stops on the newline, not past it, so that the main loop copies it and sets
            // lineStart for a slash line that may follow.
            i = e;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            e = e == std::string_view::npos ? n : e + 2;
            cur.append(s.substr(i, e - i));
            i = e;
            continue;
        }
        // A doubled quote needs no case of its own: 'it''s' is read as two literals side by side
        // and copied unchanged. An unclosed literal runs to the end of the script.
        if (c == '\'' || c == '"') {
            std::size_t e = i + 1;
            while (e < n && s[e] != c) ++e;
            e = e < n ? e + 1 : n;
            cur.append(s.substr(i, e - i));
            i = e;
            continue;
        }
        if (c == '\n') lineStart = true;
        // Decided at a semicolon, when the header has been gathered. Once plsql is set, semicolons
        // are copied like other characters until flush resets it.
        if (c == ';' && !plsql && startsBlock()) plsql = true;
        if (c == ';' && !plsql) {
            ++i;
            flush();
            continue;
        }
        cur += c;
        ++i;
    }
    flush();
    return out;
}

// Queries nested deeper than 12 are prepared with the push-down turned off, the others as they
// are. On either path the caller owns the statement in *st and has to finalize it.
int PrepareTranslated(::sqlite3* db, const Translation& t, unsigned flags, ::sqlite3_stmt** st) {
    constexpr int kPlainPlanDepth = 12;
    if (t.queryDepth <= kPlainPlanDepth)
        return sqlite3_prepare_v3(db, t.sql.c_str(), static_cast<int>(t.sql.size()), flags, st, nullptr);
    constexpr int kPushDown = 0x00001000;  // SQLite's optimisation mask bit of the push-down
    // The mask names optimisations to disable and acts on the connection, not on one statement. It
    // has to go back to 0 whatever rc is, so no return may come between the two calls.
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kPushDown);
    int rc = sqlite3_prepare_v3(db, t.sql.c_str(), static_cast<int>(t.sql.size()), flags, st, nullptr);
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, 0);
    return rc;
}

// The first matching test wins. Most go by SQLite's message text; the result code decides only for
// busy and locked. What nothing recognises becomes error 600 with the SQLite text kept inside.
ESqlError ErrorFromSqlite(int resultCode, std::string_view message) {
    std::string m(message);
    // Ten characters hold ORA-, five digits and a colon. ORA-20001: text already has its Oracle
    // number, so it passes through whole with code 20001.
    if (m.size() >= 10 && m.compare(0, 4, "ORA-") == 0 && std::isdigit(static_cast<unsigned char>(m[4]))) {
        int code = std::atoi(m.c_str() + 4);
        return ESqlError(code, m);
    }
    auto after = [&](std::string_view prefix) -> std::string {
        auto p = m.find(prefix);
        return p == std::string::npos ? std::string() : m.substr(p + prefix.size());
    };
    // SQLite names a table KODRU_MAT__X; Oracle's messages say KODRU_MAT.X
    auto unmangle = [](std::string name) {
        auto p = name.find("__");
        if (p != std::string::npos) name.replace(p, 2, ".");
        return name;
    };
    // Cuts at the last dot, so KODRU_MAT__X.ID comes out as "KODRU_MAT"."X"."ID". The dot put in
    // by unmangle is what the loop turns into the quotes between schema and table.
    auto quoted = [&](const std::string& tableDotColumn) {
        auto dot = tableDotColumn.rfind('.');
        std::string table = unmangle(dot == std::string::npos ? tableDotColumn : tableDotColumn.substr(0, dot));
        std::string r = "\"";
        for (char c : table) r += c == '.' ? std::string("\".\"") : std::string(1, c);
        if (dot != std::string::npos) r += "\".\"" + tableDotColumn.substr(dot + 1);
        return r + "\"";
    };
    if (m.find("no such table") != std::string::npos || m.find("no such view") != std::string::npos)
        return ESqlError::Make(942, "table or view does not exist");
    if (m.find("no such column") != std::string::npos) {
        std::string col = after("no such column: ");
        // newer SQLite quotes a double-quoted name and asks whether it was meant as a text
        if (auto hint = col.find(" - should this be"); hint != std::string::npos) col.erase(hint);
        // Works only after the hint is gone, since the closing quote must be the last character.
        if (col.size() >= 2 && col.front() == '"' && col.back() == '"') col = col.substr(1, col.size() - 2);
        return ESqlError::Make(904, "\"" + col + "\": invalid identifier");
    }
    // an INSERT's column list naming a column the table lacks
    if (auto p = m.find(" has no column named "); p != std::string::npos)
        return ESqlError::Make(904, "\"" + m.substr(p + 21) + "\": invalid identifier");
    if (m.find("UNIQUE constraint failed") != std::string::npos ||
        m.find("PRIMARY KEY constraint failed") != std::string::npos)
    {
        // each column of the key as SCHEMA.TABLE.COLUMN
        std::string cols = after("failed: ");
        // A key of several columns repeats the table name, so each separator is replaced:
        // KODRU_MAT__X.A, KODRU_MAT__X.B reads KODRU_MAT.X.A, KODRU_MAT.X.B. The search resumes
        // just past the new dot.
        for (auto p = cols.find("__"); p != std::string::npos; p = cols.find("__", p + 1)) cols.replace(p, 2, ".");
        return ESqlError::Make(1, "unique constraint (" + cols + ") violated");
    }
    if (m.find("NOT NULL constraint failed") != std::string::npos)
        return ESqlError::Make(1400, "cannot insert NULL into (" + quoted(after("failed: ")) + ")");
    if (m.find("CHECK constraint failed") != std::string::npos)
        return ESqlError::Make(2290, "check constraint (" + after("failed: ") + ") violated");
    if (m.find("FOREIGN KEY constraint failed") != std::string::npos)
        return ESqlError::Make(2291, "integrity constraint violated - parent key not found");
    if (m.find("no such function") != std::string::npos) {
        return ESqlError::Make(904, "\"" + Upper(after("no such function: ")) + "\": invalid identifier");
    }
    if (m.find("already exists") != std::string::npos)
        return ESqlError::Make(955, "name is already used by an existing object");
    if (resultCode == SQLITE_BUSY || resultCode == SQLITE_LOCKED)
        return ESqlError::Make(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (m.find("syntax error") != std::string::npos || m.find("incomplete input") != std::string::npos)
        return ESqlError::Make(900, "invalid SQL statement: " + m);
    return ESqlError::Make(600, "internal error code, arguments: [" + m + "]");
}

}  // namespace vs::sql
