// A session on a PostgreSQL server database that speaks the system's Oracle SQL: each statement
// goes through the same front end as on the embedded engine (platform/sql, PostgreSQL dialect)
// and runs on the server, whose own sequences, READ COMMITTED statements and row locks keep
// Oracle's semantics.
//
//   auto s = vs::erpdb::pg::ServerSession::Connect("ERP", "host=/run/pg dbname=erp user=maria");
//   vs::data::ISession* handle = s.get();
//
// A lost connection (the server restarted, this session's server process ended, the network
// gone) fails the action in progress with ORA-03113, "a conexão com o servidor de banco de dados
// caiu", the server having undone what it had begun; the caller's transaction is refused until
// it ends; the next action logs in again as the same user and runs again what the session's
// start set (the NLS settings, the company).
//
// Outside StartTransaction each statement commits on its own; inside it a failed statement
// leaves the transaction's earlier work (a savepoint where it is needed, sent with the statement
// in one round trip). Statements are prepared on the server once per text. A busy row or table waits
// for the lock wait, then ORA-00054. The server's errors come back as the ORA errors callers
// rely on (ErrorFromServer).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "erpdb/postgres/Wire.h"
#include "platform/data/Driver.h"
#include "platform/sql/PlSql.h"
#include "platform/sql/Sql.h"

struct pg_conn;
struct pg_result;

namespace vs::erpdb::pg {

using vs::erpdb::PackageSession;
using vs::erpdb::SessionState;

// A connection parameter's value, quoted as libpq reads it.
std::string ConnValue(const std::string& v);
// The user and the password that a libpq connection URI or keyword string names ("" for none).
void NamedLogin(const std::string& where, std::string& user, std::string& password);


// The database's packages (erpdb/packages) called by name run here with their SQL on the server
// and the session's state kept with the session, as the embedded engine keeps it.
class ServerSession final : public vs::data::ISession, public vs::data::IDriver, public PackageSession {
public:
    // Logs in; ORA-01017 when the server refuses the user or the password, ORA-12154 when it
    // cannot be reached or has no such database, each saying which login on which server.
    // `serverName` is the "SERVER NAME" the system knows it by.
    static std::unique_ptr<ServerSession> Connect(const std::string& serverName, const std::string& connInfo);
    // Logs in at `where` (a libpq connection URI or keyword string): as the user `where` names,
    // else `user`; with the password `where` holds, else `password`, else none (the server's
    // own sources then: PGPASSWORD, the password file). A login the server does not know in
    // the case given is tried in lower case, as SQL without quotes makes it. The password goes
    // only to the server.
    static std::unique_ptr<ServerSession> Login(const std::string& serverName, const std::string& where,
                                                const std::string& user, const std::string& password);
    ~ServerSession() override;

    vs::data::IDriver& Driver() override { return *this; }
    std::string ServerName() const override { return serverName_; }
    bool RowsFromServer() const override { return true; }
    std::string UserName() const override { return user_; }
    // The server as the person named it: "host:port" (the host a name, an address or a socket's folder).
    std::string Where() const;
    // The database as a libpq URI without user or password: where another login reaches it.
    std::string Uri() const;

    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& params) override;
    // The rows straight from the server's reply into `sink`; `kept` holds the last run's columns, given
    // again as the same list while the reply's columns are the same.
    void OpenInto(const std::string& sql, const vs::data::Params& params, std::unique_ptr<vs::data::IKeptStatement>& kept,
                  vs::data::IRowSink& sink) override;
    int64_t Execute(const std::string& sql, vs::data::Params& params) override;
    // The translation, with the catalog it reads; the server prepares a text at its first run,
    // when its binds' types are known.
    void Prepare(const std::string& sql) override;
    void CallProcedure(const std::string& name, vs::data::Params& params) override;
    vs::data::Params DescribeProcedure(const std::string& name) override;

    std::vector<std::vector<Variant>> Query(const std::string& sql, const vs::data::Params& params = {}) override;
    Variant QueryValue(const std::string& sql, const vs::data::Params& params = {}) override;
    SessionState& State() override { return state_; }

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return explicitTx_ && !endedBySql_; }
    int LockWait() const override { return lockWait_; }

    // Another session on the same server database as `userName`.
    std::unique_ptr<vs::data::ISession> Connect(const std::string& serverName, const std::string& userName,
                                                const std::string& password) override;

    // How long a statement waits for another session's lock before ORA-00054.
    void SetLockWait(int milliseconds);
    // A user of the server database who logs in with `password` (the DBA's work, done by the
    // host or a test). The password goes to the server only as its SCRAM verifier.
    void CreateUser(const std::string& name, const std::string& password);
    // Server SQL as it is (set-up: schemas, grants); the first value it returns, "" for none.
    std::string ExecuteServer(const std::string& sql);

