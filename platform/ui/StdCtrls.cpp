/*
 * Keeps the text, items, selection and check state of labels, edits, memos, combo boxes, list
 * boxes and buttons in plain members, and raises their events when these change. Typing in an edit
 * or memo ends in SetSelText, which changes the text; TextChanged then drops the caret to the
 * start and raises OnChange, so the caret is placed afterwards. The memo, combo box and list box
 * each own a string list whose OnChange calls back into the control to keep its text, index or
 * flags in step with the lines.
 */
#include "platform/ui/StdCtrls.h"

#include <algorithm>

#include "platform/rtl/Encoding.h"
#include "platform/ui/Forms.h"

namespace {

// Text is held as UTF-8, while caret positions and lengths count code points. Edits by position
// therefore go through UTF-32, where one element is one code point and no character can be cut in
// half.
std::u32string U32(const std::string& s) { return Utf8ToUtf32(s); }
std::string U8(const std::u32string& s) { return Utf32ToUtf8(s); }

}  // namespace

// ---------------------------------------------------------------- TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetWidth(65);
    SetHeight(13);
}

TCustomLabel::~TCustomLabel() = default;

// The free notification makes Notification run when the target control is destroyed, which clears
// the pointer. The old target is released first, so that it no longer reports to this label.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (focusControl_ == Value) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = Value;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

// ---------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetTextHint(const std::string& v) { textHint_ = v; }

// Existing text is converted at once. Going back to ecNormal leaves it as it is, since the
// original case is not kept.
void TCustomEdit::SetCharCase(TEditCharCase v) {
    charCase_ = v;
    if (v != ecNormal) SetText(ApplyCharCase(Text()));
}

std::string TCustomEdit::ApplyCharCase(const std::string& s) const {
    switch (charCase_) {
        case ecUpperCase: return AnsiUpperCase(s);
        case ecLowerCase: return AnsiLowerCase(s);
        default: return s;
    }
}

// The length is counted once and cached; a negative length_ means unknown. Code that changes text_
// must go through TextChanged, or the cached value goes stale.
int TCustomEdit::EditLength() const {
    if (length_ < 0) length_ = Length(Text());
    return length_;
}

bool TCustomEdit::AppendTyped(const std::string& Tail) {
    // Computed before the tail is added: if the length is not cached yet, EditLength counts the
    // text now, and doing so after the append would count the tail twice. TextChanged moves this
    // value into length_, which spares a recount of a long text at each typed character.
    typedLength_ = EditLength() + Length(Tail);
    text_ += Tail;
    TextChanged();
    return true;
}

// The start is clamped first because the room left for the length depends on it. With 5
// characters, start 3 and length 10 become start 3 and length 2.
void TCustomEdit::ClampSelection() {
    int len = EditLength();
    selStart_ = std::clamp(selStart_, 0, len);
    selLength_ = std::clamp(selLength_, 0, len - selStart_);
}

// Moving the start drops the selection, so a caller that wants a range sets the start first and
// the length second.
void TCustomEdit::SetSelStart(int v) {
    selStart_ = v;
    selLength_ = 0;
    ClampSelection();
}

void TCustomEdit::SetSelLength(int v) {
    selLength_ = v;
    ClampSelection();
}

std::string TCustomEdit::SelText() const {
    std::u32string t = U32(Text());
    return U8(t.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)));
}

