/*
 * Builds the MDF-e contract from its embedded table and forwards the module steps to it.
 */
#include "src/soap_contracts/WSMDFe.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/soap_contracts/WSMDFe.contract.inc"
    ;
}  // namespace

TContract& WSMDFe() {
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& IMDFe() { return *WSMDFe().PortType(); }

// Parses the table first if nothing has used it yet.
void WSMDFe_Initialize() { WSMDFe().Initialize(); }
void WSMDFe_Finalize() { WSMDFe().Finalize(); }

}  // namespace vs::soap
