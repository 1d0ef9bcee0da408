// KODRU_VEN.PKG_PRODUTO_ORIGEM_COMBUSTIVEL.PRODUTO_TRIBUTACAO_MONOFASICA(produto, tipo): 1 when the
// product is a fuel taxed once at the source ("P": its fuel-agency code has ad rem rates in
// KODRU_FIS.COMBUSTIVEIS_TRIB_MONOFASIC), else 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_VEN_PKG_PRODUTO_ORIGEM_COMBUSTIVEL(PackageRegistry& r) {
    r.Function("KODRU_VEN.PKG_PRODUTO_ORIGEM_COMBUSTIVEL.PRODUTO_TRIBUTACAO_MONOFASICA", vs::data::DbType::Float,
               {In("P_SEQUENCIAL_PRODUTO", vs::data::DbType::Float), In("P_TIPO", vs::data::DbType::String)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[1].IsNullOrEmpty() || a[1].AsString() != "P") return Variant(0);
                   Variant n = c.session.QueryValue(
                       "SELECT COUNT(*) FROM kodru_ven.produto p, kodru_fis.combustiveis_trib_monofasic f"
                       " WHERE f.codigo_produto_anp = p.codigo_produto_anp AND p.sequencial_produto = :p",
                       {{"p", a[0]}});
                   return Variant(!n.IsNullOrEmpty() && n.AsFloat() > 0 ? 1 : 0);
               });
}

}  // namespace vs::erpdb
