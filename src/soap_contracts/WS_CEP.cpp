/*
 * Exposes the postal-code contract, parsed once from text compiled into the program.
 */
#include "src/soap_contracts/WS_CEP.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/soap_contracts/WS_CEP.contract.inc"
    ;
}  // namespace

TContract& WS_CEP() {
  // If Parse throws, the static stays uninitialized and the next call tries again.
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& ISDMCep() { return *WS_CEP().PortType(); }

void WS_CEP_Initialize() { WS_CEP().Initialize(); }
void WS_CEP_Finalize() { WS_CEP().Finalize(); }

}  // namespace vs::soap
