// Invoice contract of the outside transport-management service (invoices and receipt
// stubs): the port type INFe and its types, declared by the table WSNFe.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& WSNFe();
// The port type INFe.
const TInterfaceDecl& INFe();

// Module initialization and finalization (see TContract::Initialize).
void WSNFe_Initialize();
void WSNFe_Finalize();

}  // namespace vs::soap
