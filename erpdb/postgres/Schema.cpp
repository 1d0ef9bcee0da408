#include "erpdb/postgres/Schema.h"

#include <optional>
#include <set>

#include "erpdb/engine/SchemaFiles.h"
#include "erpdb/postgres/Functions.h"

namespace vs::erpdb::pg {

namespace {

void Run(ServerSession& s, const char* file, const std::string& stmt) {
    vs::data::Params none;
    try {
        s.Execute(stmt, none);
    } catch (const vs::data::EOraError& e) {
        throw vs::data::EOraError(e.Code(), e.Message + " (" + file + ")");
    }
}

// The server schemas of the scripts: their folders' names.
std::set<std::string> Schemas() {
    std::set<std::string> schemas;
    for (const SchemaFile& f : SchemaFiles()) schemas.insert(Head(std::string(f.name, std::string(f.name).find('/'))));
    schemas.insert("KODRU");
    return schemas;
}

}  // namespace

bool SchemaLoaded(ServerSession& owner) {
    return owner.ExecuteServer("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'KODRU'") != "0";
}

std::vector<std::string> LoadSchema(ServerSession& owner) {
    std::vector<std::string> left;
    for (const std::string& schema : Schemas()) owner.ExecuteServer("CREATE SCHEMA IF NOT EXISTS \"" + schema + "\"");
    // Tables and sequences, then views: a view may read views of other files, so a view that
    // fails waits for the next round until none is left.
    std::vector<const SchemaFile*> views;
    for (const SchemaFile& f : SchemaFiles()) {
        if (IsViewFile(f.text)) {
            views.push_back(&f);
            continue;
        }
        auto statements = vs::sql::SplitScript(f.text);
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

bool EnsureSchema(ServerSession& owner, const std::string& modulePath) {
    // Hosts starting at once on a new database: one makes the schema, the others wait for it.
    // The lock is the session's: each DDL commits on its own, as Oracle's does. It is taken
    // before the schema is looked at, since a schema being made already shows its first tables.
    owner.ExecuteServer("SELECT pg_advisory_lock(81000001)");
    struct Unlock {
        ServerSession& s;
        ~Unlock() {
            try {
                s.ExecuteServer("SELECT pg_advisory_unlock(81000001)");
            } catch (...) {
            }
        }
    } unlock{owner};
    if (SchemaLoaded(owner)) return false;
    try {
        owner.ExecuteServer("CREATE SCHEMA IF NOT EXISTS \"KODRU\"");
        owner.ExecuteServer(InstallScript(modulePath, "KODRU"));
        LoadSchema(owner);
    } catch (...) {
        // Half a schema would pass for a whole one on the next run: none is left.
        try {
            for (const std::string& schema : Schemas()) owner.ExecuteServer("DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE");
        } catch (...) {
        }
        throw;
    }
    return true;
}

}  // namespace vs::erpdb::pg
