// MDF-e contract of the outside transport-management service: the port type IMDFe and
// its types, declared by the table WSMDFe.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& WSMDFe();
// The port type IMDFe.
const TInterfaceDecl& IMDFe();

// Module initialization and finalization (see TContract::Initialize).
void WSMDFe_Initialize();
void WSMDFe_Finalize();

}  // namespace vs::soap
