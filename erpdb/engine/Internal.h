// Engine internals shared by its translation units.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/engine/Sqlite.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb {

std::string UpperAscii(std::string s);

// Column types from the SQLite schema; result types of stored functions from the registry.
class EngineCatalog final : public vs::sql::SqliteCatalog {
public:
    using vs::sql::SqliteCatalog::SqliteCatalog;
    vs::sql::SqlType FunctionType(const std::string& oracleName) override;
    // A row-returning function read with TABLE(...) has the columns it was registered with.
    bool Columns(const std::string& sqliteName, std::vector<vs::sql::ColumnDef>& out) override;
};

struct Database::Impl {
    std::string uri;      // what each session's connection opens
    std::string scratch;  // the file behind an in-memory database, removed with it
    sqlite::Db anchor;    // keeps an in-memory database alive; catalog reads and writes
    std::unique_ptr<EngineCatalog> catalog;  // column types, read on the anchor
    std::unique_ptr<vs::sql::Translator> translator;  // shared by every session
    std::mutex mutex;     // sequences and the session list
    struct Sequence {
        SequenceDef def;
        int64_t next = 1;
        bool dirty = false;
    };
    std::map<std::string, Sequence> sequences;  // by Oracle name, upper case
    std::vector<TempTable> tempTables;
    std::set<Session*> sessions;
    int64_t nextUid = 100;
    int lockWaitMs = 500;  // how long a session waits for another session's write lock
    std::atomic<unsigned> schemaGeneration{0};  // moves at every DDL
    std::atomic<bool> sequencesDirty{false};    // a sequence moved since the last flush

    // Database links by upper-case name; the generation moves whenever one is made.
    std::map<std::string, std::shared_ptr<Database>> links;
    std::atomic<unsigned> linkGeneration{0};

    void Configure(sqlite::Db& db);  // busy time-out, journal
    void RemoveScratch();
    void CreateCatalog();
    void LoadCatalog();
    // Writes sequence positions that moved since the last time, on `db` (best effort); `schema`
    // names this database where `db` has it attached (a link), empty where it is db's own.
    void FlushSequences(sqlite::Db& db, const std::string& schema = {});
};

}  // namespace vs::erpdb
