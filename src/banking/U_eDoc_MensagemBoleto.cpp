/*
 * Asks a three-way question in a modal dialog and hands the answer back as a modal result code.
 * ConfirmaMensagemBoleto builds the form, keeps it in the global F_eDoc_MensagemBoleto and blocks
 * in ShowModal. A click on a button copies that button's ModalResult into RespostaTela and closes
 * the form through the same global. The global must therefore stay set until ShowModal returns,
 * and the answer is read before the form is freed.
 */
#include "src/banking/U_eDoc_MensagemBoleto.h"

#include "src/core/C_Global_Form.h"

TF_eDoc_MensagemBoleto* F_eDoc_MensagemBoleto = nullptr;

TF_eDoc_MensagemBoleto::TF_eDoc_MensagemBoleto(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_eDoc_MensagemBoleto");
    SetCaption("Alerta");
    // With no border icons there is no close button in the title bar, so the three buttons are the
    // visible ways out.
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    SetClientWidth(709);
    SetClientHeight(257);
    Panel1 = NovoComponente<TPanel>(this, this, "Panel1");
    Panel2 = NovoComponente<TPanel>(this, this, "Panel2");
    lblMensagem = NovoComponente<TLabel>(this, Panel1, "lblMensagem");
    lblMensagem->SetCaption(
        "As notas selecionadas possuem Boletos Pendentes. \nDeseja Imprimir Boletos Prontos, Gerar e Imprimir Boletos "
        "Pendentes?\n\n Sim = Imprime Boletos Prontos, Gera e Imprime Boletos Pendentes\n Não = Imprime Boletos Prontos e Gera "
        "Boletos Pendentes Posteriormente\n Cancela = Cancela Operação. Não Gera e Não Imprime.");
    lblMensagem->Font()->SetName("Tahoma");
    lblMensagem->Font()->SetColor(clNavy);
    auto botao = [&](const char* nome, const char* titulo, TModalResult r, const char* dica, bool mostraDica) {
        auto* b = NovoComponente<TBitBtn>(this, Panel2, nome);
        b->SetCaption(titulo);
        b->SetModalResult(r);
        b->SetHint(dica);
        b->SetShowHint(mostraDica);
        b->Font()->SetStyle(TFontStyles{fsBold});
        return b;
    };
    btnSim = botao("btnSim", "Sim", mrYes,
                   "Imprimir Boletos já gerados anteriormente, executar automaticamente o processo do botão \"Gerar Boleto\" e "
                   "Imprimir Boletos Pendentes (se o processo for bem sucedido)",
                   true);
    btnNao = botao("btnNao", "Não", mrNo, "Imprimir Boletos Prontos", true);
    btnCancela = botao("btnCancela", "Cancela", mrCancel, "Cancelar a Operação. Não Gerar e Não Imprimir boletos. Fechar tela", false);
    btnSim->OnClick = [this](TObject* s) { btnSimClick(s); };
    btnNao->OnClick = [this](TObject* s) { btnNaoClick(s); };
    btnCancela->OnClick = [this](TObject* s) { btnCancelaClick(s); };
}

void TF_eDoc_MensagemBoleto::btnSimClick(TObject*) {
    // The answer is taken from the button itself, so the code given to botao in the constructor is
    // the single place that ties a button to its result.
    RespostaTela = btnSim->ModalResult();
    if (F_eDoc_MensagemBoleto) F_eDoc_MensagemBoleto->Close();
}
void TF_eDoc_MensagemBoleto::btnNaoClick(TObject*) {
    RespostaTela = btnNao->ModalResult();
    if (F_eDoc_MensagemBoleto) F_eDoc_MensagemBoleto->Close();
}
void TF_eDoc_MensagemBoleto::btnCancelaClick(TObject*) {
    RespostaTela = btnCancela->ModalResult();
    if (F_eDoc_MensagemBoleto) F_eDoc_MensagemBoleto->Close();
}

int ConfirmaMensagemBoleto() {
    F_eDoc_MensagemBoleto = Create<TF_eDoc_MensagemBoleto>(Application);
    // Frees the form and clears the global on each way out, an exception from ShowModal included.
    // It runs after r has been copied, so the return below does not touch the freed form.
    struct Libera {
        ~Libera() {
            F_eDoc_MensagemBoleto->Free();
            F_eDoc_MensagemBoleto = nullptr;
        }
    } libera;
    F_eDoc_MensagemBoleto->ShowModal();
    int r = F_eDoc_MensagemBoleto->RespostaTela;
    // Anything but yes or no becomes cancel: 6 gives 6, 7 gives 7, while 2 or 0 gives 2.
    return r == mrYes || r == mrNo ? r : mrCancel;
}
