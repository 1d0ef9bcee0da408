// KODRU_FIN.VALOR_INDICE(index, date): the index's value on the date, the latest quotation of
// KODRU_FIN.COTACAO_INDICE on or before it; the national currency (MOEDA_NACIONAL of
// KODRU.CONFIG_KODRU, 1 when unset) is always 1; NULL when the index has no quotation yet.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_VALOR_INDICE(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.VALOR_INDICE", DbType::Float, {In("P_INDICE", DbType::Float), In("P_DATA", DbType::DateTime)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   Variant nacional = c.session.QueryValue("SELECT MAX(MOEDA_NACIONAL) FROM KODRU.CONFIG_KODRU");
                   double moeda = nacional.IsNullOrEmpty() ? 1 : nacional.AsFloat();
                   if (a[0].AsFloat() == moeda) return Variant(1.0);
                   return c.session.QueryValue(
                       "SELECT VALOR FROM KODRU_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :I AND DATA = "
                       "(SELECT MAX(DATA) FROM KODRU_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :I AND DATA <= :D)",
                       {{"I", a[0]}, {"D", a[1]}});
               });
}

}  // namespace vs::erpdb