void TCustomEdit::SetSelText(const std::string& Value) {
    ClampSelection();
    // Typing at the very end takes the short path through AppendTyped, with no conversion of the
    // whole text. The caret is then read from EditLength again, because TextChanged has set it to
    // 0 and an OnChange handler may have changed the text.
    if (selLength_ == 0 && !Value.empty() && selStart_ == EditLength() && AppendTyped(Value)) {
        selStart_ = EditLength();
        selLength_ = 0;
        return;
    }
    std::u32string t = U32(Text());
    std::u32string ins = U32(Value);
    // Replaces the selection, or inserts when it is empty. In "abcd" with start 1 and length 2,
    // inserting "x" gives "axd" and a caret of 1 + 1 = 2.
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), ins);
    int caret = selStart_ + static_cast<int>(ins.size());
    std::string nt = U8(t);
    // Typing over a selection with the same characters changes nothing, so only the caret moves
    // and no change event is raised.
    if (nt == Text()) {
        selStart_ = caret;
        selLength_ = 0;
        return;
    }
    SetTextValue(nt);
    // Set after the text, because TextChanged puts the caret at 0. The clamp that follows covers a
    // handler that has shortened the text in the meantime.
    selStart_ = caret;
    selLength_ = 0;
    ClampSelection();
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = EditLength();
}

void TCustomEdit::TextChanged() {
    // typedLength_ is -1 except just after AppendTyped, so any other change marks the length as
    // unknown and the next EditLength counts again.
    length_ = typedLength_;
    typedLength_ = -1;
    // Text set as a whole puts the caret at the start, as the window does.
    selStart_ = 0;
    selLength_ = 0;
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    // Entering by keyboard selects everything, so that typing replaces the old value; with the
    // mouse the selection is left alone.
    if (autoSelect_ && !MouseFocus()) SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TCustomEdit::DefaultKeyDown(Word& Key, TShiftState Shift) {
    int len = EditLength();
    switch (Key) {
        case VK_DELETE:
            if (ReadOnly()) return;
            ClampSelection();
            // With nothing selected, Delete selects the character after the caret and removes it
            // as a selection. At the end of the text there is none, and modified_ stays as it was.
            if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
            if (selLength_ > 0) {
                SetSelText("");
                modified_ = true;
            }
            break;
        case VK_HOME: SetSelStart(0); break;
        case VK_END: SetSelStart(len); break;
        // With a selection, Left and Right collapse it to its start or end instead of moving by
        // one. For start 2 and length 3, Left gives 2 and Right gives 5. SetSelStart clamps at
        // both ends of the text.
        case VK_LEFT: SetSelStart(selStart_ - (selLength_ > 0 ? 0 : 1)); break;
        case VK_RIGHT: SetSelStart(selStart_ + (selLength_ > 0 ? selLength_ : 1)); break;
        default: break;
    }
    (void)Shift;
}

void TCustomEdit::DefaultKeyPress(char32_t& Key) {
    if (ReadOnly()) return;
    ClampSelection();
    if (Key == 8) {
        // Backspace turns the character before the caret into a one-character selection, then
        // deletes it the same way as a real one.
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        if (selLength_ > 0) {
            SetSelText("");
            modified_ = true;
        }
        return;
    }
    if (Key < 32) return;
    if (!AcceptChar(Key)) return;
    std::string ch = ApplyCharCase(CodePointToUtf8(Key));
    // The selected characters are about to be replaced, so they do not count. With a limit of 10,
    // a full text and 2 characters selected, 10 - 2 + 1 = 9 and the key is accepted.
    if (maxLength_ > 0 && EditLength() - selLength_ + 1 > maxLength_) return;
    SetSelText(ch);
    modified_ = true;
}

// ---------------------------------------------------------------- TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TStringList>()) {
    lines_->OnChange = [this](TStringList*) { LinesChanged(); };
    SetBounds(0, 0, 185, 89);
}

// Unhooked first, so that the list cannot call back into a memo that is being destroyed.
TCustomMemo::~TCustomMemo() { lines_->OnChange = nullptr; }

std::string TCustomMemo::GetTextValue() const { return text_; }

void TCustomMemo::SetTextValue(const std::string& Value) {
    // The text is what the window holds; the lines are a view of it.
    if (Value == text_) return;
    text_ = Value;
    // While the flag is set, LinesChanged ignores the list's events. Otherwise it would rebuild
    // text_ from the lines and lose the line breaks as they were given. The flag is also cleared
    // on an exception, or later edits of the lines would be ignored.
    settingText_ = true;
    try {
        lines_->SetText(Value);
    } catch (...) {
        settingText_ = false;
        throw;
    }
    settingText_ = false;
    TextChanged();
}

