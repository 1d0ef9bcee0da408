// KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(table, title): adds to the
// title's cost lines one line per item of the apportionment table, its percentage of the
// title's VALOR (the last item takes the remainder), ORIGEM "R". An unknown table or title, or
// a table without items, raises ORA-20001.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_GER_PKG_TABELA_RATEIO_ITEM(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure("KODRU_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
                {In("P_ID_TABELA_RATEIO", DbType::Float), In("P_SEQUENCIAL_TITULO_PAGAR", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    Session& s = c.session;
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
}

}  // namespace vs::erpdb
