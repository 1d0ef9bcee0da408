// KODRU_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(sequencial_nota): the purchase
// orders delivered against an inbound invoice (KODRU_MAT.ORDEM_COMPRA_ENTREGUE), each once as
// year "/" number in order, joined by ", "; Null when the invoice delivered none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_PKG_ORDEM_COMPRA_ENTREGUE(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA", DbType::String,
               {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT DISTINCT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE"
                       " WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND NUMERO_ORDEM_COMPRA IS NOT NULL"
                       " ORDER BY ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA",
                       {{"N", a[0]}});
                   if (rows.empty()) return Variant();
                   std::string s;
                   for (auto& row : rows) {
                       if (!s.empty()) s += ", ";
                       s += row[0].AsString() + "/" + row[1].AsString();
                   }
                   return Variant(s);
               });
}

}  // namespace vs::erpdb
