#include "erpdb/engine/Sqlite.h"

#include <algorithm>
#include <thread>

#include "platform/data/WriteTransactions.h"

namespace vs::erpdb::sqlite {

namespace {

// Statement journals (what a statement or savepoint needs to undo its own writes, never read
// after a crash, so durability is untouched) and the temporary tables' journal are kept in
// memory (-1) instead of spilling to a temporary file past SQLite's 64 KiB: a transaction keeps
// its outer savepoint open to its end, so every page it changes was written to that file for
// nothing. They hold what the transaction changed, as the page cache and the WAL do.
// (A spill threshold above the default is no middle way: SQLite then allocates the whole
// threshold as one block per journal, and a spilled journal failed with "disk is full".)
constexpr int kStatementJournalInMemory = -1;

// Set once, before SQLite starts (it is process-wide and refused afterwards: then the default
// stays, which is as correct, only slower).
void ConfigureOnce() {
    static const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory);
    (void)rc;
}

// SQLite's own wait (sqlite3_busy_timeout) sleeps longer the longer it waits, up to 100 ms a
// nap: with several sessions writing in turns the lock is let go and taken again while a waiter
// sleeps, and a write that waited once waits long. Naps growing to 1 ms take a lock let go at
// once, for about a thousand tries a second while it waits.
int NapWhileBusy(void* arg, int tries) {
    auto& b = *static_cast<Db::Busy*>(arg);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) b.since = now;
    if (now - b.since >= b.limit) return 0;
    if (tries < 2) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::microseconds(std::min(1000, 50 << std::min(tries - 2, 5))));
    vs::data::NoteWriteLockWait(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - now).count());
    return 1;
}

}  // namespace

Db::~Db() { Close(); }

void Db::WaitWhenBusy(int milliseconds) {
    if (!db_) return;
    if (milliseconds <= 0) {
        sqlite3_busy_handler(db_, nullptr, nullptr);
        return;
    }
    busy_->limit = std::chrono::milliseconds(milliseconds);
    sqlite3_busy_handler(db_, NapWhileBusy, busy_.get());
}

void Db::Open(const std::string& uri) {
    Close();
    ConfigureOnce();
    int rc = sqlite3_open_v2(uri.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        Failure f{rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
        Close();
        throw f;
    }
    sqlite3_extended_result_codes(db_, 1);
}

void Db::Close() {
    for (auto& [sql, st] : kept_) sqlite3_finalize(st);
    kept_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Db::Fail(int rc) const { throw Failure{rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)}; }

void Db::Exec(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Failure f{rc, err ? err : sqlite3_errmsg(db_)};
        sqlite3_free(err);
        throw f;
    }
}

void Db::ExecKept(const std::string& sql) {
    auto it = kept_.find(sql);
    if (it == kept_.end()) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                    nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            Fail(rc);
        }
        it = kept_.emplace(sql, st).first;
    }
    sqlite3_stmt* st = it->second;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(st);
        return;
    }
    // (the message before the reset, which leaves the statement ready for the next time)
    Failure f{rc, sqlite3_errmsg(db_)};
    sqlite3_reset(st);
    throw f;
}

Stmt::Stmt(const Db& db, const std::string& sql) : db_(&db) {
    int rc = sqlite3_prepare_v2(db.get(), sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr);
    if (rc != SQLITE_OK) db.Fail(rc);
}

Stmt::~Stmt() {
    if (st_) sqlite3_finalize(st_);
}

Stmt& Stmt::Bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}
Stmt& Stmt::Bind(int i, int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
}
Stmt& Stmt::BindDouble(int i, double v) {
    sqlite3_bind_double(st_, i, v);
    return *this;
}
Stmt& Stmt::BindNull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
}

bool Stmt::Step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_->Fail(rc);
}

void Stmt::Reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

std::string Stmt::Text(int i) const {
    const unsigned char* p = sqlite3_column_text(st_, i);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st_, i)) : std::string();
}

}  // namespace vs::erpdb::sqlite
