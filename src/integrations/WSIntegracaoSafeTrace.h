// Meat-traceability contract of the SafeTrace service: the port type LeitorCarnesWS, registered at
// load; nothing calls it (the export goes through the provider's library).
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

vs::soap::TContract& WSIntegracaoSafeTrace();
const vs::soap::TInterfaceDecl& LeitorCarnesWS();

void WSIntegracaoSafeTrace_Initialize();
void WSIntegracaoSafeTrace_Finalize();

}  // namespace vs::integrations
