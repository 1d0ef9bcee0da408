#include <cctype>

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
    for (auto& f : SchemaFiles()) RunScript(f.text);
    try {
        impl_->anchor.Exec("INSERT OR REPLACE INTO vs_sys_info(key, value) VALUES ('schema', 'KODRU')");
    } catch (const sqlite::Failure& f) {
        RaiseFromSqlite(f);
    }
}

}  // namespace vs::erpdb
