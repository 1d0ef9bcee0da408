// KODRU_MAT.SITUACAO_FORNECEDOR(supplier): the supplier's situation letter ("A" active, "I"
// inactive, "B" blocked) from KODRU_MAT.FORNECEDOR.SITUACAO; NULL for an unknown supplier.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_SITUACAO_FORNECEDOR(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.SITUACAO_FORNECEDOR", DbType::String, {In("P_FORNECEDOR", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue(
                       "SELECT SITUACAO FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F", {{"F", a[0]}});
               });
}

}  // namespace vs::erpdb
