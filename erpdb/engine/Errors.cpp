/*
 * Builds the database's errors and throws them: the fixed Oracle texts all go out through Raise,
 * while a SQLite failure is sorted by its result code first.
 */
#include "erpdb/engine/Errors.h"

#include "platform/sql/Sql.h"

namespace vs::erpdb {

// Declared [[noreturn]], so it must throw on every path: Guarded's catch branches return no value
// after calling it.
void Raise(int code, const std::string& text) { throw vs::sql::ESqlError::Make(code, text); }

namespace ora {
void InvalidLogon() { Raise(1017, "invalid username/password; logon denied"); }
void AccountLocked() { Raise(28000, "the account is locked"); }
void UnknownServer(const std::string& name) {
    Raise(12154, "TNS:could not resolve the connect identifier specified (" + name + ")");
}
void TableMissing() { Raise(942, "table or view does not exist"); }
void NoDataFound() { Raise(1403, "no data found"); }
void TooManyRows() { Raise(1422, "exact fetch returns more than requested number of rows"); }
void SequenceMissing(const std::string& name) { Raise(2289, "sequence does not exist (" + name + ")"); }
void IdentifierMissing(const std::string& name) {
    Raise(6550, "PLS-00201: identifier '" + name + "' must be declared");
}
void RoleNotGranted(const std::string& role) { Raise(1924, "role '" + role + "' not granted or does not exist"); }
void RolePassword(const std::string& role) { Raise(1979, "missing or invalid password for role '" + role + "'"); }
}  // namespace ora

void RaiseFromSqlite(const sqlite::Failure& f) {
    // The low byte is SQLite's primary code, so extended codes match too: SQLITE_BUSY_SNAPSHOT,
    // 517, masks to 5, SQLITE_BUSY.
    if ((f.code & 0xff) == SQLITE_BUSY || (f.code & 0xff) == SQLITE_LOCKED)
        Raise(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    // The grants' check refused the object (Grants.h).
    if ((f.code & 0xff) == SQLITE_AUTH) ora::TableMissing();
    // Reached only when no test above matched, as those calls throw; the code goes on unmasked,
    // its extended part intact.
    throw vs::sql::ErrorFromSqlite(f.code, f.message);
}

}  // namespace vs::erpdb
