#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SchemaFiles.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb {

// The statement's first words, upper case, comments skipped.
std::string Head(const std::string& stmt) {
    std::string out;
    size_t i = 0;
    while (i < stmt.size() && out.size() < 40) {
        if (stmt.compare(i, 2, "--") == 0) {
            i = stmt.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (stmt.compare(i, 2, "/*") == 0) {
            i = stmt.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            continue;
        }
        char c = stmt[i++];
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// A file that creates a view (its first statement, comments skipped).
bool IsViewFile(const std::string& text) {
    std::string head = Head(text);
    return head.rfind("CREATE VIEW", 0) == 0 || head.rfind("CREATE OR REPLACE VIEW", 0) == 0 ||
           head.rfind("CREATE FORCE VIEW", 0) == 0 || head.rfind("CREATE OR REPLACE FORCE VIEW", 0) == 0;
}

namespace {

// Rows the database keeps by itself (Oracle triggers, written here in the engine's own SQL):
// KODRU_MAT.VENCIMENTOS_NOTA holds, per title linked to an inbound invoice, the part of the
// title that covers it: the whole VALOR for the invoice's own titles; for an advance or a
// contract title (ORIGEM "A"/"T") what the title has left after other invoices, no more than
// what the invoice still lacks. Relinking or changing the value recomputes the row; deleting
// the title drops its rows. Unlinking leaves the row to whoever unlinks.
const char* const kParteTitulo =
    "SELECT NEW.SEQUENCIAL_NOTA_ENTRADA, NEW.SEQUENCIAL_TITULO_PAGAR, NEW.CODIGO_FORNECEDOR, "
    "CASE WHEN IFNULL(NEW.ORIGEM,'M') IN ('A','T') THEN ROUND(MAX(0, MIN("
    "IFNULL(NEW.VALOR,0) - IFNULL((SELECT SUM(V.VALOR_PAGO) FROM KODRU_MAT__VENCIMENTOS_NOTA V WHERE "
    "V.SEQUENCIAL_TITULO_PAGAR = NEW.SEQUENCIAL_TITULO_PAGAR AND V.SEQUENCIAL_NOTA_ENTRADA <> NEW.SEQUENCIAL_NOTA_ENTRADA),0), "
    "IFNULL((SELECT N.VALOR_TOTAL FROM KODRU_MAT__NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = NEW.SEQUENCIAL_NOTA_ENTRADA),0) "
    "- IFNULL((SELECT SUM(V.VALOR_PAGO) FROM KODRU_MAT__VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = "
    "NEW.SEQUENCIAL_NOTA_ENTRADA AND V.SEQUENCIAL_TITULO_PAGAR <> NEW.SEQUENCIAL_TITULO_PAGAR),0))), 2) "
    "ELSE IFNULL(NEW.VALOR,0) END";

std::vector<std::string> LinhasMantidas() {
    const std::string insere =
        std::string("INSERT INTO KODRU_MAT__VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
                    "CODIGO_FORNECEDOR, VALOR_PAGO) ") + kParteTitulo;
    return {
        "CREATE TRIGGER IF NOT EXISTS vs_kept_vencimentos_ins AFTER INSERT ON KODRU_FIN__TITULO_PAGAR "
        "WHEN NEW.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL BEGIN " + insere + "; END",
        "CREATE TRIGGER IF NOT EXISTS vs_kept_vencimentos_upd AFTER UPDATE OF SEQUENCIAL_NOTA_ENTRADA, VALOR, "
        "CODIGO_FORNECEDOR ON KODRU_FIN__TITULO_PAGAR BEGIN "
        "DELETE FROM KODRU_MAT__VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = NEW.SEQUENCIAL_TITULO_PAGAR AND "
        "(SEQUENCIAL_NOTA_ENTRADA = NEW.SEQUENCIAL_NOTA_ENTRADA OR (IFNULL(NEW.ORIGEM,'M') NOT IN ('A','T') AND "
        "SEQUENCIAL_NOTA_ENTRADA = OLD.SEQUENCIAL_NOTA_ENTRADA)); " + insere +
        " WHERE NEW.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL; END",
        "CREATE TRIGGER IF NOT EXISTS vs_kept_vencimentos_del AFTER DELETE ON KODRU_FIN__TITULO_PAGAR BEGIN "
        "DELETE FROM KODRU_MAT__VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = OLD.SEQUENCIAL_TITULO_PAGAR; END",
    };
}

}  // namespace

namespace {

void RunStatement(Session& owner, const std::string& stmt) {
    try {
        owner.Execute(stmt);
    } catch (const EOraError& e) {
        std::string head = Head(stmt).substr(0, 60);
        throw EOraError(e.Code(), e.Message + " [" + head + "]");
    }
}

void RunStatements(Session& owner, const std::string& script) {
    for (auto& stmt : vs::sql::SplitScript(script)) RunStatement(owner, stmt);
}

}  // namespace

void Database::RunScript(const std::string& script) {
    if (!HasUser("KODRU")) CreateUser("KODRU", "");
    auto owner = OpenSession("KODRU");
    RunStatements(*owner, script);
}

namespace {

// Hosts opening one new database file at once: one of them loads the schema, the others wait
// for it behind a lock file beside the database (released by the system if the loader dies).
class SchemaLock {
public:
    explicit SchemaLock(const std::string& location) {
        if (location.empty()) return;
        path_ = location + "-schema.lock";
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) Raise(1157, "cannot lock the database for its schema (" + path_ + ")");
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) Raise(1157, "cannot lock the database for its schema (" + path_ + ")");
    }
    ~SchemaLock() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    SchemaLock(const SchemaLock&) = delete;
    SchemaLock& operator=(const SchemaLock&) = delete;

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The schema template: a new database gets its schema as a copy of one loaded before by the same
// scripts and the same engine (SchemaKey), kept in the user's cache folder, instead of translating
// and running every script again.

namespace {

std::string TemplatePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/') base = std::string(h) + "/.cache";
    else return {};
    return base + "/velmorra/erpdb-" + SchemaKey() + ".db";
}

// Only a file and folder of this user that no one else may write is copied into a database.
bool OwnAndPrivate(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Nothing but the engine's own empty catalog: the database is new.
bool IsNew(sqlite::Db& anchor) {
    sqlite::Stmt q(anchor,
                   "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'vs\\_sys\\_%' ESCAPE '\\'"
                   " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'SYS__ALL_TAB_COLUMNS')"
                   " + (SELECT COUNT(*) FROM vs_sys_user) + (SELECT COUNT(*) FROM vs_sys_role)"
                   " + (SELECT COUNT(*) FROM vs_sys_role_grant) + (SELECT COUNT(*) FROM vs_sys_sequence)"
                   " + (SELECT COUNT(*) FROM vs_sys_temp_table) + (SELECT COUNT(*) FROM vs_sys_info)");
    return q.Step() && q.Int(0) == 0;
}

}  // namespace

bool Database::CopySchemaTemplate() {
    std::string path = TemplatePath();
    if (path.empty() || !OwnAndPrivate(path) || !OwnAndPrivate(std::filesystem::path(path).parent_path().string()))
        return false;
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(path.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(src);
        return false;
    }
    bool copied = false;
    {
        // the key inside the file, too: a file renamed by hand is not taken for another schema
        sqlite3_stmt* q = nullptr;
        bool same = sqlite3_prepare_v2(src, "SELECT value FROM vs_sys_info WHERE key = 'template'", -1, &q, nullptr) == SQLITE_OK &&
                    sqlite3_step(q) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)) ?: "") == SchemaKey();
        sqlite3_finalize(q);
        if (same) {
            sqlite3_backup* b = sqlite3_backup_init(impl_->anchor.get(), "main", src, "main");
            if (b) {
                sqlite3_backup_step(b, -1);
                copied = sqlite3_backup_finish(b) == SQLITE_OK;
            }
        }
    }
    sqlite3_close(src);
    if (!copied) return false;
    try {
        impl_->anchor.Exec("DELETE FROM vs_sys_info WHERE key = 'template'");
        {
            std::lock_guard guard(impl_->mutex);
            impl_->tempTables.clear();
        }
        impl_->LoadCatalog();
        // The anchor holds an empty copy of each temporary table, so the catalog knows their columns.
        for (auto& t : impl_->tempTables) impl_->anchor.Exec(t.createSql);
    } catch (const sqlite::Failure& f) {
        RaiseFromSqlite(f);
    }
    impl_->translator->SchemaChanged();
    ++impl_->schemaGeneration;
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // in use: kept by the clean-up below
    return true;
}

