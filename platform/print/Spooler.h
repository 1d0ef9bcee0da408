#pragma once
// The printers' spooler as the system's paper-form code sees it: each printer's paper forms,
// its stored default settings, and the application's current printer with the device mode the
// next print uses. Tests install the printers they need; no printer is known by default.

#include <optional>
#include <string>
#include <vector>

namespace vs::print {

// A paper form; sizes in thousandths of a millimetre.
struct FormaPapel {
    std::string Nome;
    int Largura = 0, Altura = 0;
};

// The settings of a print: which fields are set and their values.
struct ModoDispositivo {
    std::string FormName;
    int PaperSize = 0;  // position of the form in the printer's list, from 1
    bool CampoFormName = false, CampoPaperSize = false, CampoPaperLength = false, CampoPaperWidth = false;
};

struct ImpressoraSpooler {
    std::string Nome, Driver, Porta;
    std::vector<FormaPapel> Formas;
    ModoDispositivo Padrao;  // the stored defaults
};

// The machine's printers.
std::vector<ImpressoraSpooler>& ImpressorasSpooler();
// The printer of that name; nullptr when the spooler knows none.
ImpressoraSpooler* AbreImpressora(const std::string& Nome);

// The application's printer: empty Nome when the application knows no printer; without a
// device mode the printer's stored defaults apply.
struct ImpressoraAplicacao {
    std::string Nome, Driver, Porta;
    std::optional<ModoDispositivo> Modo;
};
ImpressoraAplicacao& ImpressoraAtual();

}  // namespace vs::print
