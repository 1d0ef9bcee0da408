#pragma once
// TF_Single_Form: the plain window most older screens derive from. It adds the exit button
// B_Sair to the tool bar, Esc through the pop-up menu item Sair1, and Enter as Tab (in a data
// grid Enter moves to the next column; a memo gives Enter up too).

#include "src/core/C_Global_Form.h"

class TF_Single_Form : public TF_Global_Form {
public:
    explicit TF_Single_Form(TComponent* AOwner);

    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    // Runs TF_Global_Form's (which closes) and closes again.
    void B_SairClick(TObject* Sender) override;
    // Clicks B_Sair, so a screen that replaces B_SairClick gets it through Esc too.
    virtual void Sair1Click(TObject* Sender);
    // Lets the application process its pending messages before the screen goes on.
    virtual void FormCreate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
};
