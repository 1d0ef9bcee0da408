// Invoice-data contract of an outside service: the port type InvoiceCareServicesSoap
// and its two result types, declared by the table InvoiceCareServices1.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& InvoiceCareServices1();
// The port type InvoiceCareServicesSoap.
const TInterfaceDecl& InvoiceCareServicesSoap();

// Module initialization and finalization (see TContract::Initialize).
void InvoiceCareServices1_Initialize();
void InvoiceCareServices1_Finalize();

}  // namespace vs::soap
