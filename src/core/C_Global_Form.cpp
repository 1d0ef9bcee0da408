#include "src/core/C_Global_Form.h"

#include <algorithm>

#include "platform/ui/DBGrids.h"

TSpeedButton* NovoBotaoBarra(TComponent* Owner, TWinControl* Barra, const std::string& Name, const std::string& Caption,
                             const std::string& Hint, int Width, int Height) {
    int left = 0;
    for (int i = 0; i < Barra->ControlCount(); ++i) left = std::max(left, Barra->Controls(i)->Left() + Barra->Controls(i)->Width());
    auto* b = NovoComponente<TSpeedButton>(Owner, Barra, Name);
    b->SetFlat(true);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->SetShowHint(!Hint.empty());
    b->SetBounds(left, 0, Width, Height);
    return b;
}

TToolButton* NovoDivisorBarra(TComponent* Owner, TWinControl* Barra, const std::string& Name) {
    int left = 0;
    for (int i = 0; i < Barra->ControlCount(); ++i) left = std::max(left, Barra->Controls(i)->Left() + Barra->Controls(i)->Width());
    auto* d = NovoComponente<TToolButton>(Owner, Barra, Name);
    d->SetStyle(tbsSeparator);
    d->SetBounds(left, 0, 8, 26);
    return d;
}

TMenuItem* NovoItemMenu(TComponent* Owner, TMenu* Menu, const std::string& Name, const std::string& Caption,
                        const std::string& ShortCut) {
    auto* item = NovoComponente<TMenuItem>(Owner, nullptr, Name);
    item->SetCaption(Caption);
    if (!ShortCut.empty()) item->SetShortCut(TextToShortCut(ShortCut));
    Menu->Items()->Add(item);
    return item;
}

TFaixaBarra NovaFaixaBarra(TCustomForm* Form, int ButtonWidth, int ButtonHeight, TWinControl* Container) {
    TFaixaBarra f{};
    f.Panel_ToolBar = NovoComponente<TPanel>(Form, Container ? Container : Form, "Panel_ToolBar");
    f.Panel_ToolBar->SetAlign(alTop);
    f.Panel_ToolBar->SetHeight(37);
    f.Panel_ToolBar->SetColor(clWhite);
    f.Panel_ToolBar->SetBevelOuter(bvNone);
    f.Panel_TopToolBar = NovoComponente<TPanel>(Form, f.Panel_ToolBar, "Panel_TopToolBar");
    f.Panel_TopToolBar->SetAlign(alTop);
    f.Panel_TopToolBar->SetHeight(5);
    f.Panel_TopToolBar->SetColor(clWhite);
    f.Panel_TopToolBar->SetBevelOuter(bvNone);
    f.ToolBar1 = NovoComponente<TToolBar>(Form, f.Panel_ToolBar, "ToolBar1");
    f.ToolBar1->SetAlign(alTop);
    f.ToolBar1->SetButtonWidth(ButtonWidth);
    f.ToolBar1->SetButtonHeight(ButtonHeight);
    f.ToolBar1->SetHeight(ButtonHeight);
    f.ToolBar1->SetColor(clWhite);
    f.ToolBar1->SetFlat(true);
    f.ToolBar1->SetShowCaptions(true);
    f.Bevel_Panel = NovoComponente<TBevel>(Form, f.Panel_ToolBar, "Bevel_Panel");
    f.Bevel_Panel->SetAlign(alBottom);
    f.Bevel_Panel->SetShape(bsBottomLine);
    f.Bevel_Panel->SetHeight(2);
    return f;
}

TF_Global_Form::TF_Global_Form(TComponent* AOwner) : TForm(AOwner) { MontaJanelaBase(this); }

void TF_Global_Form::B_SairClick(TObject*) { Close(); }

void ProximoControle(TCustomForm* Form, char32_t& Key) {
    Key = 0;
    Form->SelectNext(Form->ActiveControl(), true, true);
}

bool ProximaColunaGrid(TWinControl* Control) {
    auto* grid = dynamic_cast<TDBGrid*>(Control);
    if (!grid) return false;
    int i = grid->SelectedIndex();
    grid->SetSelectedIndex(i < grid->FieldCount() - 1 ? i + 1 : 0);
    return true;
}

bool EhMemo(const TWinControl* Control) { return dynamic_cast<const TCustomMemo*>(Control) != nullptr; }
