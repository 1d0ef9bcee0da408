// The embedded ERP database: a SQLite-backed server that speaks the system's Oracle SQL.
//
//   auto db = vs::erpdb::Engine::Instance().Open("ERP", "/var/lib/velmorra/erp.db");
//   db->LoadSchema();                                  // KODRU schemas, once per new database
//   db->CreateUser("MARIA", password);                 // password from a setting
//   db->CreateRole("KODRU_USER", rolePassword);
//   db->GrantRole("KODRU_USER", "MARIA");
//   std::unique_ptr<vs::erpdb::Session> s = db->Connect("MARIA", password);  // ORA-01017 if wrong
//   vs::data::ISession* handle = s.get();             // what DBSync receives
//
// A database is a file, or a scratch database when the location is empty (a file in the
// machine's memory-backed temporary folder, removed when the database closes); the server name
// names it for later Connect calls. It lives while a handle or a session holds it. Several
// processes may open one file. Sessions read while another session writes (each statement sees
// what was committed before it); a session's transaction takes the database's write lock at its
// first write and keeps it to its end, so a second writer waits for the first (the lock wait, a
// setting) and then gets ORA-00054. Sequences, users and roles are the file's, never a process's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "erpdb/engine/Packages.h"
#include "platform/data/Driver.h"
#include "platform/rtl/Variant.h"
#include "platform/sql/Builtins.h"

namespace vs::erpdb {

class Session;
class Database;

// One row the accounting left for KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO; kept by the session
// (it survives the failed operation's rollback) until written or reset.
struct AccountingInconsistency {
    Variant codigoEmpresa;
    Variant data;
    Variant chave;
    Variant especie;
    Variant documento;
    std::string descricaoErro;
};

// What a session knows of itself, as Oracle keeps it per session.
struct SessionState {
    std::string user;  // upper case
    int64_t uid = 0;
    std::set<std::string> enabledRoles;  // by SET ROLE, upper case
    Variant company;                     // KODRU.PKG_KODRU.SET_EMPRESA; Null until set
    vs::sql::Nls nls;                    // KODRU.SET_NLS_PARAMETERS; pt-BR from the start
    std::map<std::string, int64_t> currval;  // last NEXTVAL of each sequence in this session
    bool replicationMode = false;            // KODRU.PKG_RPL
    Variant noInsert, noUpdate, noDelete;    // rights KODRU.PKG_KODRU reports; Null = not denied
    std::vector<AccountingInconsistency> pendingInconsistencies;
    std::map<std::string, Variant> packageVars;  // other package state, keyed "PACKAGE.VARIABLE"
};

class Engine final : public vs::data::IDriver {
public:
    static Engine& Instance();

    // Opens the database named `serverName`, creating it when missing. An empty location is a
    // scratch database. Opening a name that is open already returns the same database
    // (its location must then agree or be empty).
    std::shared_ptr<Database> Open(const std::string& serverName, const std::string& location = "");
    std::shared_ptr<Database> Find(const std::string& serverName) const;
    // A new scratch database named `serverName` holding a copy of `source` (tables, users,
    // roles, sequences): how tests get a fresh database with the schema in a moment.
    std::shared_ptr<Database> OpenCopy(const std::string& serverName, Database& source);

    std::unique_ptr<vs::data::ISession> Connect(const std::string& serverName, const std::string& userName,
                                                const std::string& password) override;

    PackageRegistry& Packages() { return packages_; }

private:
    Engine();
    std::shared_ptr<Database> OpenNew(const std::string& key, const std::string& location, Database* source);
    mutable std::mutex mutex_;
    std::map<std::string, std::weak_ptr<Database>> open_;
    PackageRegistry packages_;
};

struct SequenceDef {
    int64_t start = 1;
    int64_t increment = 1;
    int64_t minValue = 1;
    int64_t maxValue = INT64_MAX;
    bool cycle = false;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    const std::string& ServerName() const { return serverName_; }
    const std::string& Location() const { return location_; }  // empty: scratch
    bool InMemory() const { return location_.empty(); }

