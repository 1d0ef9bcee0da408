#pragma once
// The DevExpress-style editors the screens use beside their grids: text, date, currency,
// calculator, spin and memo edits, check box, radio group and button, each also in a
// data-aware form (TcxDB...) following one field through DataBinding(). They share the editor
// properties of the grid's cells (cxGrid.h): Properties()->ReadOnly, ImmediatePost,
// OnEditValueChanged, OnValidate; Style()->Color is the colour a person sees.
//
// Like DevExpress's editors they are not TCustomEdit descendants. Typing goes into the editor's
// text (the whole text is replaced by the first key after the editor is entered); a data-aware
// editor first puts its dataset in edit, and the text reaches the field when the editor is left
// or the dataset posts (OnValidate may refuse it: the focus stays). A read-only editor takes no
// keys. A check box toggles on a click or Space.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/ui/cxGrid.h"

struct TcxEditStyle {
    TColor Color = clWindow;
    TFont Font;
};

class TcxEditDataBinding {
public:
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* Value) { link_.SetDataSource(Value); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& Value) { link_.FieldName = Value; }
    TField* Field() const { return link_.Field(); }
    TFieldDataLink& Link() { return link_; }

private:
    TFieldDataLink link_;
};

class TcxCustomEdit : public TcxControl {
public:
    explicit TcxCustomEdit(TComponent* AOwner, std::unique_ptr<TcxCustomEditProperties> Properties = nullptr);
    ~TcxCustomEdit() override;

    TcxCustomEditProperties* Properties() const { return properties_.get(); }
    template <class P>
    P* PropertiesAs() const {
        return dynamic_cast<P*>(properties_.get());
    }
    TcxEditStyle* Style() { return &style_; }
    const TcxEditStyle* Style() const { return &style_; }

    // The value edited (the field's value for a data-aware editor).
    virtual Variant EditValue() const;
    virtual void SetEditValue(const Variant& Value);
    // The data binding of a data-aware editor, nullptr for a plain one.
    TcxEditDataBinding* DataBinding() const { return binding_.get(); }
    bool EditModified() const { return modified_; }

    TNotifyEvent OnChange;

    void DoEnter() override;
    void DoExit() override;
    void DefaultKeyPress(char32_t& Key) override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    bool WantsKey(Word Key, TShiftState Shift) const override;

protected:
    std::string GetTextValue() const override;
    void SetTextValue(const std::string& Value) override;
    // Makes the editor data-aware.
    void Bind();
    // Writes the typed text into the value (OnValidate first).
    void PostEditText();
    virtual void DataChange();
    bool CanType();
    std::string editText_;
    bool modified_ = false;

private:
    std::unique_ptr<TcxCustomEditProperties> properties_;
    std::unique_ptr<TcxEditDataBinding> binding_;
    TcxEditStyle style_;
    Variant value_ = Variant::Null();
    bool replace_ = false;
    bool loading_ = false;
};

template <class P>
class TcxEditOf : public TcxCustomEdit {
public:
    explicit TcxEditOf(TComponent* AOwner) : TcxCustomEdit(AOwner, std::make_unique<P>()) {}
    P* Properties() const { return static_cast<P*>(TcxCustomEdit::Properties()); }
};

template <class P>
class TcxDBEditOf : public TcxEditOf<P> {
public:
    explicit TcxDBEditOf(TComponent* AOwner) : TcxEditOf<P>(AOwner) { this->Bind(); }
};

class TcxTextEdit : public TcxEditOf<TcxTextEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
};
class TcxDBTextEdit : public TcxDBEditOf<TcxTextEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxButtonEdit : public TcxEditOf<TcxButtonEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
};
class TcxDBButtonEdit : public TcxDBEditOf<TcxButtonEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxDateEdit : public TcxEditOf<TcxDateEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
    TDateTime Date() const;
    void SetDate(TDateTime Value) { SetEditValue(Variant(Value)); }
};
class TcxDBDateEdit : public TcxDBEditOf<TcxDateEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxCurrencyEdit : public TcxEditOf<TcxCurrencyEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
};
class TcxDBCurrencyEdit : public TcxDBEditOf<TcxCurrencyEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxCalcEdit : public TcxEditOf<TcxCalcEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
};
class TcxDBCalcEdit : public TcxDBEditOf<TcxCalcEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxSpinEdit : public TcxEditOf<TcxSpinEditProperties> {
public:
    using TcxEditOf::TcxEditOf;
};
class TcxDBSpinEdit : public TcxDBEditOf<TcxSpinEditProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
};
class TcxMemo : public TcxEditOf<TcxMemoProperties> {
public:
    using TcxEditOf::TcxEditOf;
    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyPress(char32_t& Key) override;
};
class TcxDBMemo : public TcxDBEditOf<TcxMemoProperties> {
public:
    using TcxDBEditOf::TcxDBEditOf;
    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DefaultKeyPress(char32_t& Key) override;
};

class TcxCustomCheckBox : public TcxEditOf<TcxCheckBoxProperties> {
public:
    using TcxEditOf::TcxEditOf;
    bool Checked() const;
    void SetChecked(bool Value);
    // A click toggles (a read-only box keeps its state), then OnClick.
    void Click() override;
    void DefaultKeyPress(char32_t& Key) override;
};
class TcxCheckBox : public TcxCustomCheckBox {
public:
    using TcxCustomCheckBox::TcxCustomCheckBox;
};
class TcxDBCheckBox : public TcxCustomCheckBox {
public:
    explicit TcxDBCheckBox(TComponent* AOwner) : TcxCustomCheckBox(AOwner) { Bind(); }
};

struct TcxRadioGroupItem {
    std::string Caption;
    Variant Value;
};

class TcxRadioGroupProperties : public TcxCustomEditProperties {
public:
    const char* PropertiesClassName() const override { return "TcxRadioGroupProperties"; }
    std::vector<TcxRadioGroupItem> Items;
};

class TcxCustomRadioGroup : public TcxEditOf<TcxRadioGroupProperties> {
public:
    using TcxEditOf::TcxEditOf;
    // The checked item (-1: none); its Value (or its index when it has none) is the EditValue.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    // A user's pick: ignored when read-only; OnClick follows.
    void SelectByUser(int Index);
};
class TcxRadioGroup : public TcxCustomRadioGroup {
public:
    using TcxCustomRadioGroup::TcxCustomRadioGroup;
};
class TcxDBRadioGroup : public TcxCustomRadioGroup {
public:
    explicit TcxDBRadioGroup(TComponent* AOwner) : TcxCustomRadioGroup(AOwner) { Bind(); }
};

class TcxButton : public TcxControl {
public:
    explicit TcxButton(TComponent* AOwner);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    // Sets the form's ModalResult to the button's, then OnClick.
    void Click() override;
    void DefaultKeyPress(char32_t& Key) override;

private:
    TModalResult modalResult_ = mrNone;
};
