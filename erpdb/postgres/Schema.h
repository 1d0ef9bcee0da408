// The KODRU schemas on a new PostgreSQL server database, from the same scripts as the embedded
// engine's (erpdb/schema), through the same front end: each Oracle schema a schema of the
// server, sequences the server's.
#pragma once

#include <string>
#include <vector>

#include "erpdb/postgres/ServerSession.h"

namespace vs::erpdb::pg {

// Creates the schemas, tables, indexes, sequences and views; a statement the server refuses
// raises its error, naming the file. A view that calls database routines on a database without
// them (the module's functions not installed) is left out, its file returned.
std::vector<std::string> LoadSchema(ServerSession& owner);
// Whether the database holds the schema already.
bool SchemaLoaded(ServerSession& owner);
// On a database without the schema: the built-ins served by the module at `modulePath` (a
// path the server reads), then the schema (none of it when a statement fails); whether this
// call made it (not when it was there or another session made it meanwhile). The owner must be
// allowed to create the module's functions (the database's superuser).
bool EnsureSchema(ServerSession& owner, const std::string& modulePath);

}  // namespace vs::erpdb::pg
