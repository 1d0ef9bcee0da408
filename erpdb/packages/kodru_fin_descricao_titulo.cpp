// KODRU_FIN.DESCRICAO_TITULO(key): the title's description as lists show it: the supplier's
// (or customer's) name, else the title number; NULL for an unknown key.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_DESCRICAO_TITULO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.DESCRICAO_TITULO", DbType::String, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT NVL(NVL((SELECT C.RAZAO_SOCIAL FROM KODRU_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = T.CODIGO_CLIENTE),"
                       " (SELECT F.RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR)),"
                       " T.NUMERO_TITULO) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :K",
                       {{"K", a[0]}});
               });
}

}  // namespace vs::erpdb