void Database::KeepSchemaTemplate() {
    namespace fs = std::filesystem;
    std::string path = TemplatePath();
    if (path.empty()) return;
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (fs::exists(path, ec)) return;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    if (!OwnAndPrivate(dir.string())) return;
    // written apart and put in place whole: a process starting meanwhile sees a whole file or none
    std::random_device rd;
    std::string made = path + ".novo-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    try {
        {
            sqlite::Stmt v(impl_->anchor, "VACUUM INTO ?1");
            v.Bind(1, made);
            v.Step();
        }
        sqlite::Db t;
        t.Open(made);
        t.Exec("PRAGMA journal_mode=DELETE");
        sqlite::Stmt k(t, "INSERT INTO vs_sys_info(key, value) VALUES ('template', ?1)");
        k.Bind(1, std::string(SchemaKey()));
        k.Step();
    } catch (...) {
        fs::remove(made, ec);
        return;
    }
    fs::permissions(made, fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::rename(made, path, ec);
    if (ec) fs::remove(made, ec);
    // templates of other keys (other builds) nobody used for two weeks
    auto now = fs::file_time_type::clock::now();
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("erpdb-", 0) != 0 || e.path() == fs::path(path)) continue;
        auto when = fs::last_write_time(e.path(), ec);
        if (!ec && now - when > std::chrono::hours(24 * 14)) fs::remove(e.path(), ec);
    }
}

