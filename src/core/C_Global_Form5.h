#pragma once
// TF_Global_Form5: the plain window of the "5" generation: the same white strip as
// TF_Global_Form, with the one-pixel separator Panel_Separator_1 in the tool bar.

#include "src/core/C_Global_Form.h"

class TF_Global_Form5 : public TForm {
public:
    explicit TF_Global_Form5(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;
    TBevel* Bevel_Panel;
};