bool TCustomMemo::AppendTyped(const std::string& Tail) {
    settingText_ = true;
    try {
        // The lines are brought up to date before text_ grows, hence text_ + Tail when the list
        // cannot append in place. The inherited call then extends text_ and raises the change.
        if (!lines_->AppendToText(Tail)) lines_->SetText(text_ + Tail);
    } catch (...) {
        settingText_ = false;
        throw;
    }
    settingText_ = false;
    return TCustomEdit::AppendTyped(Tail);
}

// Handles edits made directly to the lines. They are joined with CR LF between them and none after
// the last, so "a" and "b" give "a\r\nb".
void TCustomMemo::LinesChanged() {
    if (settingText_) return;
    std::string s;
    for (int i = 0; i < lines_->Count(); ++i) {
        if (i) s += "\r\n";
        s += lines_->Strings(i);
    }
    if (s == text_) return;
    text_ = s;
    TextChanged();
}

// Goes past TCustomEdit::DoEnter on purpose of behaviour: entering a memo does not select its
// whole text.
void TCustomMemo::DoEnter() { TWinControl::DoEnter(); }

bool TCustomMemo::WantsKey(Word Key, TShiftState Shift) const {
    if (Key == VK_RETURN) return wantReturns_;
    if (Key == VK_TAB) return wantTabs_ && !Shift.Contains(ssCtrl);
    return TCustomEdit::WantsKey(Key, Shift);
}

void TCustomMemo::DefaultKeyPress(char32_t& Key) {
    // Return and Tab are handled here because the inherited method drops every code below 32
    // except Backspace. When they are not wanted or the memo is read-only, nothing is inserted.
    if (Key == 13) {
        if (wantReturns_ && !ReadOnly()) {
            SetSelText("\r\n");
            SetModified(true);
        }
        return;
    }
    if (Key == 9) {
        if (wantTabs_ && !ReadOnly()) {
            SetSelText("\t");
            SetModified(true);
        }
        return;
    }
    TCustomEdit::DefaultKeyPress(Key);
}

bool TCustomMemo::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Lines")) {
        SetText(Value);
        return true;
    }
    return TCustomEdit::SetPropertyText(Property, Value);
}

bool TCustomMemo::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Lines")) {
        Value = GetTextValue();
        return true;
    }
    return TCustomEdit::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TStringList>()) {
    items_->OnChange = [this](TStringList*) { ItemsChanged(); };
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() { items_->OnChange = nullptr; }

void TCustomComboBox::ItemsChanged() {
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
}

int TCustomComboBox::ItemIndex() const { return itemIndex_ < items_->Count() ? itemIndex_ : -1; }

// An index out of range becomes -1. In the styles with their own text, the text follows the index
// and is emptied by -1. No event is raised here; that is left to SelectByUser.
void TCustomComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= items_->Count()) Value = -1;
    itemIndex_ = Value;
    if (style_ != csDropDownList) text_ = Value >= 0 ? items_->Strings(Value) : std::string();
}

std::string TCustomComboBox::GetTextValue() const {
    if (style_ == csDropDownList) {
        int i = ItemIndex();
        return i >= 0 ? items_->Strings(i) : std::string();
    }
    return text_;
}

// A drop-down list stores only the index, so a value not among the items leaves it with no
// selection and an empty text. The other styles keep the value and take the index of a matching
// item, or -1.
void TCustomComboBox::SetTextValue(const std::string& Value) {
    int i = Value.empty() ? -1 : items_->IndexOf(Value);
    if (style_ == csDropDownList) {
        itemIndex_ = i;
        return;
    }
    text_ = Value;
    itemIndex_ = i;
}

