// KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(key): what is still open of a receivable title:
// VALOR less ABATIMENTO less the net value of its receipts (KODRU_FIN.RECEBIMENTO_FATURA),
// never below 0; 0 for a liquidated title (DATA_BAIXA set) or an unknown key.
#include <algorithm>
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PKG_TITULO_RECEBER(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT NVL(T.VALOR,0) - NVL(T.ABATIMENTO,0) - NVL((SELECT SUM(R.VALOR_LIQUIDO) FROM "
                       "KODRU_FIN.RECEBIMENTO_FATURA R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER),0), "
                       "T.DATA_BAIXA FROM KODRU_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :K",
                       {{"K", a[0]}});
                   if (rows.empty() || !rows[0][1].IsNullOrEmpty()) return Variant(0.0);
                   return Variant(std::max(0.0, std::round(rows[0][0].AsFloat() * 100.0) / 100.0));
               });
}

}  // namespace vs::erpdb
