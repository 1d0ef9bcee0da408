// KODRU_MAT.CUSTO_MEDIO(material, date, company): the material's average unit cost up to the
// date over the company's inbound items (total over quantity of the items of invoices entered
// until then); 0 when there are none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_CUSTO_MEDIO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.CUSTO_MEDIO", DbType::Float,
               {In("P_MATERIAL", DbType::Float), In("P_DATA", DbType::DateTime), In("P_EMPRESA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   // From the material's items (ITEM_ENTRADA_MATERIAL) to each one's invoice by its
                   // key (NOTA_ENTRADA_EMPRESA_DATA), in that order: the embedded engine would
                   // otherwise walk every invoice of the company through the list's index.
                   auto rows = c.session.Query(
                       "SELECT SUM(I.VALOR_TOTAL), SUM(I.QUANTIDADE_UND) FROM KODRU_MAT.ITEM_ENTRADA I CROSS JOIN KODRU_MAT.NOTA_ENTRADA N "
                       "WHERE N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = :M "
                       "AND N.CODIGO_EMPRESA = :E AND NVL(N.DATA_ENTRADA, :D) <= :D",
                       {{"M", a[0]}, {"E", a[2]}, {"D", a[1]}});
                   // (items with a quantity and no total: none carries a cost, as with no items at all)
                   if (rows.empty() || rows[0][1].IsNullOrEmpty() || rows[0][1].AsFloat() <= 0 || rows[0][0].IsNullOrEmpty())
                       return Variant(0.0);
                   return Variant(rows[0][0].AsFloat() / rows[0][1].AsFloat());
               });
}

}  // namespace vs::erpdb
