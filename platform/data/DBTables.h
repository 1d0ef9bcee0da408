#pragma once
// BDE's database-bound classes over the driver of Driver.h: the connection (TDatabase, found
// by its DatabaseName from every query that names it), queries with :params and cached
// updates through an update object, and stored procedures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/data/DB.h"
#include "platform/data/Driver.h"

class TDBDataSet;
class TQuery;
class TUpdateSQL;

// One database connection. It either opens a session of its own from its Params ("SERVER
// NAME", "USER NAME", "PASSWORD"), running AfterConnect, or adopts a session that someone
// else owns (SetHandle), running nothing. Outside StartTransaction/Commit/Rollback every
// statement commits on its own.
class TDatabase : public TComponent {
public:
    // How a TDatabase opens a session of its own. The host or the engine installs it; without
    // one, the driver of any connected database is used.
    using TConnectFactory = std::function<std::unique_ptr<vs::data::ISession>(
        const std::string& serverName, const std::string& userName, const std::string& password)>;
    static void SetConnectFactory(TConnectFactory factory);
    // The database registered under this name (case-insensitive), or nullptr.
    static TDatabase* FindDatabase(const std::string& databaseName);

    explicit TDatabase(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TDatabase() override;

    std::string AliasName;
    std::string DriverName;
    std::string SessionName = "Default";
    bool LoginPrompt = false;
    bool KeepConnection = true;
    TStringList Params;
    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);  // EDatabaseError when another database has it

    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool value) { value ? Open() : Close(); }
    void Open();   // connects from Params and runs AfterConnect; nothing when connected
    void Close();  // closes its datasets, then the session (an adopted one is only let go)

    vs::data::ISession* Handle() const { return handle_; }
    // Tells this database's sessions apart: a new number each time it gets a session (connected,
    // or handed one), so that what was read on one is never taken for another's.
    unsigned long long SessionSerial() const { return serial_; }
    // Adopts a session owned elsewhere (the host's), or lets go of the current one (nullptr).
    // AfterConnect does not run.
    void SetHandle(vs::data::ISession* session);
    vs::data::ISession& Session();  // the session, connecting first when needed

    void StartTransaction();
    void Commit();
    // Rolls back, then runs the work kept by AfterRollback.
    void Rollback();
    bool InTransaction() const;
    // Work for when the open transaction is rolled back through Rollback (dropped by Commit): what
    // must outlast the transaction's own work, such as the log of an outside call made inside it.
    // It runs outside any transaction; its errors are its own and are swallowed.
    void AfterRollback(std::function<void()> Action);

    int DataSetCount() const;
    TDBDataSet* DataSets(int index) const;  // the open datasets on this database
    void CloseDataSets();

private:
    std::string databaseName_;
    vs::data::ISession* handle_ = nullptr;
    unsigned long long serial_ = 0;
    std::unique_ptr<vs::data::ISession> owned_;
    std::vector<std::function<void()>> afterRollback_;
    void CheckConnected() const;
};

// A dataset bound to a database by name, with BDE's cached updates: posts and deletes stay
// in the cache until ApplyUpdates writes them through OnUpdateRecord or the update object
// (all or nothing: inside the caller's transaction, or in one of its own when none is open);
// CommitUpdates then clears the cache and CancelUpdates drops it.
class TDBDataSet : public TDataSet {
public:
    explicit TDBDataSet(TComponent* AOwner = nullptr);
    ~TDBDataSet() override;

    std::string DatabaseName;
    bool CachedUpdates = false;
    TUpdateRecordEvent OnUpdateRecord;

    TDatabase* Database() const;
    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* updateObject);

    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    void RevertRecord();
    bool UpdatesPending() const;

    // Editable with cached updates, or with an update object (then each post and delete is
    // written at once).
    bool CanModify() const override;

protected:
    bool IsCached() const override { return CachedUpdates; }
    void WriteRecord(TUpdateKind kind) override;
    TDatabase& ConnectedDatabase() const;

