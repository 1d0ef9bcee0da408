// KODRU_FRO.DESCRICAO_EQUIPAMENTO(p_codigo_equipamento): the description of a fleet vehicle, the
// description of its asset (KODRU_FIS.BEM); NULL for an unknown vehicle or one without an asset.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_FRO_DESCRICAO_EQUIPAMENTO(PackageRegistry& r) {
    r.Function("KODRU_FRO.DESCRICAO_EQUIPAMENTO", DbType::String, {In("P_CODIGO_EQUIPAMENTO", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return c.session.QueryValue(
                       "SELECT MAX(B.DESCRICAO) FROM KODRU_FRO.EQUIPAMENTO E, KODRU_FIS.BEM B"
                       " WHERE E.CODIGO_EQUIPAMENTO = :c AND B.ID_BEM = E.ID_BEM",
                       {{"c", a[0]}});
               });
}

}  // namespace vs::erpdb
