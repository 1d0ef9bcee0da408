#include "erpdb/engine/Grants.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "erpdb/engine/Internal.h"
#include "erpdb/engine/SessionImpl.h"

namespace vs::erpdb {

namespace {

// The application role and the objects it is granted (SELECT, INSERT, UPDATE, DELETE): the
// e-document schema, and the settings tables of the other schemas that keep passwords, keys and
// tokens. "SCHEMA.*" stands for every object of the schema.
constexpr const char* kRole = "KODRU_USER";
constexpr const char* kGuarded[] = {
    "KODRU_NFE.*",           "KODRU.CONFIG_KODRU",     "KODRU_FIN.PARAMETROS_COBRANCA", "KODRU_FIS.SEGURADORA",
    "KODRU_MAT.INTEGRACAO_API", "KODRU_PDV.PARAMETROS", "KODRU_VEN.PARAMETROS",
};
// The engine's own catalog of users and roles (password hashes): nobody's through SQL.
constexpr const char* kCatalog[] = {"VS_SYS_USER", "VS_SYS_ROLE", "VS_SYS_ROLE_GRANT"};

constexpr const char* kOwner = "KODRU";

// "KODRU_NFE__PARAMETROS" -> schema "KODRU_NFE", object "PARAMETROS".
bool Guarded(const std::string& table, std::string& schema) {
    const size_t sep = table.find("__");
    if (sep == std::string::npos) return false;
    schema = table.substr(0, sep);
    const std::string object = table.substr(sep + 2);
    for (const char* g : kGuarded) {
        const char* dot = std::strchr(g, '.');
        if (schema.compare(0, std::string::npos, g, static_cast<size_t>(dot - g)) != 0) continue;
        if (std::strcmp(dot + 1, "*") == 0 || object == dot + 1) return true;
    }
    return false;
}

int Authorize(void* data, int action, const char* a, const char*, const char* db, const char*) {
    if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE) return SQLITE_OK;
    if (!a || (db && std::strcmp(db, "temp") == 0)) return SQLITE_OK;
    auto& s = *static_cast<Session*>(data);
    const std::string table = UpperAscii(a);
    for (const char* c : kCatalog)
        if (table == c) return SQLITE_DENY;
    std::string schema;
    if (!Guarded(table, schema)) return SQLITE_OK;
    s.impl().preparedGuarded = true;
    return GrantsAllow(s) ? SQLITE_OK : SQLITE_DENY;
}

}  // namespace

bool GrantsAllow(const Session& s) {
    const SessionState& st = s.State();
    return st.user == kOwner || st.enabledRoles.count(kRole) > 0 || const_cast<Session&>(s).impl().definer > 0;
}

void InstallGrants(Session& s, sqlite3* conn) { sqlite3_set_authorizer(conn, Authorize, &s); }

}  // namespace vs::erpdb
