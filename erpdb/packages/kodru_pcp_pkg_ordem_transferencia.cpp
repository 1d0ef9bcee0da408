// KODRU_PCP.PKG_ORDEM_TRANSFERENCIA.ATUALIZA_QTDE_CX_NOTA_ENTRADA(p_sequencial_nota_entrada):
// refreshes the box quantities of the transfer orders an inbound invoice receives. Transfer
// orders are not kept in this database, so the call checks its argument and changes nothing;
// a key that is not a number raises ORA-20001.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_PCP_PKG_ORDEM_TRANSFERENCIA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Procedure("KODRU_PCP.PKG_ORDEM_TRANSFERENCIA.ATUALIZA_QTDE_CX_NOTA_ENTRADA",
                {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)}, [](CallContext&, std::vector<Variant>& a) {
                    if (!a[0].IsNullOrEmpty()) {
                        try {
                            (void)a[0].AsFloat();
                        } catch (...) {
                            RaiseApplicationError(20001, "Nota de entrada inválida: " + a[0].AsString());
                        }
                    }
                    return Variant();
                });
}

}  // namespace vs::erpdb
