/*
 * Builds a second contract from the table text of ApisulLogProd, renaming its module line before
 * the parse. Everything else goes through ApisulLog(), which parses on its first call and then
 * keeps the result.
 */
#include "src/integrations/ApisulLog.h"

#include <string>

namespace vs::integrations {

const char* ApisulLogTable();  // ApisulLogProd.cpp

vs::soap::TContract& ApisulLog() {
  static const std::unique_ptr<vs::soap::TContract> contract = [] {
    // One table, two modules: only the module line differs.
    std::string table = ApisulLogTable();
    const std::string from = "contract ApisulLogProd";
    // The text must occur in the table: replace throws std::out_of_range when find gives npos.
    table.replace(table.find(from), from.size(), "contract ApisulLog");
    return vs::soap::TContract::Parse(table);
  }();
  return *contract;
}

const vs::soap::TInterfaceDecl& ISMP2() { return *ApisulLog().PortType(); }

void ApisulLog_Initialize() { ApisulLog().Initialize(); }
void ApisulLog_Finalize() { ApisulLog().Finalize(); }

}  // namespace vs::integrations
