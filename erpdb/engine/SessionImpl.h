// Inside of a session: its SQLite connection and the transaction bookkeeping.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "erpdb/engine/Sqlite.h"
#include "platform/sql/Builtins.h"

namespace vs::erpdb {

// The rows of one statement, read completely when it runs (a cursor outlives commits).
struct ResultSet {
    // Shared with the prepared statement that read them, which keeps them for its next run.
    std::shared_ptr<const std::vector<vs::data::ColumnInfo>> columns;
    std::vector<std::vector<Variant>> rows;
    int64_t changes = 0;
};

struct Session::Impl {
    explicit Impl(Session& s) : self(s) {}
    Session& self;
    sqlite::Db conn;
    bool explicitTx = false;
    std::vector<std::string> savepoints;  // open statement savepoints, outermost first
    int savepointCounter = 0;
    std::unique_ptr<vs::sql::SessionContext> context;  // what the built-ins ask of the session

    // Prepared statements kept by their SQLite text, reset and bound again at each execution,
    // with what their result columns are.
    struct Prepared {
        sqlite3_stmt* st = nullptr;
        bool busy = false;
        unsigned generation = 0;  // of the schema when the columns were read
        std::shared_ptr<const std::vector<vs::data::ColumnInfo>> columns;
        bool unknownTypes = false;  // a column's type is told by its values only
        std::vector<vs::sql::SqlType> types;
        std::vector<vs::sql::SqlType> declared;  // the translation's column types they were read with
        size_t lastRows = 0;  // rows the last execution read: room made for as many the next time
        bool guarded = false;  // reads or writes a table of the role's grants (Grants.h)
        ~Prepared() {
            if (st) sqlite3_finalize(st);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<Prepared>> prepared;
    unsigned preparedEpoch = 0;  // moves whenever prepared statements are dropped

    // The translations this session ran, by their Oracle text (and link), with the prepared
    // statement each ran with last: a screen runs the same few texts all day, and asking the
    // shared translator costs a copy of the text, a lock and a hash each time.
    struct Statement {
        vs::sql::TranslationPtr translation;
        unsigned generation = 0;       // of the schema when translated
        Prepared* prepared = nullptr;  // while preparedEpoch stays `epoch`
        unsigned epoch = 0;
    };
    std::unordered_map<std::string, Statement> statements;
    std::pair<const std::string, Statement>* lastStatement = nullptr;  // the entry found last
    int running = 0;          // statements stepping on this connection
    std::vector<Variant> bindRoom;  // the binds of a query, made again for each run
    bool tempRowsToDrop = false;  // rows may sit in a temporary table emptied at commit
    int definer = 0;               // database routines running: their statements have the owner's rights
    bool preparedGuarded = false;  // the statement being prepared touches a guarded table

    void Open();
    void CreateTempTable(const Database::TempTable& t);

    // Database links (Links.h): attached to this connection under vs::sql::LinkSchema(name).
    std::map<std::string, std::shared_ptr<Database>> attached;
    unsigned linkGeneration = 0;
    std::string link;  // the link a routine called over a link runs through; empty: this database
    std::map<std::string, SessionState> linkStates;  // the package state on each link's side
    bool linkSequencesMoved = false;  // a sequence over a link moved since the last commit
    // Attaches the database's links made since the last call (outside a transaction only).
    void AttachLinks();
    // The database a link names, attached to this connection; ORA-02019 when there is none.
    Database& Linked(const std::string& name);
    // Runs `work` as a routine called over `name`: its SQL reads the linked database and it sees
    // that side's package state.
    void OverLink(const std::string& name, const std::function<void()>& work);
    // Writes the positions of sequences over links that moved.
    void FlushLinkSequences();
    // The registry's row-returning functions as table-valued functions on this connection
    // (TableFunctions.cpp); cheap when nothing was registered since the last call.
    void InstallTableFunctions();
    std::set<std::string> tableFunctions;
    unsigned tableFunctionsGeneration = 0;
    bool tableFunctionsInstalled = false;

    // One translated statement with its binds in the order of t.binds; reads at most maxRows.
    // `st`, when given, is the session's cache entry of t, which remembers its prepared statement;
    // it is used before the statement steps only (what runs inside may refill the cache).
    ResultSet Run(const vs::sql::Translation& t, const std::vector<Variant>& binds, bool wantRows,
                  size_t maxRows = SIZE_MAX, Statement* st = nullptr);

    // Runs `work` as one statement: all of it or nothing. Outside an explicit transaction the
    // statement commits when it ends.
    void Atomic(const std::function<void()>& work);
    // COMMIT/ROLLBACK issued by SQL inside a statement (a PL/SQL block) or by the caller.
    void CommitWork();
    void RollbackWork();
    // LOCK TABLE: inside a transaction the session takes the database's write lock now and keeps
    // it to the end of the transaction, so no other session writes meanwhile (SQLite locks the
    // whole database, which covers the tables named). Outside one the lock would end at once.
    void LockForWrite(bool nowait);
    // DDL commits what is pending first, as Oracle does.
    void ImplicitCommit();

    [[noreturn]] void Fail(const sqlite::Failure& f);

private:
public:
    void BeforeCommit();

private:
    void Reopen();  // after a COMMIT/ROLLBACK inside a statement
};

// Role check used by SET ROLE (Database.cpp).
void CheckRole(Database& db, const std::string& user, const std::string& role, const std::string* password);

}  // namespace vs::erpdb
