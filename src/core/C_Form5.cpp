#include "src/core/C_Form5.h"

#include "platform/ui/cxGrid.h"

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    MontaSairForm(this, "Fechar a tela", "&Sair");
    B_Sair->SetLayout(blGlyphTop);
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
