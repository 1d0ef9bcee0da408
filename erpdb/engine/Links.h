// Database links: in the SQL of a database's sessions, "KODRU_VEN.PEDIDO@MASTER",
// "KODRU_VEN.SQ_X.NEXTVAL@MASTER" and "KODRU.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER" reach the
// tables, sequences and packages of the database the link names.
//
//   auto master = vs::erpdb::Engine::Instance().Open("MATRIZ", settings.masterLocation);
//   vs::erpdb::CreateDatabaseLink(*db, "MASTER", master);
//
// The linked database is attached to each session's own connection, so a session's transaction
// spans both databases: what it wrote over the link commits and rolls back with the rest. A
// package called over the link runs its SQL in the linked database, with a package state of its
// own (as Oracle's session on the other side). Sessions opened before the link was made take it
// at their next statement outside a transaction.
#pragma once

#include <memory>
#include <string>

#include "erpdb/engine/Engine.h"

namespace vs::erpdb {

// A link named `link` from `db` to `target`; a second link of the same name replaces the first
// for sessions opened afterwards. ORA-02011 when `target` is `db` itself.
void CreateDatabaseLink(Database& db, const std::string& link, std::shared_ptr<Database> target);
// The database a link names; nullptr when there is no such link.
std::shared_ptr<Database> FindDatabaseLink(Database& db, const std::string& link);

}  // namespace vs::erpdb
