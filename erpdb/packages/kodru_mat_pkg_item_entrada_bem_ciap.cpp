// KODRU_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA(SEQUENCIAL_ITEM_ENTRADA,
// NUMERO_PARCELAS, VALOR_CREDITO, VALOR_PARCELA): replaces the line's CIAP parcels
// (KODRU_MAT.ITEM_ENTRADA_BEM_CIAP) by NUMERO_PARCELAS rows numbered from 1. Every parcel but the
// last is VALOR_PARCELA to the cent (halves away from 0); the last takes what is left of
// VALOR_CREDITO, so the parcels add up to the credit. A number of parcels outside 1..48 or a
// credit not above 0 raises ORA-20001.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/Math.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_MAT_PKG_ITEM_ENTRADA_BEM_CIAP(PackageRegistry& r) {
    r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA_BEM_CIAP.GERAR_PARCELA_ITEM_ENTRADA",
                {In("SEQUENCIAL_ITEM_ENTRADA", DbType::Float), In("NUMERO_PARCELAS", DbType::Float),
                 In("VALOR_CREDITO", DbType::Float), In("VALOR_PARCELA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    auto num = [](const Variant& v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); };
                    const double n = num(a[1]), credito = num(a[2]);
                    if (n < 1 || n > 48 || n != std::trunc(n))
                        RaiseApplicationError(20001, "Número de parcelas do CIAP deve estar entre 1 e 48.");
                    if (credito <= 0) RaiseApplicationError(20001, "Valor do crédito do CIAP deve ser maior que zero.");
                    const double parcela = SimpleRoundTo(num(a[3]), -2);
                    PackageSession& s = c.session;
                    vs::data::Params d{{"I", a[0]}};
                    s.Execute("DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM_CIAP WHERE SEQUENCIAL_ITEM_ENTRADA = :I", d);
                    // In cents, so the remainder is exact.
                    const long long total = std::llround(credito * 100), cada = std::llround(parcela * 100);
                    for (int k = 1; k <= static_cast<int>(n); ++k) {
                        const long long v = k < n ? cada : total - cada * static_cast<long long>(n - 1);
                        vs::data::Params p{{"I", a[0]}, {"N", Variant(static_cast<int64_t>(k))},
                                           {"V", Variant(static_cast<double>(v) / 100.0)}};
                        s.Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA_BEM_CIAP (ID_ITEM_ENTRADA_BEM_CIAP,"
                                  " SEQUENCIAL_ITEM_ENTRADA, NUMERO_PARCELA, VALOR) VALUES"
                                  " (KODRU_MAT.SQ_ITEM_ENTRADA_BEM_CIAP.NEXTVAL, :I, :N, :V)",
                                  p);
                    }
                    return Variant();
                });
}

}  // namespace vs::erpdb
