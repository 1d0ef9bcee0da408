// KODRU_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(bank, payee code and digit): the payee code as
// the boleto prints it: the text trimmed; Null for an empty code.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"
#include "platform/rtl/SysUtils.h"

namespace vs::erpdb {

void Register_KODRU_FIN_PKG_REMESSA(PackageRegistry& r) {
    using vs::data::DbType;
    r.Function("KODRU_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE", DbType::String,
               {In("P_CODIGO_BANCO", DbType::Float), In("P_CODIGO_CEDENTE", DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   std::string s = a[1].IsNullOrEmpty() ? "" : Trim(a[1].AsString());
                   return s.empty() ? Variant() : Variant(s);
               });
}

}  // namespace vs::erpdb
