#include "erpdb/postgres/Schema.h"

#include <cctype>
#include <optional>
#include <set>

#include "erpdb/engine/SchemaFiles.h"

namespace vs::erpdb::pg {

namespace {

// The statement's first words, comments skipped, upper case.
std::string Head(const std::string& stmt) {
    std::string out;
    std::size_t i = 0;
    while (i < stmt.size() && out.size() < 40) {
        if (stmt.compare(i, 2, "--") == 0) {
            i = stmt.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(stmt[i++]);
        if (std::isspace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::toupper(c));
        }
    }
    return out;
}

bool IsView(const std::string& head) {
    for (const char* v : {"CREATE VIEW", "CREATE OR REPLACE VIEW", "CREATE FORCE VIEW", "CREATE OR REPLACE FORCE VIEW"})
        if (head.rfind(v, 0) == 0) return true;
    return false;
}

void Run(ServerSession& s, const char* file, const std::string& stmt) {
    vs::data::Params none;
    try {
        s.Execute(stmt, none);
    } catch (const vs::data::EOraError& e) {
        throw vs::data::EOraError(e.Code(), e.Message + " (" + file + ")");
    }
}

}  // namespace

bool SchemaLoaded(ServerSession& owner) {
    return owner.ExecuteServer("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'KODRU'") != "0";
}

std::vector<std::string> LoadSchema(ServerSession& owner) {
    std::vector<std::string> left;
    vs::data::Params none;
    std::set<std::string> schemas;
    for (const SchemaFile& f : SchemaFiles()) {
        std::string dir(f.name, std::string(f.name).find('/'));
        for (char& c : dir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        schemas.insert(dir);
    }
    for (const std::string& schema : schemas) owner.ExecuteServer("CREATE SCHEMA IF NOT EXISTS \"" + schema + "\"");
    // Tables and sequences, then views: a view may read views of other files, so a view that
    // fails waits for the next round until none is left.
    std::vector<const SchemaFile*> views;
    for (const SchemaFile& f : SchemaFiles()) {
        auto statements = vs::sql::SplitScript(f.text);
        if (!statements.empty() && IsView(Head(statements.front()))) {
            views.push_back(&f);
            continue;
        }
        if (!statements.empty() && Head(statements.front()).rfind("CREATE GLOBAL TEMPORARY", 0) == 0) {
            left.push_back(f.name);
            continue;
        }
        for (const std::string& stmt : statements) Run(owner, f.name, stmt);
    }
    while (!views.empty()) {
        std::vector<const SchemaFile*> later;
        std::optional<vs::data::EOraError> first;
        for (const SchemaFile* f : views) {
            try {
                for (const std::string& stmt : vs::sql::SplitScript(f->text)) Run(owner, f->name, stmt);
            } catch (const vs::data::EOraError& e) {
                // a view over a database routine waits for the routines on the server
                if (e.Message.find("\"vs_pkg\"") != std::string::npos) {
                    left.push_back(f->name);
                    continue;
                }
                if (!first) first = e;
                later.push_back(f);
            }
        }
        if (first && later.size() == views.size()) throw *first;
        views = std::move(later);
    }
    return left;
}

}  // namespace vs::erpdb::pg
