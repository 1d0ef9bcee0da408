#pragma once
// A small plain window like the library's base forms: key preview with Enter as Tab (a memo
// keeps its Enter), Esc through the pop-up menu's Sair1, and a close button.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name) {
    T* c = Create<T>(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent) c->SetParent(parent);
    return c;
}

class TF_Janela : public TForm {
public:
    explicit TF_Janela(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Janela");
        SetCaption("Janela");
        SetKeyPreview(true);
        B_Sair = Make<TSpeedButton>(this, this, "B_Sair");
        B_Sair->SetCaption("&Sair");
        B_Sair->OnClick = [this](TObject*) { Close(); };
        PopupMenu3 = Make<TPopupMenu>(this, nullptr, "PopupMenu3");
        Sair1 = Make<TMenuItem>(this, nullptr, "Sair1");
        Sair1->SetCaption("&Sair");
        Sair1->SetShortCut(TextToShortCut("Esc"));
        Sair1->OnClick = [this](TObject*) { B_Sair->Click(); };
        PopupMenu3->Items()->Add(Sair1);
        SetPopupMenu(PopupMenu3);
        OnKeyPress = [this](TObject*, char32_t& Key) {
            if (Key != 13) return;
            if (dynamic_cast<TCustomMemo*>(ActiveControl())) return;  // the memo keeps Enter
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        };
    }
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;
};
