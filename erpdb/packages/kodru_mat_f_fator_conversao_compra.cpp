// KODRU_MAT.F_FATOR_CONVERSAO_COMPRA(material, unidade): how many entry units one purchase unit
// holds: 1 for the material's own unit (or no unit), the factor of KODRU_MAT.CONVERSAO_UNIDADE for
// a conversion unit, 1 when the unit has no conversion row.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_F_FATOR_CONVERSAO_COMPRA(PackageRegistry& r) {
    r.Function("KODRU_MAT.F_FATOR_CONVERSAO_COMPRA", vs::data::DbType::Float,
               {In("P_CODIGO_MATERIAL", vs::data::DbType::Float), In("P_CODIGO_UNIDADE_MEDIDA", vs::data::DbType::String)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[1].IsNullOrEmpty()) return Variant(1.0);
                   Variant f = c.session.QueryValue(
                       "SELECT CASE WHEN m.codigo_unidade_medida = :u THEN 1 ELSE"
                       " (SELECT MAX(cu.fator_conversao) FROM kodru_mat.conversao_unidade cu"
                       "   WHERE cu.codigo_material = m.codigo_material AND cu.unidade_medida_conversao = :u) END"
                       "  FROM kodru_mat.material m WHERE m.codigo_material = :m",
                       {{"m", a[0]}, {"u", a[1]}});
                   return f.IsNullOrEmpty() ? Variant(1.0) : f;
               });
}

}  // namespace vs::erpdb
