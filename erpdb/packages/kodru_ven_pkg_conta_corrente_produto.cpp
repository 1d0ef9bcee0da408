// KODRU_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA(SEQUENCIAL_PRODUTO, QUANTIDADE): a
// product's quantity in its material's stock unit: QUANTIDADE × the product's QUANTIDADE_CAIXA
// (1 when empty or 0, or when the product is unknown). Null quantity reads 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_VEN_PKG_CONTA_CORRENTE_PRODUTO(PackageRegistry& r) {
    r.Function("KODRU_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA", DbType::Float,
               {In("P_SEQUENCIAL_PRODUTO", DbType::Float), In("P_QUANTIDADE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   double q = a[1].IsNullOrEmpty() ? 0 : a[1].AsFloat();
                   Variant caixa = c.session.QueryValue(
                       "SELECT QUANTIDADE_CAIXA FROM KODRU_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P", {{"P", a[0]}});
                   double f = caixa.IsNullOrEmpty() || caixa.AsFloat() == 0 ? 1 : caixa.AsFloat();
                   return Variant(q * f);
               });
}

}  // namespace vs::erpdb
