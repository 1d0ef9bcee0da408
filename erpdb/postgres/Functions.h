// The Oracle built-ins as functions of a PostgreSQL database: the same vs_* functions the
// embedded engine installs on SQLite, served by the server module built from them
// (vs_erpdb_pg.so, Module.cpp).
//
//   session.Exec(vs::erpdb::pg::InstallScript("/usr/lib/velmorra/vs_erpdb_pg.so", "KODRU"));
//
// Values cross as the server keeps them: text as text, NUMBER as numeric, DATE as timestamp.
#pragma once

#include <string>

namespace vs::erpdb::pg {

// CREATE OR REPLACE FUNCTION statements for every built-in, in `schema`, served by the module
// at `modulePath` (an absolute path the server can read).
std::string InstallScript(const std::string& modulePath, const std::string& schema);

}  // namespace vs::erpdb::pg
