// KODRU_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(invoice): replaces the invoice's automatic
// tax lines (KODRU_MAT.TRIBUTACAO_ENTRADA with ORIGEM "A" or Null) by lines summed from its items;
// lines of any other origin (typed "M", imported "I") are left alone, so a second call changes
// nothing. One line per tax, CFOP, taxation type and rate, ORIGEM "A":
// - ICMS (1): the ICMS situation's taxation type (1 without a situation); the base is
//   BASE_CALCULO_ICMS when taxed (1), else the item's VALOR_TOTAL; IMPOSTO_CALCULADO is
//   VALOR_ICMS_NFE, IMPOSTO_CREDITADO the same when the item credits ICMS, else 0;
// - IPI (2), PIS (3), COFINS (4): only for items with that situation, by its taxation type;
//   taxed lines take the item's base, rate and value, the others VALOR_TOTAL as base;
// - ISS (11): items with VALOR_ISS above 0, taxed, with the ISS base and rate.
// Lines whose base and value are both 0 are not written. Commits nothing: the caller's block does.
// The invoice editor's closing keeps the lines while none of the item columns read here changes
// (kColunasTributacao in src/invoices/U_Nota_Entrada_Detalhe_Itens.cpp): a column read here
// must be named there too.
#include <cmath>
#include <map>
#include <tuple>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

double N(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

struct Linha {
    double base = 0, calculado = 0, creditado = 0;
};
// tax, CFOP, taxation type, rate
using Chave = std::tuple<int, double, int, double>;

}  // namespace

void Register_KODRU_MAT_PKG_TRIBUTACAO_ENTRADA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure(
        "KODRU_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM", {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
        [](CallContext& c, std::vector<Variant>& a) {
            PackageSession& s = c.session;
            vs::data::Params nota{{"N", a[0]}};
            s.Execute("DELETE FROM KODRU_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND NVL(ORIGEM, 'A') = 'A'", nota);
            auto itens = s.Query(
                "SELECT I.CODIGO_NATUREZA_OPERACAO, NVL(I.VALOR_TOTAL, 0),"
                " I.CODIGO_SITUACAO_TRIBUTARIA, NVL(ST.CODIGO_TIPO_TRIBUTACAO, 1), NVL(I.ICMS, 0), NVL(I.BASE_CALCULO_ICMS, 0),"
                " NVL(I.VALOR_ICMS_NFE, 0), NVL(I.CREDITA_ICMS, 0),"
                " I.SITUACAO_TRIBUTARIA_IPI, NVL(SI.CODIGO_TIPO_TRIBUTACAO, 3), NVL(I.IPI, 0), NVL(I.BASE_CALCULO_IPI, 0),"
                " NVL(I.VALOR_IPI_NFE, 0),"
                " I.SITUACAO_TRIBUTARIA_PIS, NVL(SP.CODIGO_TIPO_TRIBUTACAO, 3), NVL(I.ALIQUOTA_PERCENTUAL_PIS, 0),"
                " NVL(I.BASE_CALCULO_PIS, 0), NVL(I.VALOR_PIS_NFE, 0), NVL(I.ALIQUOTA_PERCENTUAL_COFINS, 0),"
                " NVL(I.BASE_CALCULO_COFINS, 0), NVL(I.VALOR_COFINS_NFE, 0),"
                " NVL(I.VALOR_ISS, 0), NVL(I.ALIQUOTA_ISS, 0), NVL(I.BASE_CALCULO_ISS, 0)"
                "  FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_FIS.SITUACAO_TRIBUTARIA ST, KODRU_FIS.SITUACAO_TRIBUTARIA_IPI SI,"
                "       KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SP"
                " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N"
                "   AND ST.CODIGO_SITUACAO_TRIBUTARIA(+) = I.CODIGO_SITUACAO_TRIBUTARIA"
                "   AND SI.CODIGO_SITUACAO_IPI(+) = I.SITUACAO_TRIBUTARIA_IPI"
                "   AND SP.CODIGO_SITUACAO_PIS_COFINS(+) = I.SITUACAO_TRIBUTARIA_PIS"
                " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA",
                nota);
            std::map<Chave, Linha> linhas;
            auto soma = [&](int imposto, double cfop, int tipo, double aliquota, double base, double valor, double credito) {
                if (base == 0 && valor == 0) return;
                Linha& l = linhas[{imposto, cfop, tipo, tipo == 1 ? aliquota : 0}];
                l.base += base;
                l.calculado += valor;
                l.creditado += credito;
            };
            for (auto& i : itens) {
                double cfop = N(i[0]), total = N(i[1]);
                int tipo = static_cast<int>(N(i[3]));
                if (tipo == 1) soma(1, cfop, 1, N(i[4]), N(i[5]), N(i[6]), N(i[7]) == 1 ? N(i[6]) : 0);
                else soma(1, cfop, tipo, 0, total, 0, 0);
                if (!i[8].IsNullOrEmpty()) {
                    int t = static_cast<int>(N(i[9]));
                    if (t == 1) soma(2, cfop, 1, N(i[10]), N(i[11]), N(i[12]), N(i[12]));
                    else soma(2, cfop, t, 0, total, 0, 0);
                }
                if (!i[13].IsNullOrEmpty()) {
                    int t = static_cast<int>(N(i[14]));
                    if (t == 1) {
                        soma(3, cfop, 1, N(i[15]), N(i[16]), N(i[17]), N(i[17]));
                        soma(4, cfop, 1, N(i[18]), N(i[19]), N(i[20]), N(i[20]));
                    } else {
                        soma(3, cfop, t, 0, total, 0, 0);
                        soma(4, cfop, t, 0, total, 0, 0);
                    }
                }
                if (N(i[21]) > 0) soma(11, cfop, 1, N(i[22]), N(i[23]), N(i[21]), N(i[21]));
            }
            auto cents = [](double v) { return std::round(v * 100.0) / 100.0; };
            for (auto& [k, l] : linhas) {
                auto [imposto, cfop, tipo, aliquota] = k;
                vs::data::Params p{{"N", a[0]}, {"I", Variant(imposto)}, {"T", Variant(tipo)},
                                   {"C", cfop == 0 ? Variant::Null() : Variant(cfop)}, {"B", Variant(cents(l.base))},
                                   {"A", Variant(aliquota)}, {"V", Variant(cents(l.creditado))}, {"K", Variant(cents(l.calculado))}};
                s.Execute(
                    "INSERT INTO KODRU_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,"
                    " CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA,"
                    " IMPOSTO_CREDITADO, IMPOSTO_CALCULADO, REDUCAO_BASE_ICMS, ORIGEM) VALUES"
                    " (KODRU_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL, :N, :I, :T, :C, :B, :A, :V, :K, 0, 'A')",
                    p);
            }
            return Variant();
        });
}

}  // namespace vs::erpdb
