// Thin RAII over the SQLite C API, used only inside the engine.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace vs::erpdb::sqlite {

// A SQLite failure, before the engine turns it into the database's own error.
struct Failure {
    int code;             // primary or extended result code
    std::string message;  // sqlite3_errmsg
};

class Stmt;

class Db {
public:
    Db() = default;
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    Db(Db&& o) noexcept : db_(o.db_), kept_(std::move(o.kept_)), busy_(std::move(o.busy_)) {
        o.db_ = nullptr;
        o.kept_.clear();
    }

    void Open(const std::string& uri);  // throws Failure
    void Close();
    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    void Exec(const std::string& sql);  // throws Failure; for fixed engine texts only
    // One statement of the engine's own that runs over and over (BEGIN, COMMIT, a savepoint):
    // prepared once and kept for the connection's life. Throws Failure.
    void ExecKept(const std::string& sql);
    bool InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
    int64_t Changes() const { return sqlite3_changes64(db_); }
    [[noreturn]] void Fail(int rc) const;
    // How long a statement waits for another connection's lock before it fails busy (0: not at
    // all), in short naps so that a lock let go is taken at once.
    void WaitWhenBusy(int milliseconds);

    struct Busy {
        std::chrono::steady_clock::duration limit{};
        std::chrono::steady_clock::time_point since{};
    };

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> kept_;
    std::unique_ptr<Busy> busy_ = std::make_unique<Busy>();
};

class Stmt {
public:
    Stmt() = default;
    Stmt(const Db& db, const std::string& sql);  // throws Failure
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept {
        if (this != &o) {
            if (st_) sqlite3_finalize(st_);
            db_ = o.db_;
            st_ = o.st_;
            o.st_ = nullptr;
        }
        return *this;
    }

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

    Stmt& Bind(int i, const std::string& v);
    Stmt& Bind(int i, int64_t v);
    Stmt& BindDouble(int i, double v);
    Stmt& BindNull(int i);

    bool Step();  // true while a row is there; throws Failure
    void Reset();

    int ColumnCount() const { return sqlite3_column_count(st_); }
    bool IsNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    std::string Text(int i) const;
    int64_t Int(int i) const { return sqlite3_column_int64(st_, i); }
    double Double(int i) const { return sqlite3_column_double(st_, i); }

private:
    const Db* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace vs::erpdb::sqlite
