/*
 * Holds the parsed cargo contract in a function-local static shared by the functions below.
 */
#include "src/soap_contracts/WSCargas.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/soap_contracts/WSCargas.contract.inc"
    ;
}  // namespace

TContract& WSCargas() {
  // The unique_ptr keeps ownership, so callers must not delete the contract.
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& ICargas() { return *WSCargas().PortType(); }

void WSCargas_Initialize() { WSCargas().Initialize(); }
void WSCargas_Finalize() { WSCargas().Finalize(); }

}  // namespace vs::soap
