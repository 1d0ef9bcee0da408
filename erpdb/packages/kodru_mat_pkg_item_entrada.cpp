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
// - ATUALIZAR_DISTRIBUICAO_FINANC(item, old_desconto, old_despesas, new_desconto, new_despesas):
//   with the four shares given, the item's cost-object lines (KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA of its invoice, material
//   and warehouse) follow the change of its value (expenses up, discount down): the difference
//   is spread in proportion to the lines' values, to the cent, the last line (greatest key)
//   taking the remainder; an item without lines is left alone. Commits nothing.
// An internal rate of 100 % has no double base: ORA-20001.
// - GERA_ITEM_ENTRADA_BEM(SEQUENCIAL_ITEM_ENTRADA, QUANTIDADE_NEW): keeps the stored line's assets
//   (KODRU_FIS.BEM) and unit rows (KODRU_MAT.ITEM_ENTRADA_BEM) at QUANTIDADE_NEW, numbered from
//   its CODIGO_BEM_INICIAL upward, skipping codes other assets of its company use; surplus assets
//   go from the highest code down; every asset takes the line's asset data. A line not stored or
//   without an initial code gets nothing.
// - EXCLUIR_BEM(SEQUENCIAL_ITEM_ENTRADA): when another line's asset (any company) has the line's
//   initial code, removes the line's assets and unit rows, to be numbered again by INCLUIR_BEM.
// - INCLUIR_BEM(SEQUENCIAL_NOTA_ENTRADA, QUANTIDADE, SEQUENCIAL_ITEM_ENTRADA, the asset data,
//   CODIGO_BEM_INICIAL, ...): the line's missing assets up to QUANTIDADE from the given code
//   upward (skipping codes in use), with their unit rows.
// - ATUALIZAR_DISTRIBUICAO_FINANC with the line alone: a line with a single cost line gets
//   its value (VALOR_TOTAL + DESPESAS_ACESSORIAS + VALOR_FRETE) on it; other lines are left.
#include <algorithm>
#include <cmath>
#include <vector>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/Math.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {

double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }
double Cent(double v) { return SimpleRoundTo(v, -2); }

// The line's asset data as the assets keep them, in BEM's column order below.
const char* const kDadosBem =
    "DESCRICAO_BEM, COMPLEMENTO_BEM, ID_CATEGORIA_BEM, ID_MARCA_BEM, ID_MODELO_BEM, VALOR_UNITARIO_ITEM,"
    " VALOR_BASE_DEPRECIACAO_BEM, VIDA_UTIL_BEM, TAXA_DEPRECIACAO_BEM, VALOR_DEPRECIACAO_ACUMULADA,"
    " CODIGO_OBJETO_CUSTO_BEM, ID_LOCAL_BEM, RESPONSAVEL_BEM, OBSERVACAO_LOCAL_BEM, VALOR_BASE_CIAP_BEM, CREDITA_PIS,"
    " ALIQUOTA_PIS, CREDITA_COFINS, ALIQUOTA_COFINS, ID_AGREGADO, NUMERO_PARCELA_CIAP_BEM, VALOR_ORIGINAL_CIAP_BEM";
const char* const kColunasBem[] = {"DESCRICAO", "COMPLEMENTO", "ID_CATEGORIA", "ID_MARCA_BEM", "ID_MODELO_BEM",
                                   "VALOR_AQUISICAO", "VALOR_BASE_DEPRECIACAO", "VIDA_UTIL", "TAXA_DEPRECIACAO",
                                   "VALOR_DEPRECIACAO_ACUMULADA", "CODIGO_OBJETO_CUSTO", "ID_LOCAL", "RESPONSAVEL",
                                   "OBSERVACAO_LOCAL", "VALOR_BASE_CIAP", "CREDITA_PIS", "ALIQUOTA_PIS", "CREDITA_COFINS",
                                   "ALIQUOTA_COFINS", "ID_AGREGADO", "NUMERO_PARCELA_CIAP", "VALOR_ORIGINAL_CIAP"};
constexpr size_t kNDados = sizeof(kColunasBem) / sizeof(kColunasBem[0]);

bool CodigoLivre(PackageSession& s, double codigo, double empresa) {
    return Num(s.QueryValue("SELECT COUNT(*) FROM KODRU_FIS.BEM WHERE CODIGO_BEM = :C AND NVL(CODIGO_EMPRESA, -1) = :E",
                            {{"C", Variant(codigo)}, {"E", Variant(empresa)}})) == 0;
}

