// The inbound invoice's tax figures that its printed forms read, all by the invoice key and
// from its tax lines (KODRU_MAT.TRIBUTACAO_ENTRADA; tax type 1 is ICMS, 2 is IPI):
//   F_NATUREZA_OPERACAO: the CFOP of its first tax line that has one, else of its first item;
//   NATUREZA_DEVOLUCAO: the nature of operation the form names (the same CFOP);
//   F_BASE_ICMS, F_VALOR_ICMS: sums of the ICMS lines' base and credited tax (0 without lines);
//   F_VALOR_IPI: sum of the IPI lines' credited tax, else the header's VALOR_IPI, else 0;
//   F_ALIQUOTA_ICMS: the rate of the first ICMS line (NULL without one).
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

Variant Primeiro(CallContext& c, const std::string& sql, const Variant& chave) {
    auto rows = c.session.Query(sql, {{"K", chave}});
    return rows.empty() || rows[0].empty() ? Variant::Null() : rows[0][0];
}

Variant Natureza(CallContext& c, const Variant& chave) {
    Variant v = Primeiro(c,
                         "SELECT CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K "
                         "AND CODIGO_NATUREZA_OPERACAO IS NOT NULL ORDER BY SEQUENCIAL_TRIBUTACAO_ENTRADA",
                         chave);
    if (!v.IsNullOrEmpty()) return Variant(v.AsString());
    v = Primeiro(c,
                 "SELECT CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K "
                 "AND CODIGO_NATUREZA_OPERACAO IS NOT NULL ORDER BY SEQUENCIAL_ITEM_ENTRADA",
                 chave);
    return v.IsNullOrEmpty() ? Variant::Null() : Variant(v.AsString());
}

Variant Soma(CallContext& c, const std::string& coluna, int tipo, const Variant& chave) {
    Variant v = Primeiro(c,
                         "SELECT SUM(" + coluna + ") FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K "
                         "AND CODIGO_TIPO_IMPOSTO = " + std::to_string(tipo),
                         chave);
    return v;
}

}  // namespace

void Register_KODRU_MAT_IMPOSTOS_NOTA_ENTRADA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.F_NATUREZA_OPERACAO", DbType::String, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) { return Natureza(c, a[0]); });
    r.Function("KODRU_MAT.NATUREZA_DEVOLUCAO", DbType::String, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) { return Natureza(c, a[0]); });
    r.Function("KODRU_MAT.F_BASE_ICMS", DbType::Float, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   Variant v = Soma(c, "BASE_CALCULO", 1, a[0]);
                   return v.IsNullOrEmpty() ? Variant(0.0) : v;
               });
    r.Function("KODRU_MAT.F_VALOR_ICMS", DbType::Float, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   Variant v = Soma(c, "IMPOSTO_CREDITADO", 1, a[0]);
                   return v.IsNullOrEmpty() ? Variant(0.0) : v;
               });
    r.Function("KODRU_MAT.F_VALOR_IPI", DbType::Float, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   Variant v = Soma(c, "IMPOSTO_CREDITADO", 2, a[0]);
                   if (v.IsNullOrEmpty())
                       v = Primeiro(c, "SELECT VALOR_IPI FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", a[0]);
                   return v.IsNullOrEmpty() ? Variant(0.0) : v;
               });
    r.Function("KODRU_MAT.F_ALIQUOTA_ICMS", DbType::Float, {In("P_NOTA", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return Primeiro(c,
                                   "SELECT ALIQUOTA FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K "
                                   "AND CODIGO_TIPO_IMPOSTO = 1 ORDER BY SEQUENCIAL_TRIBUTACAO_ENTRADA",
                                   a[0]);
               });
}

}  // namespace vs::erpdb
