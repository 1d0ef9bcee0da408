/*
 * Calls the initializers of six contract modules in a fixed order and their finalizers in exactly
 * the reverse one, so what was set up last is taken down first. A module added to one function
 * needs its mirrored place in the other.
 */
#include "src/integrations/IntegrationContracts.h"

#include "src/integrations/ApisulLog.h"
#include "src/integrations/ApisulLogProd.h"
#include "src/integrations/U_RoterizacaoVisilogWS.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "src/integrations/WSIntegracaoSafeTrace.h"
#include "src/integrations/WS_PamCard.h"

namespace vs::integrations {

void RegisterIntegrationContracts() {
  WSIntegracaoRavex_Initialize();
  ApisulLogProd_Initialize();
  WSIntegracaoSafeTrace_Initialize();
  U_RoterizacaoVisilogWS_Initialize();
  WS_PamCard_Initialize();
  ApisulLog_Initialize();
}

void UnregisterIntegrationContracts() {
  ApisulLog_Finalize();
  WS_PamCard_Finalize();
  U_RoterizacaoVisilogWS_Finalize();
  WSIntegracaoSafeTrace_Finalize();
  ApisulLogProd_Finalize();
  WSIntegracaoRavex_Finalize();
}

}  // namespace vs::integrations
