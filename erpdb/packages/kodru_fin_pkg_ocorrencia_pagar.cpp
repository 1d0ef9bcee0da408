// KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(occurrence type): 1 when the session's user
// may record the type: the type lists no users in KODRU_FIN.OCORRENCIA_PAGAR_USUARIO, or lists
// this one; else 0. An unknown type gives 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PKG_OCORRENCIA_PAGAR(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO", DbType::Float, {In("P_OCORRENCIA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant(0);
                   auto rows = c.session.Query(
                       "SELECT (SELECT COUNT(*) FROM KODRU_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :O),"
                       " (SELECT COUNT(*) FROM KODRU_FIN.OCORRENCIA_PAGAR_USUARIO U WHERE U.ID_OCORRENCIA_PAGAR = :O),"
                       " (SELECT COUNT(*) FROM KODRU_FIN.OCORRENCIA_PAGAR_USUARIO U WHERE U.ID_OCORRENCIA_PAGAR = :O"
                       "   AND UPPER(U.USUARIO) = USER) FROM DUAL",
                       {{"O", a[0]}});
                   const auto& n = rows.at(0);
                   if (n[0].AsInteger() == 0) return Variant(0);
                   return Variant(n[1].AsInteger() == 0 || n[2].AsInteger() > 0 ? 1 : 0);
               });
}

}  // namespace vs::erpdb
