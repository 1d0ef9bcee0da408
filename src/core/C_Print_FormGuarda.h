#pragma once
// The guard both generations of report dialogs put on their preview and print buttons: the
// derived dialog's click handlers are kept, and the buttons get guarded ones in their place.
// A guarded click first takes the focus away from the active control (so the value being typed
// reaches its field), is ignored while the previous click still runs, and clears that state
// again whatever the handler does.

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"

class TGuardaBotoesImpressao {
public:
    // Takes over the buttons' current handlers. Called once, from the form's creation.
    void Instala(TForm* Form, TSpeedButton* Visualiza, TSpeedButton* Imprime) {
        form_ = Form;
        eventoVisualizaFilho_ = Visualiza->OnClick;
        eventoImprimeFilho_ = Imprime->OnClick;
        Visualiza->OnClick = [this](TObject* s) { Guardado(eventoVisualizaFilho_, s); };
        Imprime->OnClick = [this](TObject* s) { Guardado(eventoImprimeFilho_, s); };
        botaoClicado_ = false;
    }

    // A preview or print is running.
    bool BotaoClicado() const { return botaoClicado_; }

private:
    void Guardado(TNotifyEvent& Evento, TObject* Sender) {
        form_->SetActiveControl(nullptr);
        if (botaoClicado_) return;
        botaoClicado_ = true;
        struct Limpa {
            bool& b;
            ~Limpa() { b = false; }
        } limpa{botaoClicado_};
        if (Evento) Evento(Sender);
    }

    TForm* form_ = nullptr;
    bool botaoClicado_ = false;
    TNotifyEvent eventoVisualizaFilho_;
    TNotifyEvent eventoImprimeFilho_;
};

// The events both generations wire alike: the tool bar's three buttons, the creation (which
// installs the guard) and Enter.
template <class Dialogo>
void LigaEventosImpressao(Dialogo* f) {
    f->B_Visualiza->OnClick = [f](TObject* s) { f->B_VisualizaClick(s); };
    f->B_Imprime->OnClick = [f](TObject* s) { f->B_ImprimeClick(s); };
    f->B_Sair->OnClick = [f](TObject* s) { f->B_SairClick(s); };
    f->OnCreate = [f](TObject* s) { f->FormCreate(s); };
    f->OnKeyPress = [f](TObject* s, char32_t& k) { f->FormKeyPress(s, k); };
}
