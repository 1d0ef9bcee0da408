#pragma once
// TFilter: the small OK/Cancel dialog of the older generation. Both buttons only close the
// form, so a modal TFilter returns "cancel" unless the derived dialog sets its own result in
// its OK handler. Enter acts as Tab (in a data grid it moves to the next column; a memo keeps
// it).

#include "src/core/C_Global_Form.h"

class TFilter : public TForm {
public:
    explicit TFilter(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};
