// KODRU_PDV.DATAVIGENCIANOTATECNICA(codigo, empresa, modelo, versao, ambiente): the date from which
// that version of the technical note applies, from KODRU_PDV.NOTA_TECNICA_VIGENCIA (the company's
// own row before the row of every company, 0); NULL when the version is not registered, which the
// callers read as "not in force".
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_DATAVIGENCIANOTATECNICA(PackageRegistry& r) {
    r.Function("KODRU_PDV.DATAVIGENCIANOTATECNICA", DbType::DateTime,
               {In("P_CODIGO", DbType::String), In("P_EMPRESA", DbType::Float), In("P_MODELO", DbType::String),
                In("P_VERSAO", DbType::Float), In("P_AMBIENTE", DbType::String)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT MIN(DATA_VIGENCIA) FROM KODRU_PDV.NOTA_TECNICA_VIGENCIA"
                       " WHERE CODIGO_NOTA_TECNICA = :c AND MODELO_DOCUMENTO = :m AND VERSAO = :v"
                       " AND AMBIENTE = :a AND CODIGO_EMPRESA = (SELECT MAX(CODIGO_EMPRESA)"
                       " FROM KODRU_PDV.NOTA_TECNICA_VIGENCIA WHERE CODIGO_NOTA_TECNICA = :c"
                       " AND MODELO_DOCUMENTO = :m AND VERSAO = :v AND AMBIENTE = :a AND CODIGO_EMPRESA IN (0, :e))",
                       {{"c", a[0]}, {"m", a[2]}, {"v", a[3]}, {"a", a[4]}, {"e", a[1]}});
               });
}

}  // namespace vs::erpdb
