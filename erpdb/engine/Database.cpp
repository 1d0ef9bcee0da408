/*
 * Keeps named databases as SQLite files that answer with Oracle's error numbers, and manages their
 * users, roles, sequences and temporary tables. The engine hands out one shared Database per name
 * and remembers it weakly, so it closes with its last holder. Each database has one anchor
 * connection for its administration: OnAnchor serialises its use, and InAnchorTransaction adds a
 * write transaction where a check and a write belong together. Connect and OpenSession read the
 * user through the anchor and then build a session. Commits do not copy the main log back
 * themselves but ask the checkpointer, whose thread must be stopped before the anchor closes.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <cctype>
#include <string_view>
#include <type_traits>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/Password.h"
#include "erpdb/engine/SessionImpl.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

std::string UpperAscii(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

namespace {

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Names are stored and looked up in this form, so " kodru " and "KODRU" are the same user.
std::string NormName(const std::string& s) { return UpperAscii(Trimmed(s)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

Engine::Engine() { RegisterStandardPackages(packages_); }

std::shared_ptr<Database> Engine::Open(const std::string& serverName, const std::string& location) {
    std::string key = NormName(serverName);
    // Held through OpenNew, so two threads opening the same name cannot both create it.
    std::lock_guard lock(mutex_);
    auto it = open_.find(key);
    if (it != open_.end()) {
        // The map holds weak pointers. An entry whose database has been closed gives null here,
        // and OpenNew then replaces it. An empty location accepts whatever is open under the name,
        // while a different one is refused.
        if (auto db = it->second.lock()) {
            if (!location.empty() && location != db->Location())
                Raise(1102, "cannot mount database in EXCLUSIVE mode (" + serverName + " is open elsewhere)");
            return db;
        }
    }
    return OpenNew(key, location, nullptr);
}

std::shared_ptr<Database> Engine::OpenCopy(const std::string& serverName, Database& source) {
    std::string key = NormName(serverName);
    std::lock_guard lock(mutex_);
    auto it = open_.find(key);
    // Unlike Open, a name in use is an error: sharing the open database would return something
    // that is not a copy of the source.
    if (it != open_.end() && it->second.lock()) Raise(1501, "database " + key + " is open already");
    return OpenNew(key, "", &source);
}

std::shared_ptr<Database> Engine::OpenNew(const std::string& key, const std::string& location, Database* source) {
    static std::atomic<int> counter{0};
    // The caller must hold mutex_. The database enters open_ only at the end, so a failure on the
    // way releases it, and its destructor stops the checkpointer, closes the anchor and removes
    // the scratch file.
    std::shared_ptr<Database> db(new Database(key, location));
    auto& impl = db->impl();
    // A database "in memory" is a scratch file in the machine's temporary (usually memory-backed)
    // folder, removed with the database: SQLite's own memory databases lock readers out while a
    // session writes, where Oracle lets every session read.
    if (location.empty()) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
        // The process id and the counter make the name unique among running processes: the third
        // scratch database of process 812 is vs-erpdb-812-3.db. RemoveScratch then clears files
        // left by an earlier process that had the same id.
        impl.scratch = (dir / ("vs-erpdb-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".db")).string();
        impl.RemoveScratch();
    }
    impl.uri = location.empty() ? impl.scratch : location;
    // Start only records the path; the thread begins with the first Ask. It comes before Configure
    // because an Ask without a path is ignored.
    impl.checkpointer.Start(impl.uri);
    try {
        impl.anchor.Open(impl.uri);
        impl.Configure(impl.anchor);
        // The copy is filled before the catalog is made and read. Its users, roles, sequences and
        // temporary tables are then the source's, and CREATE IF NOT EXISTS leaves them as they
        // are.
        if (source) {
            sqlite3_backup* b = sqlite3_backup_init(impl.anchor.get(), "main", source->impl().anchor.get(), "main");
            if (!b) impl.anchor.Fail(sqlite3_errcode(impl.anchor.get()));
            // -1 asks for all pages in a single step.
            sqlite3_backup_step(b, -1);
            int rc = sqlite3_backup_finish(b);
            if (rc != SQLITE_OK) impl.anchor.Fail(rc);
        }
        // The tables must exist before LoadCatalog, which reads one of them; on a new file it
        // finds no rows.
        impl.CreateCatalog();
        impl.LoadCatalog();
        // The anchor holds an empty copy of each temporary table, so the catalog knows their columns.
        for (auto& t : impl.tempTables) impl.anchor.Exec(t.createSql);
    } catch (const sqlite::Failure& f) {
        Raise(1157, "cannot identify/lock data file (" + location + "): " + f.message);
    }
    // The catalog works on the anchor's handle and the translator on the catalog, so they are
    // built in this order once the anchor is open.
    impl.catalog = std::make_unique<EngineCatalog>(impl.anchor.get());
    impl.translator = std::make_unique<vs::sql::Translator>(impl.catalog.get());
    open_[key] = db;
    return db;
}

std::shared_ptr<Database> Engine::Find(const std::string& serverName) const {
    std::lock_guard lock(mutex_);
    auto it = open_.find(NormName(serverName));
    // A name never opened and a database already closed both give null.
    return it == open_.end() ? nullptr : it->second.lock();
}

std::unique_ptr<vs::data::ISession> Engine::Connect(const std::string& serverName, const std::string& userName,
                                                    const std::string& password) {
    auto db = Find(serverName);
    // The local shared pointer keeps the database alive during the logon, and the new session is
    // then given its own.
    if (!db) ora::UnknownServer(serverName);
    return db->Connect(userName, password);
}

// ---------------------------------------------------------------------------------------------
// Catalog

namespace {

vs::sql::SqlType SqlTypeOf(vs::data::DbType type) {
    switch (type) {
        case vs::data::DbType::Float:
            return vs::sql::SqlType::Number;
        case vs::data::DbType::String:
        case vs::data::DbType::Memo:
            return vs::sql::SqlType::Text;
        case vs::data::DbType::DateTime:
            return vs::sql::SqlType::Date;
        case vs::data::DbType::Blob:
            return vs::sql::SqlType::Blob;
        default:
            return vs::sql::SqlType::Unknown;
    }
}

}  // namespace

vs::sql::SqlType EngineCatalog::FunctionType(const std::string& oracleName) {
    const ProcDef* def = Engine::Instance().Packages().Find(oracleName);
    // Procedures and functions that return rows have no single value, so the translator gets
    // Unknown for them, as it does for names no package has.
    if (!def || !def->isFunction || def->ReturnsRows()) return vs::sql::SqlType::Unknown;
    return SqlTypeOf(def->returnType);
}

vs::sql::Catalog::ColumnList EngineCatalog::SharedColumns(const std::string& sqliteName) {
    // Package table functions are looked up first, because SQLite's own catalog is asked only for
    // names the packages do not know.
    if (const ProcDef* def = Engine::Instance().Packages().FindTableFunction(sqliteName)) {
        auto out = std::make_shared<std::vector<vs::sql::ColumnDef>>();
        for (auto& c : def->columns) {
            vs::sql::ColumnDef d;
            d.name = c.name;
            d.type = SqlTypeOf(c.type);
            out->push_back(d);
        }
        return out;
    }
    return vs::sql::SqliteCatalog::SharedColumns(sqliteName);
}

void Database::Impl::CreateCatalog() {
    // Every statement has IF NOT EXISTS, so opening an existing file changes nothing in it. The
    // view splits names at the first double underscore: MAT__ITEM has it at position 4, giving
    // owner MAT and table ITEM. The vs_sys_ tables have none and stay out. SQLite counts columns
    // from 0, hence the + 1.
    anchor.Exec(
        "CREATE TABLE IF NOT EXISTS vs_sys_user(name TEXT PRIMARY KEY, user_id INTEGER NOT NULL, salt TEXT,"
        " hash TEXT, iterations INTEGER, locked INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS vs_sys_role(name TEXT PRIMARY KEY, salt TEXT, hash TEXT, iterations INTEGER);"
        "CREATE TABLE IF NOT EXISTS vs_sys_role_grant(role TEXT NOT NULL, grantee TEXT NOT NULL,"
        " PRIMARY KEY(role, grantee));"
        "CREATE TABLE IF NOT EXISTS vs_sys_sequence(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL,"
        " increment INTEGER NOT NULL, min_value INTEGER NOT NULL, max_value INTEGER NOT NULL, cycle INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS vs_sys_temp_table(name TEXT PRIMARY KEY, sqlite_name TEXT NOT NULL,"
        " create_sql TEXT NOT NULL, delete_on_commit INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS vs_sys_info(key TEXT PRIMARY KEY, value TEXT);"
        // ALL_TAB_COLUMNS of the data dictionary: the columns of every schema's tables and views.
        "CREATE VIEW IF NOT EXISTS \"SYS__ALL_TAB_COLUMNS\" AS SELECT"
        " substr(m.name, 1, instr(m.name, '__') - 1) AS OWNER, substr(m.name, instr(m.name, '__') + 2) AS TABLE_NAME,"
        " upper(p.name) AS COLUMN_NAME, upper(p.type) AS DATA_TYPE, p.cid + 1 AS COLUMN_ID,"
        " CASE WHEN p.\"notnull\" THEN 'N' ELSE 'Y' END AS NULLABLE"
        " FROM sqlite_master m JOIN pragma_table_info(m.name) p"
        " WHERE m.type IN ('table', 'view') AND instr(m.name, '__') > 1;");
}

void Database::Impl::LoadCatalog() {
    // The order here is not the order of the fields: create_sql is column 2 but is passed before
    // sqlite_name, column 1. Both are text, so a swap would compile.
    sqlite::Stmt tt(anchor, "SELECT name, sqlite_name, create_sql, delete_on_commit FROM vs_sys_temp_table");
    while (tt.Step()) tempTables.push_back({tt.Text(0), tt.Text(2), tt.Text(1), tt.Int(3) != 0});
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(std::string serverName, std::string location)
    : serverName_(std::move(serverName)), location_(std::move(location)), impl_(std::make_unique<Impl>()) {}

Database::~Database() {
    // Stopping joins the thread and so closes its connection. The catalog goes before the handle
    // it uses, and scratch files are removed only after the anchor has closed them.
    impl_->checkpointer.Stop();
    impl_->catalog.reset();
    impl_->anchor.Close();
    impl_->RemoveScratch();
}

namespace {

// SQLite's own threshold for a checkpoint, in log pages.
constexpr int kCheckpointPages = 1000;

// Called after each commit with the log's size in pages. The database's own log is handed to its
// checkpointer; a linked database attached to the connection is checkpointed here, as SQLite
// would (its own sessions' commits ask its checkpointer).
int AfterCommit(void* checkpointer, sqlite3* db, const char* schema, int pages) {
    // With SQLite's default page of 4096 bytes the threshold is about 4 MB of log. Smaller logs
    // are left to grow.
    if (pages < kCheckpointPages) return SQLITE_OK;
    if (std::string_view(schema) == "main")
        static_cast<Checkpointer*>(checkpointer)->Ask();
    else
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // An error returned from this hook would make the statement that committed report a failure
    // although its data is written, so the checkpoint's result is dropped.
    return SQLITE_OK;
}

}  // namespace

void Checkpointer::Start(const std::string& uri) {
    std::lock_guard lock(m_);
    uri_ = uri;
}

void Checkpointer::Ask() {
    // Called from inside a commit, so it only sets a flag and wakes the thread. Several asks
    // during one checkpoint merge into a single further pass.
    std::lock_guard lock(m_);
    // After Stop no thread may be started, since nobody would join it.
    if (stopped_ || uri_.empty()) return;
    asked_ = true;
    // A thread that has finished stays joinable until it is joined. If Run gave up because it
    // could not open the file, later asks therefore do not start another one.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    cv_.notify_one();
}

void Checkpointer::Stop() {
    {
        std::lock_guard lock(m_);
        stopped_ = true;
        cv_.notify_one();
    }
    // Joined outside the lock, because Run needs m_ to see stopped_ and would otherwise never end.
    // stopped_ is not cleared again, so a stopped checkpointer stays stopped.
    if (thread_.joinable()) thread_.join();
}

void Checkpointer::Run() {
    // The thread has a connection of its own, closed when Run returns, so the anchor and the
    // sessions are not held up by its work.
    sqlite::Db conn;
    try {
        conn.Open(uri_);
        // A connection knows the file's log only once it has read the file.
        conn.Exec("PRAGMA journal_mode=WAL");
    } catch (const sqlite::Failure&) {
        // No checkpoints from here: the log grows until the last connection closes, which
        // writes it back.
        return;
    }
    std::unique_lock lock(m_);
    for (;;) {
        // The condition is tested before waiting, so an ask made while the thread was still
        // opening its connection is not lost.
        cv_.wait(lock, [this] { return asked_ || stopped_; });
        // A stop wins over a pending ask.
        if (stopped_) break;
        // Cleared before the checkpoint, not after it: a commit that asks during the copying sets
        // it again and gets another round.
        asked_ = false;
        // Released while copying, or each committing session would wait in Ask for the disk.
        lock.unlock();
        // Passive: it copies what no reader still needs and never waits for a session; what is
        // left goes with the next ask.
        sqlite3_wal_checkpoint_v2(conn.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

void Database::Impl::Configure(sqlite::Db& db) {
    // The wait is set first, because switching to WAL may itself meet a lock held by another
    // connection.
    db.WaitWhenBusy(lockWaitMs);
    // A scratch file is deleted with its database and need not survive a crash, so it skips the
    // syncs. A connection has a single log hook, which SQLite's automatic checkpoint also uses;
    // setting wal_autocheckpoint afterwards would displace the one below.
    db.Exec(scratch.empty() ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"
                            : "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
    // In place of SQLite's checkpoint inside the commit.
    sqlite3_wal_hook(db.get(), AfterCommit, &checkpointer);
}

void Database::Impl::RemoveScratch() {
    // Only databases opened without a location have a scratch path, so a real file is never
    // deleted here. Files that do not exist are no error.
    if (scratch.empty()) return;
    std::error_code ec;
    for (const char* ext : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(scratch + ext, ec);
}

void Database::SetLockWait(int milliseconds) {
    std::lock_guard lock(impl_->mutex);
    // A negative wait counts as 0, which means failing at once on a busy file. The anchor gets the
    // new value immediately, other connections when they are configured.
    impl_->lockWaitMs = milliseconds < 0 ? 0 : milliseconds;
    impl_->anchor.WaitWhenBusy(impl_->lockWaitMs);
}

int Database::LockWait() const { return impl_->lockWaitMs; }

PackageRegistry& Database::Packages() { return Engine::Instance().Packages(); }

// The anchor is one connection shared by the threads of the process: one use at a time. Its
// failures, a busy file included (waited for first), reach the caller as Oracle errors.
template <class F>
auto OnAnchor(Database::Impl& impl, F&& f) -> decltype(f()) {
    // Held for the whole of f, so statements local to it are finished before another thread gets
    // the anchor. GrantRole calls HasUser from inside f, so the same thread must be able to take
    // this mutex twice.
    std::lock_guard lock(impl.mutex);
    return Guarded(std::forward<F>(f));
}

// `f` in one write transaction of the anchor's own, with the write lock from its start: a check
// and the write it allows, and no other process writes in between.
template <class F>
auto InAnchorTransaction(Database::Impl& impl, F&& f) -> decltype(f(impl.anchor)) {
    return OnAnchor(impl, [&] {
        sqlite::Db& a = impl.anchor;
        // IMMEDIATE takes the write lock before the first read. SQLite does not nest BEGIN, so f
        // must not start another anchor transaction.
        a.Exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(f(a))>) {
                f(a);
                a.Exec("COMMIT");
            } else {
                // The result is kept until COMMIT has succeeded; a caller never gets a value whose
                // write was not stored. A void f has nothing to keep, hence the two branches.
                auto r = f(a);
                a.Exec("COMMIT");
                return r;
            }
        } catch (...) {
            // On some errors, a full disk for example, SQLite has already rolled back. A second
            // ROLLBACK would then fail and hide the original error.
            if (a.InTransaction()) a.Exec("ROLLBACK");
            throw;
        }
    });
}

namespace {

// A user or a role of that name exists.
bool NameTaken(sqlite::Db& a, const std::string& name) {
    // Users and roles share one set of names, as in Oracle. The numbered parameter occurs twice
    // but is bound once.
    sqlite::Stmt exists(a, "SELECT 1 FROM vs_sys_user WHERE name = ?1 UNION ALL SELECT 1 FROM vs_sys_role WHERE name = ?1");
    exists.Bind(1, name);
    return exists.Step();
}

}  // namespace

void Database::CreateUser(const std::string& name, const std::string& password, int iterations) {
    std::string user = NormName(name);
    if (user.empty()) Raise(1935, "missing user or role name");
    PasswordHash h;
    // The slow hashing is done before the write lock is taken. An empty password leaves the hash
    // empty, and Connect refuses such a user.
    if (!password.empty()) h = HashPassword(password, iterations);
    // Another process making the same user meanwhile is told apart from a conflict.
    InAnchorTransaction(*impl_, [&](sqlite::Db& a) {
        if (NameTaken(a, user)) Raise(1920, "user name '" + user + "' conflicts with another user or role name");
        // The first user gets 100, from 99 + 1; after a highest id of 104 the next is 105.
        sqlite::Stmt uid(a, "SELECT COALESCE(MAX(user_id), 99) + 1 FROM vs_sys_user");
        uid.Step();
        sqlite::Stmt ins(a, "INSERT INTO vs_sys_user(name, user_id, salt, hash, iterations) VALUES (?1, ?2, ?3, ?4, ?5)");
        ins.Bind(1, user).Bind(2, uid.Int(0)).Bind(3, h.salt).Bind(4, h.hash);
        ins.Bind(5, static_cast<int64_t>(h.iterations)).Step();
    });
}

void Database::SetPassword(const std::string& name, const std::string& password, int iterations) {
    std::string user = NormName(name);
    PasswordHash h;
    // An empty password clears the stored one, after which the user can no longer log on through
    // Connect.
    if (!password.empty()) h = HashPassword(password, iterations);
    OnAnchor(*impl_, [&] {
        sqlite::Stmt up(impl_->anchor, "UPDATE vs_sys_user SET salt = ?2, hash = ?3, iterations = ?4 WHERE name = ?1");
        up.Bind(1, user).Bind(2, h.salt).Bind(3, h.hash).Bind(4, static_cast<int64_t>(h.iterations));
        up.Step();
        // The number of changed rows tells whether the user exists, which saves a query
        // beforehand.
        if (impl_->anchor.Changes() == 0) Raise(1918, "user '" + user + "' does not exist");
    });
}

void Database::DropUser(const std::string& name) {
    std::string user = NormName(name);
    OnAnchor(*impl_, [&] {
        sqlite::Stmt del(impl_->anchor, "DELETE FROM vs_sys_user WHERE name = ?1");
        del.Bind(1, user).Step();
        if (impl_->anchor.Changes() == 0) Raise(1918, "user '" + user + "' does not exist");
        // Without this, a user created later under the same name would inherit the old one's
        // roles.
        sqlite::Stmt grants(impl_->anchor, "DELETE FROM vs_sys_role_grant WHERE grantee = ?1");
        grants.Bind(1, user).Step();
    });
}

bool Database::HasUser(const std::string& name) const {
    return OnAnchor(*impl_, [&] {
        sqlite::Stmt q(impl_->anchor, "SELECT 1 FROM vs_sys_user WHERE name = ?1");
        q.Bind(1, NormName(name));
        return q.Step();
    });
}

void Database::LockUser(const std::string& name, bool locked) {
    OnAnchor(*impl_, [&] {
        // The flag is read only when logging on through Connect; OpenSession does not look at it.
        sqlite::Stmt up(impl_->anchor, "UPDATE vs_sys_user SET locked = ?2 WHERE name = ?1");
        up.Bind(1, NormName(name)).Bind(2, static_cast<int64_t>(locked ? 1 : 0)).Step();
        if (impl_->anchor.Changes() == 0) Raise(1918, "user '" + NormName(name) + "' does not exist");
    });
}

void Database::CreateRole(const std::string& name, const std::string& password, int iterations) {
    std::string role = NormName(name);
    if (role.empty()) Raise(1935, "missing user or role name");
    PasswordHash h;
    // A role with an empty hash is one that SET ROLE enables without a password.
    if (!password.empty()) h = HashPassword(password, iterations);
    InAnchorTransaction(*impl_, [&](sqlite::Db& a) {
        if (NameTaken(a, role)) Raise(1921, "role name '" + role + "' conflicts with another user or role name");
        sqlite::Stmt ins(a, "INSERT INTO vs_sys_role(name, salt, hash, iterations) VALUES (?1, ?2, ?3, ?4)");
        ins.Bind(1, role).Bind(2, h.salt).Bind(3, h.hash).Bind(4, static_cast<int64_t>(h.iterations)).Step();
    });
}

void Database::GrantRole(const std::string& roleName, const std::string& userName) {
    std::string role = NormName(roleName), user = NormName(userName);
    OnAnchor(*impl_, [&] {
        {
            // Read and done before the write: a reader that stays open would not wait for
            // another writer, it would fail at once.
            sqlite::Stmt r(impl_->anchor, "SELECT 1 FROM vs_sys_role WHERE name = ?1");
            r.Bind(1, role);
            if (!r.Step()) Raise(1919, "role '" + role + "' does not exist");
        }
        // HasUser enters OnAnchor again on this thread and finishes its own statement before
        // returning, so no read is open at the INSERT.
        if (!HasUser(user)) Raise(1917, "user or role '" + user + "' does not exist");
        // Granting the same role twice is no error: the primary key matches and the row is
        // ignored.
        sqlite::Stmt ins(impl_->anchor, "INSERT OR IGNORE INTO vs_sys_role_grant(role, grantee) VALUES (?1, ?2)");
        ins.Bind(1, role).Bind(2, user).Step();
    });
}

std::unique_ptr<Session> Database::Connect(const std::string& userName, const std::string& password) {
    std::string user = NormName(userName);
    PasswordHash stored;
    int64_t uid = 0;
    bool locked = false, known = false;
    OnAnchor(*impl_, [&] {
        sqlite::Stmt q(impl_->anchor, "SELECT salt, hash, iterations, user_id, locked FROM vs_sys_user WHERE name = ?1");
        q.Bind(1, user);
        // Leaves only the lambda. known stays false, and the refusal comes below, outside the
        // anchor's lock.
        if (!q.Step()) return;
        known = true;
        stored.salt = q.Text(0);
        stored.hash = q.Text(1);
        stored.iterations = static_cast<int>(q.Int(2));
        uid = q.Int(3);
        locked = q.Int(4) != 0;
    });
    // A user who does not exist (or has no password) is refused after the same work as a wrong
    // password: the time of the answer does not tell which users exist.
    if (!known || stored.hash.empty() || stored.iterations < 1) {
        SpendPasswordCheck(password, kDefaultIterations);
        ora::InvalidLogon();
    }
    // The password is checked before the lock flag, so only someone who knows it learns that the
    // account is locked. The hashing runs without the anchor's mutex and does not hold up other
    // logons.
    if (!VerifyPassword(password, stored)) ora::InvalidLogon();
    if (locked) ora::AccountLocked();
    return Guarded([&] { return std::unique_ptr<Session>(new Session(shared_from_this(), user, uid)); });
}

std::unique_ptr<Session> Database::OpenSession(const std::string& userName) {
    std::string user = NormName(userName);
    // Checks neither password nor lock flag: it serves code inside the process, such as the demo
    // loader, that works as the schema owner. Only the user's existence is required.
    int64_t uid = OnAnchor(*impl_, [&] {
        sqlite::Stmt q(impl_->anchor, "SELECT user_id FROM vs_sys_user WHERE name = ?1");
        q.Bind(1, user);
        if (!q.Step()) Raise(1918, "user '" + user + "' does not exist");
        return q.Int(0);
    });
    return Guarded([&] { return std::unique_ptr<Session>(new Session(shared_from_this(), user, uid)); });
}

// Role check used by SET ROLE.
void CheckRole(Database& db, const std::string& user, const std::string& roleName, const std::string* password) {
    std::string role = NormName(roleName);
    PasswordHash h = OnAnchor(db.impl(), [&] {
        sqlite::Stmt q(db.impl().anchor, "SELECT r.salt, r.hash, r.iterations FROM vs_sys_role r JOIN vs_sys_role_grant g"
                                         " ON g.role = r.name WHERE r.name = ?1 AND g.grantee = ?2");
        q.Bind(1, role).Bind(2, user);
        // The join finds nothing for a role that does not exist as well as for one not granted, so
        // both give the same error.
        if (!q.Step()) ora::RoleNotGranted(role);
        return PasswordHash{q.Text(0), q.Text(1), static_cast<int>(q.Int(2))};
    });
    // A role without a password passes here, even if the caller supplied one.
    if (h.hash.empty()) return;
    if (!password || !VerifyPassword(*password, h)) ora::RolePassword(role);
}

// ---------------------------------------------------------------------------------------------
// Sequences

std::string SequenceTable(const std::string& schema) {
    // The schema is the name of an attached database, and empty means the connection's own.
    // Identifiers cannot be bound as parameters, so it is quoted into the text.
    return schema.empty() ? std::string("vs_sys_sequence") : "\"" + schema + "\".vs_sys_sequence";
}

int64_t DrawSequence(sqlite::Db& db, SequenceStatements& st, const std::string& schema, const std::string& name,
                     int64_t* nextOut) {
    // Prepared at the first draw and reused afterwards, so one SequenceStatements belongs to one
    // connection and one schema. The read and the update must share a write transaction, as in
    // NextVal, or two callers could draw the same number.
    if (!st.read) {
        std::string table = SequenceTable(schema);
        st.read = sqlite::Stmt(db, "SELECT next_value, increment, min_value, max_value, cycle FROM " + table +
                                       " WHERE name = ?1");
        st.write = sqlite::Stmt(db, "UPDATE " + table + " SET next_value = ?2 WHERE name = ?1");
    }
    // Resets both statements on every way out, exceptions included. A SELECT left in mid-step
    // would keep its read open on the connection.
    struct Reset {
        SequenceStatements& st;
        ~Reset() {
            st.read.Reset();
            st.write.Reset();
        }
    } reset{st};
    st.read.Bind(1, name);
    if (!st.read.Step()) ora::SequenceMissing(name);
    int64_t v = st.read.Int(0), increment = st.read.Int(1), minValue = st.read.Int(2), maxValue = st.read.Int(3);
    bool cycle = st.read.Int(4) != 0;
    st.read.Reset();
    bool up = increment > 0;
    // next_value holds the number to hand out next, so exhaustion shows one draw late. With a
    // maximum of 999 and a step of 1, drawing 999 stores 1000; the next draw finds 1000 > 999 and
    // restarts at the minimum, or raises an error without CYCLE. Descending sequences mirror this.
    if ((up && v > maxValue) || (!up && v < minValue)) {
        if (!cycle)
            Raise(8004, "sequence " + name + ".NEXTVAL " + (up ? "exceeds MAXVALUE" : "goes below MINVALUE") +
                            " and cannot be instantiated");
        v = up ? minValue : maxValue;
    }
    int64_t next;
    if (__builtin_add_overflow(v, increment, &next)) next = up ? INT64_MAX : INT64_MIN;
    st.write.Bind(1, name).Bind(2, next);
    st.write.Step();
    // With next_value 5 and a step of 10, the caller gets 5 as the result and 15 here.
    if (nextOut) *nextOut = next;
    return v;
}

void KeepSequenceAt(sqlite::Db& db, const std::string& schema, const std::string& name, int64_t next) {
    // Moves the sequence only in its own direction. An ascending one at 50 stays there when asked
    // for 40 and goes to 60 when asked for 60. An unknown name changes no row and raises nothing.
    sqlite::Stmt up(db, "UPDATE " + SequenceTable(schema) +
                            " SET next_value = CASE WHEN increment > 0 THEN MAX(next_value, ?2) ELSE MIN(next_value, ?2) END"
                            " WHERE name = ?1");
    up.Bind(1, name).Bind(2, next).Step();
}

void Database::CreateSequence(const std::string& rawName, const SequenceDef& def) {
    std::string name = NormName(rawName);
    OnAnchor(*impl_, [&] {
        sqlite::Stmt ins(impl_->anchor, "INSERT INTO vs_sys_sequence(name, next_value, increment, min_value, max_value,"
                                        " cycle) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        ins.Bind(1, name).Bind(2, def.start).Bind(3, def.increment).Bind(4, def.minValue).Bind(5, def.maxValue);
        ins.Bind(6, static_cast<int64_t>(def.cycle ? 1 : 0));
        try {
            ins.Step();
        } catch (const sqlite::Failure& f) {
            // The low byte is SQLite's primary result code. A duplicate primary key arrives as the
            // extended code 1555, and 1555 & 0xff is 19, SQLITE_CONSTRAINT.
            if ((f.code & 0xff) == SQLITE_CONSTRAINT) Raise(955, "name is already used by an existing object");
            throw;
        }
    });
}

void Database::DropSequence(const std::string& rawName) {
    std::string name = NormName(rawName);
    OnAnchor(*impl_, [&] {
        sqlite::Stmt del(impl_->anchor, "DELETE FROM vs_sys_sequence WHERE name = ?1");
        del.Bind(1, name).Step();
        if (impl_->anchor.Changes() == 0) ora::SequenceMissing(name);
    });
}

bool Database::HasSequence(const std::string& name) const {
    return OnAnchor(*impl_, [&] {
        sqlite::Stmt q(impl_->anchor, "SELECT 1 FROM vs_sys_sequence WHERE name = ?1");
        q.Bind(1, NormName(name));
        return q.Step();
    });
}

int64_t Database::NextVal(const std::string& rawName) {
    std::string name = NormName(rawName);
    return InAnchorTransaction(*impl_, [&](sqlite::Db& a) {
        // Local to the lambda, so the statements are gone before COMMIT. The draw commits by
        // itself on the anchor, and a session that rolls back does not return its number.
        SequenceStatements st;
        return DrawSequence(a, st, "", name);
    });
}

// ---------------------------------------------------------------------------------------------
// Global temporary tables

void Database::AddTempTable(const TempTable& t) {
    TempTable copy = t;
    copy.name = NormName(t.name);
    std::vector<Session*> open;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& e : impl_->tempTables)
            if (e.name == copy.name) Raise(955, "name is already used by an existing object");
        impl_->tempTables.push_back(copy);
        open.assign(impl_->sessions.begin(), impl_->sessions.end());
    }
    try {
        impl_->anchor.Exec(copy.createSql);
        sqlite::Stmt ins(impl_->anchor, "INSERT INTO vs_sys_temp_table(name, sqlite_name, create_sql, delete_on_commit)"
                                        " VALUES (?1, ?2, ?3, ?4)");
        ins.Bind(1, copy.name).Bind(2, copy.sqliteName).Bind(3, copy.createSql);
        ins.Bind(4, static_cast<int64_t>(copy.deleteOnCommit ? 1 : 0)).Step();
    } catch (const sqlite::Failure& f) {
        std::lock_guard lock(impl_->mutex);
        impl_->tempTables.pop_back();
        RaiseFromSqlite(f);
    }
    // Sessions that are already open get the new table too.
    for (Session* s : open) s->impl().CreateTempTable(copy);
}

std::vector<Database::TempTable> Database::TempTables() const {
    // Returns a copy made under the lock, so the caller can walk it while another thread adds a
    // table.
    std::lock_guard lock(impl_->mutex);
    return impl_->tempTables;
}

// ---------------------------------------------------------------------------------------------
// Schema

bool Database::SchemaLoaded() const {
    return OnAnchor(*impl_, [&] {
        // The existence of the row is the answer; its value is not looked at.
        sqlite::Stmt q(impl_->anchor, "SELECT value FROM vs_sys_info WHERE key = 'schema'");
        return q.Step();
    });
}

}  // namespace vs::erpdb
