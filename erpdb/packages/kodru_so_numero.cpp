// KODRU.SO_NUMERO(text) and its point-of-sale twin KODRU_PDV.SO_NUMERO(text): the digits 0-9 of
// the text, in order; NULL when there are none.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

namespace {
void RegistraSoNumero(PackageRegistry& r, const char* Nome) {
    r.Function(Nome, vs::data::DbType::String, {In("P_TEXTO", vs::data::DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   std::string digits;
                   for (char ch : a[0].AsString())
                       if (ch >= '0' && ch <= '9') digits += ch;
                   return digits.empty() ? Variant::Null() : Variant(digits);
               });
}
}  // namespace

void Register_KODRU_SO_NUMERO(PackageRegistry& r) { RegistraSoNumero(r, "KODRU.SO_NUMERO"); }
void Register_KODRU_PDV_SO_NUMERO(PackageRegistry& r) { RegistraSoNumero(r, "KODRU_PDV.SO_NUMERO"); }

}  // namespace vs::erpdb
