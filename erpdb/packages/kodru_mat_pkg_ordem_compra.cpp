// KODRU_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO(numero, ano): the payment terms of a
// purchase order as one text. The orders' own payment forms are not kept in this database, so
// the text is always Null and callers fall back as they do for an order without terms.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_MAT_PKG_ORDEM_COMPRA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO", DbType::String,
               {In("P_NUMERO_ORDEM_COMPRA", DbType::Float), In("P_ANO_ORDEM_COMPRA", DbType::Float)},
               [](CallContext&, std::vector<Variant>&) { return Variant::Null(); });
}

}  // namespace vs::erpdb
