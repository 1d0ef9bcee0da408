#pragma once
// The printers the workstation knows, as Delphi's Printer()->Printers lists them: the CUPS
// destinations (`lpstat -e`) unless a test or the host gave a list of its own.

#include <optional>
#include <string>
#include <vector>

namespace vs::ui {

std::vector<std::string> Printers();
// A list to report instead of the system's (std::nullopt: the system's again).
void SetPrinters(std::optional<std::vector<std::string>> List);

}  // namespace vs::ui
