// KODRU_PDV.SO_NUMERO(text): the digits 0-9 of the text, in order; NULL when there are none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_PDV_SO_NUMERO(PackageRegistry& r) {
    r.Function("KODRU_PDV.SO_NUMERO", vs::data::DbType::String, {In("P_TEXTO", vs::data::DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   std::string digits;
                   for (char ch : a[0].AsString())
                       if (ch >= '0' && ch <= '9') digits += ch;
                   return digits.empty() ? Variant::Null() : Variant(digits);
               });
}

}  // namespace vs::erpdb