void TCustomComboBox::Clear() {
    text_.clear();
    items_->Clear();
    itemIndex_ = -1;
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

// The index is set before Click and Select, so handlers see the new item. Select raises OnSelect,
// or OnChange when there is no OnSelect handler.
void TCustomComboBox::SelectByUser(int Index) {
    SetItemIndex(Index);
    Click();
    Select();
}

bool TCustomComboBox::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TCustomComboBox::DefaultKeyDown(Word& Key, TShiftState) {
    if (Key != VK_UP && Key != VK_DOWN) return;
    int n = items_->Count();
    if (n == 0) return;
    int i = ItemIndex();
    // With no selection (-1), either arrow picks item 0. At the first or last item the result
    // equals the current index and no event is raised.
    int next = Key == VK_DOWN ? std::min(i + 1, n - 1) : std::max(i - 1, 0);
    if (next != i) SelectByUser(next);
}

void TCustomComboBox::DefaultKeyPress(char32_t& Key) {
    if (style_ == csDropDownList) {
        // Typing a letter picks the next item starting with it.
        if (Key < 32) return;
        std::string ch = CodePointToUtf8(Key);
        int n = items_->Count();
        int cur = ItemIndex();
        for (int k = 1; k <= n; ++k) {
            // The search starts after the current item and wraps round. With 4 items and item 2
            // current it tries 3, 0, 1 and 2; ending on the current item itself raises no event.
            int i = (cur + k + n) % n;
            if (AnsiStartsText(ch, items_->Strings(i))) {
                if (i != cur) SelectByUser(i);
                return;
            }
        }
        return;
    }
    // The editable styles have no caret: typing adds at the end and Backspace removes the last
    // code point. The index then follows the text, as with SetTextValue.
    std::u32string t = U32(text_);
    if (Key == 8) {
        if (!t.empty()) t.pop_back();
    } else if (Key >= 32) {
        if (maxLength_ > 0 && static_cast<int>(t.size()) >= maxLength_) return;
        t.push_back(Key);
    } else {
        return;
    }
    text_ = U8(t);
    itemIndex_ = items_->IndexOf(text_);
    Change();
}

bool TCustomComboBox::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Items")) {
        // Saved first, because replacing the items can reset itemIndex_ through ItemsChanged. The
        // selection is restored by position, not by text: index 2 survives only if the new list
        // has at least 3 items.
        int i = itemIndex_;
        items_->SetText(Value);
        SetItemIndex(i < items_->Count() ? i : -1);
        return true;
    }
    return TWinControl::SetPropertyText(Property, Value);
}

bool TCustomComboBox::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Items")) {
        Value = items_->Text();
        return true;
    }
    return TWinControl::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TStringList>()) {
    items_->OnChange = [this](TStringList*) { ItemsChanged(); };
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() { items_->OnChange = nullptr; }

// Keeps selected_ at one flag per item. A new item count clears all flags, after which single
// selection is marked again from itemIndex_; the index must be corrected before it is used there.
void TCustomListBox::ItemsChanged() {
    std::size_t n = static_cast<std::size_t>(items_->Count());
    if (selected_.size() != n) selected_.assign(n, false);
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    if (!multiSelect_ && itemIndex_ >= 0) selected_[static_cast<std::size_t>(itemIndex_)] = true;
}

int TCustomListBox::ItemIndex() const { return itemIndex_ < items_->Count() ? itemIndex_ : -1; }

void TCustomListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= items_->Count()) Value = -1;
    selected_.assign(static_cast<std::size_t>(items_->Count()), false);
    itemIndex_ = Value;
    if (Value >= 0) selected_[static_cast<std::size_t>(Value)] = true;
}