    // Users and roles: the DBA's work, done in C++ by the host or a test. Names are upper-cased;
    // passwords are case-sensitive and kept only as salted hashes.
    static constexpr int kDefaultIterations = 100000;  // PBKDF2-HMAC-SHA256 rounds
    void CreateUser(const std::string& name, const std::string& password, int iterations = kDefaultIterations);
    void SetPassword(const std::string& name, const std::string& password, int iterations = kDefaultIterations);
    void DropUser(const std::string& name);
    bool HasUser(const std::string& name) const;
    void LockUser(const std::string& name, bool locked);
    // An empty password makes a role that SET ROLE enables without IDENTIFIED BY.
    void CreateRole(const std::string& name, const std::string& password, int iterations = kDefaultIterations);
    void GrantRole(const std::string& role, const std::string& user);

    // Logs in; ORA-01017 for an unknown user or a wrong password, ORA-28000 for a locked one.
    std::unique_ptr<Session> Connect(const std::string& user, const std::string& password);
    // In-process log-in without a password (host set-up, tests); the user must exist.
    std::unique_ptr<Session> OpenSession(const std::string& user);

    // Runs a script of Oracle DDL/DML statements separated by ";" lines or "/" lines (a PL/SQL
    // block ends with "/"), as the schema owner KODRU.
    void RunScript(const std::string& script);
    // Creates the KODRU schemas from erpdb/schema, once: a database that has them is left alone.
    void LoadSchema();
    bool SchemaLoaded() const;

    // Sequences, shared by every session of every process and never rolled back (as in Oracle).
    void CreateSequence(const std::string& name, const SequenceDef& def);
    void DropSequence(const std::string& name);  // ORA-02289 when missing
    bool HasSequence(const std::string& name) const;
    int64_t NextVal(const std::string& name);  // in a short transaction of its own; ORA-02289 when missing

    // Global temporary tables: each session sees only its own rows.
    struct TempTable {
        std::string name;       // Oracle name, "KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO"
        std::string createSql;  // SQLite "CREATE TEMP TABLE ..."
        std::string sqliteName;
        bool deleteOnCommit = false;
    };
    void AddTempTable(const TempTable& t);
    std::vector<TempTable> TempTables() const;

    PackageRegistry& Packages();

    // How long a session waits for another session's write lock before ORA-00054; for sessions
    // opened afterwards. An office's users wait seconds for a colleague's save, not milliseconds.
    static constexpr int kDefaultLockWaitMs = 30000;
    void SetLockWait(int milliseconds);
    int LockWait() const;

    // Engine internals.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class Engine;
    friend class Session;
    Database(std::string serverName, std::string location);
    // A new database's schema copied from the cached template of this SchemaKey; false when
    // there is none to copy.
    bool CopySchemaTemplate();
    // The schema just loaded into a new database, kept as the template of its key.
    void KeepSchemaTemplate();
    std::string serverName_;
    std::string location_;
    std::unique_ptr<Impl> impl_;
};

class Session final : public vs::data::ISession, public PackageSession {
public:
    ~Session() override;

    vs::data::IDriver& Driver() override;
    std::string ServerName() const override;
    std::string UserName() const override;

    std::unique_ptr<vs::data::ICursor> OpenCursor(const std::string& sql, const vs::data::Params& params) override;
    void OpenInto(const std::string& sql, const vs::data::Params& params,
                  std::unique_ptr<vs::data::IKeptStatement>& kept, vs::data::IRowSink& sink) override;
    int64_t Execute(const std::string& sql, vs::data::Params& params) override;
    int64_t ExecuteKept(const std::string& sql, vs::data::Params& params,
                        std::unique_ptr<vs::data::IKeptStatement>& kept) override;
    void Prepare(const std::string& sql) override;
    void CallProcedure(const std::string& name, vs::data::Params& params) override;
    vs::data::Params DescribeProcedure(const std::string& name) override;

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    int LockWait() const override;

    // Shorthands for C++ callers (packages, host set-up, tests).
    int64_t Execute(const std::string& sql);
    std::vector<std::vector<Variant>> Query(const std::string& sql, const vs::data::Params& params = {}) override;
    Variant QueryValue(const std::string& sql, const vs::data::Params& params = {}) override;  // first column of first row, Null when none

    SessionState& State() override { return state_; }
    const SessionState& State() const { return state_; }
    Database& Db() { return *db_; }

    // Engine internals.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class Database;
    Session(std::shared_ptr<Database> db, std::string user, int64_t uid);
    void CallChecked(const std::string& name, vs::data::Params& params);
    void StartChecked();
    std::shared_ptr<Database> db_;
    SessionState state_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vs::erpdb
