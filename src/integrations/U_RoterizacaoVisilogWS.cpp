/*
 * Parses the included contract table once, on the first call, and keeps that one contract for the
 * life of the program; the port type and the Initialize and Finalize calls all work on it.
 */
#include "src/integrations/U_RoterizacaoVisilogWS.h"

namespace vs::integrations {

namespace {
const char* const kTable =
#include "src/integrations/U_RoterizacaoVisilogWS.contract.inc"
    ;
}  // namespace

vs::soap::TContract& U_RoterizacaoVisilogWS() {
  static const std::unique_ptr<vs::soap::TContract> contract = vs::soap::TContract::Parse(kTable);
  return *contract;
}

const vs::soap::TInterfaceDecl& VisiLog_Rotas_PRO_WSSoap() { return *U_RoterizacaoVisilogWS().PortType(); }

void U_RoterizacaoVisilogWS_Initialize() { U_RoterizacaoVisilogWS().Initialize(); }
void U_RoterizacaoVisilogWS_Finalize() { U_RoterizacaoVisilogWS().Finalize(); }

}  // namespace vs::integrations
