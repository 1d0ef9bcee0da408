// Routing contract of the Visilog service: the port type VisiLog_Rotas_PRO_WSSoap, registered at
// load; nothing calls it.
#pragma once

#include "src/soap_contracts/ContractTable.h"

namespace vs::integrations {

vs::soap::TContract& U_RoterizacaoVisilogWS();
const vs::soap::TInterfaceDecl& VisiLog_Rotas_PRO_WSSoap();

void U_RoterizacaoVisilogWS_Initialize();
void U_RoterizacaoVisilogWS_Finalize();

}  // namespace vs::integrations
