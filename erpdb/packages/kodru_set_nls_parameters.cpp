// KODRU.SET_NLS_PARAMETERS: puts the session in the Brazilian settings the system works with:
// dates as DD/MM/YYYY, "," as the decimal and "." as the group separator, R$ as the currency,
// Portuguese month and day names.
#include "erpdb/engine/Engine.h"
#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void Register_KODRU_SET_NLS_PARAMETERS(PackageRegistry& r) {
    r.Procedure("KODRU.SET_NLS_PARAMETERS", {}, [](CallContext& c, std::vector<Variant>&) {
        auto& nls = c.session.State().nls;
        nls.dateFormat = "DD/MM/YYYY";
        nls.decimal = ',';
        nls.group = '.';
        nls.currency = "R$";
        nls.portuguese = true;
        return Variant();
    });
}

}  // namespace vs::erpdb
