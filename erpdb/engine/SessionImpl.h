// Inside of a session: its SQLite connection and the transaction bookkeeping.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/Sqlite.h"
#include "platform/rtl/SameBytes.h"
#include "platform/sql/Builtins.h"

namespace vs::erpdb {

// The rows of one statement, read completely when it runs (a cursor outlives commits).
struct ResultSet {
    // Shared with the prepared statement that read them, which keeps them for its next run.
    std::shared_ptr<const std::vector<vs::data::ColumnInfo>> columns;
    std::vector<std::vector<Variant>> rows;
    int64_t changes = 0;
};

// A statement's bind values in the order of its binds: a list of values, or the caller's own
// parameters read where each bind found its parameter (a kept statement run again binds them
// as they are, without copying them first). It only looks: what it is made of outlives the run.
class BindList {
public:
    BindList(const std::vector<Variant>& values) : values_(values.data()), n_(values.size()) {}  // (implicit: most runs)
    BindList(const vs::data::Params& params, const std::vector<std::size_t>& at)
        : params_(params.data()), at_(at.data()), n_(at.size()) {}
    std::size_t size() const { return n_; }
    const Variant& operator[](std::size_t i) const { return values_ ? values_[i] : params_[at_[i]].value; }

private:
    const Variant* values_ = nullptr;
    const vs::data::Param* params_ = nullptr;
    const std::size_t* at_ = nullptr;
    std::size_t n_ = 0;
};

namespace frontend {
struct KeptPool;  // Frontend.cpp
}

struct Session::Impl {
    explicit Impl(Session& s);
    Session& self;
    const std::uint64_t serial;  // no two sessions of the process share it
    sqlite::Db conn;
    int lockWaitMs = 0;  // the database's lock wait when the session opened
    bool explicitTx = false;  // StartTransaction: statements do not commit on their own
    // A COMMIT or ROLLBACK in SQL ended the caller's transaction: as in Oracle, the next write
    // opens a new one, which stays the caller's to commit or roll back.
    bool endedBySql = false;
    // Open statement savepoints, outermost first. A transaction begins at the first write (a
    // statement before it reads what others committed, as Oracle's do): while none is open
    // they are only names, made with the transaction.
    std::vector<std::string> savepoints;
    std::unique_ptr<vs::sql::SessionContext> context;  // what the built-ins ask of the session

    // Prepared statements kept by their SQLite text, reset and bound again at each execution,
    // with what their result columns are.
    struct Prepared {
        sqlite3_stmt* st = nullptr;
        bool busy = false;
        unsigned generation = 0;  // of the schema when the columns were read
        std::shared_ptr<const std::vector<vs::data::ColumnInfo>> columns;
        bool unknownTypes = false;  // a column's type is told by its values only
        // The columns as the last result's values typed them, and the list they were typed
        // from: a result typed alike is told the very same list.
        std::shared_ptr<const std::vector<vs::data::ColumnInfo>> typedColumns, typedFrom;
        std::vector<vs::sql::SqlType> types;
        std::vector<vs::sql::SqlType> declared;  // the translation's column types they were read with
        size_t lastRows = 0;  // rows the last execution read: room made for as many the next time
        int bindCount = 0;    // its binds: the text's, whenever SQLite prepares it again
        bool guarded = false;  // reads or writes a table of the role's grants (Grants.h)
        int drawsSequence = -1;  // the text draws a sequence value (it writes); -1 not yet known
        int tempTarget = -1;     // it writes a temporary table emptied at commit; -1 not yet known
        unsigned tempGeneration = 0;  // of the schema when tempTarget was told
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
        const vs::sql::Translation* preparedFor = nullptr;  // the form of the translation it runs
        unsigned epoch = 0;
        bool drawsSequence = false;  // NEXTVAL: the statement writes the sequence's row
    };
    std::unordered_map<std::string, Statement, vs::BytesHash> statements;
    // What the callers' kept statements leave when their caller goes (a form freed), for the next
    // caller of the same text on this session (the same form built again).
    std::shared_ptr<frontend::KeptPool> keptPool;
    std::pair<const std::string, Statement>* lastStatement = nullptr;  // the entry found last
    int running = 0;          // statements stepping on this connection
    std::vector<Variant> bindRoom;  // the binds of a statement run by its text, made again for each run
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
    // Attaches the database's links made since the last call (outside a transaction only).
    void AttachLinks() {
        // asked before every statement: mostly no link came or went since
        if (self.db_->impl().linkGeneration != linkGeneration) AttachNewLinks();
    }
    void AttachNewLinks();
    // The database a link names, attached to this connection; ORA-02019 when there is none.
    Database& Linked(const std::string& name);
    // Runs `work` as a routine called over `name`: its SQL reads the linked database and it sees
    // that side's package state.
    void OverLink(const std::string& name, const std::function<void()>& work);
    // The registry's row-returning functions as table-valued functions on this connection
    // (TableFunctions.cpp); cheap when nothing was registered since the last call.
    void InstallTableFunctions() {
        if (!tableFunctionsInstalled || tableFunctionsGeneration != registry->Generation()) InstallNewTableFunctions();
    }
    void InstallNewTableFunctions();
    PackageRegistry* registry = nullptr;  // the engine's, which outlives every session
    std::set<std::string> tableFunctions;
    unsigned tableFunctionsGeneration = 0;
    bool tableFunctionsInstalled = false;

