// KODRU.PERMISSAO_EMPRESA(company): 1 when the session's user may work with the company (it is
// in KODRU.EMPRESAS_PERMITIDAS), else 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_PERMISSAO_EMPRESA(PackageRegistry& r) {
    r.Function("KODRU.PERMISSAO_EMPRESA", vs::data::DbType::Float, {In("P_EMPRESA", vs::data::DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant(0);
                   Variant n = c.session.QueryValue(
                       "SELECT COUNT(*) FROM KODRU.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E", {{"E", a[0]}});
                   return Variant(n.AsInteger() > 0 ? 1 : 0);
               });
}

}  // namespace vs::erpdb
