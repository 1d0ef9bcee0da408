// KODRU_PDV.FORMAT_DATE_NFCE(data): the date-time as the NFC-e layout writes it, with the
// company's offset from UTC (Brasília time): "2026-01-05T08:30:00-03:00"; NULL gives NULL.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_FORMAT_DATE_NFCE(PackageRegistry& r) {
    r.Function("KODRU_PDV.FORMAT_DATE_NFCE", DbType::String, {In("P_DATA", DbType::DateTime)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return Variant(FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", a[0].AsDateTime()) + "-03:00");
               });
}

}  // namespace vs::erpdb
