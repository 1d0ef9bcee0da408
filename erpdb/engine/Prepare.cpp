// SQLite resolves tables and columns when a statement is prepared, but a routine or a sequence
// only when a row asks for it, so those are looked up by the names the translation calls them by.
#include "erpdb/engine/Prepare.h"

#include <sqlite3.h>

#include <cctype>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Frontend.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SessionImpl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sql/PlSql.h"

namespace vs::erpdb {

namespace {

// The names quoted as the first argument of `fn(` in a translated text: vs_pkg('KODRU.X', ...).
std::vector<std::string> QuotedArguments(const std::string& sql, const std::string& fn) {
    std::vector<std::string> names;
    const std::string opener = fn + "('";
    for (std::size_t at = sql.find(opener); at != std::string::npos; at = sql.find(opener, at + 1)) {
        // a longer name ending in fn (my_vs_pkg) is another function
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(sql[at - 1])) || sql[at - 1] == '_')) continue;
        std::string name;
        for (std::size_t i = at + opener.size(); i < sql.size(); ++i) {
            if (sql[i] == '\'') {
                if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                    name += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += sql[i];
        }
        names.push_back(name);
    }
    return names;
}

void CheckRoutine(Session& s, const std::string& fullName) {
    auto [name, link] = frontend::SplitLink(fullName);
    if (!link.empty()) return;  // the other database's: it is checked there
    if (!s.Db().Packages().Find(name)) ora::IdentifierMissing(UpperAscii(fullName));
}

std::vector<std::string> CheckSql(Session& s, const vs::sql::Translation& t) {
    auto& impl = s.impl();
    for (const char* fn : {"vs_pkg", "vs_pkg_pl"})
        for (const std::string& name : QuotedArguments(t.sql, fn)) CheckRoutine(s, name);
    for (const char* fn : {"vs_nextval", "vs_currval"})
        for (const std::string& name : QuotedArguments(t.sql, fn)) {
            auto [bare, link] = frontend::SplitLink(UpperAscii(name));
            if (link.empty() && !impl.HasSequence(std::string(), bare)) ora::SequenceMissing(UpperAscii(name));
        }
    impl.InstallTableFunctions();
    for (const auto& l : t.links) impl.Linked(l);
    sqlite3_stmt* st = nullptr;
    int rc = vs::sql::PrepareTranslated(impl.conn.get(), t, 0, &st);
    std::vector<std::string> columns;
    if (rc == SQLITE_OK && st)
        for (int i = 0; i < sqlite3_column_count(st); ++i) columns.push_back(UpperAscii(sqlite3_column_name(st, i)));
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) impl.conn.Fail(rc);
    return columns;
}

}  // namespace

std::vector<std::string> PrepareStatement(Session& s, const std::string& sql) {
    return Guarded([&] {
        std::vector<std::string> columns;
        auto& impl = s.impl();
        impl.AttachLinks();
        vs::sql::TranslationPtr t = s.Db().impl().translator->Translate(sql, "KODRU", impl.link);
        using K = vs::sql::StatementKind;
        switch (t->kind) {
            case K::Select:
                columns = CheckSql(s, *t);
                break;
            case K::Insert:
            case K::Update:
            case K::Delete:
                CheckSql(s, *t);
                break;
            case K::Block:
                vs::sql::ForEachInBlock(
                    *t, [&](const vs::sql::Translation& inner) { CheckSql(s, inner); },
                    [&](const std::string& routine) { CheckRoutine(s, routine); });
                break;
            default:
                break;  // DDL, LOCK TABLE, SET ROLE, COMMIT ...: nothing the schema could lack
        }
        return columns;
    });
}

bool NamesMissingObject(const EOraError& e) {
    switch (e.Code()) {
        case 942:   // table or view does not exist
        case 2289:  // sequence does not exist
            return true;
        case 904:  // "NAME": invalid identifier (a column, a function); without a name it is the parser's
            return e.Message.find("\": invalid identifier") != std::string::npos;
        case 6550:  // PLS-00201: identifier must be declared; PLS-00302: component must be declared
            return e.Message.find("PLS-00201") != std::string::npos || e.Message.find("PLS-00302") != std::string::npos;
        default:
            return false;
    }
}

}  // namespace vs::erpdb
