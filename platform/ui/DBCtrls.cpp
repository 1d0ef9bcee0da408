/*
 * Ties edit controls to dataset fields. Each bound control holds a link in db_ whose events call
 * back into it: DataChange copies the field into the control, and UpdateData writes the control
 * back when db_.Modified() is set. User input first asks db_.Edit() for leave, and leaving the
 * control calls UpdateRecord on the link before the exit event. Where loading_ is used, it tells a
 * load from typing, so that filling a control does not count as a change. The look-up combo writes
 * its choice at once instead, and the navigator acts on the dataset itself.
 */
#include "platform/ui/DBCtrls.h"

#include <algorithm>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/ScopedFlag.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace {

bool IsStringField(const TField* f) {
    switch (f->DataType()) {
        case ftString: case ftWideString: case ftFixedChar: return true;
        default: return false;
    }
}

// Characters a field can take, as Delphi's IsValidChar: numbers refuse letters.
bool IsValidChar(const TField* f, char32_t c) {
    // Judges one character at a time, so "1-2" passes here for an integer; whether the whole text
    // is a number is settled by conversion.
    bool digit = c >= U'0' && c <= U'9';
    switch (f->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
            return digit || c == U'+' || c == U'-';
        case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
            // The separator goes through unsigned char because a plain char above 127 may be
            // negative and would widen to a huge char32_t that matches nothing.
            return digit || c == U'+' || c == U'-' || c == U'e' || c == U'E' ||
                   c == static_cast<char32_t>(static_cast<unsigned char>(FormatSettings.DecimalSeparator));
        default:
            return true;
    }
}

// Picks the conversion RefusalOf tries; the types must stay the same as the integer group in
// IsValidChar.
bool IntegerField(const TField* f) {
    switch (f->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return true;
        default: return false;
    }
}

// "S;Sim" matches "s" and "SIM".
bool ValueMatch(const std::string& list, const std::string& value) {
    for (const std::string& v : SplitFieldNames(list))
        if (AnsiSameText(v, value)) return true;
    return false;
}

// A list may read several spellings, but only its first is written: "S;Sim" stores "S". An empty
// list gives an empty string.
std::string FirstValue(const std::string& list) {
    auto v = SplitFieldNames(list);
    return v.empty() ? std::string() : v.front();
}

// The bound control takes the focus when its field asks for it (TField::FocusControl).
void FocusBound(TWinControl* c) {
    // A hidden form or a control that cannot take the focus is passed over quietly, where SetFocus
    // would raise.
    TCustomForm* form = GetParentForm(c);
    if (form && form->Visible() && c->CanFocus()) c->SetFocus();
}

}  // namespace

// ---------------------------------------------------------------- TDBControlLink

void TDBControlLink::SetDataField(const std::string& Value) { link_.FieldName = Value; }

// Controls call this before they let the user change anything. False means the input must be
// dropped; the link is asked to start editing only once the read-only flag and the field have
// agreed.
bool TDBControlLink::Edit() {
    if (link_.ReadOnly) return false;
    TField* f = Field();
    if (!f || !f->CanModify()) return false;
    return link_.Edit();
}

// The same conditions as Edit, without starting an edit.
bool TDBControlLink::CanModify() const {
    TField* f = Field();
    return !link_.ReadOnly && f && f->CanModify();
}

// ---------------------------------------------------------------- TCustomDBEdit

