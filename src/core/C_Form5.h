#pragma once
// TF_Single_Form5: the plain window of the "5" generation. Like TF_Single_Form, with Enter
// as Tab except in a memo (which keeps its Enter) and in a DevExpress grid (which keeps it too);
// in a data grid Enter moves to the next column.

#include "src/core/C_Global_Form5.h"

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(TComponent* AOwner);

    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    // Closes the form.
    virtual void B_SairClick(TObject* Sender);
    // Clicks B_Sair.
    virtual void Sair1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
};