// Creates the line's assets until it has `quantidade`, from `codigo` upward.
void CriaBens(PackageSession& s, const Variant& item, const Variant& nota, double empresa, double quantidade, double codigo,
              const std::vector<Variant>& dados) {
    double tem = Num(s.QueryValue("SELECT COUNT(*) FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", {{"I", item}}));
    std::string cols, vals;
    for (size_t k = 0; k < kNDados; ++k) {
        cols += std::string(", ") + kColunasBem[k];
        vals += ", :D" + std::to_string(k);
    }
    for (; tem < quantidade; ++tem) {
        while (!CodigoLivre(s, codigo, empresa)) ++codigo;
        Variant id = s.QueryValue("SELECT KODRU_FIS.SQ_BEM.NEXTVAL FROM DUAL");
        vs::data::Params p{{"ID", id}, {"C", Variant(codigo)}, {"E", Variant(empresa)}, {"I", item}, {"N", nota}};
        for (size_t k = 0; k < kNDados; ++k) p.push_back({"D" + std::to_string(k), dados[k]});
        s.Execute("INSERT INTO KODRU_FIS.BEM (ID_BEM, CODIGO_BEM, CODIGO_EMPRESA, SEQUENCIAL_ITEM_ENTRADA,"
                  " SEQUENCIAL_NOTA_ENTRADA, DATA_AQUISICAO" + cols + ") VALUES (:ID, :C, :E, :I, :N,"
                  " (SELECT DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N)" + vals + ")",
                  p);
        vs::data::Params u{{"ID", id}, {"I", item}};
        s.Execute("INSERT INTO KODRU_MAT.ITEM_ENTRADA_BEM (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM)"
                  " VALUES (KODRU_MAT.SQ_ITEM_ENTRADA_BEM.NEXTVAL, :I, :ID)",
                  u);
        ++codigo;
    }
}

