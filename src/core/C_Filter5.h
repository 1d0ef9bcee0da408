#pragma once
// TFilter5: the small OK/Cancel dialog of the "5" generation. OK first takes the focus away
// from the focused editor (its exit handling runs and its value reaches its field) and then
// sets the modal result to OK; Cancel does the same with Cancel. Enter acts as Tab, in a memo
// too; in a data grid it moves to the next column.

#include "src/core/C_Global_Form.h"

class TFilter5 : public TForm {
public:
    explicit TFilter5(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
    TSpeedButton* SpeedButton2;  // &OK
    TSpeedButton* SpeedButton1;  // &Cancela

    virtual void SpeedButton2Click(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};
