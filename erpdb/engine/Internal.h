// Engine internals shared by its translation units.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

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
    ColumnList SharedColumns(const std::string& sqliteName) override;
};

// Checkpoints of the database's write-ahead log on a thread of their own, as a database server
// writes its log back apart from its sessions: a commit that fills the log only asks for one
// and goes on, instead of copying the log into the file before it returns.
class Checkpointer {
public:
    ~Checkpointer() { Stop(); }
    void Start(const std::string& uri);
    void Ask();   // from a commit; the thread starts at the first ask
    void Stop();  // waits for a checkpoint under way; no further asks are taken

private:
    void Run();
    std::string uri_;
    std::mutex m_;
    std::condition_variable cv_;
    bool asked_ = false, stopped_ = false;
    std::thread thread_;
};

struct Database::Impl {
    std::string uri;      // what each session's connection opens
    std::string scratch;  // the file behind an in-memory database, removed with it
    sqlite::Db anchor;    // keeps an in-memory database alive; catalog reads and writes
    std::unique_ptr<EngineCatalog> catalog;  // column types, read on the anchor
    std::unique_ptr<vs::sql::Translator> translator;  // shared by every session
    std::recursive_mutex mutex;  // the anchor's use by several threads, the session list
    std::vector<TempTable> tempTables;
    std::set<Session*> sessions;
    int lockWaitMs = kDefaultLockWaitMs;  // how long a session waits for another session's write lock
    std::atomic<unsigned> schemaGeneration{0};  // moves at every DDL

    // Database links by upper-case name; the generation moves whenever one is made.
    std::map<std::string, std::shared_ptr<Database>> links;
    std::atomic<unsigned> linkGeneration{0};

    Checkpointer checkpointer;  // the log of the file at uri

    void Configure(sqlite::Db& db);  // busy time-out, journal, checkpoints
    void RemoveScratch();
    void CreateCatalog();
    void LoadCatalog();
};

// Sequences live in the database file (vs_sys_sequence), so every process sees one position.
// The next value of `name`, drawn on `db` that holds the database's write lock; `schema` names
// the database where `db` has it attached (a link), empty where it is db's own. `read` and
// `write` are the connection's prepared statements for that table (made when empty); `next`
// receives the position left in the file.
struct SequenceStatements {
    sqlite::Stmt read, write;
};
int64_t DrawSequence(sqlite::Db& db, SequenceStatements& st, const std::string& schema, const std::string& name,
                     int64_t* next = nullptr);
// Moves `name` to at least `next` (in the sequence's direction): what a rollback took back of
// the values handed out is given again to the file.
void KeepSequenceAt(sqlite::Db& db, const std::string& schema, const std::string& name, int64_t next);
std::string SequenceTable(const std::string& schema);

}  // namespace vs::erpdb
