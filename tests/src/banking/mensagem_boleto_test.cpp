// The pending-boleto dialog: each button gives its answer; closing the window is a cancel.
#include <gtest/gtest.h>

#include "platform/ui/testing/GTestUI.h"
#include "src/banking/U_eDoc_MensagemBoleto.h"

using namespace vs::ui;

namespace {

class MensagemBoletoTeste : public UiTest {};

TEST_F(MensagemBoletoTeste, EachButtonGivesItsAnswerAndClosingIsACancel) {
    // "fechar" is no button: it falls through to the last branch below, which closes the window,
    // and it expects the same 2 as "Cancela".
    struct Caso {
        const char* acao;
        int resposta;
    } casos[] = {{"Sim", 6}, {"Não", 7}, {"Cancela", 2}, {"fechar", 2}};
    for (const Caso& c : casos) {
        // Names the action in a failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.acao);
        ui.ExpectModal<TF_eDoc_MensagemBoleto>([&](TF_eDoc_MensagemBoleto& f) {
            EXPECT_EQ(f.Caption(), "Alerta");
            std::string a = c.acao;
            if (a == "Sim") user::Click(f.btnSim);
            else if (a == "Não") user::Click(f.btnNao);
            else if (a == "Cancela") user::Click(f.btnCancela);
            else user::CloseForm(&f);
        });
        EXPECT_EQ(ConfirmaMensagemBoleto(), c.resposta);
        // The global form pointer must be null again after each round, so that it does not point
        // at a form already gone.
        EXPECT_EQ(F_eDoc_MensagemBoleto, nullptr);
    }
}

}  // namespace
