// KODRU_MAT.F_UNIDADE_COMPRA(nota, material): the unit a material is bought in on an invoice: the
// unit of the first approved purchase-order item of the material delivered into the invoice, else
// the material's default conversion unit, else the material's own unit; Null for an unknown
// material.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_F_UNIDADE_COMPRA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.F_UNIDADE_COMPRA", DbType::String,
               {In("SEQUENCIAL_NOTA_ENTRADA#", DbType::Float), In("CODIGO_MATERIAL#", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   Variant u = c.session.QueryValue(
                       "SELECT MIN(i.codigo_unidade_medida) FROM kodru_mat.v_ordem_compra_entregue e, kodru_mat.item_compra i"
                       " WHERE e.sequencial_nota_entrada = :n AND i.ano_ordem_compra = e.ano_ordem_compra"
                       "   AND i.numero_ordem_compra = e.numero_ordem_compra AND i.codigo_material = :m AND NVL(i.aprovado, 0) = 1",
                       {{"n", a[0]}, {"m", a[1]}});
                   if (!u.IsNullOrEmpty()) return u;
                   u = c.session.QueryValue("SELECT MIN(unidade_medida_conversao) FROM kodru_mat.conversao_unidade"
                                            " WHERE codigo_material = :m AND NVL(unidade_default, 0) = 1",
                                            {{"m", a[1]}});
                   if (!u.IsNullOrEmpty()) return u;
                   return c.session.QueryValue("SELECT codigo_unidade_medida FROM kodru_mat.material WHERE codigo_material = :m",
                                               {{"m", a[1]}});
               });
}

}  // namespace vs::erpdb
