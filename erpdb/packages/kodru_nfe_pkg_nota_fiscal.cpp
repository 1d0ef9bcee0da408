// KODRU_NFE.PKG_NOTA_FISCAL, the least the e-document manager relies on:
// SETARFORMAEMISSAO(p_id_nota, p_forma_emissao, p_justificativa) stores the note's emission form
// and contingency reason (the reason and its time only for a contingency form);
// VALIDAREGRATRANSPORTADORA(p_id_nota) accepts every note (the carrier rules live in the ERP);
// DENEGAR_NFE_FACADE(p_id_nota) puts the note in 'G'; CANCELAR_NFE(...) cancels the note: state
// 'C' with the cancellation's justification, date and user (a printed invoice and a service
// invoice are cancelled by it alone; the managers write an NF-e's protocol and XML after it), and
// may run again for a note already cancelled. None commits.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_NFE_PKG_NOTA_FISCAL(PackageRegistry& r) {
    r.Procedure("KODRU_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO",
                {In("P_ID_NOTA", DbType::Float), In("P_FORMA_EMISSAO", DbType::Float), In("P_JUSTIFICATIVA", DbType::String)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"id", a[0]}, {"f", a[1]}, {"j", a[2]}};
                    c.session.Execute(
                        "UPDATE kodru_nfe.nota_fiscal SET forma_emissao = :f, "
                        "justificativa_contingencia = CASE WHEN :f = 1 THEN NULL ELSE :j END, "
                        "data_contingencia = CASE WHEN :f = 1 THEN NULL ELSE SYSDATE END WHERE id_nota_fiscal = :id",
                        p);
                    return Variant();
                });
    r.Procedure("KODRU_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA", {In("P_ID_NOTA", DbType::Float)},
                [](CallContext&, std::vector<Variant>&) { return Variant(); });
    r.Procedure("KODRU_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE", {In("P_ID_NOTA", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"id", a[0]}};
                    c.session.Execute("UPDATE kodru_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = :id", p);
                    return Variant();
                });
    r.Procedure("KODRU_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE",
                {In("P_ID_NOTA_FISCAL", DbType::Float), In("P_REIMPRIME_NOTA", DbType::Float),
                 In("P_JUSTIFICATIVA", DbType::String), In("P_DATA_CANCELAMENTO", DbType::DateTime),
                 In("P_MOTIVO_CANCELAMENTO", DbType::String), In("P_ID_RECEPCAO_FISICA", DbType::Float),
                 In("P_SEQUENCIA_PEDIDO_DESTINO", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"id", a[0]}, {"j", a[2]}, {"d", a[3]}};
                    c.session.Execute(
                        "UPDATE kodru_nfe.nota_fiscal SET situacao = 'C', justificativa_cancelamento = :j, "
                        "data_cancelamento = NVL(:d, SYSDATE), usuario_cancelamento = USER WHERE id_nota_fiscal = :id",
                        p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
