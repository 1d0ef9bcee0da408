// The database packages of the KODRU schemas, one file per package.
#pragma once

#include "erpdb/engine/Packages.h"

namespace vs::erpdb {

// Every package below; the engine calls this once.
void RegisterStandardPackages(PackageRegistry& r);

void Register_KODRU_PKG_KODRU(PackageRegistry& r);
void Register_KODRU_PKG_ERRO(PackageRegistry& r);
void Register_KODRU_SO_NUMERO(PackageRegistry& r);
void Register_KODRU_SET_NLS_PARAMETERS(PackageRegistry& r);
void Register_KODRU_PKG_RPL(PackageRegistry& r);
void Register_KODRU_FIS_PKG_INCONSISTENCIA_CONTABIL(PackageRegistry& r);

}  // namespace vs::erpdb
