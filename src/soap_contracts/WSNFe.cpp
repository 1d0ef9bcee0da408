/*
 * Keeps one parsed invoice contract behind accessor functions that share it.
 */
#include "src/soap_contracts/WSNFe.h"

namespace vs::soap {

namespace {
const char* const kTable =
#include "src/soap_contracts/WSNFe.contract.inc"
    ;
}  // namespace

TContract& WSNFe() {
  static const std::unique_ptr<TContract> contract = TContract::Parse(kTable);
  return *contract;
}

const TInterfaceDecl& INFe() { return *WSNFe().PortType(); }

void WSNFe_Initialize() { WSNFe().Initialize(); }
// The contract object outlives this call; it is destroyed with the other statics at exit.
void WSNFe_Finalize() { WSNFe().Finalize(); }

}  // namespace vs::soap
