#include "platform/ui/cxGridEditors.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/ScopedFlag.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- TcxCustomEdit

TcxCustomEdit::TcxCustomEdit(TComponent* AOwner, std::unique_ptr<TcxCustomEditProperties> Properties)
    : TcxControl(AOwner), properties_(std::move(Properties)) {
    if (!properties_) properties_ = std::make_unique<TcxTextEditProperties>();
    SetTabStop(true);
    SetColor(clWindow);
}

TcxCustomEdit::~TcxCustomEdit() = default;

void TcxCustomEdit::Bind() {
    binding_ = std::make_unique<TcxEditDataBinding>();
    binding_->Link().OnDataChange = [this](TObject*) { DataChange(); };
    binding_->Link().OnUpdateData = [this](TObject*) { PostEditText(); };
}

void TcxCustomEdit::DataChange() {
    // A row change or a change of the field in code drops what was being typed.
    if (loading_) return;
    if (!binding_ || !binding_->Link().Editing()) modified_ = false;
}

Variant TcxCustomEdit::EditValue() const {
    if (binding_) {
        TField* f = binding_->Field();
        return f ? f->Value() : Variant::Null();
    }
    return value_;
}

void TcxCustomEdit::SetEditValue(const Variant& Value) {
    modified_ = false;
    if (binding_) {
        TField* f = binding_->Field();
        if (!f || !binding_->Link().Edit()) return;
        vs::ScopedFlag done(loading_);
        f->SetValue(Value);
        return;
    }
    value_ = Value;
}

std::string TcxCustomEdit::GetTextValue() const {
    if (modified_) return editText_;
    if (binding_) {
        TField* f = binding_->Field();
        if (!f) return "";
        return properties_->DisplayText(f->Value(), Focused() ? f->Text() : f->DisplayText());
    }
    return properties_->DisplayText(value_, VarToStr(value_));
}

void TcxCustomEdit::SetTextValue(const std::string& Value) {
    modified_ = false;
    if (binding_) {
        TField* f = binding_->Field();
        if (f && binding_->Link().Edit()) f->SetText(Value);
        return;
    }
    value_ = Value.empty() ? Variant::Null() : Variant(Value);
}

bool TcxCustomEdit::CanType() {
    if (properties_->ReadOnly) return false;
    if (!binding_) return true;
    TField* f = binding_->Field();
    return f && f->CanModify() && binding_->Link().Edit();
}

void TcxCustomEdit::DoEnter() {
    replace_ = true;
    TcxControl::DoEnter();
}

void TcxCustomEdit::DoExit() {
    PostEditText();  // a refusal raises and keeps the focus here
    TcxControl::DoExit();
}

bool TcxCustomEdit::WantsKey(Word Key, TShiftState) const { return Key == VK_ESCAPE && modified_; }

void TcxCustomEdit::DefaultKeyDown(Word& Key, TShiftState) {
    if (Key == VK_ESCAPE && modified_) {
        modified_ = false;
        replace_ = true;
        Key = 0;
    }
}

void TcxCustomEdit::DefaultKeyPress(char32_t& Key) {
    if (Key != 8 && Key < 32) return;
    if (!CanType()) {
        Key = 0;
        return;
    }
    if (!modified_) {
        editText_ = binding_ && binding_->Field() ? binding_->Field()->Text() : VarToStr(value_);
        modified_ = true;
    }
    if (replace_) {
        editText_.clear();
        replace_ = false;
    }
    if (Key == 8) {
        std::u32string u = Utf8ToUtf32(editText_);
        if (!u.empty()) u.pop_back();
        editText_ = Utf32ToUtf8(u);
    } else {
        editText_ += Utf32ToUtf8(std::u32string(1, Key));
    }
    Key = 0;
    if (OnChange) OnChange(this);
    if (properties_->OnChange) properties_->OnChange(this);
}

