// Load-time registration of the integration services' SOAP contracts, in module order, once per
// load; the risk-management second declaration (ApisulLog) comes last.
#pragma once

namespace vs::integrations {

void RegisterIntegrationContracts();
void UnregisterIntegrationContracts();

}  // namespace vs::integrations
