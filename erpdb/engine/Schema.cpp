#include <cctype>
#include <optional>
#include <vector>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SchemaFiles.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb {

namespace {

// The statement's first words, upper case, comments skipped.
std::string Head(const std::string& stmt) {
    std::string out;
    size_t i = 0;
    while (i < stmt.size() && out.size() < 40) {
        if (stmt.compare(i, 2, "--") == 0) {
            i = stmt.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (stmt.compare(i, 2, "/*") == 0) {
            i = stmt.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            continue;
        }
        char c = stmt[i++];
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// A file that creates a view (its first statement, comments skipped).
bool IsViewFile(const std::string& text) {
    std::string head = Head(text);
    return head.rfind("CREATE VIEW", 0) == 0 || head.rfind("CREATE OR REPLACE VIEW", 0) == 0 ||
           head.rfind("CREATE FORCE VIEW", 0) == 0 || head.rfind("CREATE OR REPLACE FORCE VIEW", 0) == 0;
}

}  // namespace

void Database::RunScript(const std::string& script) {
    if (!HasUser("KODRU")) CreateUser("KODRU", "");
    auto owner = OpenSession("KODRU");
    for (auto& stmt : vs::sql::SplitScript(script)) {
        try {
            owner->Execute(stmt);
        } catch (const EOraError& e) {
            std::string head = Head(stmt).substr(0, 60);
            throw EOraError(e.Code(), e.Message + " [" + head + "]");
        }
    }
}

void Database::LoadSchema() {
    if (SchemaLoaded()) return;
    // Tables and sequences first, then views: a view may read tables or views of any file, so
    // views that fail for a missing object wait for the next round until none is left.
    std::vector<const SchemaFile*> views;
    for (auto& f : SchemaFiles()) {
        if (IsViewFile(f.text)) views.push_back(&f);
        else RunScript(f.text);
    }
    while (!views.empty()) {
        std::vector<const SchemaFile*> later;
        std::optional<EOraError> first;
        for (auto* f : views) {
            try {
                RunScript(f->text);
            } catch (const EOraError& e) {
                if (e.Code() != 942) throw;
                later.push_back(f);
                if (!first) first = e;
            }
        }
        if (later.size() == views.size()) throw *first;
        views = std::move(later);
    }
    try {
        impl_->anchor.Exec("INSERT OR REPLACE INTO vs_sys_info(key, value) VALUES ('schema', 'KODRU')");
    } catch (const sqlite::Failure& f) {
        RaiseFromSqlite(f);
    }
}

}  // namespace vs::erpdb
