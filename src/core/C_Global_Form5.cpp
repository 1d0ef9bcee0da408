#include "src/core/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(TComponent* AOwner) : TForm(AOwner) {
    MontaJanelaBase(this);
    Panel_Separator_1 = NovoComponente<TPanel>(this, ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->SetBounds(0, 0, 1, 26);
    Panel_Separator_1->SetBevelOuter(bvNone);
}
