#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "erpdb/engine/Errors.h"
#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SchemaFiles.h"
#include "platform/sql/Sql.h"

namespace vs::erpdb {

namespace {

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

void Database::LoadSchema() {
    if (SchemaLoaded()) return;
    SchemaLock lock(location_);
    if (SchemaLoaded()) return;  // another process loaded it meanwhile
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
}

}  // namespace vs::erpdb
