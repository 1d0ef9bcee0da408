#pragma once
// The list form's print dispatch: the print entry named by the setting imprime_nota_entrada
// (KODRU.CONFIG_KODRU), looked up among the library's own print entries only.

#include <string>

#include "platform/rtl/SysUtils.h"

class TComponent;
class TRDprint;

using TRotinaImpressao = void (*)(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);

// Raised ("erro tratado") when the configured print routine is not one of the print entries.
class ErroCarregandoDll : public Exception {
public:
    using Exception::Exception;
};

// The layout routine of a print entry's export name (exactly as exported); null for any other.
TRotinaImpressao RotinaImpressaoNotaEntrada(const std::string& Exportacao);

// Calls the configured print entry with the list form, its printer and the invoice key; an
// empty or unknown name shows "Não foi possível executar a impressão da nota!".
void ImprimeNotaEntradaConfigurada(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada);
