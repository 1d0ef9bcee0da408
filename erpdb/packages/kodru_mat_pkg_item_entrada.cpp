// KODRU_MAT.PKG_ITEM_ENTRADA: what the item editor asks of an inbound line.
// - CALCULA_BASE_DIF_ALIQUOTA(forma, valor_mercadoria, diferencial, aliquota_origem,
//   aliquota_interno, libera_base, base_linha): with libera_base 1 the line's base; else the
//   single base (any form but "D") is the goods value, the double base ("D") is the goods value
//   without the origin ICMS grossed up by the internal rate; to the cent, halves away from 0.
// - CALCULA_VALOR_DIF_ALIQUOTA(forma, valor_mercadoria, base, diferencial, aliquota_interno,
//   aliquota_origem): single base: base × differential; double base: base × internal rate less
//   the origin ICMS of the goods value; to the cent.
// - CALCULA_DIFAL_CTE(sequencial_nota_entrada): the number of the invoice's lines with an
//   interstate CFOP (2xxx) that carry a destination rate on their DIFAL tab.
// - CALCULAR_IMPOSTOS_PREVIDENCIA: the main retention (base × rate) and the additional one
//   (the three special-retirement bases × their rates) into the IN OUT values, to the cent.
// An internal rate of 100 % has no double base: ORA-20001.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/Math.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }
double Cent(double v) { return SimpleRoundTo(v, -2); }

}  // namespace

void Register_KODRU_MAT_PKG_ITEM_ENTRADA(PackageRegistry& r) {
    r.Function("KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA", DbType::Float,
               {In("P_FORMA_CALCULO_DIFAL", DbType::String), In("P_VALOR_MERCADORIA", DbType::Float),
                In("P_DIFERENCIAL_ALIQUOTA", DbType::Float), In("P_ALIQUOTA_ESTADO_ORIGEM", DbType::Float),
                In("P_ALIQUOTA_ICMS_INTERNO", DbType::Float), In("P_LIBERA_BASE_DIF_ALIQUOTA", DbType::Float),
                In("P_BASE_DIFERENCIAL_ALIQUOTA", DbType::Float)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (Num(a[5]) == 1) return Variant(Num(a[6]));
                   double valor = Num(a[1]);
                   if (a[0].IsNullOrEmpty() || a[0].AsString() != "D") return Variant(Cent(valor));
                   double interno = Num(a[4]);
                   if (interno >= 100) RaiseApplicationError(20001, "Alíquota interna de 100% não tem base dupla de DIFAL.");
                   double semOrigem = valor - Cent(valor * Num(a[3]) / 100);
                   return Variant(Cent(semOrigem / (1 - interno / 100)));
               });
    r.Function("KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA", DbType::Float,
               {In("P_FORMA_CALCULO_DIFAL", DbType::String), In("P_VALOR_MERCADORIA", DbType::Float),
                In("P_BASE_DIFERENCIAL_ALIQUOTA", DbType::Float), In("P_DIFERENCIAL_ALIQUOTA", DbType::Float),
                In("P_ALIQUOTA_ICMS_INTERNO", DbType::Float), In("P_ALIQUOTA_ESTADO_ORIGEM", DbType::Float)},
               [](CallContext&, std::vector<Variant>& a) {
                   double base = Num(a[2]);
                   if (a[0].IsNullOrEmpty() || a[0].AsString() != "D") return Variant(Cent(base * Num(a[3]) / 100));
                   return Variant(Cent(base * Num(a[4]) / 100 - Cent(Num(a[1]) * Num(a[5]) / 100)));
               });
    r.Function("KODRU_MAT.PKG_ITEM_ENTRADA.CALCULA_DIFAL_CTE", DbType::Float,
               {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :n"
                       " AND SUBSTR(TO_CHAR(CODIGO_NATUREZA_OPERACAO), 1, 1) = '2'"
                       " AND NVL(DIFAL_ALIQUOTA_ICMS_DESTINO, 0) > 0",
                       {{"n", a[0]}});
               });
    r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA",
                {In("P_PREV_BASE_CALCULO", DbType::Float), In("P_PREV_ALIQUOTA", DbType::Float),
                 InOut("P_VALOR_PRINCIPAL", DbType::Float), In("P_PREV_BASE_15_ANOS", DbType::Float),
                 In("P_PREV_ALIQUOTA_15_ANOS", DbType::Float), In("P_PREV_BASE_20_ANOS", DbType::Float),
                 In("P_PREV_ALIQUOTA_20_ANOS", DbType::Float), In("P_PREV_BASE_25_ANOS", DbType::Float),
                 In("P_PREV_ALIQUOTA_25_ANOS", DbType::Float), InOut("P_VALOR_ADICIONAL", DbType::Float)},
                [](CallContext&, std::vector<Variant>& a) {
                    a[2] = Variant(Cent(Num(a[0]) * Num(a[1]) / 100));
                    a[9] = Variant(Cent(Num(a[3]) * Num(a[4]) / 100 + Num(a[5]) * Num(a[6]) / 100 +
                                        Num(a[7]) * Num(a[8]) / 100));
                    return Variant();
                });
}

}  // namespace vs::erpdb
