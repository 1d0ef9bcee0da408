// KODRU_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE(p_id_cte): the inbound invoice of each freight
// letter of the CT-e, as the ERP books the subcontracted carrier's service. The least its callers
// rely on: one new KODRU_MAT.NOTA_ENTRADA row (key from SQ_NOTA_ENTRADA, state 'A', the CT-e's
// company) per letter, carrying SEQUENCIAL_CARTA_FRETE. It does not look for an earlier invoice of
// the same letter: the caller decides whether one is due. No commit.
// CANCELAR_CTE(p_id_cte, p_data, p_situacao): the CT-e's own reversal when it is cancelled ('C') or
// denied ('G'); the least its callers rely on: the CT-e takes the letter. No commit.
// DESFATURAR_CTE(p_id_cte_viagem, p_id_cte) and DESFATURAR_CTE_ROMANEIO(p_sequencial_romaneio,
// p_id_cte): the CT-e back to typing, as before its invoicing. No commit.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_FIS_PKG_CTE(PackageRegistry& r) {
    r.Procedure("KODRU_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE", {In("P_ID_CTE", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"ID_CTE", a[0]}};
                    c.session.Execute(
                        "INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, "
                        "SEQUENCIAL_CARTA_FRETE) "
                        "SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL, T.CODIGO_EMPRESA, 'A', F.SEQUENCIAL_CARTA_FRETE "
                        "FROM KODRU_FIS.CTE_CARTA_FRETE F, KODRU_FIS.CTE T "
                        "WHERE F.ID_CTE = :ID_CTE AND T.ID_CTE(+) = F.ID_CTE",
                        p);
                    return Variant();
                });
    r.Procedure("KODRU_FIS.PKG_CTE.CANCELAR_CTE",
                {In("P_ID_CTE", DbType::Float), InDefault("P_DATA", DbType::DateTime, Variant::Null()),
                 InDefault("P_SITUACAO", DbType::String, Variant("C"))},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"ID_CTE", a[0]}, {"SITUACAO", a[2]}};
                    c.session.Execute("UPDATE KODRU_FIS.CTE SET SITUACAO = :SITUACAO WHERE ID_CTE = :ID_CTE", p);
                    return Variant();
                });
    for (const char* nome : {"KODRU_FIS.PKG_CTE.DESFATURAR_CTE", "KODRU_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO"})
        r.Procedure(nome, {In("P_CHAVE", DbType::Float), In("P_ID_CTE", DbType::Float)},
                    [](CallContext& c, std::vector<Variant>& a) {
                        vs::data::Params p{{"ID_CTE", a[1]}};
                        c.session.Execute("UPDATE KODRU_FIS.CTE SET SITUACAO = 'D' WHERE ID_CTE = :ID_CTE", p);
                        return Variant();
                    });
}

}  // namespace vs::erpdb
