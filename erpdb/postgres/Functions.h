// The Oracle built-ins as functions of a PostgreSQL database: every vs_* function the embedded
// engine registers on SQLite (vs::sql::Builtins()), served by the server module built from them
// (vs_erpdb_pg.so, Module.cpp), and what the server needs of its own: the packages' calls, the
// operators of date arithmetic, the sequences' errors, the global temporary tables' clean-up,
// and the notice of DDL its sessions follow.
//
//   session.Exec(vs::erpdb::pg::InstallScript("/usr/lib/velmorra/vs_erpdb_pg.so", "KODRU"));
//
// Values cross as the server keeps them: text as text, NUMBER as numeric, DATE as timestamp.
#pragma once

#include <string>

namespace vs::erpdb::pg {

// CREATE OR REPLACE FUNCTION statements for every built-in, in `schema`, served by the module
// at `modulePath` (an absolute path the server can read); the caller must be the database's
// superuser (C functions, an event trigger).
std::string InstallScript(const std::string& modulePath, const std::string& schema);

}  // namespace vs::erpdb::pg
