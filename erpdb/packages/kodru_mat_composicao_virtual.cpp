// KODRU_MAT.COMPOSICAO_VIRTUAL(material): 1 when the material is composed virtually (its
// KODRU_MAT.MATERIAL.COMPOSICAO_VIRTUAL flag is 1), else 0; 0 for an unknown material.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_COMPOSICAO_VIRTUAL(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.COMPOSICAO_VIRTUAL", DbType::Float, {In("P_MATERIAL", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   Variant v = c.session.QueryValue(
                       "SELECT NVL(MAX(COMPOSICAO_VIRTUAL), 0) FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M", {{"M", a[0]}});
                   return Variant(!v.IsNullOrEmpty() && v.AsInteger() == 1 ? 1 : 0);
               });
}

}  // namespace vs::erpdb
