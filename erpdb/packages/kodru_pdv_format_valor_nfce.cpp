// KODRU_PDV.FORMAT_VALOR_NFCE(valor, decimais): the value as the NFC-e layout writes numbers,
// a point and exactly that many decimals ("12.50"); NULL gives NULL.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

using vs::data::DbType;

void Register_KODRU_PDV_FORMAT_VALOR_NFCE(PackageRegistry& r) {
    r.Function("KODRU_PDV.FORMAT_VALOR_NFCE", DbType::String,
               {In("P_VALOR", DbType::Float), InDefault("P_DECIMAIS", DbType::Float, Variant(2))},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   const int d = a[1].IsNullOrEmpty() ? 2 : static_cast<int>(a[1].AsFloat());
                   std::string mascara = "0";
                   if (d > 0) mascara += "." + std::string(static_cast<size_t>(d), '0');
                   std::string s = FormatFloat(mascara, a[0].AsFloat());
                   for (char& c : s)
                       if (c == ',') c = '.';
                   return Variant(s);
               });
}

}  // namespace vs::erpdb
