#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/testing/GTestUI.h"
#include "tests/platform/ui/TestForms.h"

using namespace vs::ui;

namespace {

// Panel1 (tab 1) holds two edits; a hidden and a disabled edit, a page control whose second
// page is not active, a memo and a default button complete the tab order.
class TF_Ordem : public TF_Janela {
public:
    explicit TF_Ordem(TComponent* AOwner) : TF_Janela(AOwner) {
        SetName("F_Ordem");
        Edit1 = Make<TEdit>(this, this, "Edit1");
        Panel1 = Make<TPanel>(this, this, "Panel1");
        EditA = Make<TEdit>(this, Panel1, "EditA");
        EditB = Make<TEdit>(this, Panel1, "EditB");
        EditOculto = Make<TEdit>(this, this, "EditOculto");
        EditOculto->SetVisible(false);
        EditInativo = Make<TEdit>(this, this, "EditInativo");
        EditInativo->SetEnabled(false);
        Pages = Make<TPageControl>(this, this, "Pages");
        Pages->SetTabStop(false);
        Tab1 = Make<TTabSheet>(this, nullptr, "Tab1");
        Tab1->SetPageControl(Pages);
        Tab2 = Make<TTabSheet>(this, nullptr, "Tab2");
        Tab2->SetPageControl(Pages);
        EditPag1 = Make<TEdit>(this, Tab1, "EditPag1");
        EditPag2 = Make<TEdit>(this, Tab2, "EditPag2");
        Memo1 = Make<TMemo>(this, this, "Memo1");
        // The form file's tab order: the panel comes before Edit1.
        Panel1->SetTabOrder(0);
        for (TWinControl* c : std::vector<TWinControl*>{Edit1, EditA, EditB, EditOculto, EditInativo, EditPag1,
                                                        EditPag2, Memo1})
            c->OnEnter = [this](TObject* s) { log.push_back("enter " + static_cast<TComponent*>(s)->Name()); };
        Edit1->OnExit = [this](TObject*) { log.push_back("exit Edit1"); };
        Panel1->OnExit = [this](TObject*) { log.push_back("exit Panel1"); };
    }
    TEdit *Edit1, *EditA, *EditB, *EditOculto, *EditInativo, *EditPag1, *EditPag2;
    TPanel* Panel1;
    TPageControl* Pages;
    TTabSheet *Tab1, *Tab2;
    TMemo* Memo1;
    std::vector<std::string> log;
};

std::string Focused() {
    TWinControl* c = Screen->ActiveControl();
    return c ? c->Name() : "(none)";
}

class UiFocus : public UiTest {};

}  // namespace

TEST_F(UiFocus, EnterActsAsTabSkippingHiddenDisabledAndInactivePages) {
    auto* f = Create<TF_Ordem>(Application);
    f->Show();
    EXPECT_EQ(Focused(), "EditA");  // first in tab order gets the focus on show

    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        user::Key(VK_RETURN);
        seen.push_back(Focused());
    }
    // Memo keeps Enter, so the walk stops there; Tab leaves it and wraps to the start.
    EXPECT_EQ(seen, (std::vector<std::string>{"EditB", "Edit1", "EditPag1", "Memo1", "Memo1", "Memo1"}));
    EXPECT_EQ(f->Memo1->Text(), "\r\n\r\n");  // two Enters made two line breaks
    EXPECT_EQ(f->Memo1->Lines()->Count(), 2);
    user::Key(VK_TAB);
    EXPECT_EQ(Focused(), "EditA");
    user::Key(VK_TAB, {ssShift});
    EXPECT_EQ(Focused(), "Memo1");

    // Showing the other page and enabling the edit bring them into the walk.
    f->Pages->SetActivePage(f->Tab2);
    f->EditInativo->SetEnabled(true);
    user::Focus(f->Edit1);
    user::Key(VK_RETURN);
    EXPECT_EQ(Focused(), "EditInativo");
    user::Key(VK_RETURN);
    EXPECT_EQ(Focused(), "EditPag2");
}

