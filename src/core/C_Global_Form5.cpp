#include "src/core/C_Global_Form5.h"

TF_Global_Form5::TF_Global_Form5(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("<Inserir um Título>");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    TFaixaBarra f = NovaFaixaBarra(this, 70, 26);
    Panel_ToolBar = f.Panel_ToolBar;
    Panel_TopToolBar = f.Panel_TopToolBar;
    ToolBar1 = f.ToolBar1;
    Bevel_Panel = f.Bevel_Panel;
    Panel_Separator_1 = NovoComponente<TPanel>(this, ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->SetBounds(0, 0, 1, 26);
    Panel_Separator_1->SetBevelOuter(bvNone);
}
