/*
 * Builds a two-button bar and wires both buttons and the key press to virtual methods, so a
 * derived dialog changes what they do by overriding them.
 */
#include "src/core/C_Filter.h"

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Filter");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    MontaFaixaBarra(this, 76, 25);
    B_OK = NovoBotaoBarra(this, ToolBar1, "B_OK", "&OK", "", 76, 25);
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela = NovoBotaoBarra(this, ToolBar1, "B_Cancela", "&Cancela", "", 76, 25);
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter::B_OKClick(TObject*) { Close(); }

void TFilter::B_CancelaClick(TObject*) { Close(); }

void TFilter::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    TWinControl* c = ActiveControl();
    // Either case ends the handling here, so ProximoControle only gets the key for the remaining
    // controls.
    if (ProximaColunaGrid(c) || EhMemo(c)) return;
    ProximoControle(this, Key);
}
