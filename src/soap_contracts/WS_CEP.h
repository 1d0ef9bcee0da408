// Postal-code contract of an outside service: the port type ISDMCep and its address
// record, declared by the table WS_CEP.contract.inc.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::soap {

// The contract, parsed from its table on first use.
TContract& WS_CEP();
// The port type ISDMCep.
const TInterfaceDecl& ISDMCep();

// Module initialization and finalization (see TContract::Initialize).
void WS_CEP_Initialize();
void WS_CEP_Finalize();

}  // namespace vs::soap
