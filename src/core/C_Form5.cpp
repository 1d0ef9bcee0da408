#include "src/core/C_Form5.h"

#include "platform/ui/cxGrid.h"

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    SetBorderStyle(bsSizeable);
    SetKeyPreview(true);
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a tela", 70, 26);
    B_Sair->SetLayout(blGlyphTop);
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    PopupMenu3 = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu3");
    Sair1 = NovoItemMenu(this, PopupMenu3, "Sair1", "&Sair", "Esc");
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    SetPopupMenu(PopupMenu3);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

void TF_Single_Form5::B_SairClick(TObject*) { Close(); }

void TF_Single_Form5::Sair1Click(TObject*) { B_Sair->Click(); }

void TF_Single_Form5::FormCreate(TObject*) { Application->ProcessMessages(); }

void TF_Single_Form5::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    TWinControl* c = ActiveControl();
    if (ProximaColunaGrid(c)) return;
    if (EhMemo(c) || IsGridSite(c)) return;
    ProximoControle(this, Key);
}

void TF_Single_Form5::FormShow(TObject*) {}

void TF_Single_Form5::FormDestroy(TObject*) {}
