#pragma once
// Data-aware controls: each follows one field (DataSource + DataField) of a dataset.
//
// As in Delphi: a control shows its field's DisplayText, and its Text (the edit format) while
// it has the focus; typing or picking first puts the dataset in edit (when the data source's
// AutoEdit allows; otherwise the keys are refused), and what was typed reaches the field when
// the control is left or when the dataset posts (UpdateRecord). An error of the field (a
// conversion, OnValidate) then keeps the focus in the control. Esc in an edit drops what was
// typed. Check boxes, combo boxes and radio groups write the same way; the look-up combo box
// writes its key at once when a row is picked.

#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

// The link of a control to one field, with the bookkeeping every data-aware control shares.
class TDBControlLink {
public:
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* Value) { link_.SetDataSource(Value); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& Value);
    TField* Field() const { return link_.Field(); }
    bool ReadOnly() const { return link_.ReadOnly; }
    void SetReadOnly(bool Value) { link_.ReadOnly = Value; }
    bool Editing() const { return link_.Editing(); }
    // Puts the dataset in edit for a change by the user; false when it cannot be changed.
    bool Edit();
    bool CanModify() const;
    TFieldDataLink& Link() { return link_; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

private:
    TFieldDataLink link_;
    bool modified_ = false;
};

#define VS_DB_CONTROL_LINK                                                             \
    TDataSource* DataSource() const { return db_.DataSource(); }                       \
    void SetDataSource(TDataSource* Value) { db_.SetDataSource(Value); DataChange(); } \
    const std::string& DataField() const { return db_.DataField(); }                   \
    void SetDataField(const std::string& Value) { db_.SetDataField(Value); DataChange(); } \
    TField* Field() const { return db_.Field(); }                                      \
    TDBControlLink& DataLink() { return db_; }

// TDBEdit and TDBDateEdit.
class TCustomDBEdit : public TCustomMaskEdit {
public:
    explicit TCustomDBEdit(TComponent* AOwner);
    ~TCustomDBEdit() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const override { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) override { db_.SetReadOnly(Value); }

    void DoEnter() override;
    void DoExit() override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;
    bool WantsKey(Word Key, TShiftState Shift) const override;
    // A number field refuses what is not a number's character, as its keys do.
    std::string RefusalOf(const std::string& Text) const override;

protected:
    void Change() override;
    virtual void DataChange();
    void UpdateData();
    TDBControlLink db_;

private:
    bool focused_ = false;
    bool loading_ = false;
};

class TDBEdit : public TCustomDBEdit {
public:
    using TCustomDBEdit::TCustomDBEdit;
};

class TDBDateEdit : public TCustomDBEdit {
public:
    using TCustomDBEdit::TCustomDBEdit;
};

class TDBMemo : public TCustomMemo {
public:
    explicit TDBMemo(TComponent* AOwner);
    ~TDBMemo() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const override { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) override { db_.SetReadOnly(Value); }

    void DoExit() override;
    void DefaultKeyPress(char32_t& Key) override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;

protected:
    void Change() override;
    void DataChange();
    void UpdateData();
    TDBControlLink db_;

private:
    bool loading_ = false;
};

class TDBText : public TCustomLabel {
public:
    explicit TDBText(TComponent* AOwner);
    ~TDBText() override;
    VS_DB_CONTROL_LINK

private:
    void DataChange();
    TDBControlLink db_;
};

class TDBCheckBox : public TCustomCheckBox {
public:
    explicit TDBCheckBox(TComponent* AOwner);
    ~TDBCheckBox() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) { db_.SetReadOnly(Value); }
    // The field texts for checked and unchecked ("S;Sim": any of them reads as checked; the
    // first is written).
    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& v) { valueChecked_ = v; DataChange(); }
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& v) { valueUnchecked_ = v; DataChange(); }

    void Toggle() override;
    void DoExit() override;

private:
    void DataChange();
    void UpdateData();
    TDBControlLink db_;
    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
    bool loading_ = false;
};

class TDBComboBox : public TCustomComboBox {
public:
    explicit TDBComboBox(TComponent* AOwner);
    ~TDBComboBox() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) { db_.SetReadOnly(Value); }

    void SelectByUser(int Index) override;
    void DoExit() override;
    void DefaultKeyPress(char32_t& Key) override;

protected:
    void Change() override;

private:
    void DataChange();
    void UpdateData();
    TDBControlLink db_;
    bool loading_ = false;
};

class TDBRadioGroup : public TCustomRadioGroup {
public:
    explicit TDBRadioGroup(TComponent* AOwner);
    ~TDBRadioGroup() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) { db_.SetReadOnly(Value); }
    // The field values of the choices, in order (empty: the captions themselves).
    TStrings* Values() { return &values_; }
    // The field text the current choice stands for.
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& Value);

    bool CanModify() const override;
    void SetItemIndex(int Value) override;
    void DoExit() override;

private:
    void DataChange();
    void UpdateData();
    std::string ValueOf(int index) const;
    TDBControlLink db_;
    TStringList values_;
    std::string value_;
    bool loading_ = false;
};

// A list of the rows of ListSource: it shows ListField and keeps KeyField, whose value is
// written into DataField when a row is picked.
class TDBLookupComboBox : public TCustomControl {
public:
    explicit TDBLookupComboBox(TComponent* AOwner);
    ~TDBLookupComboBox() override;
    VS_DB_CONTROL_LINK
    bool ReadOnly() const { return db_.ReadOnly(); }
    void SetReadOnly(bool Value) { db_.SetReadOnly(Value); }
    TDataSource* ListSource() const { return listSource_; }
    void SetListSource(TDataSource* Value);
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& Value) { keyField_ = Value; DataChange(); }
    // The field shown; of "A;B" the first one.
    const std::string& ListField() const { return listField_; }
    void SetListField(const std::string& Value) { listField_ = Value; DataChange(); }
    Variant KeyValue() const { return keyValue_; }
    void SetKeyValue(const Variant& Value);
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int v) { dropDownRows_ = v; }

    // The shown texts of the list rows, in order.
    std::vector<std::string> ListItems() const;
    // What picking a row does: the key is written into the field (after putting the dataset
    // in edit; nothing happens when it cannot be), then OnClick and OnCloseUp.
    bool SelectKeyValueByUser(const Variant& Key);
    // Picks the first row whose shown text is Text.
    bool SelectTextByUser(const std::string& Text);

    TNotifyEvent OnCloseUp;
    TNotifyEvent OnDropDown;

    bool WantsKey(Word Key, TShiftState Shift) const override;
    void DoExit() override;

protected:
    std::string GetTextValue() const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void DataChange();
    std::string ShownField() const;
    TDBControlLink db_;
    TDataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    Variant keyValue_ = Variant::Null();
    int dropDownRows_ = 7;
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = TSet<TNavigateBtn>;
using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator : public TCustomPanel {
public:
    explicit TDBNavigator(TComponent* AOwner);
    ~TDBNavigator() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* Value) { link_.SetDataSource(Value); }
    TButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TButtonSet v) { visibleButtons_ = v; }
    // Delete asks "Excluir registro?" first (in the runtime language).
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool v) { confirmDelete_ = v; }
    // Whether the button can be pressed now (visible, and the dataset in a state that allows it).
    bool ButtonEnabled(TNavigateBtn Button) const;
    // What pressing the button does: BeforeAction, the dataset operation, OnClick.
    void BtnClick(TNavigateBtn Button);

    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick;

private:
    TDataLink link_;
    TButtonSet visibleButtons_{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    bool confirmDelete_ = true;
};

#undef VS_DB_CONTROL_LINK
