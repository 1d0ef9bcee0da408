#pragma once
// TF_eDocNFeCancelamento: the cancellation dialog for the in-process e-document manager. The
// manager hands in its selection and sales-parameter queries and a callback, which is told the
// outcome at confirmation and again when the dialog is destroyed (then as not confirmed).

#include <functional>

#include "src/edoc/U_eDocCancelamento.h"

class TF_eDocNFeCancelamento;
using TInformacoesCancelamento = std::function<void(TF_eDocNFeCancelamento* Sender)>;

class TF_eDocNFeCancelamento : public TF_eDocCancelamentoComum {
public:
    TF_eDocNFeCancelamento(TComponent* AOwner, TQuery* Q_NFeSelecionada, TQuery* Q_ParametrosVendas,
                           bool pTabRomaneioVisible, TInformacoesCancelamento pProcedure);
    ~TF_eDocNFeCancelamento() override;

    TQuery* vQ_NFeSelecionada;
    TQuery* vQ_ParametrosVendas;
    bool vTabRomaneioVisible;
    int vReimprime = 0;
    bool vCancelar = false;

protected:
    TQuery* Selecao() override { return vQ_NFeSelecionada; }
    TQuery* ParametrosVendas() override { return vQ_ParametrosVendas; }
    bool TabRomaneioVisivel() override { return vTabRomaneioVisible; }
    void EntregaConfirmado() override;
    void EntregaSaida() override {}

private:
    void Destruindo();
};

extern TF_eDocNFeCancelamento* F_eDocNFeCancelamento;
