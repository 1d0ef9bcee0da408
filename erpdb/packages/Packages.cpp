#include "erpdb/packages/Packages.h"

namespace vs::erpdb {

void RegisterStandardPackages(PackageRegistry& r) {
    Register_KODRU_PKG_KODRU(r);
    Register_KODRU_PKG_ERRO(r);
    Register_KODRU_SO_NUMERO(r);
    Register_KODRU_SET_NLS_PARAMETERS(r);
    Register_KODRU_PKG_RPL(r);
    Register_KODRU_FIS_PKG_INCONSISTENCIA_CONTABIL(r);
}

}  // namespace vs::erpdb
