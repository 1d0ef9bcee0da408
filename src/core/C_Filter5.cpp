/*
 * Builds an OK/Cancela dialog whose buttons end ShowModal through the modal result, while Enter
 * walks the focus through the controls.
 */
#include "src/core/C_Filter5.h"

TFilter5::TFilter5(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Filter5");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    MontaFaixaBarra(this, 70, 26);
    SpeedButton2 = NovoBotaoBarra(this, ToolBar1, "SpeedButton2", "&OK", "", 70, 26);
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton1 = NovoBotaoBarra(this, ToolBar1, "SpeedButton1", "&Cancela", "", 70, 26);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter5::SpeedButton2Click(TObject*) {
    // Must stay before the modal result: the caller reads the fields once ShowModal returns, so
    // the edited value has to be there by then.
    SetActiveControl(nullptr);
    SetModalResult(mrOk);
}

void TFilter5::SpeedButton1Click(TObject*) {
    SetActiveControl(nullptr);
    SetModalResult(mrCancel);
}

void TFilter5::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    if (ProximaColunaGrid(ActiveControl())) return;
    // With nothing focused there is no starting point for the move, so the key is left alone.
    if (!ActiveControl()) return;
    try {
        ProximoControle(this, Key);
    } catch (Exception&) {
        // A refusal while the focus moves leaves it where it was.
    }
}
