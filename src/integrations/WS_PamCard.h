// Client contract of the PamCard freight-payment service's transactional port: WSTransacional
// with its one operation execute (a context and key/value fields in, key/value fields out).
// Registered at load; the library holds no endpoint and no caller of it.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

vs::soap::TContract& WS_PamCard();
const vs::soap::TInterfaceDecl& WSTransacional();

void WS_PamCard_Initialize();
void WS_PamCard_Finalize();

}  // namespace vs::integrations
