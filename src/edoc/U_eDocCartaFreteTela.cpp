// TF_eDoc: the freight letters of the selected CT-e and their inbound invoices, through the
// letters' routines shared with the in-process screen.
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCartaFrete.h"

void TF_eDoc::imprimeCartaFrete(bool p_imprimir) {
    habilitarBotoes(false, false);
    struct Religa {
        TF_eDoc* f;
        ~Religa() { f->habilitarBotoes(true, false); }
    } religa{this};
    if (!CartaFrete) CartaFrete = new TCartaFreteEdoc(this);
    CartaFrete->imprimeCartaFrete(selecionarCTe(), p_imprimir);
}

void TF_eDoc::geraNotaEntradaCartaFrete() {
    if (CartaFrete) CartaFrete->geraNotaEntradaCartaFrete();
}
