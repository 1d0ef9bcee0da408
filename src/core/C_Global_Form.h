#pragma once
// TF_Global_Form: the plain window of the older generation. It gives a derived screen the white
// tool-bar strip at the top (Panel_ToolBar holding Panel_TopToolBar, ToolBar1 and Bevel_Panel);
// the screen puts its own buttons into ToolBar1 and its controls below the strip.

#include <string>
#include <type_traits>
#include <utility>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

// Creates a component owned by Owner, named, and (for a control) placed on Parent: what a form
// file held, written in code.
template <class T>
T* NovoComponente(TComponent* Owner, TWinControl* Parent, std::string Name) {
    T* c = Create<T>(Owner);
    if (!Name.empty()) c->SetName(std::move(Name));
    if constexpr (std::is_base_of_v<TControl, T>)
        if (Parent) c->SetParent(Parent);
    return c;
}

// A flat speed button at the end of a tool bar (buttons stand side by side from the left).
TSpeedButton* NovoBotaoBarra(TComponent* Owner, TWinControl* Barra, const std::string& Name, const std::string& Caption,
                             const std::string& Hint, int Width, int Height);
// A divider at the end of a tool bar.
TToolButton* NovoDivisorBarra(TComponent* Owner, TWinControl* Barra, const std::string& Name);
// A menu item under Menu, with its caption and shortcut ("Esc", "Ctrl+S", "" for none).
TMenuItem* NovoItemMenu(TComponent* Owner, TMenu* Menu, const std::string& Name, const std::string& Caption,
                        const std::string& ShortCut);

// The white strip every base form carries at its top.
struct TFaixaBarra {
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;
};
// Builds the strip on Form (buttons ButtonWidth x ButtonHeight); Container is where the strip
// sits (the form itself unless given).
TFaixaBarra NovaFaixaBarra(TCustomForm* Form, int ButtonWidth, int ButtonHeight, TWinControl* Container = nullptr);
// The same, keeping the strip's parts in the form's fields of the same names.
template <class F>
void MontaFaixaBarra(F* Form, int ButtonWidth, int ButtonHeight, TWinControl* Container = nullptr) {
    TFaixaBarra f = NovaFaixaBarra(Form, ButtonWidth, ButtonHeight, Container);
    Form->Panel_ToolBar = f.Panel_ToolBar;
    Form->Panel_TopToolBar = f.Panel_TopToolBar;
    Form->ToolBar1 = f.ToolBar1;
    Form->Bevel_Panel = f.Bevel_Panel;
}
// The plain window both generations start from: untitled, single border, centred, the strip on
// top.
template <class F>
void MontaJanelaBase(F* Form) {
    Form->SetCaption("<Inserir um Título>");
    Form->SetBorderStyle(bsSingle);
    Form->SetPosition(poScreenCenter);
    MontaFaixaBarra(Form, 70, 26);
}
// The "Single" forms' close: B_Sair at the end of ToolBar1, the pop-up menu PopupMenu3 whose Sair1
// (Esc) clicks it, and the form's create, key, show and destroy handlers wired.
template <class F>
void MontaSairForm(F* Form, const std::string& Hint, const std::string& MenuCaption) {
    Form->SetBorderStyle(bsSizeable);
    Form->SetKeyPreview(true);
    Form->B_Sair = NovoBotaoBarra(Form, Form->ToolBar1, "B_Sair", "&Sair", Hint, 70, 26);
    Form->B_Sair->OnClick = [Form](TObject* s) { Form->B_SairClick(s); };
    Form->PopupMenu3 = NovoComponente<TPopupMenu>(Form, nullptr, "PopupMenu3");
    Form->Sair1 = NovoItemMenu(Form, Form->PopupMenu3, "Sair1", MenuCaption, "Esc");
    Form->Sair1->OnClick = [Form](TObject* s) { Form->Sair1Click(s); };
    Form->SetPopupMenu(Form->PopupMenu3);
    Form->OnCreate = [Form](TObject* s) { Form->FormCreate(s); };
    Form->OnKeyPress = [Form](TObject* s, char32_t& k) { Form->FormKeyPress(s, k); };
    Form->OnShow = [Form](TObject* s) { Form->FormShow(s); };
    Form->OnDestroy = [Form](TObject* s) { Form->FormDestroy(s); };
}

// Enter as Tab: the key is swallowed and the focus moves to the next control in tab order.
void ProximoControle(TCustomForm* Form, char32_t& Key);
// Enter in a data grid: when Control is one, its selected column moves one to the right, from
// the last back to the first, and the answer is true (the key stays).
bool ProximaColunaGrid(TWinControl* Control);
// A memo (the plain and data-aware ones, rich edits too).
bool EhMemo(const TWinControl* Control);

class TF_Global_Form : public TForm {
public:
    explicit TF_Global_Form(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;

    // Closes the form.
    virtual void B_SairClick(TObject* Sender);
};
