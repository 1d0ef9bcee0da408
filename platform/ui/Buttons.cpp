/*
 * Gives bitmap buttons the caption and modal result of their kind, and makes speed buttons sharing
 * a GroupIndex act as one group. The group has no object of its own: its state is the down_ flags
 * of its buttons, which SetDown keeps in step.
 */
#include "platform/ui/Buttons.h"

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetKind(TBitBtnKind Value) {
    kind_ = Value;
    struct KindInfo {
        const char* caption;
        TModalResult result;
    };
    // Indexed by the kind's value, so the entries must stay in the order of TBitBtnKind.
    static const KindInfo kinds[] = {
        {"", mrNone},          {"OK", mrOk},       {"Cancel", mrCancel}, {"&Help", mrNone},
        {"&Yes", mrYes},       {"&No", mrNo},      {"&Close", mrNone},   {"Abort", mrAbort},
        {"&Retry", mrRetry},   {"&Ignore", mrIgnore}, {"&All", mrAll},
    };
    if (Value == bkCustom) return;
    const KindInfo& k = kinds[Value];
    SetCaption(k.caption);
    SetModalResult(k.result);
    if (Value == bkOK || Value == bkYes) SetDefault(true);
    if (Value == bkCancel || Value == bkNo) SetCancel(true);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDown(bool Value) {
    // A button outside a group cannot stay down.
    if (groupIndex_ == 0) Value = false;
    if (down_ == Value) return;
    if (down_ && !Value && !allowAllUp_) return;  // the last one down of a group stays down
    down_ = Value;
    if (Value && Parent()) {
        // The siblings' flags are written directly, because SetDown(false) would refuse to raise
        // them while allowAllUp_ is off.
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)))
                if (b != this && b->groupIndex_ == groupIndex_) b->down_ = false;
    }
}

void TSpeedButton::Click() {
    if (groupIndex_ != 0) {
        if (!down_)
            SetDown(true);
        else if (allowAllUp_)
            SetDown(false);
    }
    TGraphicControl::Click();
}
