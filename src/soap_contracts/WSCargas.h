// Cargo contract of the outside transport-management service: the port type ICargas, its
// records, lists and enumerations, declared by the table WSCargas.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& WSCargas();
// The port type ICargas.
const TInterfaceDecl& ICargas();

// Module initialization and finalization (see TContract::Initialize).
void WSCargas_Initialize();
void WSCargas_Finalize();

}  // namespace vs::soap
