/*
 * Keeps the SafeTrace contract as one table text built into the program and parsed on first use;
 * the port accessor and the load and unload hooks all share that single object.
 */
#include "src/integrations/WSIntegracaoSafeTrace.h"

namespace vs::integrations {

namespace {
const char* const kTable =
#include "src/integrations/WSIntegracaoSafeTrace.contract.inc"
    ;
}  // namespace

vs::soap::TContract& WSIntegracaoSafeTrace() {
  static const std::unique_ptr<vs::soap::TContract> contract = vs::soap::TContract::Parse(kTable);
  return *contract;
}

const vs::soap::TInterfaceDecl& LeitorCarnesWS() { return *WSIntegracaoSafeTrace().PortType(); }

void WSIntegracaoSafeTrace_Initialize() { WSIntegracaoSafeTrace().Initialize(); }
void WSIntegracaoSafeTrace_Finalize() { WSIntegracaoSafeTrace().Finalize(); }

}  // namespace vs::integrations
