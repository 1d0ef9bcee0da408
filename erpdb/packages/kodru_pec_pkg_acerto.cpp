// KODRU_PEC.PKG_ACERTO.NUMERO_MAPA_INCENTIVO_PRECOCE(settlement): the number of the state's
// early-slaughter incentive map the cattle settlement belongs to; NULL when it has none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_PEC_PKG_ACERTO(PackageRegistry& r) {
    r.Function("KODRU_PEC.PKG_ACERTO.NUMERO_MAPA_INCENTIVO_PRECOCE", vs::data::DbType::String,
               {In("P_ID_ACERTO", vs::data::DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT MAX(NUMERO_MAPA_PRECOCE) FROM KODRU_PEC.ACERTO WHERE ID_ACERTO = :a", {{"a", a[0]}});
               });
}

}  // namespace vs::erpdb
