#pragma once
// Page controls and tab sheets, tool bars, the rich edit (a log with a colour and style per
// line) and the date-time picker.
//
// Only the active page of a page control is visible, so the controls of the other pages cannot
// take the focus. Setting ActivePage in code fires nothing; a click on a tab (ClickTab, or
// Ctrl+Tab) asks OnChanging, then fires OnChange.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

class TPageControl;
class TMenuItem;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* Value);
    int PageIndex() const;
    void SetPageIndex(int Value);
    // A hidden tab cannot be clicked; the page itself can still be made active in code.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value) { tabVisible_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool v) { highlighted_ = v; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void Dismantle() override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
    bool highlighted_ = false;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The next (or previous) page, wrapping; with CheckTabVisible only pages whose tab shows.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // What Ctrl+Tab does: OnChanging, the next page, OnChange.
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // What a click on the page's tab does; false when OnChanging refused it.
    bool ClickTab(TTabSheet* Page);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    bool DialogKey(Word Key, TShiftState Shift) override;

protected:
    virtual bool CanChange();
    virtual void Change();
    void Dismantle() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

class TToolButton;

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v) { buttonWidth_ = v; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int v) { buttonHeight_ = v; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool v) { showCaptions_ = v; }
    // The tool buttons among the bar's controls, in control order.
    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;

private:
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    bool showCaptions_ = false;
};

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle v) { style_ = v; }
    bool Down() const { return down_; }
    void SetDown(bool v) { down_ = v; }
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool v) { grouped_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    TMenuItem* MenuItem() const { return menuItem_; }
    void SetMenuItem(TMenuItem* Value);

    // A check button toggles; then OnClick, else the action, else the linked menu item.
    void Click() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false;
    bool grouped_ = false;
    int imageIndex_ = -1;
    TMenuItem* menuItem_ = nullptr;
};

// ---------------------------------------------------------------- rich edit

class TCustomRichEdit;

// The attributes of the selection: with a selection they change its lines, without one they
// are the attributes the next added text takes.
class TTextAttributes {
public:
    explicit TTextAttributes(TCustomRichEdit* Owner, bool Selection) : owner_(Owner), selection_(Selection) {}
    TColor Color() const;
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }

private:
    TCustomRichEdit* owner_;
    bool selection_;
    std::string name_ = "MS Sans Serif";
    int size_ = 8;
};

struct TRichLineAttributes {
    TColor Color = clWindowText;
    TFontStyles Style;
};

class TCustomRichEdit : public TCustomMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;
    TTextAttributes* SelAttributes() { return &selAttributes_; }
    TTextAttributes* DefAttributes() { return &defAttributes_; }
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }

    // What a person sees of line Index: its colour and style.
    TRichLineAttributes LineAttributes(int Index) const;
    TColor LineColor(int Index) const { return LineAttributes(Index).Color; }

protected:
    void LinesChanged() override;

private:
    friend class TTextAttributes;
    void SyncAttributes();
    // Lines touched by the selection, as [first, last]; empty selection: first > last.
    std::pair<int, int> SelectedLines() const;
    std::vector<std::string> shadow_;
    std::vector<TRichLineAttributes> attrs_;
    TRichLineAttributes insert_;
    TRichLineAttributes default_;
    TTextAttributes selAttributes_;
    TTextAttributes defAttributes_;
    bool plainText_ = false;
};

class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};

// ---------------------------------------------------------------- date-time picker

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* AOwner);
    TDateTime DateTime() const { return dateTime_; }
    void SetDateTime(TDateTime Value);
    TDateTime Date() const;
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind v) { kind_ = v; }
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat v) { dateFormat_ = v; }
    // A FormatDateTime pattern; empty: the short date (or long time) format.
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& v) { format_ = v; }
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool v) { showCheckbox_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v) { minDate_ = v; }
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v) { maxDate_ = v; }

    // What picking a value does: the value changes (kept inside MinDate..MaxDate), then OnChange.
    void ChangeByUser(TDateTime Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnCloseUp;

    bool WantsKey(Word Key, TShiftState Shift) const override;

protected:
    std::string GetTextValue() const override;

private:
    TDateTime Clamp(TDateTime v) const;
    TDateTime dateTime_;
    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    std::string format_;
    bool showCheckbox_ = false;
    bool checked_ = true;
    TDateTime minDate_ = 0;
    TDateTime maxDate_ = 0;
};

// A progress bar: Position kept inside Min..Max. What a person sees is the position and the
// share of the way done.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {}
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt() { SetPosition(position_ + step_); }
    void StepBy(int Delta) { SetPosition(position_ + Delta); }
    // 0..100: how much of the way from Min to Max the position stands.
    int Percent() const;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
};
