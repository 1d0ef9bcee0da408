// KODRU_MAT.F_EMPENHO_SOLICITACAO(order number, order year): the commitment a purchase order
// was requested for (its CODIGO_EMPENHO); null when the order has none or does not exist.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_F_EMPENHO_SOLICITACAO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.F_EMPENHO_SOLICITACAO", DbType::Float,
               {In("P_NUMERO_ORDEM", DbType::Float), In("P_ANO_ORDEM", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT MAX(CODIGO_EMPENHO) FROM KODRU_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = :N "
                       "AND ANO_ORDEM_COMPRA = :A",
                       {{"N", a[0]}, {"A", a[1]}});
               });
}

}  // namespace vs::erpdb
