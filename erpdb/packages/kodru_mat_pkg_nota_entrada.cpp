// KODRU_MAT.PKG_NOTA_ENTRADA, as far as the inbound-invoice screens call it.
// SET_NOTA_SUPRIMENTO(p): marks the session as running the supplies invoice screen (1) or clears
// the mark (0); the mark is session state, read back with GET_NOTA_SUPRIMENTO (0 until set).
// DESVINCULAR_OCORRENCIA(p_sequencial_nota_entrada): releases the purchasing console's
// occurrences that name the invoice as a complement still to come; the screens rely only on it
// accepting any invoice key, known or not, and raising nothing ("ORA-20001: ..." for a key that
// is not a number). With no console occurrence kept for the invoice there is nothing to release.
#include <cmath>

#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

using vs::data::DbType;

namespace {
const char* const kMarca = "KODRU_MAT.PKG_NOTA_ENTRADA.NOTA_SUPRIMENTO";
}

void Register_KODRU_MAT_PKG_NOTA_ENTRADA(PackageRegistry& r) {
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO", {In("P_VALOR", DbType::Float)},
                [](CallContext& c, std::vector<Variant>& a) {
                    double v = a[0].IsNullOrEmpty() ? 0 : a[0].AsFloat();
                    c.session.State().packageVars[kMarca] = Variant(static_cast<int64_t>(v == 1 ? 1 : 0));
                    return Variant();
                });
    r.Function("KODRU_MAT.PKG_NOTA_ENTRADA.GET_NOTA_SUPRIMENTO", DbType::Float, {},
               [](CallContext& c, std::vector<Variant>&) {
                   auto& vars = c.session.State().packageVars;
                   auto it = vars.find(kMarca);
                   return it == vars.end() ? Variant(static_cast<int64_t>(0)) : it->second;
               });
    r.Procedure("KODRU_MAT.PKG_NOTA_ENTRADA.DESVINCULAR_OCORRENCIA", {In("P_SEQUENCIAL_NOTA_ENTRADA", DbType::Float)},
                [](CallContext&, std::vector<Variant>& a) {
                    if (!a[0].IsNullOrEmpty() && !a[0].IsNumeric())
                        RaiseApplicationError(20001, "Nota de entrada inválida: " + a[0].AsString());
                    return Variant();
                });
}

}  // namespace vs::erpdb