void TCustomListBox::SetMultiSelect(bool v) {
    multiSelect_ = v;
    // Leaving multiple selection keeps only the current item, since SetItemIndex clears all the
    // other flags.
    if (!v) SetItemIndex(ItemIndex());
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= items_->Count()) throw EListError("List index out of bounds");
    return static_cast<std::size_t>(Index) < selected_.size() && selected_[static_cast<std::size_t>(Index)];
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    if (Index < 0 || Index >= items_->Count()) throw EListError("List index out of bounds");
    selected_.resize(static_cast<std::size_t>(items_->Count()), false);
    // In single selection the flag and itemIndex_ must agree, so both go through SetItemIndex.
    // Deselecting an item that is not the current one does nothing.
    if (!multiSelect_) {
        if (Value)
            SetItemIndex(Index);
        else if (Index == itemIndex_)
            SetItemIndex(-1);
        return;
    }
    selected_[static_cast<std::size_t>(Index)] = Value;
}

// Returns -1 in single selection, not 0 or 1, so callers must not take the result as a count
// without checking the mode.
int TCustomListBox::SelCount() const {
    if (!multiSelect_) return -1;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TCustomListBox::Clear() {
    items_->Clear();
    itemIndex_ = -1;
    selected_.clear();
}

void TCustomListBox::ClearSelection() {
    selected_.assign(static_cast<std::size_t>(items_->Count()), false);
    if (!multiSelect_) itemIndex_ = -1;
}

void TCustomListBox::SelectAll() {
    if (multiSelect_) selected_.assign(static_cast<std::size_t>(items_->Count()), true);
}

void TCustomListBox::SelectByUser(int Index) {
    // In multiple selection a user's pick toggles the item and leaves the others alone. resize
    // keeps the existing flags, where assign would clear them.
    if (multiSelect_ && Index >= 0 && Index < items_->Count()) {
        selected_.resize(static_cast<std::size_t>(items_->Count()), false);
        selected_[static_cast<std::size_t>(Index)] = !selected_[static_cast<std::size_t>(Index)];
        itemIndex_ = Index;
    } else {
        SetItemIndex(Index);
    }
    Click();
}

bool TCustomListBox::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

bool TCustomListBox::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Items")) {
        items_->SetText(Value);
        return true;
    }
    return TWinControl::SetPropertyText(Property, Value);
}

bool TCustomListBox::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Items")) {
        Value = items_->Text();
        return true;
    }
    return TWinControl::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- buttons

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
    // Set before the inherited Click, so that what runs there can still change the form's result.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::DialogKey(Word Key, TShiftState Shift) {
    if (!Shift.Empty()) return false;
    bool active = false;
    if (Key == VK_RETURN) {
        TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // When a button has the focus, Enter belongs to that button and the default one stays out.
        // With the focus on any other control, the default button answers.
        active = dynamic_cast<TButton*>(focused) ? focused == this : default_;
    } else if (Key == VK_ESCAPE) {
        active = cancel_;
    }
    if (!active || !CanFocus()) return false;
    Click();
    return true;
}

void TButton::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') Click();
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

// Code that sets the state raises Click just as the user does; setting the present state again
// raises nothing.
void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (state_ == Value) return;
    state_ = Value;
    Click();
}

// With grayed allowed the cycle is unchecked, grayed, checked, unchecked. Without it, a box set to
// grayed by code still leaves that state, going to checked.
void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') Toggle();
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 113, 17);
    SetTabStop(false);
}

void TRadioButton::SetChecked(bool Value) {
    if (checked_ == Value) return;
    checked_ = Value;
    // The tab stop follows the check, so within a group Tab reaches the checked button.
    SetTabStop(Value);
    if (!Value) return;
    // The group is the set of radio buttons with the same parent. Unchecking the others returns
    // before their Click, so one change of choice raises one Click, from the newly checked button
    // and after the others are cleared.
    if (TWinControl* p = Parent()) {
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)))
                if (r != this) r->SetChecked(false);
    }
    Click();
}

void TRadioButton::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') SetChecked(true);
}
