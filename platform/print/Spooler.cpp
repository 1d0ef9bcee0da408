/*
 * Holds the printer list and the current printer as shared function statics, each built on first
 * use.
 */
#include "platform/print/Spooler.h"

namespace vs::print {

std::vector<ImpressoraSpooler>& ImpressorasSpooler() {
    static std::vector<ImpressoraSpooler> impressoras;
    return impressoras;
}

// The result points into the vector, so growing the list can invalidate it.
ImpressoraSpooler* AbreImpressora(const std::string& Nome) {
    for (ImpressoraSpooler& i : ImpressorasSpooler())
        if (i.Nome == Nome) return &i;
    return nullptr;
}

ImpressoraAplicacao& ImpressoraAtual() {
    static ImpressoraAplicacao atual;
    return atual;
}

}  // namespace vs::print
