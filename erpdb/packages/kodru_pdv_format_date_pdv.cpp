// KODRU_PDV.FORMAT_DATE_PDV(texto): the date-time a point of sale writes as text in its regional
// format ("05/01/2026 08:30:00", the time optional) as a DATE; NULL gives NULL.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_FORMAT_DATE_PDV(PackageRegistry& r) {
    r.Function("KODRU_PDV.FORMAT_DATE_PDV", DbType::DateTime, {In("P_DATA", DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return Variant(StrToDateTime(a[0].AsString()));
               });
}

}  // namespace vs::erpdb