void ExcluiBens(PackageSession& s, const Variant& item) {
    vs::data::Params p{{"I", item}};
    s.Execute("DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", p);
    s.Execute("DELETE FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I", p);
}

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
    r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA_BEM",
                {In("SEQUENCIAL_ITEM_ENTRADA", DbType::Float), In("QUANTIDADE_NEW", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    auto linha = s.Query(std::string("SELECT I.CODIGO_BEM_INICIAL, N.CODIGO_EMPRESA, I.SEQUENCIAL_NOTA_ENTRADA, ") +
                                             kDadosBem +
                                             " FROM KODRU_MAT.ITEM_ENTRADA I LEFT JOIN KODRU_MAT.NOTA_ENTRADA N"
                                             " ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
                                             " WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I",
                                         {{"I", a[0]}});
                    if (linha.empty() || linha[0][0].IsNullOrEmpty()) return Variant();
                    std::vector<Variant> dados(linha[0].begin() + 3, linha[0].end());
                    const double quantidade = std::max(0.0, std::trunc(Num(a[1])));
                    auto bens = s.Query("SELECT ID_BEM FROM KODRU_FIS.BEM WHERE SEQUENCIAL_ITEM_ENTRADA = :I"
                                        " ORDER BY CODIGO_BEM DESC",
                                        {{"I", a[0]}});
                    for (size_t k = 0; k + quantidade < bens.size(); ++k) {
                        vs::data::Params p{{"ID", bens[k][0]}};
                        s.Execute("DELETE FROM KODRU_MAT.ITEM_ENTRADA_BEM WHERE ID_BEM = :ID", p);
                        s.Execute("DELETE FROM KODRU_FIS.BEM WHERE ID_BEM = :ID", p);
                    }
                    std::string sets;
                    vs::data::Params p{{"I", a[0]}};
                    for (size_t k = 0; k < kNDados; ++k) {
                        sets += std::string(k ? ", " : "") + kColunasBem[k] + " = :D" + std::to_string(k);
                        p.push_back({"D" + std::to_string(k), dados[k]});
                    }
                    s.Execute("UPDATE KODRU_FIS.BEM SET " + sets + " WHERE SEQUENCIAL_ITEM_ENTRADA = :I", p);
                    CriaBens(s, a[0], linha[0][2], Num(linha[0][1]), quantidade, Num(linha[0][0]), dados);
                    return Variant();
                });
    r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA.EXCLUIR_BEM", {In("SEQUENCIAL_ITEM_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    Variant n = s.QueryValue(
                        "SELECT COUNT(*) FROM KODRU_FIS.BEM B, KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_ITEM_ENTRADA = :I"
                        " AND B.CODIGO_BEM = I.CODIGO_BEM_INICIAL AND NVL(B.SEQUENCIAL_ITEM_ENTRADA, -1) <> :I",
                        {{"I", a[0]}});
                    if (Num(n) > 0) ExcluiBens(s, a[0]);
                    return Variant();
                });
    {
        std::vector<ProcParam> ps{In("SEQUENCIAL_NOTA_ENTRADA", DbType::Float), In("QUANTIDADE", DbType::Float),
                                  In("SEQUENCIAL_ITEM_ENTRADA", DbType::Float)};
        const char* const nomes[] = {"DESCRICAO_BEM", "COMPLEMENTO_BEM", "ID_CATEGORIA_BEM", "ID_MARCA_BEM", "ID_MODELO_BEM",
                                     "VALOR_TOTAL", "VALOR_BASE_DEPRECIACAO_BEM", "VIDA_UTIL_BEM", "TAXA_DEPRECIACAO_BEM",
                                     "VALOR_DEPRECIACAO_ACUMULADA", "CODIGO_OBJETO_CUSTO_BEM", "ID_LOCAL_BEM",
                                     "RESPONSAVEL_BEM", "ID_BEM", "OBSERVACAO_LOCAL_BEM", "CODIGO_BEM_INICIAL",
                                     "VALOR_BASE_CIAP", "CREDITA_PIS", "ALIQUOTA_PIS", "CREDITA_COFINS", "ALIQUOTA_COFINS",
                                     "ID_AGREGADO", "NUMERO_PARCELA_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM"};
        // Codes of cost object, place, aggregate and the person come as text.
        const std::vector<std::string> textos{"DESCRICAO_BEM", "COMPLEMENTO_BEM", "CODIGO_OBJETO_CUSTO_BEM", "ID_LOCAL_BEM",
                                              "RESPONSAVEL_BEM", "OBSERVACAO_LOCAL_BEM", "ID_AGREGADO"};
        for (const char* n : nomes)
            ps.push_back(In(n, std::find(textos.begin(), textos.end(), n) != textos.end() ? DbType::String : DbType::Float));
        r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA.INCLUIR_BEM", ps, [](CallContext& c, std::vector<Variant>& a) {
            PackageSession& s = c.session;
            Variant empresa = s.QueryValue("SELECT CODIGO_EMPRESA FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                                           {{"N", a[0]}});
            // Argument positions of BEM's columns, in kColunasBem's order.
            const int pos[kNDados] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 19, 20, 21, 22, 23, 24, 25, 26};
            std::vector<Variant> dados;
            for (int k : pos) dados.push_back(a[k]);
            CriaBens(s, a[2], a[0], Num(empresa), std::max(0.0, std::trunc(Num(a[1]))), Num(a[18]), dados);
            return Variant();
        });
    }
    // One procedure for both callers: the item editor passes the line alone, the header
    // recomputation passes the old and new shares as well.
    r.Procedure("KODRU_MAT.PKG_ITEM_ENTRADA.ATUALIZAR_DISTRIBUICAO_FINANC",
                {In("P_SEQUENCIAL_ITEM_ENTRADA", DbType::Float), InDefault("P_OLD_DESCONTO_NOTA", DbType::Float, Variant::Null()),
                 InDefault("P_OLD_DESPESAS_ACESSORIAS", DbType::Float, Variant::Null()),
                 InDefault("P_NEW_DESCONTO_NOTA", DbType::Float, Variant::Null()),
                 InDefault("P_NEW_DESPESAS_ACESSORIAS", DbType::Float, Variant::Null())},
                [](CallContext& c, std::vector<Variant>& a) {
                    a.resize(5);
                    if (a[1].IsNullOrEmpty() && a[2].IsNullOrEmpty() && a[3].IsNullOrEmpty() && a[4].IsNullOrEmpty()) {
                        PackageSession& s = c.session;
                        auto it = s.Query("SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                                          " ROUND(NVL(VALOR_TOTAL, 0) + NVL(DESPESAS_ACESSORIAS, 0) + NVL(VALOR_FRETE, 0), 2)"
                                          " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                                          {{"I", a[0]}});
                        if (it.empty()) return Variant();
                        vs::data::Params p{{"N", it[0][0]}, {"M", it[0][1]}, {"A", it[0][2]}, {"V", it[0][3]}};
                        const char* onde = " WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A";
                        if (Num(s.QueryValue(std::string("SELECT COUNT(*) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA") + onde, p)) == 1)
                            s.Execute(std::string("UPDATE KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = :V") + onde, p);
                        return Variant();
                    }
                    double delta = Cent((Num(a[4]) - Num(a[2])) - (Num(a[3]) - Num(a[1])));
                    if (delta == 0) return Variant();
                    auto linhas = c.session.Query(
                        "SELECT O.ID_OBJETO_CUSTO_ITEM_ENTRADA, NVL(O.VALOR, 0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O,"
                        " KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_ITEM_ENTRADA = :i AND O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
                        " AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"
                        " ORDER BY O.ID_OBJETO_CUSTO_ITEM_ENTRADA",
                        {{"i", a[0]}});
                    if (linhas.empty()) return Variant();
                    double total = 0;
                    for (auto& l : linhas) total += Num(l[1]);
                    double feito = 0;
                    for (size_t k = 0; k < linhas.size(); ++k) {
                        double parte = k + 1 == linhas.size() ? Cent(delta - feito)
                                       : total == 0        ? 0
                                                            : Cent(delta * Num(linhas[k][1]) / total);
                        feito += parte;
                        vs::data::Params p{{"v", Variant(parte)}, {"id", linhas[k][0]}};
                        c.session.Execute("UPDATE KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = NVL(VALOR, 0) + :v"
                                          " WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :id",
                                          p);
                    }
                    return Variant();
                });
}

}  // namespace vs::erpdb
