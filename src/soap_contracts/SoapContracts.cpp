#include "src/soap_contracts/SoapContracts.h"

#include "src/soap_contracts/WSCargas.h"

namespace vs::soap {

void RegisterAllContracts() {
  // Module order: WS_CEP, InvoiceCareServices1, WSCargas, WSNFe, WSCTe, WSMDFe.
  WSCargas_Initialize();
}

void UnregisterAllContracts() {
  WSCargas_Finalize();
}

}  // namespace vs::soap
