// The delivery-paper options: both papers offered, preview or print answered with OK, nothing
// chosen refused, leaving answers cancel.

#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/testing/GTestUI.h"

using Comprovantes = vs::ui::UiTest;

// Runs the same dialogue three times with other final ticks and another closing button, checking
// both the modal result and the preview flag the caller reads.
TEST_F(Comprovantes, ChoicesAreAnsweredAndNothingChosenIsRefused) {
    struct Caso {
        bool entrega, canhotos;
        const char* botao;
        TModalResult resultado;
        bool visualiza;
    } casos[] = {{true, true, "B_Visualiza", mrOk, true},
                 {false, true, "B_Imprime", mrOk, false},
                 {true, false, "B_Sair", mrCancel, false}};
    for (const Caso& c : casos) {
        // A new form for each case, because the ticks are expected to start set.
        std::unique_ptr<TF_eDoc_Impressao_Comprovantes, TComponentFree> f(new TF_eDoc_Impressao_Comprovantes(nullptr));
        // Registered before ShowModal, which runs it.
        ui.ExpectModal<TF_eDoc_Impressao_Comprovantes>([&](TF_eDoc_Impressao_Comprovantes& d) {
            EXPECT_TRUE(d.cbxComprovanteEntrega->Checked());
            EXPECT_TRUE(d.cbxRelacaoCanhotos->Checked());
            EXPECT_EQ(d.B_Imprime->Caption(), "Im&prime");
            d.cbxComprovanteEntrega->SetChecked(false);
            d.cbxRelacaoCanhotos->SetChecked(false);
            ui.ExpectMessage("Não foi selecionado uma opção para impressão!").Type(mtWarning);
            d.B_Imprime->Click();
            // mrNone means the refusal left the form open, so the same script can go on to make
            // the real choice.
            EXPECT_EQ(d.ModalResult(), mrNone);
            d.cbxComprovanteEntrega->SetChecked(c.entrega);
            d.cbxRelacaoCanhotos->SetChecked(c.canhotos);
            // The cast is unchecked, so botao must name a speed button of the form.
            static_cast<TSpeedButton*>(d.FindComponent(c.botao))->Click();
        });
        EXPECT_EQ(f->ShowModal(), c.resultado) << c.botao;
        EXPECT_EQ(f->vVisualiza, c.visualiza) << c.botao;
    }
}
