// KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(invoice, title, due date): replaces
// the title's cost lines by the invoice's distribution (KODRU_MAT.NOTA_ENTRADA_CUSTO) scaled to
// the title's VALOR, each line rounded to the cent and the last one taking the remainder, with
// ORIGEM "N". It commits nothing: the caller's transaction decides. An invoice without cost
// lines, or a title of another invoice, raises ORA-20001 and writes nothing.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_PKG_NOTA_ENTRADA_CUSTO(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure(
        "KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR",
        {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float), In("P_SEQUENCIAL_TITULO_PAGAR", DbType::Float),
         InDefault("P_DATA_VENCIMENTO", DbType::DateTime, Variant::Null())},
        [](CallContext& c, std::vector<Variant>& a) {
            PackageSession& s = c.session;
            Variant valorTitulo = s.QueryValue(
                "SELECT NVL(VALOR,0) FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"
                " AND SEQUENCIAL_NOTA_ENTRADA = :N",
                {{"T", a[1]}, {"N", a[0]}});
            if (valorTitulo.IsNullOrEmpty())
                RaiseApplicationError(20001, "Título " + a[1].AsString() + " não pertence à nota de entrada " +
                                                 a[0].AsString() + ".");
            auto linhas = s.Query(
                "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, NVL(VALOR,0), ID_HISTORICO FROM KODRU_MAT.NOTA_ENTRADA_CUSTO"
                " WHERE SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY ID_NOTA_ENTRADA_CUSTO",
                {{"N", a[0]}});
            double total = 0;
            for (auto& l : linhas) total += l[2].AsFloat();
            if (linhas.empty() || total <= 0)
                RaiseApplicationError(20001, "A nota de entrada " + a[0].AsString() +
                                                 " não possui Distribuição Financeira.");
            vs::data::Params chave{{"T", a[1]}};
            s.Execute("DELETE FROM KODRU_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", chave);
            double alvo = valorTitulo.AsFloat(), feito = 0;
            for (size_t i = 0; i < linhas.size(); ++i) {
                double v = i + 1 == linhas.size() ? alvo - feito
                                                  : std::round(linhas[i][2].AsFloat() / total * alvo * 100.0) / 100.0;
                v = std::round(v * 100.0) / 100.0;
                feito += v;
                vs::data::Params p{{"T", a[1]}, {"O", linhas[i][0]}, {"E", linhas[i][1]}, {"V", Variant(v)},
                                   {"H", linhas[i][3]}};
                s.Execute(
                    "INSERT INTO KODRU_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                    " CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO) VALUES"
                    " (KODRU_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :T, :O, :E, :V, 'N', :H)",
                    p);
            }
            return Variant();
        });
}

}  // namespace vs::erpdb
