/*
 * Plays a person's mouse and keyboard actions on live forms and controls. An action first checks
 * that a person could do it, mostly through Reachable, and throws ETestFailure if not; the work
 * then runs inside Act, which routes handler exceptions as a message loop would and afterwards
 * settles modal closing and released forms. Mouse actions go through MouseFocus before they touch
 * the control, and stop quietly when the focus was refused. Keyboard actions end in Stroke, which
 * sends one key and its character to the active form, so Type and Fill are series of separate
 * actions.
 */
#include "platform/ui/User.h"

#include <algorithm>

#include "platform/rtl/Encoding.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/UIDriver.h"

namespace vs::ui::user {

namespace {

// Gives "Save (TButton)" for a named component and "a (TButton)" for an unnamed one. Null is
// accepted, so messages can be built before the pointer is checked.
std::string NameOf(const TComponent* c) {
    if (!c) return "(none)";
    return (c->Name().empty() ? std::string("a ") : c->Name() + " ") + "(" + c->ClassName() + ")";
}

[[noreturn]] void Impossible(const std::string& what) { throw ETestFailure("a user cannot " + what); }

TCustomForm* Reachable(const TControl* c, const std::string& what) {
    TCustomForm* form = GetParentForm(c);
    if (!form) Impossible(what + ": it is on no form");
    if (!form->Visible()) Impossible(what + ": its form " + NameOf(form) + " is not shown");
    if (!Screen->CanReach(form))
        Impossible(what + ": the modal form " + NameOf(Screen->ModalForm()) + " is in front of " + NameOf(form));
    // For the form itself the visibility and modal tests above are enough; the control tests apply
    // to what lies on it.
    if (c != form) {
        if (!c->Showing()) Impossible(what + ": it is not visible");
        if (!c->EnabledChain()) Impossible(what + ": it is disabled");
    }
    return form;
}

int gDepth = 0;

// Impossible may also be thrown inside fn, so ETestFailure is caught ahead of the general handler
// and passed on; the closing steps below are then skipped. Any other exception counts as handled,
// and those steps still run.
template <class F>
void Act(F&& fn) {
    ++gDepth;
    struct Leave {
        ~Leave() { --gDepth; }
    } leave;
    try {
        fn();
    } catch (ETestFailure&) {
        throw;
    } catch (...) {
        Application->HandleException(nullptr);
    }
    // Back in the message loop: a modal form whose result is set closes, released forms go.
    if (TCustomForm* m = Screen->ModalForm()) m->CheckModalClose();
    // Runs after the modal check, so that the closing of a form comes before the releases are
    // processed.
    ProcessReleases();
}

void MouseFocus(TWinControl* w) {
    TWinControl::SetMouseFocus(true);
    // The destructor clears the mouse flag even when an exit or enter handler throws out of
    // SetFocus.
    struct Reset {
        ~Reset() { TWinControl::SetMouseFocus(false); }
    } reset;
    w->SetFocus();
}

// The key a character is typed with.
void KeyOf(char32_t ch, Word& key, TShiftState& shift) {
    // Characters outside the cases below keep key 0 and an empty shift state: for "é" or "!" only
    // the character itself reaches the form.
    shift = TShiftState();
    key = 0;
    if (ch >= U'a' && ch <= U'z') {
        key = static_cast<Word>(ch - U'a' + 'A');
    } else if (ch >= U'A' && ch <= U'Z') {
        key = static_cast<Word>(ch);
        shift.Include(ssShift);
    } else if (ch >= U'0' && ch <= U'9') {
        key = static_cast<Word>(ch);
    } else if (ch == U' ') {
        key = VK_SPACE;
    } else if (ch == U'\r' || ch == U'\n') {
        key = VK_RETURN;
    } else if (ch == U'\t') {
        key = VK_TAB;
    } else if (ch == U'\b') {
        key = VK_BACK;
    } else if (ch == 27) {
        key = VK_ESCAPE;
    }
}

// The character a key types, if any.
char32_t CharOf(Word key, TShiftState shift) {
    // Ctrl and Alt combinations type nothing: Ctrl+S gives 0. Plain S gives 83 - 65 + 97 = 115,
    // which is "s", and Shift+S keeps 83. Shift with a digit also gives 0.
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return 0;
    if (key >= 'A' && key <= 'Z') return shift.Contains(ssShift) ? key : key - 'A' + U'a';
    if (key >= '0' && key <= '9' && !shift.Contains(ssShift)) return key;
    switch (key) {
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_SPACE: return U' ';
        default: return 0;
    }
}

TCustomForm* ActiveFormFor(const std::string& what) {
    TCustomForm* form = Screen->ActiveForm();
    if (!form) Impossible(what + ": no form is shown");
    if (!Screen->CanReach(form)) Impossible(what + ": the modal form is not the active one");
    return form;
}

void Stroke(TCustomForm* form, Word key, TShiftState shift, char32_t ch) {
    Act([&] { form->KeyStroke(key, shift, ch); });
}

}  // namespace

void Click(TControl* Control) {
    std::string what = "click " + NameOf(Control);
    Reachable(Control, what);
    Act([&] {
        if (auto* w = dynamic_cast<TWinControl*>(Control)) {
            // Forms are windowed controls too, but a click on one must not move the focus to it.
            if (w->TabStop() && !dynamic_cast<TCustomForm*>(w)) {
                MouseFocus(w);
                if (!w->Focused()) return;  // an exit handler kept the focus where it was
            }
        }
        // Check boxes and radio buttons change state through their own methods; the remaining
        // controls get the plain Click.
        if (auto* cb = dynamic_cast<TCustomCheckBox*>(Control))
            cb->Toggle();
        else if (auto* rb = dynamic_cast<TRadioButton*>(Control))
            rb->SetChecked(true);
        else
            Control->Click();
    });
}

void DblClick(TControl* Control) {
    Reachable(Control, "double-click " + NameOf(Control));
    Act([&] {
        if (auto* w = dynamic_cast<TWinControl*>(Control))
            if (w->TabStop() && !dynamic_cast<TCustomForm*>(w)) {
                MouseFocus(w);
                if (!w->Focused()) return;
            }
        // A double click delivers the single click first. Both run in one Act, so an exception
        // from Click leaves DblClick uncalled.
        Control->Click();
        Control->DblClick();
    });
}

void Focus(TWinControl* Control) {
    Reachable(Control, "focus " + NameOf(Control));
    if (!Control->CanFocus()) Impossible("focus " + NameOf(Control) + ": it cannot take the focus");
    Act([&] {
        MouseFocus(Control);
        // The focus is tested again because an exit handler may have kept it. 1 << 30 is a
        // position beyond any ordinary text, asking for its end; an empty text gets 0.
        if (auto* e = dynamic_cast<TCustomEdit*>(Control))
            if (e->Focused()) e->SetSelStart(e->Text().size() ? 1 << 30 : 0);
    });
}

void Key(Word K, TShiftState Shift) {
    std::string what = "press a key";
    TCustomForm* form = ActiveFormFor(what);
    Stroke(form, K, Shift, CharOf(K, Shift));
}

void Key(TWinControl* Control, Word K, TShiftState Shift) {
    if (!Control->Focused()) Focus(Control);
    // If the focus was refused, the key is dropped here; otherwise it would land in whichever
    // control kept the focus.
    if (!Control->Focused()) return;
    Key(K, Shift);
}

void Type(const std::string& Text) {
    // What the refusal says is built only when there is one: the text may be long.
    auto what = [&] { return "type \"" + (Text.size() > 80 ? Text.substr(0, 80) + "..." : Text) + "\""; };
    TCustomForm* form = Screen->ActiveForm();
    // Repeats the conditions of ActiveFormFor, so that call is made just to throw, and the message
    // text is built for a refusal alone.
    if (!form || !Screen->CanReach(form)) ActiveFormFor(what());
    for (char32_t ch : Utf8ToUtf32(Text)) {
        Word key;
        TShiftState shift;
        KeyOf(ch, key, shift);
        // Looked up again for each character, since the stroke before it may have opened, closed
        // or switched forms.
        form = Screen->ActiveForm();
        if (!form || !Screen->CanReach(form)) form = ActiveFormFor(what());
        // A line feed is sent as Enter's character, so "\n" acts like "\r", and "\r\n" makes two
        // Enter strokes.
        Stroke(form, key, shift, ch == U'\n' ? 13 : ch);
    }
}

void Type(TWinControl* Control, const std::string& Text) {
    if (!Control->Focused()) Focus(Control);
    if (!Control->Focused()) return;
    Type(Text);
}

void Fill(TWinControl* Control, const std::string& Text) {
    if (!Control->Focused()) Focus(Control);
    if (!Control->Focused()) return;
    // With everything selected, the first typed character replaces the old text. An empty Text has
    // no such character, so Delete removes the selection instead.
    if (auto* e = dynamic_cast<TCustomEdit*>(Control)) e->SelectAll();
    if (Text.empty()) {
        Key(VK_DELETE);
        return;
    }
    Type(Text);
}

void Select(TCustomComboBox* Combo, int Index) {
    std::string what = "pick item " + std::to_string(Index) + " of " + NameOf(Combo);
    Reachable(Combo, what);
    if (Index < 0 || Index >= Combo->Items()->Count()) Impossible(what + ": there is no such item");
    Act([&] {
        // A combo that cannot take the focus is still operated; one that could but was refused it
        // ends the action unchanged.
        if (!Combo->Focused() && Combo->CanFocus()) {
            MouseFocus(Combo);
            if (!Combo->Focused()) return;
        }
        Combo->SelectByUser(Index);
    });
}

void Select(TCustomComboBox* Combo, const std::string& Item) {
    int i = Combo->Items()->IndexOf(Item);
    if (i < 0) Impossible("pick \"" + Item + "\" in " + NameOf(Combo) + ": there is no such item");
    Select(Combo, i);
}

void Select(TCustomListBox* List, int Index) {
    std::string what = "pick item " + std::to_string(Index) + " of " + NameOf(List);
    Reachable(List, what);
    if (Index < 0 || Index >= List->Count()) Impossible(what + ": there is no such item");
    Act([&] {
        if (!List->Focused() && List->CanFocus()) {
            MouseFocus(List);
            if (!List->Focused()) return;
        }
        List->SelectByUser(Index);
    });
}

void Select(TCustomRadioGroup* Group, int Index) {
    std::string what = "pick choice " + std::to_string(Index) + " of " + NameOf(Group);
    Reachable(Group, what);
    if (Index < 0 || Index >= Group->Items()->Count()) Impossible(what + ": there is no such choice");
    // One choice can be disabled while the group is enabled, which Reachable does not see.
    if (!Group->ItemEnabled(Index)) Impossible(what + ": the choice is disabled");
    Act([&] {
        if (!Group->Focused() && Group->CanFocus()) {
            MouseFocus(Group);
            if (!Group->Focused()) return;
        }
        if (Group->CanModify()) Group->SetItemIndex(Index);
    });
}

void Check(TCustomCheckBox* Box, bool Checked) {
    // The limit of three clicks ends the loop when a handler keeps putting the old state back; the
    // box may then still differ from Checked, and nothing is thrown.
    for (int i = 0; i < 3 && Box->Checked() != Checked; ++i) Click(Box);
}

void SelectPage(TPageControl* Pages, TTabSheet* Page) {
    std::string what = "click the tab of " + NameOf(Page);
    Reachable(Pages, what);
    if (!Page || Page->PageControl() != Pages) Impossible(what + ": it is not a page of " + NameOf(Pages));
    if (!Page->TabVisible()) Impossible(what + ": its tab is hidden");
    Act([&] { Pages->ClickTab(Page); });
}

void ClickMenu(TMenuItem* Item) {
    std::string what = "pick the menu item " + NameOf(Item);
    TMenu* menu = Item->GetParentMenu();
    if (!menu) Impossible(what + ": it is in no menu");
    if (auto* owner = dynamic_cast<TControl*>(menu->Owner())) Reachable(owner, what);
    Act([&] {
        // The pop-up handler may show, hide or enable items, so it runs before the checks below.
        // Their ETestFailure passes through Act unchanged.
        if (auto* pm = dynamic_cast<TPopupMenu*>(menu)) pm->Popup(0, 0);
        // Stops at the item without a parent, the menu's root, whose own visibility is not asked.
        for (TMenuItem* i = Item; i && i->Parent(); i = i->Parent())
            if (!i->Visible()) Impossible(what + ": it is hidden");
        if (!Item->EnabledChain()) Impossible(what + ": it is disabled");
        Item->Click();
    });
}

void PickDate(TDateTimePicker* Picker, TDateTime Value) {
    Reachable(Picker, "pick a date in " + NameOf(Picker));
    Act([&] {
        if (!Picker->Focused() && Picker->CanFocus()) {
            MouseFocus(Picker);
            if (!Picker->Focused()) return;
        }
        Picker->ChangeByUser(Value);
    });
}

void Select(TDBLookupComboBox* Lookup, const std::string& Item) {
    std::string what = "pick \"" + Item + "\" in " + NameOf(Lookup);
    Reachable(Lookup, what);
    auto items = Lookup->ListItems();
    // The text must match a list entry exactly, case included.
    if (std::find(items.begin(), items.end(), Item) == items.end()) Impossible(what + ": the list has no such row");
    Act([&] {
        if (!Lookup->Focused() && Lookup->CanFocus()) {
            MouseFocus(Lookup);
            if (!Lookup->Focused()) return;
        }
        Lookup->SelectTextByUser(Item);
    });
}

void ClickNavigator(TDBNavigator* Navigator, TNavigateBtn Button) {
    std::string what = "press button " + std::to_string(Button) + " of " + NameOf(Navigator);
    Reachable(Navigator, what);
    if (!Navigator->ButtonEnabled(Button)) Impossible(what + ": it is hidden or disabled");
    Act([&] { Navigator->BtnClick(Button); });
}

void CloseForm(TCustomForm* Form) {
    Reachable(Form, "close " + NameOf(Form));
    Act([&] { Form->Close(); });
}

}  // namespace vs::ui::user
