// KODRU.VALIDA_GTIN(code): 1 when the code is a GTIN-8, -12, -13 or -14 whose check digit is right
// (GS1 modulo 10), else 0.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_VALIDA_GTIN(PackageRegistry& r) {
    r.Function("KODRU.VALIDA_GTIN", vs::data::DbType::Float, {In("P_GTIN", vs::data::DbType::String)},
               [](CallContext&, std::vector<Variant>& a) {
                   if (a[0].IsNullOrEmpty()) return Variant(0);
                   const std::string g = a[0].AsString();
                   if (g.size() != 8 && g.size() != 12 && g.size() != 13 && g.size() != 14) return Variant(0);
                   int soma = 0;
                   for (size_t i = 0; i < g.size(); ++i) {
                       if (g[i] < '0' || g[i] > '9') return Variant(0);
                       if (i + 1 == g.size()) break;
                       // weights 3, 1, 3 ... from the digit next to the check digit
                       soma += (g[i] - '0') * (((g.size() - 1 - i) % 2) ? 3 : 1);
                   }
                   return Variant((10 - soma % 10) % 10 == g.back() - '0' ? 1 : 0);
               });
}

}  // namespace vs::erpdb
