// KODRU_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(entity): the entity's phone as registered
// (KODRU_VEN.ENTIDADE.FONE); NULL for an unknown entity or one without a phone.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_VEN_PKG_ENTIDADE(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE", DbType::String, {In("P_ID_ENTIDADE", DbType::Float)},
               [](CallContext& c, std::vector<Variant>& a) {
                   return c.session.QueryValue("SELECT FONE FROM KODRU_VEN.ENTIDADE WHERE ID_ENTIDADE = :E", {{"E", a[0]}});
               });
}

}  // namespace vs::erpdb