void TcxCustomEdit::PostEditText() {
    if (!modified_) return;
    std::string text = editText_;
    if (properties_->OnValidate) {
        Variant display = text;
        std::string errorText = ByLanguage("Valor inválido", "Valor no válido", "Invalid value");
        bool error = false;
        properties_->OnValidate(this, display, errorText, error);
        if (error) throw Exception(errorText);
        text = VarToStr(display);
    }
    vs::ScopedFlag done(loading_);
    if (binding_) {
        TField* f = binding_->Field();
        if (f && binding_->Link().Edit() && f->Text() != text) f->SetText(text);
    } else if (text.empty()) {
        value_ = Variant::Null();
    } else if (dynamic_cast<TcxDateEditProperties*>(properties_.get())) {
        value_ = Variant(StrToDate(text));
    } else if (dynamic_cast<TcxNumericProperties*>(properties_.get())) {
        value_ = StrToFloat(text);
    } else {
        value_ = text;
    }
    modified_ = false;
    if (properties_->OnEditValueChanged) properties_->OnEditValueChanged(this);
    if (properties_->ImmediatePost && binding_ && binding_->Link().Editing()) binding_->Link().DataSet()->Post();
}

TDateTime TcxDateEdit::Date() const {
    Variant v = EditValue();
    return v.IsNullOrEmpty() ? TDateTime(0) : v.AsDateTime();
}

// ---------------------------------------------------------------- memos

bool TcxMemo::WantsKey(Word Key, TShiftState Shift) const {
    return Key == VK_RETURN || TcxCustomEdit::WantsKey(Key, Shift);
}

void TcxMemo::DefaultKeyPress(char32_t& Key) {
    if (Key == 13) Key = 10;
    TcxCustomEdit::DefaultKeyPress(Key);
}

bool TcxDBMemo::WantsKey(Word Key, TShiftState Shift) const {
    return Key == VK_RETURN || TcxCustomEdit::WantsKey(Key, Shift);
}

void TcxDBMemo::DefaultKeyPress(char32_t& Key) {
    if (Key == 13) Key = 10;
    TcxCustomEdit::DefaultKeyPress(Key);
}

// ---------------------------------------------------------------- check box

bool TcxCustomCheckBox::Checked() const { return Properties()->Checked(EditValue()); }

void TcxCustomCheckBox::SetChecked(bool Value) {
    SetEditValue(Value ? Properties()->ValueChecked : Properties()->ValueUnchecked);
}

void TcxCustomCheckBox::Click() {
    if (!Properties()->ReadOnly && (!DataBinding() || (DataBinding()->Field() && DataBinding()->Field()->CanModify()))) {
        bool was = Checked();
        SetChecked(!was);
        if (Checked() != was) {
            if (Properties()->OnEditValueChanged) Properties()->OnEditValueChanged(this);
            if (Properties()->ImmediatePost && DataBinding() && DataBinding()->Link().Editing())
                DataBinding()->Link().DataSet()->Post();
        }
    }
    TcxControl::Click();
}

void TcxCustomCheckBox::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') {
        Click();
        Key = 0;
    }
}

// ---------------------------------------------------------------- radio group

int TcxCustomRadioGroup::ItemIndex() const {
    Variant v = EditValue();
    if (v.IsNullOrEmpty()) return -1;
    const auto& items = Properties()->Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Variant& iv = items[i].Value.IsNullOrEmpty() ? Variant(static_cast<std::int64_t>(i)) : items[i].Value;
        if (VarToStr(iv) == VarToStr(v)) return static_cast<int>(i);
    }
    return -1;
}

void TcxCustomRadioGroup::SetItemIndex(int Value) {
    const auto& items = Properties()->Items;
    if (Value < 0 || Value >= static_cast<int>(items.size())) {
        SetEditValue(Variant::Null());
        return;
    }
    const Variant& v = items[static_cast<std::size_t>(Value)].Value;
    SetEditValue(v.IsNullOrEmpty() ? Variant(static_cast<std::int64_t>(Value)) : v);
}

void TcxCustomRadioGroup::SelectByUser(int Index) {
    if (Properties()->ReadOnly || Index == ItemIndex()) return;
    if (DataBinding() && !(DataBinding()->Field() && DataBinding()->Field()->CanModify())) return;
    SetItemIndex(Index);
    if (Properties()->OnEditValueChanged) Properties()->OnEditValueChanged(this);
    Click();
}

// ---------------------------------------------------------------- button

TcxButton::TcxButton(TComponent* AOwner) : TcxControl(AOwner) { SetTabStop(true); }

void TcxButton::Click() {
    if (modalResult_ != mrNone)
        if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
    TcxControl::Click();
}

void TcxButton::DefaultKeyPress(char32_t& Key) {
    if (Key == U' ') {
        Click();
        Key = 0;
    }
}
