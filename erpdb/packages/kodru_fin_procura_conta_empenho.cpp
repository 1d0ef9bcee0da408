// KODRU_FIN.PROCURA_CONTA_EMPENHO(p_codigo_empenho, p_codigo_empresa, p_codigo_objeto_custo): the
// chart account (KODRU_FIS.CONTA_CONTABIL.CONTA) that a commitment posts to for a company: the
// company's account whose CONTA is the commitment, when the company links the commitment to the
// cost object (KODRU_GER.EMPENHO_CONTA; a missing cost object counts as 0); NULL otherwise.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PROCURA_CONTA_EMPENHO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PROCURA_CONTA_EMPENHO", DbType::Float,
               {In("P_CODIGO_EMPENHO", DbType::Float), In("P_CODIGO_EMPRESA", DbType::Float), In("P_CODIGO_OBJETO_CUSTO", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty() || a[1].IsNullOrEmpty()) return Variant::Null();
                   Variant objeto = a[2].IsNullOrEmpty() ? Variant(static_cast<int64_t>(0)) : a[2];
                   return c.session.QueryValue(
                       "SELECT MIN(C.CONTA) FROM KODRU_FIS.CONTA_CONTABIL C WHERE C.CONTA = :E AND C.CODIGO_EMPRESA = :EMP"
                       " AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = :E"
                       " AND EC.CODIGO_EMPRESA = :EMP AND EC.CODIGO_OBJETO_CUSTO = :O)",
                       {{"E", a[0]}, {"EMP", a[1]}, {"O", objeto}});
               });
}

}  // namespace vs::erpdb
