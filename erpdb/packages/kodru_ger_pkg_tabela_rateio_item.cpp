// KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(table, title): adds to the
// title's cost lines one line per item of the apportionment table, its percentage of the
// title's VALOR (the last item takes the remainder), ORIGEM "R". An unknown table or title, or
// a table without items, raises ORA-20001.
// INCLUIR_DISTRIBUICAO_ENTRADA(table, warehouse, material, invoice): the same split of what the
// inbound line (invoice, material, warehouse) still has to distribute (VALOR_TOTAL +
// DESPESAS_ACESSORIAS + VALOR_FRETE less its cost lines) into new cost lines
// (KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA); nothing left to distribute adds nothing.
// INCLUIR_NOTA_ENTRADA_CUSTO(table, invoice): the same split of what the invoice still has to
// distribute (VALOR_TOTAL less its financial cost lines) into new lines of
// KODRU_MAT.NOTA_ENTRADA_CUSTO, ORIGEM "M" (changed in the editor like typed ones).
#include <cmath>
#include <functional>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {

// Splits what is left to distribute (in cents) over the table's items by their percentage, the
// last taking the rest, and hands each part to Insere; nothing left adds nothing.
void Reparte(PackageSession& s, const Variant& tabela, double restante,
             const std::function<void(const Variant& objeto, const Variant& empenho, double valor)>& Insere) {
    auto itens = s.Query(
        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, NVL(PERCENTUAL,0) FROM KODRU_GER.TABELA_RATEIO_ITEM"
        " WHERE ID_TABELA_RATEIO = :R ORDER BY CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO",
        {{"R", tabela}});
    if (itens.empty()) RaiseApplicationError(20001, "Tabela de rateio sem itens.");
    const long long alvo = std::llround(restante * 100);
    if (alvo <= 0) return;
    long long feito = 0;
    for (size_t i = 0; i < itens.size(); ++i) {
        long long v = i + 1 == itens.size() ? alvo - feito : std::llround(itens[i][2].AsFloat() * static_cast<double>(alvo) / 100);
        feito += v;
        Insere(itens[i][0], itens[i][1], static_cast<double>(v) / 100.0);
    }
}

}  // namespace

void Register_KODRU_GER_PKG_TABELA_RATEIO_ITEM(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure("KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
                {In("P_ID_TABELA_RATEIO", DbType::Float), In("P_SEQUENCIAL_TITULO_PAGAR", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    Variant valor = s.QueryValue(
                        "SELECT NVL(VALOR,0) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", a[1]}});
                    if (valor.IsNullOrEmpty()) RaiseApplicationError(20001, "Título a pagar inexistente.");
                    auto itens = s.Query(
                        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, NVL(PERCENTUAL,0) FROM KODRU_GER.TABELA_RATEIO_ITEM"
                        " WHERE ID_TABELA_RATEIO = :R ORDER BY CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO",
                        {{"R", a[0]}});
                    if (itens.empty()) RaiseApplicationError(20001, "Tabela de rateio sem itens.");
                    double alvo = valor.AsFloat(), feito = 0;
                    for (size_t i = 0; i < itens.size(); ++i) {
                        double v = i + 1 == itens.size() ? alvo - feito
                                                         : std::round(itens[i][2].AsFloat() * alvo) / 100.0;
                        v = std::round(v * 100.0) / 100.0;
                        feito += v;
                        vs::data::Params p{{"T", a[1]}, {"O", itens[i][0]}, {"E", itens[i][1]}, {"V", Variant(v)}};
                        s.Execute(
                            "INSERT INTO KODRU_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                            " CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES"
                            " (KODRU_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, :O, :E, :V, 'R')",
                            p);
                    }
                    return Variant();
                });
    r.Procedure("KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA",
                {In("P_ID_TABELA_RATEIO", DbType::Float), In("P_CODIGO_ALMOXARIFADO", DbType::Float),
                 In("P_CODIGO_MATERIAL", DbType::Float), In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    vs::data::Params k{{"A", a[1]}, {"M", a[2]}, {"N", a[3]}};
                    Variant valor = s.QueryValue(
                        "SELECT ROUND(SUM(NVL(VALOR_TOTAL,0) + NVL(DESPESAS_ACESSORIAS,0) + NVL(VALOR_FRETE,0)), 2)"
                        " FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M"
                        " AND CODIGO_ALMOXARIFADO = :A",
                        k);
                    if (valor.IsNullOrEmpty()) RaiseApplicationError(20001, "Item da nota de entrada inexistente.");
                    Variant feito0 = s.QueryValue(
                        "SELECT NVL(SUM(VALOR),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N"
                        " AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A",
                        k);
                    Reparte(s, a[0], valor.AsFloat() - feito0.AsFloat(), [&](const Variant& o, const Variant& e, double v) {
                        vs::data::Params p{{"N", a[3]}, {"M", a[2]}, {"A", a[1]}, {"O", o}, {"E", e}, {"V", Variant(v)}};
                        s.Execute(
                            "INSERT INTO KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,"
                            " CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,"
                            " VIAGEM_DESCONTAR_ADIANTAMENTO, VIAGEM_DESCONTAR_COMISSAO) VALUES"
                            " (KODRU_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA.NEXTVAL, :N, :M, :A, :O, :E, :V, 0, 0)",
                            p);
                    });
                    return Variant();
                });
    r.Procedure("KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO",
                {In("P_ID_TABELA_RATEIO", DbType::Float), In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    PackageSession& s = c.session;
                    vs::data::Params n{{"N", a[1]}};
                    Variant valor = s.QueryValue(
                        "SELECT NVL(VALOR_TOTAL,0) FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", n);
                    if (valor.IsNullOrEmpty()) RaiseApplicationError(20001, "Nota de entrada inexistente.");
                    Variant feito0 = s.QueryValue(
                        "SELECT NVL(SUM(VALOR),0) FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N", n);
                    Reparte(s, a[0], valor.AsFloat() - feito0.AsFloat(), [&](const Variant& o, const Variant& e, double v) {
                        vs::data::Params p{{"N", a[1]}, {"O", o}, {"E", e}, {"V", Variant(v)}};
                        s.Execute(
                            "INSERT INTO KODRU_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA,"
                            " CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) VALUES"
                            " (KODRU_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, :N, :O, :E, :V, 'M')",
                            p);
                    });
                    return Variant();
                });
}

}  // namespace vs::erpdb
