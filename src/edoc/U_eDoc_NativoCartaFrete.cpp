// TF_eDoc_Nativo: the printings of freight letters and the inbound invoices they give rise to,
// through the letters' routines shared with the manager-service screen.
#include "src/edoc/U_eDocCartaFrete.h"
#include "src/edoc/U_eDoc_Nativo.h"

void TF_eDoc_Nativo::RegistraEmissaoCartaFrete(double sequencial) { CartaFrete->registrarEmissaoCartaFrete(sequencial); }

void TF_eDoc_Nativo::imprimeCartaFrete(bool imprimir) {
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc_Nativo* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    CartaFrete->imprimeCartaFrete(selecionarCTe(), imprimir);
}

void TF_eDoc_Nativo::ImprimeCartaFreteReimpressao(bool imprimir) { CartaFrete->controlarReimpressaoCartaFrete(imprimir); }

void TF_eDoc_Nativo::geraNotaEntradaCartaFrete() { CartaFrete->geraNotaEntradaCartaFrete(); }
