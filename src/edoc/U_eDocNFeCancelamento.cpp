#include "src/edoc/U_eDocNFeCancelamento.h"

TF_eDocNFeCancelamento* F_eDocNFeCancelamento = nullptr;

namespace {
// Shared by every instance, as the manager installs it.
TInformacoesCancelamento g_informacoes;
}  // namespace

TF_eDocNFeCancelamento::TF_eDocNFeCancelamento(TComponent* AOwner, TQuery* Q_NFeSelecionada,
                                               TQuery* Q_ParametrosVendas, bool pTabRomaneioVisible,
                                               TInformacoesCancelamento pProcedure)
    : TF_eDocCancelamentoComum(AOwner),
      vQ_NFeSelecionada(Q_NFeSelecionada),
      vQ_ParametrosVendas(Q_ParametrosVendas),
      vTabRomaneioVisible(pTabRomaneioVisible) {
    SetName("F_eDocNFeCancelamento");
    g_informacoes = std::move(pProcedure);
    OnDestroy = [this](TObject*) { Destruindo(); };
}

TF_eDocNFeCancelamento::~TF_eDocNFeCancelamento() = default;

// Runs while the whole dialog still exists (Free), so the callback can read it.
void TF_eDocNFeCancelamento::Destruindo() {
    DesligaFiltro();
    Coleta();
    vReimprime = 0;
    vCancelar = false;
    if (g_informacoes) g_informacoes(this);
}

void TF_eDocNFeCancelamento::EntregaConfirmado() {
    vReimprime = imprime;
    vCancelar = true;
    if (g_informacoes) g_informacoes(this);
}
