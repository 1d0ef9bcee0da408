/*
 * Parses the PamCard contract table once, on first use, and registers it at load. The first load
 * then registers its own entries for the execute operation, which have to come after those of the
 * table to take their place.
 */
#include "src/integrations/WS_PamCard.h"

#include "platform/net/SoapTypes.h"

namespace vs::integrations {

namespace {
const char* const kTable =
#include "src/integrations/WS_PamCard.contract.inc"
    ;
}  // namespace

vs::soap::TContract& WS_PamCard() {
  static const std::unique_ptr<vs::soap::TContract> contract = vs::soap::TContract::Parse(kTable);
  return *contract;
}

const vs::soap::TInterfaceDecl& WSTransacional() { return *WS_PamCard().PortType(); }

void WS_PamCard_Initialize() {
  // Read before Initialize so that a repeated load is told from the first; later loads only go
  // through Initialize and leave the corrected entries alone.
  const bool first = WS_PamCard().InitCounter() == 0;
  WS_PamCard().Initialize();
  if (!first) return;
  // The table's derived entries would name the reply "executeResult" and qualify it.
  auto& reg = vs::soap::InvRegistry();
  const auto& intf = WSTransacional();
  reg.RegisterMethodInfo(intf, "execute", "", vs::soap::MakeAttributeText({{"ReturnName", "return"}}),
                         vs::soap::IS_OPTN | vs::soap::IS_UNQL);
  reg.RegisterParamInfo(intf, "execute", "arg0", "", "", vs::soap::IS_UNQL);
  reg.RegisterParamInfo(intf, "execute", "return", "", vs::soap::MakeAttributeText({{"ArrayItemName", "fields"}}),
                        vs::soap::IS_UNQL);
}

void WS_PamCard_Finalize() { WS_PamCard().Finalize(); }

}  // namespace vs::integrations