TEST_F(UiFocus, FocusEventsLeaveAndEnterContainersAndARefusedExitKeepsTheFocus) {
    auto* f = Create<TF_Ordem>(Application);
    f->Show();
    f->log.clear();
    user::Key(VK_RETURN);  // EditA -> EditB: the panel is not left
    user::Key(VK_RETURN);  // EditB -> Edit1: the panel is left
    EXPECT_EQ(f->log, (std::vector<std::string>{"enter EditB", "exit Panel1", "enter Edit1"}));

    // An exit handler that refuses (as the field checks do) keeps the focus and shows nothing
    // for EAbort.
    f->Edit1->OnExit = [](TObject*) { Abort(); };
    user::Key(VK_RETURN);
    EXPECT_EQ(Focused(), "Edit1");
    user::Click(f->EditPag1);
    EXPECT_EQ(Focused(), "Edit1");

    // Hiding the focused control leaves the form without a focused control; Tab starts over.
    f->Edit1->OnExit = nullptr;
    f->Edit1->SetVisible(false);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    user::Key(VK_TAB);
    EXPECT_EQ(Focused(), "EditA");
    EXPECT_THROW(f->Edit1->SetFocus(), EInvalidOperation);
}

// While a control's exit handlers run, the form already names the control taking the focus (as Delphi sets the
// active control before CM_EXIT): a handler asking whether its own control is focused gets false. Handlers that
// refuse, keep the focus on themselves or send it elsewhere each leave it where they said, entering a control once.
TEST_F(UiFocus, DuringAnExitTheFocusIsAlreadyTheNextControlsAndEachHandlersAnswerHolds) {
    auto* f = Create<TF_Ordem>(Application);
    f->Show();
    f->Edit1->SetFocus();
    std::string visto;
    auto olha = [&] {
        TWinControl* a = f->ActiveControl();
        visto = std::string(f->Edit1->Focused() ? "Edit1 focused" : "Edit1 not focused") + ", active " +
                (a ? a->Name() : "(none)");
    };
    struct Caso {
        const char* nome;
        std::function<void()> saida;
        const char* foco;
        std::vector<std::string> log;
    };
    const std::vector<Caso> casos = {
        {"lets the focus go", [] {}, "EditB", {"exit Edit1", "enter EditB"}},
        {"refuses", [] { Abort(); }, "Edit1", {"exit Edit1"}},
        {"keeps the focus on itself and refuses", [&] { f->Edit1->SetFocus(); Abort(); }, "Edit1", {"exit Edit1"}},
        {"sends it elsewhere", [&] { f->Memo1->SetFocus(); }, "Memo1", {"exit Edit1", "enter Memo1"}},
        {"sends it where it was going", [&] { f->EditB->SetFocus(); }, "EditB", {"exit Edit1", "enter EditB"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        f->Edit1->OnExit = nullptr;
        f->Edit1->SetFocus();
        f->Edit1->OnExit = [&](TObject*) {
            f->log.push_back("exit Edit1");
            olha();
            c.saida();
        };
        f->log.clear();
        user::Click(f->EditB);
        EXPECT_EQ(visto, "Edit1 not focused, active EditB");
        EXPECT_EQ(Focused(), c.foco);
        EXPECT_EQ(f->log, c.log);
        // A refused exit leaves the control entered: the next attempt runs its exit again.
        if (std::string(c.foco) == "Edit1") {
            f->log.clear();
            f->Edit1->OnExit = [&](TObject*) { f->log.push_back("exit Edit1"); };
            user::Click(f->EditB);
            EXPECT_EQ(f->log, (std::vector<std::string>{"exit Edit1", "enter EditB"}));
        }
    }
}

TEST_F(UiFocus, KeyPreviewShortcutsAndDialogKeysComeInDelphisOrder) {
    auto* f = Create<TF_Ordem>(Application);
    auto* ok = Make<TButton>(f, f, "B_OK");
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    std::vector<std::string> keys;
    f->OnKeyDown = [&](TObject* s, Word& k, TShiftState) {
        keys.push_back("form " + std::to_string(k) + (s == f ? "" : "?"));
        if (k == VK_F2) k = 0;
    };
    f->EditA->OnKeyDown = [&](TObject*, Word& k, TShiftState) { keys.push_back("edit " + std::to_string(k)); };
    f->EditA->OnKeyPress = [&](TObject*, char32_t& c) { keys.push_back("press " + std::to_string(c)); };
    f->Show();

    user::Key(VK_F3);  // the form sees it first, then the control
    user::Key(VK_F2);  // the form swallows it
    EXPECT_EQ(keys, (std::vector<std::string>{"form 114", "edit 114", "form 113"}));

    // Enter: the default button takes it before any key event (no Enter-as-Tab here).
    keys.clear();
    user::Key(VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Focused(), "EditA");

    // Esc is the pop-up menu's shortcut: Sair1 closes the form before the key preview sees it.
    user::Key(VK_ESCAPE);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(f->Visible());
}

TEST_F(UiFocus, TypingRespectsReadOnlyMaxLengthCharCaseAndMasks) {
    auto* f = Create<TF_Ordem>(Application);
    f->Show();
    int changes = 0;
    f->EditA->OnChange = [&](TObject*) { ++changes; };
    f->EditA->SetMaxLength(4);
    f->EditA->SetCharCase(ecUpperCase);
    user::Type(f->EditA, "açaí!");
    EXPECT_EQ(f->EditA->Text(), "AÇAÍ");
    EXPECT_EQ(changes, 4);
    user::Type("\b");
    EXPECT_EQ(f->EditA->Text(), "AÇA");
    f->EditA->SetReadOnly(true);
    user::Fill(f->EditA, "x");
    EXPECT_EQ(f->EditA->Text(), "AÇA");

    auto* data = Make<TMaskEdit>(f, f, "EditData");
    data->SetEditMask("!99/99/0000;1;_");
    user::Type(data, "15032024");
    EXPECT_EQ(data->Text(), "15/03/2024");
    auto* chave = Make<TMaskEdit>(f, f, "EditChave");
    chave->SetEditMask("99-9999;0;_");
    user::Type(chave, "12-34x56");
    EXPECT_EQ(chave->Text(), "123456");
    EXPECT_EQ(chave->EditText(), "12-3456");
    // Leaving a half-typed required mask is refused with Delphi's message.
    ui.ExpectMessage("Valor incompleto. Complete o campo ou use Esc para desfazer a alteração.").Type(mtError);
    user::Fill(data, "1503");
    user::Key(VK_TAB);
    EXPECT_EQ(Focused(), "EditData");
}

// A form shown (and SelectFirst) focuses the first control of the tab order, depth first, that
// can take it: what is hidden, disabled, inside a disabled container or without a tab stop is
// passed over, and a form with nothing to focus has no active control.
TEST_F(UiFocus, AShownFormFocusesTheFirstControlOfTheTabOrderThatCanTakeIt) {
    struct Caso {
        const char* nome;
        std::function<void(TF_Ordem&)> prepara;
        const char* foco;
    } casos[] = {
        {"as built", [](TF_Ordem&) {}, "EditA"},
        {"first child hidden", [](TF_Ordem& f) { f.EditA->SetVisible(false); }, "EditB"},
        {"panel disabled", [](TF_Ordem& f) { f.Panel1->SetEnabled(false); }, "Edit1"},
        {"panel without tab stops", [](TF_Ordem& f) { f.EditA->SetTabStop(false); f.EditB->SetTabStop(false); }, "Edit1"},
        {"down to the page", [](TF_Ordem& f) { f.Panel1->SetVisible(false); f.Edit1->SetEnabled(false); }, "EditPag1"},
        {"only the memo", [](TF_Ordem& f) { f.Panel1->SetVisible(false); f.Edit1->SetVisible(false); f.Pages->SetVisible(false); }, "Memo1"},
        {"nothing", [](TF_Ordem& f) { for (TWinControl* c : std::vector<TWinControl*>{f.Panel1, f.Edit1, f.Pages, f.Memo1}) c->SetVisible(false); }, "(none)"},
    };
    for (const Caso& c : casos) {
        auto* f = Create<TF_Ordem>(nullptr);
        c.prepara(*f);
        f->Show();
        EXPECT_EQ(f->ActiveControl() ? f->ActiveControl()->Name() : "(none)", c.foco) << c.nome;
        if (f->ActiveControl()) {
            user::Focus(f->Memo1->Visible() ? static_cast<TWinControl*>(f->Memo1) : f->ActiveControl());
            f->SelectFirst();
            EXPECT_EQ(f->ActiveControl()->Name(), c.foco) << c.nome;
        }
        f->Free();
    }
}
