// KODRU.PKG_RPL: ENABLE_REPLICATION_MODE and DISABLE_REPLICATION_MODE switch the session's
// replication mode, which brackets writes to replicated tables; each call only sets the flag.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_PKG_RPL(PackageRegistry& r) {
    r.Procedure("KODRU.PKG_RPL.ENABLE_REPLICATION_MODE", {}, [](CallContext& c, std::vector<Variant>&) {
        c.session.State().replicationMode = true;
        return Variant();
    });
    r.Procedure("KODRU.PKG_RPL.DISABLE_REPLICATION_MODE", {}, [](CallContext& c, std::vector<Variant>&) {
        c.session.State().replicationMode = false;
        return Variant();
    });
}

}  // namespace vs::erpdb
