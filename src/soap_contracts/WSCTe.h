// CT-e contract of the outside transport-management service: the port type ICTe and
// its types, declared by the table WSCTe.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& WSCTe();
// The port type ICTe.
const TInterfaceDecl& ICTe();

// Module initialization and finalization (see TContract::Initialize).
void WSCTe_Initialize();
void WSCTe_Finalize();

}  // namespace vs::soap