void Database::LoadSchema() {
    if (SchemaLoaded()) return;
    SchemaLock lock(location_);
    if (SchemaLoaded()) return;  // another process loaded it meanwhile
    bool fresh = false;
    {
        std::lock_guard guard(impl_->mutex);
        try {
            fresh = impl_->sessions.empty() && IsNew(impl_->anchor);
        } catch (const sqlite::Failure&) {
            fresh = false;
        }
    }
    if (fresh && CopySchemaTemplate()) return;
    // Tables and sequences first, then views: a view may read tables or views of any file, so
    // views that fail for a missing object wait for the next round until none is left.
    // One owner session for every file: a session's connection reads the whole catalog when it
    // opens, so a session per file would read it hundreds of times as it grows.
    if (!HasUser("KODRU")) CreateUser("KODRU", "");
    auto owner = OpenSession("KODRU");
    // Sequences before any table: they are rows of the anchor's catalog, and the anchor rereads
    // the whole schema at its first statement after another connection's DDL.
    std::vector<const SchemaFile*> views;
    std::vector<std::string> rest;
    for (auto& f : SchemaFiles()) {
        if (IsViewFile(f.text)) {
            views.push_back(&f);
            continue;
        }
        for (auto& stmt : vs::sql::SplitScript(f.text)) {
            if (Head(stmt).rfind("CREATE SEQUENCE", 0) == 0) RunStatement(*owner, stmt);
            else rest.push_back(std::move(stmt));
        }
    }
    for (const std::string& stmt : rest) RunStatement(*owner, stmt);
    while (!views.empty()) {
        std::vector<const SchemaFile*> later;
        std::optional<EOraError> first;
        for (auto* f : views) {
            try {
                RunStatements(*owner, f->text);
            } catch (const EOraError& e) {
                if (e.Code() != 942) throw;
                later.push_back(f);
                if (!first) first = e;
            }
        }
        if (later.size() == views.size()) throw *first;
        views = std::move(later);
    }
    try {
        for (const std::string& t : LinhasMantidas()) impl_->anchor.Exec(t);
        impl_->anchor.Exec("INSERT OR REPLACE INTO vs_sys_info(key, value) VALUES ('schema', 'KODRU')");
    } catch (const sqlite::Failure& f) {
        RaiseFromSqlite(f);
    }
    if (fresh) KeepSchemaTemplate();
}

}  // namespace vs::erpdb
