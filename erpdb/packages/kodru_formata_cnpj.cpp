// KODRU.FORMATA_CNPJ(cnpj): a company's tax number as printed, "99.999.999/9999-99", from its
// digits (points, slashes and hyphens already in it are ignored); a text that does not hold
// fourteen digits comes back as it is, NULL for NULL.
#include <string>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

std::string FormataCnpj(const std::string& texto) {
    std::string d;
    for (char c : texto)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() != 14) return texto;
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

void Register_KODRU_FORMATA_CNPJ(PackageRegistry& r) {
    r.Function("KODRU.FORMATA_CNPJ", vs::data::DbType::String, {In("P_CNPJ", vs::data::DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant::Null();
                   return Variant(FormataCnpj(a[0].AsString()));
               });
}

}  // namespace vs::erpdb
