/*
 * Drives the start-up and shutdown steps of the contract modules; start-up also parses any table
 * not yet used.
 */
#include "src/soap_contracts/SoapContracts.h"

#include "src/soap_contracts/InvoiceCareServices1.h"
#include "src/soap_contracts/WSCTe.h"
#include "src/soap_contracts/WSCargas.h"
#include "src/soap_contracts/WSMDFe.h"
#include "src/soap_contracts/WSNFe.h"
#include "src/soap_contracts/WS_CEP.h"

namespace vs::soap {

void RegisterAllContracts() {
  // Module order: WS_CEP, InvoiceCareServices1, WSCargas, WSNFe, WSCTe, WSMDFe.
  WS_CEP_Initialize();
  InvoiceCareServices1_Initialize();
  WSCargas_Initialize();
  WSNFe_Initialize();
  WSCTe_Initialize();
  WSMDFe_Initialize();
}

// Keep this list the mirror of RegisterAllContracts, so that a module added there also has its
// counter stepped back.
void UnregisterAllContracts() {
  WSMDFe_Finalize();
  WSCTe_Finalize();
  WSNFe_Finalize();
  WSCargas_Finalize();
  InvoiceCareServices1_Finalize();
  WS_CEP_Finalize();
}

}  // namespace vs::soap
