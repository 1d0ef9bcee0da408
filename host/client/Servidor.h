// The company's ERP database on a PostgreSQL server: where it is (a libpq connection URI given
// with --db, or the [database] settings), the login with the settings' password, and on an
// empty database the built-ins and the schema, made as the embedded engine makes them on a new
// file.
#pragma once

#include <memory>
#include <string>

#include "host/client/Settings.h"
#include "platform/data/Driver.h"

namespace vs::host {

// Whether `db` (the --db value) names a server database: a postgresql:// or postgres:// URI.
bool IsServerUri(const std::string& db);
// Whether this run's database is on a server: the URI, else the setting engine.
bool OnServer(const Settings& s, const std::string& db);
// The server's connection string from the settings (no password in it).
std::string ServerWhere(const Settings& s);
// The schema owner's session on the server database, the schema made there when missing
// (`made` tells); the lock wait of the settings applies.
std::unique_ptr<vs::data::ISession> OpenServer(const Settings& s, const std::string& db, bool& made);
// "database NAME on the server HOST": for the person, never with the password.
std::string ServerDescription(vs::data::ISession& owner);

}  // namespace vs::host
