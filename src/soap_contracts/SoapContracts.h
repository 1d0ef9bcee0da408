// Registration of the SOAP contracts with the SOAP run time, called once by the library's
// start-up before its main block runs.
#pragma once

namespace vs::soap {

// Runs the contract modules' initializations in the library's module order: WS_CEP,
// InvoiceCareServices1, then WSCargas, WSNFe, WSCTe and WSMDFe one after the other. Each
// registers its contract once per process.
void RegisterAllContracts();
// Runs the finalizations in the reverse order (they only step the init counters back).
void UnregisterAllContracts();

}  // namespace vs::soap
