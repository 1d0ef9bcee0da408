/*
 * Embeds the contract table as text and serves the port type and the module steps from the single
 * contract parsed from it.
 */
#include "src/soap_contracts/InvoiceCareServices1.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/soap_contracts/InvoiceCareServices1.contract.inc"
    ;
}  // namespace

TContract& InvoiceCareServices1() {
  // A local static is initialized once, even if several threads arrive together.
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& InvoiceCareServicesSoap() { return *InvoiceCareServices1().PortType(); }

void InvoiceCareServices1_Initialize() { InvoiceCareServices1().Initialize(); }
void InvoiceCareServices1_Finalize() { InvoiceCareServices1().Finalize(); }

}  // namespace vs::soap
