// KODRU_PDV.RETORNA_FORMA_PGTO_NFCE(id_cupom): the payment indicator of a coupon for the 3.10
// layout: 0 (paid at sight) for every coupon, the point of sale sells nothing on credit.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_RETORNA_FORMA_PGTO_NFCE(PackageRegistry& r) {
    r.Function("KODRU_PDV.RETORNA_FORMA_PGTO_NFCE", DbType::String, {In("P_ID_CUPOM", DbType::Float)},
               [](CallContext&, std::vector<Variant>& a) {
                   return a[0].IsNullOrEmpty() ? Variant::Null() : Variant(std::string("0"));
               });
}

}  // namespace vs::erpdb
