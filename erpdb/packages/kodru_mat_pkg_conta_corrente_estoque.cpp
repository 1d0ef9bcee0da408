// KODRU_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA(material, quantidade, unidade): the
// quantity in the material's stock unit: as given in that unit, times the conversion factor of
// KODRU_MAT.CONVERSAO_UNIDADE for another unit, 0 when the unit has no conversion.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_PKG_CONTA_CORRENTE_ESTOQUE(PackageRegistry& r) {
    r.Function("KODRU_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA", vs::data::DbType::Float,
               {In("P_CODIGO_MATERIAL", vs::data::DbType::Float), In("P_QUANTIDADE", vs::data::DbType::Float),
                In("P_UNIDADE", vs::data::DbType::String)},
               [](CallContext& c, std::vector<Variant>& a) {
                   double q = a[1].IsNullOrEmpty() ? 0 : a[1].AsFloat();
                   Variant f = c.session.QueryValue(
                       "SELECT CASE WHEN m.codigo_unidade_medida = :u THEN 1 ELSE"
                       " NVL((SELECT MAX(cu.fator_conversao) FROM kodru_mat.conversao_unidade cu"
                       "   WHERE cu.codigo_material = m.codigo_material AND cu.unidade_medida_conversao = :u), 0) END"
                       "  FROM kodru_mat.material m WHERE m.codigo_material = :m",
                       {{"m", a[0]}, {"u", a[2]}});
                   return Variant(f.IsNullOrEmpty() ? 0.0 : q * f.AsFloat());
               });
}

}  // namespace vs::erpdb
