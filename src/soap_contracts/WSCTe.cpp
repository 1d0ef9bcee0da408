/*
 * Parses the embedded CT-e table once and answers all later calls from that contract.
 */
#include "src/soap_contracts/WSCTe.h"

namespace vs::soap {

namespace {
// The included text must form one string expression without its own semicolon.
const char* const kTable =
#include "src/soap_contracts/WSCTe.contract.inc"
    ;
}  // namespace

TContract& WSCTe() {
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& ICTe() { return *WSCTe().PortType(); }

void WSCTe_Initialize() { WSCTe().Initialize(); }
void WSCTe_Finalize() { WSCTe().Finalize(); }

}  // namespace vs::soap
