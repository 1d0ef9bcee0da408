#include "src/integrations/IntegrationContracts.h"

#include "src/integrations/ApisulLog.h"
#include "src/integrations/ApisulLogProd.h"

namespace vs::integrations {

void RegisterIntegrationContracts() {
  ApisulLogProd_Initialize();
  ApisulLog_Initialize();
}

void UnregisterIntegrationContracts() {
  ApisulLog_Finalize();
  ApisulLogProd_Finalize();
}

}  // namespace vs::integrations
