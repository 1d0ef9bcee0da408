// The print dispatch by the setting imprime_nota_entrada.

#include "src/print_layouts/U_Impressao_Despacho.h"

#include <cstring>

#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/print_layouts/U_Impressao_Entradas.h"

namespace {

struct TEntrada {
    const char* Exportacao;
    TRotinaImpressao Rotina;
};

// Turns each routine of the list into its name as text plus its address, so the setting must match
// the routine's identifier exactly, upper and lower case included.
#define VS_ENTRADA(Export, Rotina) {#Export, &Rotina},
const TEntrada kEntradas[] = {VS_ENTRADAS_IMPRESSAO(VS_ENTRADA)};
#undef VS_ENTRADA

}  // namespace

TRotinaImpressao RotinaImpressaoNotaEntrada(const std::string& Exportacao) {
    for (const auto& e : kEntradas)
        if (Exportacao == e.Exportacao) return e.Rotina;
    return nullptr;
}

void ImprimeNotaEntradaConfigurada(TComponent* Owner, TRDprint* RDprint, double SequencialNotaEntrada) {
    TRotinaImpressao rotina = nullptr;
    // A name not in the table is thrown as the same error the handler catches, giving one message
    // for both. The routine itself runs after the try block, so its own errors reach the caller.
    try {
        rotina = RotinaImpressaoNotaEntrada(Trim(VarToStr(ValorConfiguracao("imprime_nota_entrada"))));
        if (!rotina) throw ErroCarregandoDll("erro tratado");
    } catch (const ErroCarregandoDll&) {
        MessageDlg("Não foi possível executar a impressão da nota!", mtError, {mbOK});
        return;
    }
    rotina(Owner, RDprint, SequencialNotaEntrada);
}