private:
    friend class TUpdateSQL;
    TUpdateSQL* updateObject_ = nullptr;
    // Every dataset alive is in one list through these (DBTables.cpp).
    TDBDataSet* livePrev_ = nullptr;
    TDBDataSet* liveNext_ = nullptr;
    friend class TDatabase;
    static std::vector<TDBDataSet*> OpenOn(const TDatabase* db);
    static bool Alive(const TDBDataSet* dataSet);
    // The last look-up of DatabaseName (every open asks): its answer holds while the name is
    // the same and no database joined or left the registry since.
    mutable std::string lookedUpName_;
    mutable std::uint64_t lookedUpAt_ = 0;
    mutable TDatabase* lookedUp_ = nullptr;
    TDatabase* LookUpDatabase(std::uint64_t generation) const;
    void ApplyRecord(TUpdateKind kind);
};

class TQuery : public TDBDataSet {
public:
    explicit TQuery(TComponent* AOwner = nullptr);
    ~TQuery() override;

    // The statement, one line per entry. Changing it closes the query and re-reads its
    // parameters (":name"; "::" is a plain colon), keeping the values of those that remain.
    TStringList SQL;
    TParams Params;
    bool ParamCheck = true;
    bool RequestLive = false;
    bool UniDirectional = false;

    // A long result read a window at a time (a list of a year of invoices): with KeyField set and
    // KeySQL given, an open runs KeySQL, with the query's parameters, for the keys of its rows in
    // the order they are shown, and reads the rows of SQL itself only for the keys of a window
    // (WindowSize rows) when one of them is first needed (the rows a grid shows, the current
    // record). RecordCount is the number of keys, a search by the key alone reads nothing, and
    // what needs every row (a filter, a sort, a search by another field, FetchAll) reads the rest.
    // SQL is read as "SELECT * FROM (SQL) WHERE KeyField IN (...)", one row per key (should a
    // join give a key twice, its first row). The open counts the keys ("SELECT COUNT(*) FROM
    // (KeySQL)") and reads them a page at a time (ten windows, KeySQL's rows numbered by ROWNUM
    // over it), as their rows are first needed, when the rows come from a server; from inside the
    // process it reads them all at once. The keys come in KeySQL's own ORDER BY, else ordered by
    // the key. A search by a key not read yet reads them all. A result of no more keys than a
    // window is read whole, as it is without these settings.
    std::string KeyField;
    TStringList KeySQL;
    // The keys' count when they are read a page at a time, as the first value of its one row, by a
    // statement that costs the server less than counting KeySQL's rows (empty: those counted).
    TStringList CountSQL;
    int WindowSize = 100;
    // What a sort by the database orders the keys by, when it has every column sorted: the keys
    // (KeyField) with columns of the rows that cost less to read than SQL's (the list's own table's
    // columns, say). Else the sort reads SQL.
    TStringList OrderSQL;

    TParam* ParamByName(std::string_view name);
    int ParamCount();
    void Prepare();
    void UnPrepare() { prepared_ = false; }
    bool Prepared() const { return prepared_; }
    void ExecSQL();
    std::int64_t RowsAffected() const { return rowsAffected_; }

