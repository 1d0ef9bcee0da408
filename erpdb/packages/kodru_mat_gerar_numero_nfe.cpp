// KODRU_MAT.GERAR_NUMERO_NFE(p_codigo_empresa, p_tipo_nota): the next number of the company's
// own-issue series for an entry document, "NE" (entry: ESPECIE_MATERIA_PRIMA and
// SERIE_MATERIA_PRIMA of KODRU_VEN.PARAMETROS), "NEP" (rural producer's entry:
// ESPECIE_NFE_ENT_PRODUTOR_RURAL, SERIE_NFE_ENT_PRODUTOR_RURAL) or "DS" (return of a sale:
// ESPECIE_DEVOLUCAO_SAIDA, SERIE_DEVOLUCAO_SAIDA). Outbound invoices and own-issued entries
// (ORIGEM 'D') share the series, so the number is 1 + the highest of both for the company,
// species and series (1 when neither has one).
// Inside a transaction it first takes the exclusive lock on KODRU_MAT.NOTA_SAIDA and
// KODRU_MAT.NOTA_ENTRADA, held until that transaction ends: a second session cannot number
// (it waits, or fails with the lock error) until the first has saved or rolled back, so two
// sessions never get one number. Errors: "ORA-20001: Tipo de nota inválido: X" for another
// type, "ORA-20001: Parâmetros de vendas não cadastrados para a empresa N" without parameters.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;
using vs::data::Param;
using vs::data::Params;

void Register_KODRU_MAT_GERAR_NUMERO_NFE(PackageRegistry& r) {
    r.Function(
        "KODRU_MAT.GERAR_NUMERO_NFE", DbType::Float,
        {In("P_CODIGO_EMPRESA", DbType::Float), In("P_TIPO_NOTA", DbType::String)},
        [](CallContext& c, std::vector<Variant>& a) {
            std::string tipo = a[1].IsNullOrEmpty() ? "" : a[1].AsString();
            std::string especie, serie;
            if (tipo == "NE") {
                especie = "ESPECIE_MATERIA_PRIMA";
                serie = "SERIE_MATERIA_PRIMA";
            } else if (tipo == "NEP") {
                especie = "ESPECIE_NFE_ENT_PRODUTOR_RURAL";
                serie = "SERIE_NFE_ENT_PRODUTOR_RURAL";
            } else if (tipo == "DS") {
                especie = "ESPECIE_DEVOLUCAO_SAIDA";
                serie = "SERIE_DEVOLUCAO_SAIDA";
            } else {
                RaiseApplicationError(20001, "Tipo de nota inválido: " + tipo);
            }
            if (c.session.InTransaction())
                c.session.Execute("LOCK TABLE KODRU_MAT.NOTA_SAIDA, KODRU_MAT.NOTA_ENTRADA IN EXCLUSIVE MODE");
            Params p{{"EMPRESA", a[0]}};
            auto par = c.session.Query("SELECT " + especie + ", " + serie +
                                           " FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
                                       p);
            if (par.empty())
                RaiseApplicationError(20001, "Parâmetros de vendas não cadastrados para a empresa " +
                                                 (a[0].IsNullOrEmpty() ? std::string() : a[0].AsString()));
            Params q{{"EMPRESA", a[0]}, {"ESPECIE", par[0][0]}, {"SERIE", par[0][1]}};
            Variant maior = c.session.QueryValue(
                "SELECT GREATEST(NVL((SELECT MAX(S.NOTA_SAIDA) FROM KODRU_MAT.NOTA_SAIDA S"
                "                      WHERE S.CODIGO_EMPRESA = :EMPRESA AND S.ESPECIE = :ESPECIE"
                "                        AND S.SERIE = :SERIE), 0),"
                "                NVL((SELECT MAX(E.NOTA_ENTRADA) FROM KODRU_MAT.NOTA_ENTRADA E"
                "                      WHERE E.CODIGO_EMPRESA = :EMPRESA AND E.ESPECIE = :ESPECIE"
                "                        AND E.SERIE = :SERIE AND E.ORIGEM = 'D'), 0)) FROM DUAL",
                q);
            return Variant(static_cast<int64_t>(maior.IsNullOrEmpty() ? 1 : maior.AsFloat() + 1));
        });
}

}  // namespace vs::erpdb