private:
    ServerSession(std::string serverName, std::string connInfo, pg_conn* conn);
    static std::unique_ptr<ServerSession> Opened(const std::string& serverName, const std::string& connInfo,
                                                 pg_conn* conn);
    // The session's start on a new connection: encoding, dates, search path, lock wait, and what an
    // ended session of the same server process left.
    void Start();
    // What clears this server process's rows in the global temporary tables: run as the session
    // ends, and as one starts (an ended session of the same process number may have left some).
    static std::string CleanSessionSql();
    // Before an action: a lost connection opened again (or ORA-03113 while that cannot be).
    void Alive();
    struct Result;
    class Block;
    // Runs a translated statement; a failure inside a transaction undoes it alone.
    Result Run(const vs::sql::Translation& t, const vs::data::Params& params, bool wantRows);
    // Runs a translated statement with its binds' values in the order of t.binds.
    Result RunBound(const vs::sql::Translation& t, const std::vector<const Variant*>& values);
    // The Oracle error of a failed result (null: the connection's), its SQLSTATE kept in lastState_.
    vs::data::EOraError Failure(const pg_result* r);
    // Set-up and transaction control: `sql` (one or more statements) as it is, in a round trip.
    Result Exec(const std::string& sql);
    // A statement of the caller's in one round trip: the one prepared as `name` (parsed from
    // `parse` first when given), or without a name `parse` as it is; inside a server transaction
    // a failure undoes it alone. `parsed` tells whether the server took the Parse.
    // `changes`: whether the statement may change what a later failure would have to undo.
    Result Pipelined(const std::string& name, const std::string* parse, const unsigned* types,
                     const std::vector<const char*>& values, bool* parsed, bool changes);
    // `sql` prepared once per `key` with the binds' types typed(mode), the modes tried in turn
    // up to `lastMode` while the server cannot type the binds so; the mode it takes is kept.
    Result RunPrepared(const std::string& key, const std::string& sql, const std::vector<const char*>& values,
                       const std::function<std::vector<unsigned>(int)>& typed, int lastMode, bool changes);
    // A statement without binds, not kept (LOCK TABLE).
    void Statement(const std::string& sql);
    // Drops the prepared statements (after DDL, or when too many are kept).
    void ForgetPrepared();
    int64_t RunBlock(const vs::sql::Translation& t, vs::data::Params& params);
    // Runs `work` as one statement: all of it or nothing (a transaction of its own outside the
    // caller's, a savepoint inside it).
    void AsOneStatement(const std::function<void()>& work);
    // A package's procedure or function by Oracle name, arguments matched by name or position.
    Variant CallPackage(const std::string& name, std::vector<vs::sql::CallArg>* blockArgs, vs::data::Params* params);
    SessionState state_;
    void EndBySql(bool commit);
    // Ends the server's transaction with `how` (COMMIT or ROLLBACK) when it has begun.
    void EndServerTx(const char* how);
    // Whether statements run inside a transaction: the caller's, or a block's of its own.
    bool InServerTx() const { return explicitTx_ || ownBlock_; }
    std::string serverName_, connInfo_, user_;
    pg_conn* conn_ = nullptr;
    // The columns of a table as the server's catalog has them now.
    bool ReadColumns(const std::string& schema, const std::string& table, std::vector<vs::sql::ColumnDef>& out);
    // Forgets the translations made before DDL another session (or this one) made since.
    void FollowSchemaChanges();
    PackageCatalog catalog_{[this](const std::string& schema, const std::string& table, std::vector<vs::sql::ColumnDef>& out) {
        return ReadColumns(schema, table, out);
    }};
    vs::sql::Translator translator_{&catalog_, vs::sql::Dialect::PostgreSQL};
    // Per statement text and kind of binds: the statement prepared on the server and how its
    // binds' types were told (RunBound).
    struct Prepared {
        std::string name;
        int mode = 0;
    };
    // The keys are statement texts of up to tens of kilobytes, looked up on every run: hashed eight
    // bytes a step.
    struct TextHash {
        std::size_t operator()(const std::string& text) const noexcept;
    };
    static constexpr std::size_t kMostPrepared = 4000;
    std::unordered_map<std::string, Prepared, TextHash> prepared_;
    unsigned long prepareCount_ = 0;
    std::string lastState_;  // SQLSTATE of the last failure
    bool lost_ = false;      // the connection went away; the next action opens it again
    bool txLost_ = false;    // and with it the caller's transaction, which has not ended yet
    bool serverEnded_ = false;  // the server said, between statements, that it ends the session
    int lockWait_ = 30000;   // ms, lock_timeout of every connection of this session
    // The calls that set the session's lasting state, by name with their packed arguments, in order.
    std::vector<std::pair<std::string, std::string>> started_;
    bool explicitTx_ = false;
    bool endedBySql_ = false;  // a COMMIT or ROLLBACK in SQL ended the caller's transaction
    bool begun_ = false;        // BEGIN went to the server for the transaction statements run in
    bool ownBlock_ = false;     // a block runs outside the caller's transaction, as one of its own
    bool blockSavepoint_ = false;  // the savepoint vs_block holds what a block did in the caller's
    // Where a failed statement inside a transaction goes back to: the transaction's start
    // (nothing changed in it yet), the savepoint vs_stmt with nothing changed since (Mark), or
    // none made since the last change (None: the next statement makes one first).
    enum class Restore { Start, Mark, None };
    Restore restore_ = Restore::Start;
};

}  // namespace vs::erpdb::pg