    // One translated statement with its binds in the order of t.binds; reads at most maxRows.
    // `st`, when given, is the session's cache entry of t, which remembers its prepared statement;
    // it is used before the statement steps only (what runs inside may refill the cache).
    // With a sink, the rows go there as they are read.
    // (the steps Run takes only on a statement's first runs, kept out of its way)
    [[gnu::noinline]] Prepared* PreparedFor(const vs::sql::Translation& t, std::unique_ptr<Prepared>& once);
    [[gnu::noinline]] void ReadColumns(Prepared& p, const vs::sql::Translation& t, int cols, unsigned gen);
    [[gnu::noinline]] void FindTempTarget(Prepared& p, const vs::sql::Translation& t);
    // The result's columns of unknown type typed by its values; with a sink, its rows go there.
    [[gnu::noinline]] void TypeByValues(Prepared& p, ResultSet& rs, vs::data::IRowSink* sink);
    ResultSet Run(const vs::sql::Translation& t, const BindList& binds, bool wantRows,
                  size_t maxRows = SIZE_MAX, Statement* st = nullptr, vs::data::IRowSink* sink = nullptr);

    // Runs `work` as one statement: all of it or nothing. Outside an explicit transaction the
    // statement commits when it ends.
    void Atomic(const std::function<void()>& work);
    // Begins the transaction with the database's write lock (waiting for another writer up to
    // the lock wait, not at all for NOWAIT), with the savepoints that wait for it.
    void BeginWrite(bool nowait = false);
    // Before a write: the transaction or statement under way takes the write lock now. A plain
    // statement outside both is left to SQLite's own transaction.
    void EnsureWrite() {
        if (!conn.InTransaction() && (explicitTx || !savepoints.empty())) BeginWrite();
    }
    // Ends the open transaction. A rollback keeps what it drew of the sequences: the values
    // handed out are never handed out again.
    void EndTransaction(bool commit);
    // The next value of a sequence of this database (`schema` empty) or of a linked one.
    int64_t NextVal(const std::string& schema, const std::string& name);
    // Whether the sequence exists, read on this session's connection.
    bool HasSequence(const std::string& schema, const std::string& name);
    // Sequence positions drawn in the open transaction, by schema and name: given back to the
    // file when a rollback (of the transaction or of a statement in it) took them away.
    std::map<std::string, std::map<std::string, int64_t>> drawn;
    bool drawnUndone = false;  // a statement's rollback took drawn positions back
    std::map<std::string, SequenceStatements> sequenceStatements;
    // Tells the process-wide count of write transactions whether this session holds one.
    void NoteWriteState();
    bool writeNoted = false;
    std::chrono::steady_clock::time_point writeSince;  // when the noted write transaction began
    // COMMIT/ROLLBACK issued by SQL inside a statement (a PL/SQL block) or by the caller.
    void CommitWork();
    void RollbackWork();
    // COMMIT/ROLLBACK written in SQL (a statement or a block's).
    void EndBySql(bool commit) {
        if (commit)
            CommitWork();
        else
            RollbackWork();
        if (explicitTx) endedBySql = true;
    }
    // LOCK TABLE: inside a transaction the session takes the database's write lock now and keeps
    // it to the end of the transaction, so no other session writes meanwhile (SQLite locks the
    // whole database, which covers the tables named). Outside one the lock would end at once.
    void LockForWrite(bool nowait);
    // DDL commits what is pending first, as Oracle does.
    void ImplicitCommit();

    [[noreturn]] void Fail(const sqlite::Failure& f);

    void BeforeCommit();
    // A statement's rollback took drawn positions back: they are written again at once, so that
    // no later draw of the transaction gives one of those values again.
    void KeepDrawn();
};

// Role check used by SET ROLE (Database.cpp).
void CheckRole(Database& db, const std::string& user, const std::string& role, const std::string* password);

}  // namespace vs::erpdb
