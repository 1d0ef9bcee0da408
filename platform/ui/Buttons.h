#pragma once
// Bitmap buttons and speed buttons. Speed buttons are not windowed: they never take the focus
// and do not touch the form's ModalResult.

#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    TBitBtnKind Kind() const { return kind_; }
    // A kind other than bkCustom brings its caption and modal result, as Delphi's do.
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() { return &glyph_; }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout v) { layout_ = v; }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int v) { numGlyphs_ = v; }
    int Margin() const { return margin_; }
    void SetMargin(int v) { margin_ = v; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { spacing_ = v; }

private:
    TBitBtnKind kind_ = bkCustom;
    TBitmap glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    int numGlyphs_ = 1;
    int margin_ = -1;
    int spacing_ = 4;
};

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    // Buttons with the same GroupIndex (not 0) on one parent behave as radio buttons.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v) { allowAllUp_ = v; }
    TBitmap* Glyph() { return &glyph_; }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout v) { layout_ = v; }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int v) { numGlyphs_ = v; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    int Margin() const { return margin_; }
    void SetMargin(int v) { margin_ = v; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { spacing_ = v; }

    // A grouped button goes down (or up, when all may be up) before OnClick runs.
    void Click() override;

private:
    bool flat_ = false;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    TBitmap glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    int numGlyphs_ = 1;
    bool transparent_ = true;
    int margin_ = -1;
    int spacing_ = 4;
};
