#include "src/core/C_Form.h"

TF_Single_Form::TF_Single_Form(TComponent* AOwner) : TF_Global_Form(AOwner) {
    MontaSairForm(this, "Cerra la pantalla", "&Salir");
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    B_Sair->Font()->SetColor(clNavy);
    B_Sair->Font()->SetStyle(TFontStyles{fsBold});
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
