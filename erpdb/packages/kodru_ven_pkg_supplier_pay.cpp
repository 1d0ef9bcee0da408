// KODRU_VEN.PKG_SUPPLIER_PAY: the credit provider's steps for notes of customers whose credit
// analysis form is 2 (REVALIDARPREAUTORIZACAO, ENVIARFATURAMENTO, SOLICITARBOLETOS,
// CANCELARFATURAMENTO, each with P_ID_NOTA_FISCAL). The provider itself is outside this database;
// the least the e-document managers rely on: each step accepts the note, and the cancellation
// stamps SUPPLIER_PAY_DATA_CANCELADA so that it is never reported twice. No commit.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_VEN_PKG_SUPPLIER_PAY(PackageRegistry& r) {
    for (const char* nome : {"REVALIDARPREAUTORIZACAO", "ENVIARFATURAMENTO", "SOLICITARBOLETOS"})
        r.Procedure(std::string("KODRU_VEN.PKG_SUPPLIER_PAY.") + nome, {In("P_ID_NOTA_FISCAL", DbType::Float)},
                    [](CallContext&, std::vector<Variant>&) { return Variant(); });
    r.Procedure("KODRU_VEN.PKG_SUPPLIER_PAY.CANCELARFATURAMENTO", {In("P_ID_NOTA_FISCAL", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    vs::data::Params p{{"ID", a[0]}};
                    c.session.Execute("UPDATE KODRU_NFE.NOTA_FISCAL SET SUPPLIER_PAY_DATA_CANCELADA = SYSDATE "
                                      "WHERE ID_NOTA_FISCAL = :ID",
                                      p);
                    return Variant();
                });
}

}  // namespace vs::erpdb
