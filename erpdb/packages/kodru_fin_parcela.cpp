// KODRU_FIN.PARCELA(title): the title's instalment as three digits: its position among the
// titles of the same outbound invoice (by key), "001" for a title of no invoice.
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PARCELA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PARCELA", DbType::String, {In("P_SEQUENCIAL_TITULO_RECEBER", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT COUNT(*) FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER R, "
                       "KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER P WHERE P.SEQUENCIAL_TITULO_RECEBER = :T "
                       "AND P.SEQUENCIAL_NOTA_SAIDA IS NOT NULL AND R.SEQUENCIAL_NOTA_SAIDA = P.SEQUENCIAL_NOTA_SAIDA "
                       "AND R.SEQUENCIAL_TITULO_RECEBER <= :T",
                       {{"T", a[0]}});
                   long n = rows.empty() || rows[0][0].IsNullOrEmpty() ? 0 : long(rows[0][0].AsFloat());
                   if (n < 1) n = 1;
                   std::string s = std::to_string(n);
                   if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
                   return Variant(s);
               });
}

}  // namespace vs::erpdb
