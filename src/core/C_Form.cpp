#include "src/core/C_Form.h"

TF_Single_Form::TF_Single_Form(TComponent* AOwner) : TF_Global_Form(AOwner) {
    SetBorderStyle(bsSizeable);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetKeyPreview(true);
    B_Sair = NovoBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Cerra la pantalla", 70, 26);
    B_Sair->Font()->SetColor(clNavy);
    B_Sair->Font()->SetStyle(TFontStyles{fsBold});
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    PopupMenu3 = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu3");
    Sair1 = NovoItemMenu(this, PopupMenu3, "Sair1", "&Salir", "Esc");
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    SetPopupMenu(PopupMenu3);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

void TF_Single_Form::B_SairClick(TObject* Sender) {
    TF_Global_Form::B_SairClick(Sender);
    Close();
}

void TF_Single_Form::Sair1Click(TObject*) { B_Sair->Click(); }

void TF_Single_Form::FormCreate(TObject*) { Application->ProcessMessages(); }

void TF_Single_Form::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    if (ProximaColunaGrid(ActiveControl())) return;
    ProximoControle(this, Key);
}

void TF_Single_Form::FormShow(TObject*) {}

void TF_Single_Form::FormDestroy(TObject*) {}
