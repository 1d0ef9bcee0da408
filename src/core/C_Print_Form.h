#pragma once
// TF_Print_Form: the base of the older report dialogs (selection fields plus "&Visualiza" and
// "&Imprime"). A derived dialog binds its preview and print work to the two buttons' OnClick
// (or overrides B_VisualizaClick / B_ImprimeClick); at creation the base keeps those handlers
// and puts guarded ones on the buttons: the value being typed reaches its field first, and a
// click while the previous one still runs is ignored.

#include <functional>

#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_Print_FormGuarda.h"

class TF_Print_Form : public TF_Global_Form {
public:
    explicit TF_Print_Form(TComponent* AOwner);

    TSpeedButton* B_Visualiza;
    TSpeedButton* B_Imprime;
    TToolButton* ToolButton1;
    TSpeedButton* B_Sair;
    TPrintDialog* PrintDialog1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Visualiza1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Sair1;

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_VisualizaClick(TObject* Sender) {}
    virtual void B_ImprimeClick(TObject* Sender) {}
    void B_SairClick(TObject* Sender) override;
    // The printer dialog (no button of the base is bound to it).
    virtual void B_ConfiguraClick(TObject* Sender);

    // A preview or print is running.
    bool BotaoClicado() const { return botoes_.BotaoClicado(); }

private:
    TGuardaBotoesImpressao botoes_;
};
