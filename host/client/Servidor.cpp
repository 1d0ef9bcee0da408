/*
 * Settles whether a run works on a PostgreSQL server and, if so, opens its sessions, gets the
 * schema in place and prepares the logins. OnServer picks the engine, and TakeServerLogin writes
 * the login into the Settings, where OpenServer reads it for the owner's session.
 * EnsureServerLogins, ServerDescription and ServerUri take that session as an ISession and cast it
 * back to ServerSession, so one of another kind ends in std::bad_cast. Without VS_HOST_PG the same
 * functions exist as stubs.
 */
#include "host/client/Servidor.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "host/client/Host.h"

#ifdef VS_HOST_PG
#include "erpdb/postgres/Schema.h"
#include "erpdb/postgres/ServerSession.h"
#endif

namespace vs::host {

// Searching backwards from position 0 can match only at the very start, so this is a prefix test;
// it is case-sensitive.
bool IsServerUri(const std::string& db) { return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0; }

// A non-empty `db` decides alone: a file path gives false even when engine is "postgresql". The
// engine setting is read, and an unknown value refused, only when `db` is empty.
bool OnServer(const Settings& s, const std::string& db) {
    if (!db.empty()) return IsServerUri(db);
    if (s.engine == "postgresql") return true;
    if (s.engine != "embedded")
        throw std::runtime_error("the setting engine in [database] is neither embedded nor postgresql: " + s.engine);
    return false;
}

namespace {

// This build's server module, to say where it is (the server's functions are never pointed at it).
std::string BuiltModule() {
    namespace fs = std::filesystem;
    // The copy beside the host wins over the one in the build tree.
    for (fs::path p : {fs::path(HostFolder()) / "vs_erpdb_pg.so", fs::path(HostFolder()) / "../erpdb/postgres/vs_erpdb_pg.so"}) {
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing in the middle of composing an error message.
        std::error_code ec;
        if (fs::exists(p, ec)) return fs::weakly_canonical(p).string();
    }
    return "vs_erpdb_pg.so (the build's erpdb/postgres folder)";
}

}  // namespace

#ifdef VS_HOST_PG

std::string ServerWhere(const Settings& s) {
    std::string where;
    // An empty setting is left out, so libpq applies its own default for it: host and dbname
    // without port give two pairs with one space between them.
    auto add = [&](const char* key, const std::string& v) {
        if (!v.empty()) where += (where.empty() ? "" : " ") + std::string(key) + "=" + vs::erpdb::pg::ConnValue(v);
    };
    add("host", s.host);
    add("port", s.port);
    add("dbname", s.database);
    return where;
}

void TakeServerLogin(Settings& s, const std::string& db) {
    std::string user, password;
    // Both values start empty, so empty afterwards means not named. Each is replaced on its own: a
    // URI with only a user keeps the settings' password.
    vs::erpdb::pg::NamedLogin(db.empty() ? ServerWhere(s) : db, user, password);
    if (!user.empty()) s.user = user;
    if (!password.empty()) s.password = password;
}

std::unique_ptr<vs::data::ISession> OpenServerSession(const Settings& s, const std::string& db, const std::string& user,
                                                      const std::string& password) {
    try {
        auto session = vs::erpdb::pg::ServerSession::Login(s.server, db.empty() ? ServerWhere(s) : db, user, password);
        // Seconds become milliseconds, so 2 is passed as 2000; a negative setting leaves the
        // session's own lock wait untouched.
        if (s.lockWaitSeconds >= 0) session->SetLockWait(static_cast<int>(s.lockWaitSeconds * 1000));
        return session;
    } catch (const vs::data::EOraError& e) {
        // 1017 is Oracle's code for an invalid user name or password. The hint is added only when
        // no password was given, and the code is kept so callers can still test for it.
        if (e.Code() != 1017 || !password.empty()) throw;
        throw vs::data::EOraError(e.Code(), e.Message + " (give it in the URI, in password of [database] in " + s.file +
                                                " or in VS_ERP_PASSWORD)");
    }
}

std::unique_ptr<vs::data::ISession> OpenServer(const Settings& s, const std::string& db, bool& made) {
    auto session = OpenServerSession(s, db, s.user, s.password);
    // The reference stays valid after the return, since moving the unique_ptr does not move the
    // session it owns.
    auto& owner = dynamic_cast<vs::erpdb::pg::ServerSession&>(*session);
    made = false;
    if (s.module.empty()) {
        // The functions would point at whatever file the server then finds: only a path the
        // settings name is installed.
        if (!vs::erpdb::pg::SchemaLoaded(owner))
            throw std::runtime_error("the database " + ServerDescription(owner) +
                                     " has no ERP schema yet, and module in [database] of " + s.file +
                                     " names no server module for its functions: copy " + BuiltModule() +
                                     " where the server reads it (its library folder, pg_config --pkglibdir) and "
                                     "name that path in module");
        // With no module named, an existing schema is used as it stands: EnsureSchema is not
        // called and `made` stays false.
        return session;
    }
    try {
        made = vs::erpdb::pg::EnsureSchema(owner, s.module);
    } catch (const vs::data::EOraError& e) {
        // Only a failure to load the module is reworded; any other error goes on unchanged, with
        // its code.
        if (e.Message.find("could not access file") == std::string::npos &&
            e.Message.find("could not load library") == std::string::npos)
            throw;
        throw std::runtime_error("the PostgreSQL server " + owner.Where() + " cannot load the server module " + s.module +
                                 " that module in [database] of " + s.file + " names (copy " + BuiltModule() +
                                 " there): " + e.Message);
    }
    return session;
}

void EnsureServerLogins(vs::data::ISession& session, const std::string& user, const std::string& password) {
    auto& owner = dynamic_cast<vs::erpdb::pg::ServerSession&>(session);
    auto has = [&](const std::string& role) {
        // The count comes back as text, hence the comparison with "0". The name is matched
        // exactly, case included.
        return owner.ExecuteServer("SELECT count(*) FROM pg_roles WHERE rolname = " + vs::erpdb::pg::ConnValue(role)) != "0";
    };
    if (!has("KODRU_USER")) {
        try {
            owner.ExecuteServer("CREATE ROLE \"KODRU_USER\" NOLOGIN");
        } catch (const vs::data::EOraError& e) {
            if (!has("KODRU_USER"))  // not another host making it meanwhile
                throw std::runtime_error("the login " + owner.UserName() + " may not make the role KODRU_USER, through "
                                         "which the department's logins have their rights: " + e.Message);
        }
    }
    // USAGE on schema KODRU serves as the mark that the grants were already given, so later runs
    // skip the loop. Default privileges cover only objects created afterwards by the role running
    // this statement.
    if (owner.ExecuteServer("SELECT has_schema_privilege('KODRU_USER', 'KODRU', 'USAGE')") != "t")
        owner.ExecuteServer(
            "DO $$ DECLARE n text; BEGIN FOR n IN SELECT nspname FROM pg_namespace WHERE nspname LIKE 'KODRU%' LOOP "
            "EXECUTE format('GRANT USAGE ON SCHEMA %I TO \"KODRU_USER\"', n); "
            "EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO \"KODRU_USER\"', n); "
            "EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO \"KODRU_USER\"', n); "
            "EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT ALL ON TABLES TO \"KODRU_USER\"', n); "
            "EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT ALL ON SEQUENCES TO \"KODRU_USER\"', n); "
            "END LOOP; END $$");
    if (user.empty()) return;
    // The system names its users in upper case; a login made in SQL without quotes is lower case.
    std::string name;
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which accented bytes can be.
    for (char c : user) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The upper-case login wins: "Maria" is looked up as MARIA, then as maria, and is created as
    // MARIA if neither exists.
    std::string login = has(name) ? name : has(lower) ? lower : "";
    if (login.empty()) {
        try {
            owner.CreateUser(name, password);
        } catch (const vs::data::EOraError&) {
            // A login that exists by now was made by someone else in between, so the failed
            // creation is ignored and the grant still follows.
            if (!has(name)) throw;
        }
        login = name;
    }
    owner.ExecuteServer("GRANT \"KODRU_USER\" TO \"" + login + "\"");
}

std::string ServerDescription(vs::data::ISession& owner) {
    auto& s = dynamic_cast<vs::erpdb::pg::ServerSession&>(owner);
    return s.ExecuteServer("SELECT current_database()") + " on the PostgreSQL server " + s.Where();
}

std::string ServerUri(vs::data::ISession& owner) { return dynamic_cast<vs::erpdb::pg::ServerSession&>(owner).Uri(); }

#else

// Being noreturn, it lets the stubs that should return a value end without a return statement.
[[noreturn]] static void WithoutServer() {
    throw std::runtime_error("this host was built without the PostgreSQL client library (libpq)");
}
std::string ServerWhere(const Settings&) { WithoutServer(); }
void TakeServerLogin(Settings&, const std::string&) { WithoutServer(); }
void EnsureServerLogins(vs::data::ISession&, const std::string&, const std::string&) { WithoutServer(); }
std::unique_ptr<vs::data::ISession> OpenServer(const Settings&, const std::string&, bool&) { WithoutServer(); }
std::unique_ptr<vs::data::ISession> OpenServerSession(const Settings&, const std::string&, const std::string&,
                                                      const std::string&) {
    WithoutServer();
}
// This stub and the next return an empty string instead of throwing.
std::string ServerUri(vs::data::ISession&) { return ""; }

std::string ServerDescription(vs::data::ISession&) { return ""; }

#endif

}  // namespace vs::host
