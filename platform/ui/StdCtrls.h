#pragma once
// Standard controls: labels, edits, memos, combo and list boxes, buttons, check boxes, radio
// buttons and group boxes.
//
// Events fire as in Delphi: an edit's OnChange on every change of its text, typed or set in
// code; a combo box's OnChange and OnSelect only when the user picks or types (setting
// ItemIndex or Text in code fires nothing); a check box's and radio button's OnClick whenever
// Checked changes, in code too; a button's click first sets its form's ModalResult to its own.
// Text positions (SelStart, SelLength, MaxLength) count characters.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"

// ---------------------------------------------------------------- labels

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    ~TCustomLabel() override;
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v) { layout_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TWinControl* focusControl_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------- edits

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    virtual bool ReadOnly() const { return readOnly_; }
    virtual void SetReadOnly(bool v) { readOnly_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase v);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char v) { passwordChar_ = v; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    // bsNone: drawn without its frame (a memo that reads as part of its window).
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v) { borderStyle_ = v; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    // Shown greyed inside the empty edit, never its text.
    const std::string& TextHint() const { return textHint_; }
    void SetTextHint(const std::string& v);

    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    std::string SelText() const;
    // Replaces the selection, as typing or pasting does.
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }

    TNotifyEvent OnChange;

    void DoEnter() override;
    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;
    // Why a text typed whole (in a browser, where no key is refused) would not all go into the
    // field, as the person reads it ("'abc' não é um número válido"); empty when it would.
    virtual std::string RefusalOf(const std::string&) const { return {}; }

protected:
    void TextChanged() override;
    virtual void Change();
    // Whether a typed character may go in (masks refuse some).
    virtual bool AcceptChar(char32_t) const { return true; }
    std::string ApplyCharCase(const std::string& s) const;
    void ClampSelection();
    // Characters the caret moves over (a mask counts every position).
    virtual int EditLength() const;
    // Typing at the end of the text: adds Tail where the control keeps its text, without
    // copying it (a long text typed key by key stays linear); false where the text is kept
    // otherwise (a mask), and the caller replaces the text whole.
    virtual bool AppendTyped(const std::string& Tail);

private:
    // The text's length in characters, counted once per change of the text.
    mutable int length_ = -1;
    int typedLength_ = -1;
    std::string textHint_;
    bool readOnly_ = false;
    int maxLength_ = 0;
    TEditCharCase charCase_ = ecNormal;
    char passwordChar_ = 0;
    bool autoSelect_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool modified_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    // The lines; changing them changes the text (and fires OnChange).
    TStrings* Lines() { return lines_.get(); }
    const TStrings* Lines() const { return lines_.get(); }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v) { scrollBars_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }

    void DoEnter() override;
    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyPress(char32_t& Key) override;

    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

protected:
    std::string GetTextValue() const override;
    void SetTextValue(const std::string& Value) override;
    bool AppendTyped(const std::string& Tail) override;
    virtual void LinesChanged();

private:
    std::unique_ptr<TStringList> lines_;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    TAlignment alignment_ = taLeftJustify;
    bool settingText_ = false;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// ---------------------------------------------------------------- combo and list boxes

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() { return items_.get(); }
    const TStrings* Items() const { return items_.get(); }
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v) { style_ = v; }
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v) { items_->SetSorted(v); }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v; }
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool v) { droppedDown_ = v; }
    void Clear();

    // What a user's pick of an item does: ItemIndex and Text follow, then OnClick and OnSelect
    // (or OnChange when there is no OnSelect).
    virtual void SelectByUser(int Index);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;

    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

protected:
    std::string GetTextValue() const override;
    void SetTextValue(const std::string& Value) override;
    virtual void Change();
    virtual void Select();

private:
    void ItemsChanged();
    std::unique_ptr<TStringList> items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    bool droppedDown_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() { return items_.get(); }
    const TStrings* Items() const { return items_.get(); }
    int Count() const { return items_->Count(); }
    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v) { items_->SetSorted(v); }
    void Clear();
    void ClearSelection();
    void SelectAll();

    // A user's click on an item: selection follows, then OnClick.
    void SelectByUser(int Index);

    bool WantsKey(Word Key, TShiftState Shift) const override;
    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

private:
    void ItemsChanged();
    std::unique_ptr<TStringList> items_;
    std::vector<bool> selected_;
    int itemIndex_ = -1;
    bool multiSelect_ = false;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------- buttons and choices

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }

private:
    bool wordWrap_ = false;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    // Enter clicks the default button unless another button has the focus.
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    // Esc clicks the cancel button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }

    // Sets the form's ModalResult to the button's, then OnClick (or the action).
    void Click() override;
    bool DialogKey(Word Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    virtual void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }

    // A user's click: unchecked -> checked (-> grayed when allowed) -> unchecked.
    virtual void Toggle();
    void DefaultKeyPress(char32_t& Key) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return checked_; }
    // Checking one unchecks the radio buttons beside it (same parent) and fires OnClick.
    void SetChecked(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    void DefaultKeyPress(char32_t& Key) override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

// ---------------------------------------------------------------- group boxes

class TCustomGroupBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
};
