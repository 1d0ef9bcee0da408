// KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(advance): what the supplier has
// already refunded of an advance: of each receivable linked to it in
// KODRU_FIN.ADIANTAMENTO_RESARCIMENTO, the part no longer open (VALOR less
// KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO); 0 without an advance or links.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PKG_ADIANTAMENTO_FORNECEDOR(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO", DbType::Float,
               {In("P_ID_ADIANTAMENTO_FORNECEDOR", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant(0.0);
                   Variant v = c.session.QueryValue(
                       "SELECT NVL(SUM(NVL(T.VALOR,0) - KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER)),0) "
                       "FROM KODRU_FIN.ADIANTAMENTO_RESARCIMENTO A, KODRU_FIN.TITULO_RECEBER T "
                       "WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :A AND T.SEQUENCIAL_TITULO_RECEBER = A.SEQUENCIAL_TITULO_RECEBER",
                       {{"A", a[0]}});
                   return Variant(v.IsNullOrEmpty() ? 0.0 : v.AsFloat());
               });
}

}  // namespace vs::erpdb
