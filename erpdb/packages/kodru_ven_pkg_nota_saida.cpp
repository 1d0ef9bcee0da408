// KODRU_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(p_seq_romaneio, p_sequencial_pedido): undoes the
// invoicing of one order of a load. The least the e-document managers rely on: the order's exit
// notes of that load leave the load (SEQUENCIAL_ROMANEIO cleared) and the order is open again
// (SITUACAO 'A'); an unknown order is refused with ORA-20001. No commit.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_VEN_PKG_NOTA_SAIDA(PackageRegistry& r) {
    r.Procedure("KODRU_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO",
                {In("P_SEQ_ROMANEIO", DbType::Float), In("P_SEQUENCIAL_PEDIDO", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"R", a[0]}, {"P", a[1]}};
                    if (c.session.QueryValue("SELECT COUNT(*) FROM KODRU_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", p)
                            .AsInteger() == 0)
                        RaiseApplicationError(20001, "Pedido não encontrado para desfazer o faturamento.");
                    c.session.Execute("UPDATE KODRU_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = NULL "
                                      "WHERE SEQUENCIAL_ROMANEIO = :R AND SEQUENCIAL_PEDIDO = :P", p);
                    c.session.Execute("UPDATE KODRU_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = :P", p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
