#include "host/client/Servidor.h"

#include <filesystem>
#include <stdexcept>

#include "host/client/Host.h"

#ifdef VS_HOST_PG
#include "erpdb/postgres/Schema.h"
#include "erpdb/postgres/ServerSession.h"
#endif

namespace vs::host {

bool IsServerUri(const std::string& db) { return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0; }

bool OnServer(const Settings& s, const std::string& db) {
    if (!db.empty()) return IsServerUri(db);
    if (s.engine == "postgresql") return true;
    if (s.engine != "embedded")
        throw std::runtime_error("the setting engine in [database] is neither embedded nor postgresql: " + s.engine);
    return false;
}

namespace {

// The module beside the host, else where the build tree keeps it.
std::string ModulePath(const Settings& s) {
    if (!s.module.empty()) return s.module;
    namespace fs = std::filesystem;
    for (fs::path p : {fs::path(HostFolder()) / "vs_erpdb_pg.so", fs::path(HostFolder()) / "../erpdb/postgres/vs_erpdb_pg.so"}) {
        std::error_code ec;
        if (fs::exists(p, ec)) return fs::weakly_canonical(p).string();
    }
    return "vs_erpdb_pg";  // the server's own library folder
}

}  // namespace

#ifdef VS_HOST_PG

std::string ServerWhere(const Settings& s) {
    std::string where;
    auto add = [&](const char* key, const std::string& v) {
        if (!v.empty()) where += (where.empty() ? "" : " ") + std::string(key) + "=" + vs::erpdb::pg::ConnValue(v);
    };
    add("host", s.host);
    add("port", s.port);
    add("dbname", s.database);
    return where;
}

std::unique_ptr<vs::data::ISession> OpenServer(const Settings& s, const std::string& db, bool& made) {
    auto owner = vs::erpdb::pg::ServerSession::Login(s.server, db.empty() ? ServerWhere(s) : db, s.user, s.password);
    if (s.lockWaitSeconds >= 0) owner->SetLockWait(static_cast<int>(s.lockWaitSeconds * 1000));
    made = vs::erpdb::pg::EnsureSchema(*owner, ModulePath(s));
    return owner;
}

std::string ServerDescription(vs::data::ISession& owner) {
    auto& s = dynamic_cast<vs::erpdb::pg::ServerSession&>(owner);
    return s.ExecuteServer("SELECT current_database()") + " on the PostgreSQL server " +
           s.ExecuteServer("SELECT coalesce(inet_server_addr()::text, current_setting('unix_socket_directories'))");
}

#else

[[noreturn]] static void WithoutServer() {
    throw std::runtime_error("this host was built without the PostgreSQL client library (libpq)");
}
std::string ServerWhere(const Settings&) { WithoutServer(); }
std::unique_ptr<vs::data::ISession> OpenServer(const Settings&, const std::string&, bool&) { WithoutServer(); }

std::string ServerDescription(vs::data::ISession&) { return ""; }

#endif

}  // namespace vs::host
