#pragma once
// Panels, bevels, images, radio groups and timers.
//
// Timers run on the clock of platform/rtl/Clock.h. A test moves time with
// vs::ui::AdvanceTime(ms): every timer due on the way fires at its moment (the clock reads
// that moment while the handler runs), as often as its interval fits. Moving the clock
// directly (vs::clock::Set / Advance) fires each timer that became due once, as a program
// that was busy for that long would see it. Application->ProcessMessages() fires the timers
// that are due by the clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v) { bevelOuter_ = v; }
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v) { bevelInner_ = v; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v) { bevelWidth_ = v; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }

private:
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    TFormBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

class TBevel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape v) { shape_ = v; }
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle v) { style_ = v; }

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// The bar a user drags to share the room of two aligned controls; it only holds its place.
class TSplitter : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    TPicture* Picture() { return &picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    bool Center() const { return center_; }
    void SetCenter(bool v) { center_ = v; }
    bool Proportional() const { return proportional_; }
    void SetProportional(bool v) { proportional_ = v; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }

private:
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

// A group of radio choices kept as one value, ItemIndex (-1: none). Changing ItemIndex, in
// code too, fires OnClick, as in Delphi. A disabled choice (Delphi's Buttons[i]->Enabled) is
// skipped by the arrows and cannot be picked by the user; code may still set it.
class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    TStrings* Items() { return items_.get(); }
    const TStrings* Items() const { return items_.get(); }
    int ItemIndex() const { return itemIndex_ < items_->Count() ? itemIndex_ : -1; }
    virtual void SetItemIndex(int Value);
    int Columns() const { return columns_; }
    void SetColumns(int v) { columns_ = v; }
    // Whether the user may change the choice (data-aware groups turn it off).
    virtual bool CanModify() const { return true; }
    // Choices are enabled unless disabled here (an index outside the items reads as disabled).
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

private:
    std::unique_ptr<TStringList> items_;
    std::vector<bool> disabled_;  // by index; missing entries are enabled
    int itemIndex_ = -1;
    int columns_ = 1;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    // Milliseconds; 0 stops the timer.
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;

    // Counting: enabled with an interval (it fires only when OnTimer is assigned).
    bool Active() const { return enabled_ && interval_ > 0; }
    // Milliseconds of the clock at which it fires next (when active).
    std::int64_t DueAt() const { return dueAt_; }

    // Runs the handler (what the timer does when it fires).
    void Timer();

private:
    friend struct TimerService;
    void Restart();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    std::int64_t dueAt_ = 0;
    std::uint64_t serial_ = 0;
};

namespace vs::ui {

// Moves the clock forward and fires every timer due on the way, each at its moment.
void AdvanceTime(std::int64_t milliseconds);
// Fires (once each) the timers due by the clock now.
void FireDueTimers();
// The clock in whole milliseconds, as the timers count.
std::int64_t ClockMilliseconds();
// Forgets every timer registration (the timers themselves stay); used by ResetState.
void ResetTimers();

}  // namespace vs::ui
