// Object privileges: the tables whose rows hold secrets or settings are the schema owner's, and
// other users reach them only through the application role, once SET ROLE enabled it with its
// password (or from inside a database routine, which runs with its owner's rights). A session
// without them is answered as Oracle answers for an object it may not see: ORA-00942.
#pragma once

#include <string>

struct sqlite3;

namespace vs::erpdb {

class Session;

// Installs the check on the session's connection; each statement is judged when it is prepared.
void InstallGrants(Session& s, sqlite3* conn);
// Whether the session may use the guarded tables now.
bool GrantsAllow(const Session& s);

}  // namespace vs::erpdb
