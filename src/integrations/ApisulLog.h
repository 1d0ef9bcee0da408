// The second declaration of the Apisul SMP risk-management contract: the same port type, data
// contracts and arrays, registered a second time under this module's name. It has no factory
// and no caller; the wire form is that of ApisulLogProd.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

vs::soap::TContract& ApisulLog();
const vs::soap::TInterfaceDecl& ISMP2();

// Runs last of the library's contract registrations.
void ApisulLog_Initialize();
void ApisulLog_Finalize();

}  // namespace vs::integrations