TCustomDBEdit::TCustomDBEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    // The callbacks hold this, so the destructor has to clear them before the link itself goes.
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnUpdateData = [this](TObject*) { UpdateData(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TCustomDBEdit::~TCustomDBEdit() {
    db_.Link().OnDataChange = db_.Link().OnUpdateData = db_.Link().OnFocus = nullptr;
}

void TCustomDBEdit::DataChange() {
    // Setting the text may run Change, which would otherwise mark the freshly loaded value as
    // typed by the user.
    vs::ScopedFlag done(loading_);
    TField* f = Field();
    if (f) {
        if (EditMask() != f->EditMask) SetEditMask(f->EditMask);
        // Only text fields limit the length: a string of size 10 takes 10 characters, while a
        // number gets 0, which means no limit.
        SetMaxLength(IsStringField(f) ? f->Size : 0);
        // While being edited the field shows its plain text; otherwise it shows the formatted one.
        // DoEnter and DoExit reload to switch between the two.
        SetText(focused_ && db_.CanModify() ? f->Text() : f->DisplayText());
    } else {
        SetText("");
    }
    db_.SetModified(false);
    SetModified(false);
}

void TCustomDBEdit::Change() {
    if (!loading_) db_.SetModified(true);
    TCustomMaskEdit::Change();
}

void TCustomDBEdit::UpdateData() {
    if (!db_.Modified()) return;
    TField* f = Field();
    if (!f) return;
    // Validation comes before the field is touched. If it or SetText raises, the modified mark
    // stays set and the typed text is still pending.
    ValidateEdit();
    f->SetText(Text());
    db_.SetModified(false);
}

void TCustomDBEdit::DoEnter() {
    // Set before the reload, since DataChange reads it to choose the editable text. Text typed but
    // not yet stored is not reloaded, or it would be lost.
    focused_ = true;
    if (!db_.Modified()) DataChange();
    TCustomMaskEdit::DoEnter();
}

void TCustomDBEdit::DoExit() {
    db_.Link().UpdateRecord();  // a refusal raises here and the focus stays
    // Cleared only after the update has gone through, so a refused exit leaves the control in its
    // editing form. The reload below then brings back the formatted text.
    focused_ = false;
    if (!db_.Modified()) DataChange();
    // Calls TWinControl directly, so exit code of the classes in between does not run for this
    // control.
    TWinControl::DoExit();
}

bool TCustomDBEdit::WantsKey(Word Key, TShiftState Shift) const { return TCustomMaskEdit::WantsKey(Key, Shift); }

void TCustomDBEdit::DefaultKeyDown(Word& Key, TShiftState Shift) {
    // Delete is the one key tested here; the others, such as arrows, go on without starting an
    // edit.
    if (Key == VK_DELETE && (ReadOnly() || !db_.Edit())) return;
    TCustomMaskEdit::DefaultKeyDown(Key, Shift);
}

void TCustomDBEdit::DefaultKeyPress(char32_t& Key) {
    // The mark is dropped before the reload, so the old value comes back from the field and
    // nothing is left for UpdateData. Setting Key to 0 uses the key up.
    if (Key == 27) {  // drops what was typed
        db_.SetModified(false);
        DataChange();
        SelectAll();
        Key = 0;
        return;
    }
    if (Key >= 32 || Key == 8) {
        TField* f = Field();
        // Tested before Edit, so a letter typed into an integer field is dropped without putting
        // the dataset into edit state. Control characters other than Backspace skip both tests.
        if (f && Key >= 32 && !IsValidChar(f, Key)) return;
        if (ReadOnly() || !db_.Edit()) return;
    }
    TCustomMaskEdit::DefaultKeyPress(Key);
}

// Returns the reason the text cannot go into the field, or an empty string when there is none.
// Masked edits and unbound ones are not judged. The first character the field does not take
// decides: in "12a" for an integer, 1 and 2 pass, a fails, and the conversion supplies the
// message.
std::string TCustomDBEdit::RefusalOf(const std::string& text) const {
    TField* f = Field();
    if (!f || IsMasked()) return {};
    const bool number = f->IsNumeric();
    const auto grouping = static_cast<char32_t>(static_cast<unsigned char>(FormatSettings.ThousandSeparator));
    for (char32_t c : Utf8ToUtf32(text)) {
        // A thousands mark only groups the digits: the keys drop it and the number stays.
        if (IsValidChar(f, c) || (number && c == grouping)) continue;
        try {
            if (IntegerField(f)) StrToInt64(Trim(text));
            else StrToFloat(Trim(text));
        } catch (const EConvertError& e) {
            return e.Message;
        }
        // Reached when the conversion succeeds in spite of the bad character. " 12" for an integer
        // stops at the space, yet converts once trimmed, so the message is made here.
        return "'" + text + "' " + ByLanguage("não é um valor válido para este campo", "no es un valor válido para este campo",
                                             "is not a valid value for this field");
    }
    return {};
}

// ---------------------------------------------------------------- TDBMemo

TDBMemo::TDBMemo(TComponent* AOwner) : TCustomMemo(AOwner) {
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnUpdateData = [this](TObject*) { UpdateData(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TDBMemo::~TDBMemo() { db_.Link().OnDataChange = db_.Link().OnUpdateData = db_.Link().OnFocus = nullptr; }

void TDBMemo::DataChange() {
    vs::ScopedFlag done(loading_);
    TField* f = Field();
    // The memo shows the same text with or without the focus, so entering and leaving need no
    // reload.
    SetText(f ? f->AsString() : std::string());
    db_.SetModified(false);
    SetModified(false);
}

void TDBMemo::Change() {
    if (!loading_) db_.SetModified(true);
    TCustomMemo::Change();
}

void TDBMemo::UpdateData() {
    if (!db_.Modified()) return;
    TField* f = Field();
    if (!f) return;
    f->SetAsString(Text());
    db_.SetModified(false);
}

void TDBMemo::DoExit() {
    // Must come before the base call: if storing the text raises, the exit event does not run.
    db_.Link().UpdateRecord();
    TCustomMemo::DoExit();
}

void TDBMemo::DefaultKeyPress(char32_t& Key) {
    // Enter (13) and Tab (9) count as input here, as they can add to a memo's text, and so need an
    // edit too.
    if ((Key >= 32 || Key == 8 || Key == 13 || Key == 9) && (ReadOnly() || !db_.Edit())) return;
    TCustomMemo::DefaultKeyPress(Key);
}

void TDBMemo::DefaultKeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_DELETE && (ReadOnly() || !db_.Edit())) return;
    TCustomMemo::DefaultKeyDown(Key, Shift);
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(TComponent* AOwner) : TCustomLabel(AOwner) {
    // The label keeps the size it was given instead of following the length of each record's
    // value.
    SetAutoSize(false);
    // A label only displays, so there is no update or focus event to hook.
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
}

TDBText::~TDBText() { db_.Link().OnDataChange = nullptr; }

void TDBText::DataChange() {
    TField* f = Field();
    SetCaption(f ? f->DisplayText() : std::string());
}

// ---------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnUpdateData = [this](TObject*) { UpdateData(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TDBCheckBox::~TDBCheckBox() { db_.Link().OnDataChange = db_.Link().OnUpdateData = db_.Link().OnFocus = nullptr; }

// Null is tested first, since it has no value to compare. With checked "S;Sim" and unchecked "N",
// a field holding "sim" checks the box, "n" clears it, and "X" or null grays it. Without a field
// the box is unchecked.
void TDBCheckBox::DataChange() {
    TField* f = Field();
    TCheckBoxState st = cbUnchecked;
    if (f) {
        if (f->IsNull())
            st = cbGrayed;
        else if (f->DataType() == ftBoolean)
            st = f->AsBoolean() ? cbChecked : cbUnchecked;
        else if (ValueMatch(valueChecked_, f->Text()))
            st = cbChecked;
        else if (ValueMatch(valueUnchecked_, f->Text()))
            st = cbUnchecked;
        else
            st = cbGrayed;
    }
    vs::ScopedFlag done(loading_);
    SetState(st);
    db_.SetModified(false);
}

void TDBCheckBox::Toggle() {
    // When the edit is refused the box stays as it was.
    if (!db_.Edit()) return;
    TCustomCheckBox::Toggle();
    db_.SetModified(true);
}

void TDBCheckBox::UpdateData() {
    if (!db_.Modified()) return;
    TField* f = Field();
    if (!f) return;
    // Grayed is written back as null, the mirror of DataChange. Other fields than booleans get the
    // first spelling of the matching list, so "Sim" toggled off and on again is stored as "S".
    if (State() == cbGrayed)
        f->Clear();
    else if (f->DataType() == ftBoolean)
        f->SetAsBoolean(Checked());
    else
        f->SetText(FirstValue(Checked() ? valueChecked_ : valueUnchecked_));
    db_.SetModified(false);
}

void TDBCheckBox::DoExit() {
    db_.Link().UpdateRecord();
    TCustomCheckBox::DoExit();
}

// ---------------------------------------------------------------- TDBComboBox

TDBComboBox::TDBComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnUpdateData = [this](TObject*) { UpdateData(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TDBComboBox::~TDBComboBox() { db_.Link().OnDataChange = db_.Link().OnUpdateData = db_.Link().OnFocus = nullptr; }

void TDBComboBox::DataChange() {
    vs::ScopedFlag done(loading_);
    TField* f = Field();
    // The plain text is used, not the display text, because it has to match an item and is written
    // back unchanged.
    std::string text = f ? f->Text() : std::string();
    // A fixed list can only select: a value missing from the items gives -1 and shows no
    // selection, while the other styles show the text as it is.
    if (Style() == csDropDownList)
        SetItemIndex(text.empty() ? -1 : Items()->IndexOf(text));
    else
        SetText(text);
    db_.SetModified(false);
}

void TDBComboBox::Change() {
    if (!loading_) db_.SetModified(true);
    TCustomComboBox::Change();
}

void TDBComboBox::SelectByUser(int Index) {
    if (!db_.Edit()) return;
    // Marked before the base call, so code that runs on the selection already finds the change
    // recorded.
    db_.SetModified(true);
    TCustomComboBox::SelectByUser(Index);
}

void TDBComboBox::DefaultKeyPress(char32_t& Key) {
    // There is no separate read-only test, because Edit refuses when the link is read-only.
    if ((Key >= 32 || Key == 8) && !db_.Edit()) return;
    TCustomComboBox::DefaultKeyPress(Key);
}

void TDBComboBox::UpdateData() {
    if (!db_.Modified()) return;
    TField* f = Field();
    if (!f) return;
    f->SetText(Text());
    db_.SetModified(false);
}

void TDBComboBox::DoExit() {
    db_.Link().UpdateRecord();
    TCustomComboBox::DoExit();
}

// ---------------------------------------------------------------- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnUpdateData = [this](TObject*) { UpdateData(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TDBRadioGroup::~TDBRadioGroup() { db_.Link().OnDataChange = db_.Link().OnUpdateData = db_.Link().OnFocus = nullptr; }

// Values go with the buttons by position, and the caption stands in where they run out. With items
// Open and Closed and the single value "O", index 0 gives "O" and index 1 gives "Closed". No
// selection gives an empty string.
std::string TDBRadioGroup::ValueOf(int index) const {
    if (index < 0) return "";
    if (index < values_.Count()) return values_.Strings(index);
    return index < Items()->Count() ? Items()->Strings(index) : std::string();
}

void TDBRadioGroup::SetValue(const std::string& Value) {
    // Kept even when no button matches and the index becomes -1, so the field's text is not lost
    // from the control.
    value_ = Value;
    int index = -1;
    if (values_.Count() > 0)
        index = values_.IndexOf(Value);
    else
        index = Items()->IndexOf(Value);
    vs::ScopedFlag done(loading_);
    // Called on the base class by name, to avoid this class's own SetItemIndex, which would work
    // out value_ again from the button.
    TCustomRadioGroup::SetItemIndex(index);
}

void TDBRadioGroup::DataChange() {
    TField* f = Field();
    SetValue(f ? f->Text() : std::string());
    db_.SetModified(false);
}

// Asking has an effect in spite of the const: it tries to start an edit and answers whether that
// worked. Call it only when a change is about to follow.
bool TDBRadioGroup::CanModify() const { return const_cast<TDBControlLink&>(db_).Edit(); }

void TDBRadioGroup::SetItemIndex(int Value) {
    TCustomRadioGroup::SetItemIndex(Value);
    if (loading_) return;
    value_ = ValueOf(ItemIndex());
    // Selecting a button does not start an edit here. Outside one only value_ changes, and
    // UpdateData then has nothing to write.
    if (db_.Editing()) db_.SetModified(true);
}

void TDBRadioGroup::UpdateData() {
    if (!db_.Modified()) return;
    TField* f = Field();
    if (!f) return;
    f->SetText(value_);
    db_.SetModified(false);
}

void TDBRadioGroup::DoExit() {
    db_.Link().UpdateRecord();
    TCustomRadioGroup::DoExit();
}

// ---------------------------------------------------------------- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    // No OnUpdateData: a choice goes into the field as soon as it is made, so nothing is pending
    // when the record is posted.
    db_.Link().OnDataChange = [this](TObject*) { DataChange(); };
    db_.Link().OnFocus = [this](TObject*) { FocusBound(this); };
}

TDBLookupComboBox::~TDBLookupComboBox() {
    db_.Link().OnDataChange = db_.Link().OnFocus = nullptr;
    if (listSource_) listSource_->RemoveFreeNotification(this);
}

void TDBLookupComboBox::SetListSource(TDataSource* Value) {
    if (listSource_ == Value) return;
    if (listSource_) listSource_->RemoveFreeNotification(this);
    listSource_ = Value;
    if (listSource_) listSource_->FreeNotification(this);
    // The new list has to be moved to the key already held.
    DataChange();
}

void TDBLookupComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == listSource_) listSource_ = nullptr;
}

// Only the first of several list fields is shown; with none named, the key itself is.
std::string TDBLookupComboBox::ShownField() const {
    auto names = SplitFieldNames(listField_);
    return names.empty() ? keyField_ : names.front();
}

void TDBLookupComboBox::DataChange() {
    // Without a field the key stays as SetKeyValue left it, which lets the control work unbound.
    if (TField* f = Field()) keyValue_ = f->Value();
    // The list follows the key, as Delphi's look-up list does.
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    // Locate moves the list dataset's current record, so others bound to the same dataset move
    // along.
    if (ds && ds->Active() && !keyField_.empty() && !keyValue_.IsNullOrEmpty()) ds->Locate(keyField_, keyValue_);
}

void TDBLookupComboBox::SetKeyValue(const Variant& Value) {
    keyValue_ = Value;
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    if (ds && ds->Active() && !keyField_.empty() && !keyValue_.IsNullOrEmpty()) ds->Locate(keyField_, keyValue_);
}

// Worked out anew on each call, so it follows changes in the list. Lookup reads the value without
// moving the current record, unlike the Locate above.
std::string TDBLookupComboBox::GetTextValue() const {
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    if (!ds || !ds->Active() || keyField_.empty() || keyValue_.IsNullOrEmpty()) return "";
    return VarToStr(ds->Lookup(keyField_, keyValue_, ShownField()));
}

std::vector<std::string> TDBLookupComboBox::ListItems() const {
    std::vector<std::string> items;
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    if (!ds || !ds->Active()) return items;
    // The walk moves the dataset's own cursor, so the place is kept and bound controls are held
    // still meanwhile. Both are put back on the error path too, the position before the controls
    // are enabled, so that they do not show the walk.
    TBookmark b = ds->GetBookmark();
    ds->DisableControls();
    try {
        for (ds->First(); !ds->Eof(); ds->Next()) items.push_back(ds->FieldByName(ShownField())->DisplayText());
    } catch (...) {
        if (b) ds->GotoBookmark(b);
        ds->EnableControls();
        throw;
    }
    if (b) ds->GotoBookmark(b);
    ds->EnableControls();
    return items;
}

// With a field, the value is written there and keyValue_ is left to DataChange; without one, the
// key is set directly. A refusal returns before Click and OnCloseUp, so those run only for a
// choice that was accepted.
bool TDBLookupComboBox::SelectKeyValueByUser(const Variant& Key) {
    if (db_.ReadOnly()) return false;
    if (Field()) {
        if (!db_.Edit()) return false;
        Field()->SetValue(Key);
    } else {
        SetKeyValue(Key);
    }
    Click();
    if (OnCloseUp) OnCloseUp(this);
    return true;
}

bool TDBLookupComboBox::SelectTextByUser(const std::string& Text) {
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    if (!ds || !ds->Active()) return false;
    // The look-up runs from shown text to key, the reverse of GetTextValue. Text that is not in
    // the list returns false and leaves the control unchanged.
    Variant key = ds->Lookup(ShownField(), Text, keyField_);
    if (key.IsNullOrEmpty()) return false;
    return SelectKeyValueByUser(key);
}

bool TDBLookupComboBox::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TDBLookupComboBox::DoExit() { TCustomControl::DoExit(); }

// ---------------------------------------------------------------- TDBNavigator

TDBNavigator::TDBNavigator(TComponent* AOwner) : TCustomPanel(AOwner) { SetBounds(0, 0, 240, 25); }

TDBNavigator::~TDBNavigator() = default;

// A button that is not shown counts as disabled, as does every button without an active dataset.
bool TDBNavigator::ButtonEnabled(TNavigateBtn Button) const {
    if (!visibleButtons_.Contains(Button)) return false;
    TDataSet* ds = link_.DataSet();
    if (!ds || !link_.Active()) return false;
    bool editing = link_.Editing();
    bool canModify = ds->CanModify() && !link_.ReadOnly;
    switch (Button) {
        case nbFirst: case nbPrior: return !ds->Bof();
        case nbNext: case nbLast: return !ds->Eof();
        // Insert is allowed on an empty dataset, unlike Delete and Edit, which need a record to
        // work on.
        case nbInsert: return canModify;
        case nbDelete: return canModify && !ds->IsEmpty();
        case nbEdit: return canModify && !editing && !ds->IsEmpty();
        case nbPost: case nbCancel: return editing;
        case nbRefresh: return true;
    }
    return false;
}

// Does not ask ButtonEnabled; that is up to the caller. An exception from BeforeAction stops the
// action, and one from the dataset, such as a refused Post, keeps OnClick from running.
void TDBNavigator::BtnClick(TNavigateBtn Button) {
    TDataSet* ds = link_.DataSet();
    if (!ds) return;
    if (BeforeAction) BeforeAction(this, Button);
    switch (Button) {
        case nbFirst: ds->First(); break;
        case nbPrior: ds->Prior(); break;
        case nbNext: ds->Next(); break;
        case nbLast: ds->Last(); break;
        case nbInsert: ds->Insert(); break;
        case nbDelete:
            // The question is put only when confirmDelete_ is set; without it the record goes at
            // once.
            if (!confirmDelete_ || MessageDlg(ByLanguage("Excluir registro?", "¿Borrar registro?", "Delete record?"), mtConfirmation, mbOKCancel) != mrCancel) ds->Delete();
            break;
        case nbEdit: ds->Edit(); break;
        case nbPost: ds->Post(); break;
        case nbCancel: ds->Cancel(); break;
        case nbRefresh: break;
    }
    // This OnClick also passes the button and hides the one of TControl.
    if (OnClick) OnClick(this, Button);
}