    // Read a window at a time, the rows are ordered by the database: the keys are read again in
    // that order (the key breaking ties), a page at a time. The order holds for the next opens
    // until another is asked for; a result read whole, a row being edited or changes not applied
    // leave the sorting to the caller.
    bool OrderRows(const std::vector<TRowOrder>& order) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void ReadWaiting(const std::vector<vs::data::RecordBuffer*>& records) override;
    int WaitingWindow(bool all) const override;
    const TField* WaitingKeyField() const override;
    void ReadAllKeys() override;

private:
    struct Windows;  // what a read by windows keeps (DBTables.cpp)
    std::unique_ptr<Windows> windows_;
    // The order the keys are read in, by column: kept from one open to the next.
    struct KeyOrder {
        std::string column;
        bool descending = false;
        bool text = false;  // ordered as the platform collates texts
        bool operator==(const KeyOrder&) const = default;
    };
    std::vector<KeyOrder> keyOrder_;
    bool OpenByWindows(TDatabase& db, const std::string& text);
    void OrderKeys();
    void OrderByKey(std::vector<Variant>& keys) const;
    void ReadKeys(std::int64_t from, std::int64_t to);
    void ReadKeyed(const std::vector<vs::data::RecordBuffer*>& records);
    bool prepared_ = false;
    std::int64_t rowsAffected_ = -1;
    std::string parsedText_;
    std::size_t parsedHash_ = 0;  // of parsedText_, worked out when it is set
    bool parsed_ = false;
    bool textRead_ = false;  // parsedText_ holds a text read from SQL (parsed_ or not)
    // The SQL lines' change count and line break when the text was last parsed.
    std::uint64_t sqlChanges_ = 0;
    std::string sqlBreak_;
    // Whether the text or the parameters' names changed since the last run with the session's
    // kept statement: told to the session just before the next (the run leaves it its own).
    bool keptStale_ = true;
    void TellKept(std::unique_ptr<vs::data::IKeptStatement>& kept) {
        if (kept) kept->asLastRun = !keptStale_;
        keptStale_ = false;
    }
    void QueryChanged();
    // Asked on every open and parameter look-up: unchanged lines under the same line break are
    // the text parsed last, told without a call (a line break is a byte or two).
    [[gnu::always_inline]] void SyncParams() {
        const std::string& br = SQL.LineBreak;
        const std::size_t n = br.size();
        const bool same = parsed_ && SQL.ChangeCount() == sqlChanges_ && n == sqlBreak_.size() && SQL.OnChange &&
                          (n == 0 || br[0] == sqlBreak_[0]) && (n < 2 || br[1] == sqlBreak_[1]) &&
                          (n < 3 || br.compare(2, n, sqlBreak_, 2, n) == 0);
        if (!same) SyncText();
    }
    void SyncText();
    friend class TUpdateSQL;
};

// The statements that write one cached row: ModifySQL, InsertSQL and DeleteSQL, whose
// parameters take the row's new values by column name and its old values as "OLD_" + name.
class TUpdateSQL : public TComponent {
public:
    explicit TUpdateSQL(TComponent* AOwner = nullptr);
    ~TUpdateSQL() override;

    TStringList ModifySQL, InsertSQL, DeleteSQL;

    TStringList& SQL(TUpdateKind kind);
    TDBDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDBDataSet* dataSet);
    TQuery* Query(TUpdateKind kind);  // the statement's query, with its text and parameters
    void SetParams(TUpdateKind kind);
    // Runs the statement; a plain statement must touch exactly one row ("Update failed").
    // A statement made only of comments runs nothing.
    void ExecSQL(TUpdateKind kind);
    void Apply(TUpdateKind kind) {
        SetParams(kind);
        ExecSQL(kind);
    }

private:
    friend class TDBDataSet;
    TDBDataSet* dataSet_ = nullptr;
    std::unique_ptr<TQuery, TComponentFree> queries_[3];
    // The change counts of each kind's text and of its query's when the query last took it:
    // both unchanged, the query holds the text still.
    std::uint64_t textAt_[3] = {}, queryAt_[3] = {};
};

// A stored procedure or function called by name. Its parameters are described by the
// database when none were created by code.
class TStoredProc : public TComponent {
public:
    explicit TStoredProc(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    std::string DatabaseName;
    std::string StoredProcName;
    TParams Params;

    TDatabase* Database() const { return TDatabase::FindDatabase(DatabaseName); }
    TParam* ParamByName(std::string_view name);  // prepares first when there are no parameters
    void Prepare();
    void UnPrepare() { prepared_ = false; }
    bool Prepared() const { return prepared_; }
    void ExecProc();
    void Close() {}

private:
    bool prepared_ = false;
    std::string describedFor_;
    TDatabase& ConnectedDatabase() const;
};

namespace vs::data {
// The names of the :params of a statement, in order of first use, as TQuery reads them:
// quoted texts are skipped, "::" is a plain colon, ":=" is no parameter.
std::vector<std::string> ParseParamNames(const std::string& sql);
// True for an anonymous PL/SQL block (BEGIN or DECLARE first).
bool IsPlSqlBlock(const std::string& sql);
// True when nothing but blanks and comments is left.
bool IsEmptyStatement(const std::string& sql);
}  // namespace vs::data
