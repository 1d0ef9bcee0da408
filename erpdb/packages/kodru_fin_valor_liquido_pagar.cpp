// KODRU_FIN.VALOR_LIQUIDO_PAGAR(key): what the payable title costs today: VALOR (less the
// rebate), plus the fine and the daily interest when past the original due date and the fixed
// interest, less the discount while the discount date has not passed ("P" a percentage of
// VALOR, else an amount), plus the boleto fee; 0 once liquidated.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_FIN_VALOR_LIQUIDO_PAGAR(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.VALOR_LIQUIDO_PAGAR", DbType::Float, {In("P_CHAVE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   auto rows = c.session.Query(
                       "SELECT NVL(VALOR,0), NVL(ABATIMENTO,0), NVL(MULTA,0), NVL(MORA_DIARIA,0), NVL(VALOR_JUROS,0), "
                       "NVL(DESCONTO,0), TIPO_DESCONTO, NVL(TAXA_BOLETO,0), DATA_BAIXA, "
                       "TRUNC(SYSDATE) - TRUNC(NVL(DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO)), "
                       "TRUNC(DATA_DESCONTO) - TRUNC(SYSDATE) "
                       "FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K",
                       {{"K", a[0]}});
                   if (rows.empty() || !rows[0][8].IsNullOrEmpty()) return Variant(0.0);
                   auto& t = rows[0];
                   double valor = t[0].AsFloat(), v = valor - std::max(0.0, t[1].AsFloat());
                   double atraso = t[9].IsNullOrEmpty() ? 0 : t[9].AsFloat();
                   if (atraso > 0) v += std::max(0.0, t[2].AsFloat()) + atraso * std::max(0.0, t[3].AsFloat());
                   v += std::max(0.0, t[4].AsFloat());
                   if (!t[10].IsNullOrEmpty() && t[10].AsFloat() >= 0 && t[5].AsFloat() > 0)
                       v -= t[6].AsString() == "P" ? t[5].AsFloat() / 100.0 * valor : t[5].AsFloat();
                   v += t[7].AsFloat();
                   return Variant(std::round(v * 100.0) / 100.0);
               });
}

}  // namespace vs::erpdb
