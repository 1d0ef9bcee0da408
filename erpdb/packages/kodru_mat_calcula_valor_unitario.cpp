// KODRU_MAT.CALCULA_VALOR_UNITARIO(sequencial_nota_entrada, codigo_material, desconto_nota,
// total_produtos): the value of the invoice's items of the material less their share of the
// invoice discount (discount x value / product total; no share when the total is not above 0).
// The caller divides it by the quantity. Nulls read as 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_MAT_CALCULA_VALOR_UNITARIO(PackageRegistry& r) {
    r.Function("KODRU_MAT.CALCULA_VALOR_UNITARIO", DbType::Float,
               {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float), In("P_CODIGO_MATERIAL", DbType::Float),
                In("P_DESCONTO_NOTA", DbType::Float), In("P_TOTAL_PRODUTOS", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   double valor = c.session
                                      .QueryValue("SELECT NVL(SUM(VALOR_TOTAL),0) FROM KODRU_MAT.ITEM_ENTRADA "
                                                  "WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M",
                                                  {{"N", a[0]}, {"M", a[1]}})
                                      .AsFloat();
                   double desconto = a[2].IsNullOrEmpty() ? 0 : a[2].AsFloat();
                   double total = a[3].IsNullOrEmpty() ? 0 : a[3].AsFloat();
                   return Variant(total > 0 ? valor - desconto * valor / total : valor);
               });
}

}  // namespace vs::erpdb
