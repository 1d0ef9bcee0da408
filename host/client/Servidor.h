// The company's ERP database on a PostgreSQL server: where it is (a libpq connection URI given
// with --db, or the [database] settings), the login (the URI's user and password first, then the
// settings'), and on an empty database the built-ins and the schema, made as the embedded engine
// makes them on a new file.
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
// The run's login on the server: the user and password the URI `db` names take the place of the
// settings' (user stays the settings' where the URI names none; so does the password).
void TakeServerLogin(Settings& s, const std::string& db);
// The schema owner's session on the server database, the schema made there when missing
// (`made` tells) with its functions served by the module the setting module names; the lock
// wait of the settings applies.
std::unique_ptr<vs::data::ISession> OpenServer(const Settings& s, const std::string& db, bool& made);
// The department's logins on the server: the role KODRU_USER, through which they have the rights
// on every KODRU schema of the database (given once per database, and for the tables the owner
// makes later), made when missing; and `user`, when given, a login with that role, made with
// `password` where the server has no login of that name (one it has keeps its password).
void EnsureServerLogins(vs::data::ISession& owner, const std::string& user = "", const std::string& password = "");
// A session of `user` with `password` on the database `db` (or the settings') names.
std::unique_ptr<vs::data::ISession> OpenServerSession(const Settings& s, const std::string& db, const std::string& user,
                                                      const std::string& password);
// "database NAME on the PostgreSQL server HOST:PORT", the server as the user named it; never
// with the password.
std::string ServerDescription(vs::data::ISession& owner);
// The database as a URI without user or password, for a process that logs in as someone else.
std::string ServerUri(vs::data::ISession& owner);

}  // namespace vs::host
