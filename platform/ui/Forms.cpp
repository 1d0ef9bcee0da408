/*
 * Runs the life of forms: creation, showing, modal loops, focus, key handling and release, along
 * with data modules and the Application and Screen objects they share. Screen keeps the z-order,
 * whose last entry is the active form, and the modal stack; showing, hiding and raising a form go
 * through it, and it calls ActivateForm and DeactivateForm in return. Release only queues a form,
 * and ProcessReleases frees it later. Handlers may throw, move the focus or close forms in the
 * middle of a step, so much of the code sets its state before calling one and checks it again
 * afterwards.
 */
#include "platform/ui/Forms.h"

#include <algorithm>

#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WriteCheck.h"

// Forms register with Screen in their constructor, so it must exist before the first form is made.
// Neither object is deleted here.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {

std::vector<TCustomForm*>& Released() {
    static std::vector<TCustomForm*> v;
    return v;
}

// Forms whose ShowModal call is still on the stack. This differs from Screen's modal list, which a
// form leaves as soon as it closes; ProcessReleases must wait for the call to return.
std::vector<TCustomForm*>& InShowModal() {
    static std::vector<TCustomForm*> v;
    return v;
}

template <class V, class T>
void Erase(V& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

template <class V, class T>
bool Has(const V& v, const T* p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

}  // namespace

// ---------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetKind(TKind::Form);
    SetLoading(true);
    // Calls the base setter directly: the form's own SetVisible could run the hide steps before
    // Screen knows the form.
    TControl::SetVisible(false);
    SetTabStop(false);
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Dismantle has done these two steps already if it ran; otherwise the destructor must, so that
    // neither list keeps a dangling pointer.
    if (!Dismantled()) {
        Erase(Released(), this);
        Screen->RemoveForm(this);
    }
    SetKind(TKind::Win);
}

void TCustomForm::Dismantle() {
    Erase(Released(), this);
    Screen->RemoveForm(this);
    TScrollingWinControl::Dismantle();
}

void TCustomForm::AfterConstruction() {
    LoadOwnedAndSelf();
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    if (destroyEventRun_) return;
    // Set before the handler runs, so a second call, even from inside it, does not fire OnDestroy
    // again. An exception is reported and destruction goes on, except for a test failure, which
    // HandleException rethrows.
    destroyEventRun_ = true;
    try {
        DoDestroy();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::DoCreate() {
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollingWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == activeControl_) {
        activeControl_ = nullptr;
        focusEntered_ = false;
    }
    if (AComponent == menu_) menu_ = nullptr;
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (menu_ == Value) return;
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = Value;
    if (menu_) menu_->FreeNotification(this);
}

// ---- showing

void TCustomForm::SetVisible(bool Value) {
    if (Value == Visible()) {
        if (Value) Screen->BringToFront(this);
        return;
    }
    if (Value) {
        // The form counts as visible while OnShow runs. If the handler throws, that is undone and
        // the form is not brought to the front here; if the handler hides the form again, the
        // check below skips raising it.
        TControl::SetVisible(true);
        try {
            DoShow();
        } catch (...) {
            TControl::SetVisible(false);
            throw;
        }
        if (Visible()) Screen->BringToFront(this);
    } else {
        TControl::SetVisible(false);
        try {
            DoHide();
        } catch (...) {
            // The z-order must drop the form even when OnHide fails, or a hidden form could remain
            // the active one.
            Screen->Hidden(this);
            throw;
        }
        Screen->Hidden(this);
    }
}

void TCustomForm::Show() { SetVisible(true); }

void TCustomForm::ActivateForm() {
    if (active_) return;
    // Set first, so a handler that raises this form again does not start a second activation. The
    // focus handlers can also put another form in front, hence the test before OnActivate.
    active_ = true;
    if (!activeControl_) {
        TWinControl* first = FindNextControl(nullptr, true, true, false);
        if (first) SetFocusedControl(first);
    } else if (!focusEntered_) {
        EnterFocused();
    }
    if (active_) Activate();
}

void TCustomForm::DeactivateForm() {
    if (!active_) return;
    // activeControl_ and focusEntered_ stay as they are, so coming back to the form does not
    // repeat the enter events.
    active_ = false;
    Deactivate();
}

bool TCustomForm::Active() const { return active_; }

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw EInvalidOperation(SCannotFocus);
    Screen->BringToFront(this);
}

int TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    modal_ = true;
    modalClosed_ = false;
    // Cleared before Show, so a result left from earlier is lost, while one set in OnShow counts
    // and can close the form before the driver runs.
    modalResult_ = mrNone;
    Screen->PushModal(this);
    InShowModal().push_back(this);
    struct Leave {
        TCustomForm* f;
        ~Leave() {
            auto& v = InShowModal();
            auto it = std::find(v.rbegin(), v.rend(), f);
            // next(it).base() turns the reverse iterator into a forward one at the same element,
            // so the innermost entry goes.
            if (it != v.rend()) v.erase(std::next(it).base());
        }
    } leave{this};
    try {
        Show();
        if (!CheckModalClose()) {
            vs::ui::internal::CheckNotInWrite("modal form", ClassName() + " " + Name());
            vs::ui::Driver().RunModal(*this);
            if (!CheckModalClose()) {
                // The driver returned with the form still open. Unless ModalLeftOpen closes it,
                // the form is forced shut, with mrCancel if it has no result, and neither
                // CloseQuery nor OnClose is asked.
                vs::ui::Driver().ModalLeftOpen(*this);
                if (!modalClosed_) {
                    if (modalResult_ == mrNone) modalResult_ = mrCancel;
                    modalClosed_ = true;
                    modal_ = false;
                    Screen->PopModal(this);
                    SetVisible(false);
                }
            }
        }
    } catch (...) {
        if (modal_) {
            modal_ = false;
            Screen->PopModal(this);
        }
        if (Visible()) {
            try {
                SetVisible(false);
            } catch (...) {
            }
        }
        throw;
    }
    return modalResult_;
}

bool TCustomForm::CheckModalClose() {
    if (!modal_ || modalClosed_) return true;
    if (modalResult_ != mrNone) CloseModal();
    return modalClosed_;
}

void TCustomForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        // caNone stands for both refusals, from CloseQuery and from OnClose. The result must be
        // cleared, or the next check would try to close again without a new answer.
        if (action == caNone) {
            modalResult_ = mrNone;
            return;
        }
        // The form is only queued: ShowModal still reads modalResult_ after this returns.
        if (action == caFree) Release();
        modalClosed_ = true;
        modal_ = false;
        // Comes off the modal stack before hiding, because hiding activates the form below, and
        // CanReach would refuse that one while this form is still on top of the stack.
        Screen->PopModal(this);
        SetVisible(false);
    } catch (vs::ui::ETestFailure&) {
        throw;
    } catch (...) {
        if (!modalClosed_) modalResult_ = mrNone;
        Application->HandleException(this);
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (modal_) {
        // Closing a modal form only records the answer; CloseQuery and OnClose run later, through
        // CheckModalClose.
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
        case caNone: break;
        case caHide: Hide(); break;
        case caFree: Release(); break;
        case caMinimize: windowState_ = wsMinimized; break;
    }
}

void TCustomForm::Release() {
    if (!Has(Released(), this)) Released().push_back(this);
}

// ---- focus

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control) {
        if (Control == this || GetParentForm(Control) != this) throw EInvalidOperation(SCannotFocus);
        // While loading, a control may not be focusable yet, so that test is left out; it must
        // belong to this form either way.
        if (!ComponentState().Contains(csLoading) && !Control->CanFocus()) throw EInvalidOperation(SCannotFocus);
    }
    if (!Visible()) {
        // Remembered: the control gets the focus when the form shows.
        activeControl_ = Control;
        focusEntered_ = false;
        return;
    }
    SetFocusedControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
    SetFocusedControl(Control);
    if (Visible() && !active_ && Screen->CanReach(this)) Screen->BringToFront(this);
}

void TCustomForm::DefocusControl(TControl* Control, bool) {
    if (!activeControl_ || !Control) return;
    bool contains = Control == activeControl_;
    if (!contains)
        if (auto* w = AsWinControl(Control)) contains = w->ContainsControl(activeControl_);
    // The focus is dropped without exit events. Passing a panel drops it too when the focused
    // control lies inside.
    if (contains) {
        activeControl_ = nullptr;
        focusEntered_ = false;
    }
}

namespace {
// Set while the form runs exit handlers: a focus request from inside one goes straight through.
TCustomForm* gExitingForm = nullptr;
}  // namespace

void TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (gExitingForm == this && exitingFrom_) {
        // Asked from inside an exit handler: keeping the focus where it is changes nothing; any other control takes
        // it at once, and the exits still to run are dropped.
        if (Control == exitingFrom_) return;
        // The new serial tells the interrupted exit loop that the focus has gone elsewhere, so it
        // stops.
        ++focusSerial_;
        activeControl_ = Control;
        focusEntered_ = false;
        if (Control && Visible()) EnterFocused();
        return;
    }
    if (Control == activeControl_) {
        if (Control && !focusEntered_ && Visible()) EnterFocused();
        return;
    }
    unsigned serial = ++focusSerial_;
    TWinControl* old = activeControl_;
    if (old && focusEntered_) {
        std::vector<TWinControl*> chain;
        // Exits go from the old control outwards and stop at the first container shared with the
        // new one. Moving from an edit in panel A to one in panel B on the same page exits the
        // edit and panel A, not the page. With no new control they run up to the form.
        for (TWinControl* c = old; c && c != this; c = c->Parent()) {
            if (Control && c->ContainsControl(Control)) break;
            chain.push_back(c);
        }
        // The form's active control is already the one taking the focus while the old one's exit handlers run:
        // a handler asking whether its control is focused, or where the focus goes, is answered as it will be.
        TCustomForm* outer = gExitingForm;
        gExitingForm = this;
        exitingFrom_ = old;
        activeControl_ = Control;
        focusEntered_ = false;
        struct Restore {
            TCustomForm* f;
            TCustomForm* outer;
            ~Restore() {
                gExitingForm = outer;
                f->exitingFrom_ = nullptr;
            }
        } restore{this, outer};
        try {
            for (TWinControl* c : chain) {
                c->DoExit();
                if (focusSerial_ != serial) return;  // the handler sent the focus elsewhere
            }
        } catch (...) {
            // Skipped if a handler had moved the focus before throwing; the newer choice then
            // stands.
            if (focusSerial_ == serial) {  // refused: the focus stays
                activeControl_ = old;
                focusEntered_ = true;
            }
            throw;
        }
    }
    activeControl_ = Control;
    focusEntered_ = false;
    if (Control && Visible()) EnterFocused();
}

void TCustomForm::EnterFocused() {
    TWinControl* target = activeControl_;
    if (!target) return;
    focusEntered_ = true;
    unsigned serial = focusSerial_;
    std::vector<TWinControl*> chain;
    for (TWinControl* c = target; c && c != this; c = c->Parent()) chain.push_back(c);
    // The outermost container enters first and the control last; a handler that moves the focus
    // ends the walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->DoEnter();
        if (focusSerial_ != serial || activeControl_ != target) return;
    }
}

// ---- keyboard

bool TCustomForm::IsShortCut(Word Key, TShiftState Shift) {
    bool handled = false;
    if (OnShortCut) OnShortCut(Key, Shift, handled);
    if (handled) return true;
    TShortCut sc = ::ShortCut(Key, Shift);
    if (sc == scNone) return false;
    if (menu_ && menu_->IsShortCut(sc)) return true;
    for (TActionList* al : TActionList::OwnedBy(this))
        if (al->IsShortCut(sc)) return true;
    return false;
}

bool TCustomForm::DialogKey(Word Key, TShiftState Shift) {
    if (!Shift.Contains(ssAlt)) {
        if (Key == VK_TAB && !Shift.Contains(ssCtrl)) {
            SelectNext(activeControl_, !Shift.Contains(ssShift), true);
            return true;
        }
        if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
            if (!activeControl_ || !activeControl_->Parent()) return false;
            // Arrows stay among the children of the focused control's parent, whereas Tab searches
            // from the form.
            activeControl_->Parent()->SelectNext(activeControl_, Key == VK_RIGHT || Key == VK_DOWN, false);
            return true;
        }
    }
    return TScrollingWinControl::DialogKey(Key, Shift);
}

void TCustomForm::KeyStroke(Word Key, TShiftState Shift, char32_t Char) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    // Handlers may move the focus between two steps. The rest of the keystroke is then dropped
    // instead of going to a control that did not get its beginning.
    auto stillThere = [&] { return target == this || activeControl_ == target; };
    if (Key != 0) {
        TShortCut sc = ::ShortCut(Key, Shift);
        for (TWinControl* c = target; c; c = c->Parent())
            if (TPopupMenu* pm = c->PopupMenu())
                if (pm->IsShortCut(sc)) return;
        if (IsShortCut(Key, Shift)) return;
        bool dialogKey = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE ||
                         (Key >= VK_LEFT && Key <= VK_DOWN);
        // A control that wants the key keeps it from dialog handling: in a focused radio group the
        // arrows change the choice rather than moving the focus.
        if (dialogKey && !target->WantsKey(Key, Shift) && DialogKey(Key, Shift)) return;
        // Handlers take k by reference, and 0 swallows the key: if the form's preview clears it,
        // the target's OnKeyDown and DefaultKeyDown are skipped. The character and the key-up can
        // still follow, as they start from Char and Key.
        Word k = Key;
        if (keyPreview_ && target != this && OnKeyDown) OnKeyDown(this, k, Shift);
        if (k != 0 && stillThere() && target->OnKeyDown) target->OnKeyDown(target, k, Shift);
        if (k != 0 && stillThere()) target->DefaultKeyDown(k, Shift);
    }
    // The character goes to the control the key went to, as long as it still has the focus.
    if (Char != 0 && stillThere()) {
        char32_t c = Char;
        if (keyPreview_ && target != this && OnKeyPress) OnKeyPress(this, c);
        if (c != 0 && stillThere() && target->OnKeyPress) target->OnKeyPress(target, c);
        if (c != 0 && stillThere()) target->DefaultKeyPress(c);
    }
    if (Key != 0 && stillThere()) {
        Word k = Key;
        if (keyPreview_ && target != this && OnKeyUp) OnKeyUp(this, k, Shift);
        if (k != 0 && stillThere() && target->OnKeyUp) target->OnKeyUp(target, k, Shift);
    }
}

// ---------------------------------------------------------------- TDataModule

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) { SetLoading(true); }

void TDataModule::AfterConstruction() {
    LoadOwnedAndSelf();
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TDataModule::BeforeDestruction() {
    if (destroyEventRun_) return;
    destroyEventRun_ = true;
    if (!OnDestroy) return;
    try {
        OnDestroy(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr ep = std::current_exception();
    // Works only while an exception is being handled; elsewhere there is no current one and the
    // call does nothing.
    if (!ep) return;
    auto deliver = [&](Exception& e) {
        if (!OnException) {
            ShowException(e);
            return;
        }
        try {
            OnException(Sender, e);
        } catch (vs::ui::ETestFailure&) {
            throw;
        } catch (Exception& inner) {
            // The handler itself failed: the default box shows that failure.
            if (!IsSilentException(inner)) ShowException(inner);
        } catch (std::exception& inner) {
            Exception wrapped(inner.what());
            ShowException(wrapped);
        }
    };
    try {
        // Rethrowing lets the catch clauses sort the failure by type. The test failure comes first
        // so that it leaves this function instead of being shown as a program error. Silent
        // exceptions end here without reaching OnException; other standard ones are wrapped
        // because OnException takes an Exception.
        std::rethrow_exception(ep);
    } catch (vs::ui::ETestFailure&) {
        throw;
    } catch (Exception& e) {
        if (IsSilentException(e)) return;
        deliver(e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        deliver(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        deliver(wrapped);
    }
}

void TApplication::ShowException(Exception& E) {
    // As Delphi: the message gets a full stop unless it ends in one (or another mark below it).
    std::string msg = E.Message;
    // Compares character codes, '.' being 46: "Disk full" gets a stop, while "Done!" ('!' is 33)
    // stays. The cast keeps the bytes of accented letters above 127 instead of negative, so a
    // message ending in one gets a stop too.
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
    vs::ui::MessageRequest r;
    r.Type = mtError;
    r.Buttons = TMsgDlgButtons{mbOK};
    r.DefaultButton = mbOK;
    r.Caption = title_;
    r.Text = msg;
    vs::ui::internal::CheckNotInWrite("error message", r.Text);
    vs::ui::Driver().Message(r);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
    vs::ui::MessageRequest r;
    r.Text = Text;
    r.Caption = Caption;
    std::vector<TMsgDlgBtn> order;
    switch (Flags & 0x0F) {
        case MB_OKCANCEL: order = {mbOK, mbCancel}; break;
        case MB_ABORTRETRYIGNORE: order = {mbAbort, mbRetry, mbIgnore}; break;
        case MB_YESNOCANCEL: order = {mbYes, mbNo, mbCancel}; break;
        case MB_YESNO: order = {mbYes, mbNo}; break;
        case MB_RETRYCANCEL: order = {mbRetry, mbCancel}; break;
        default: order = {mbOK}; break;
    }
    r.Buttons = TMsgDlgButtons();
    for (TMsgDlgBtn b : order) r.Buttons.Include(b);
    // Bits 8 to 11 hold the default's position in order: MB_YESNO with MB_DEFBUTTON2 (0x100) gives
    // 1, that is mbNo. A position past the last button falls back to the first.
    std::size_t def = static_cast<std::size_t>((Flags >> 8) & 0x0F);
    r.DefaultButton = order[def < order.size() ? def : 0];
    switch (Flags & 0xF0) {
        case MB_ICONERROR: r.Type = mtError; break;
        case MB_ICONQUESTION: r.Type = mtConfirmation; break;
        case MB_ICONWARNING: r.Type = mtWarning; break;
        case MB_ICONINFORMATION: r.Type = mtInformation; break;
        default: r.Type = mtCustom; break;
    }
    vs::ui::internal::CheckNotInWrite("message box", r.Text);
    return vs::ui::Driver().Message(r);  // the ID answers carry the modal results' numbers
}

void TApplication::ProcessMessages() {
    // Released forms go first, so the timers they own are destroyed before the due ones fire.
    vs::ui::ProcessReleases();
    vs::ui::FireDueTimers();
}

bool TApplication::DoIdle() {
    if (!OnIdle) return true;
    bool done = true;
    try {
        OnIdle(this, done);
    } catch (...) {
        HandleException(this);
    }
    return done;
}

// ---------------------------------------------------------------- TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TCustomForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount()) throw EListError("List index out of bounds");
    return forms_[static_cast<std::size_t>(Index)];
}

TCustomForm* TScreen::ActiveForm() const { return zorder_.empty() ? nullptr : zorder_.back(); }

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

bool TScreen::CanReach(const TCustomForm* Form) const {
    if (!Form || !Form->Visible()) return false;
    if (modal_.empty()) return true;
    const TCustomForm* top = modal_.back();
    if (Form == top) return true;
    // Forms shown on top of the innermost modal form (after it) are reachable too.
    auto itTop = std::find(zorder_.begin(), zorder_.end(), top);
    // With Main, Dialog and Tool shown in that order and Dialog modal, Tool is reachable and Main
    // is not.
    auto itForm = std::find(zorder_.begin(), zorder_.end(), Form);
    return itTop != zorder_.end() && itForm != zorder_.end() && itForm > itTop;
}

void TScreen::AddForm(TCustomForm* f) { forms_.push_back(f); }

void TScreen::RemoveForm(TCustomForm* f) {
    Erase(forms_, f);
    Erase(modal_, f);
    bool wasTop = !zorder_.empty() && zorder_.back() == f;
    Erase(zorder_, f);
    // Cleared directly, with no OnDeactivate, since the form is being torn down.
    f->active_ = false;
    if (wasTop && !zorder_.empty()) zorder_.back()->ActivateForm();
}

void TScreen::BringToFront(TCustomForm* f) {
    TCustomForm* old = ActiveForm();
    Erase(zorder_, f);
    // The z-order is updated before any event runs, so the handlers already see the new
    // ActiveForm.
    zorder_.push_back(f);
    if (old && old != f) old->DeactivateForm();
    f->ActivateForm();
}

void TScreen::Hidden(TCustomForm* f) {
    bool wasTop = !zorder_.empty() && zorder_.back() == f;
    Erase(zorder_, f);
    if (wasTop) {
        f->DeactivateForm();
        if (!zorder_.empty()) zorder_.back()->ActivateForm();
    } else {
        f->active_ = false;
    }
}

void TScreen::PushModal(TCustomForm* f) { modal_.push_back(f); }

void TScreen::PopModal(TCustomForm* f) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), f);
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

// ---------------------------------------------------------------- releases, reset

namespace vs::ui {

void ProcessReleases() {
    for (;;) {
        auto& v = Released();
        // The search starts over after each Free, because a destructor may change the list; forms
        // still inside ShowModal are passed over.
        auto it = std::find_if(v.begin(), v.end(), [](TCustomForm* f) { return !Has(InShowModal(), f); });
        if (it == v.end()) return;
        TCustomForm* f = *it;
        v.erase(it);
        f->Free();
    }
}

void ResetState() {
    Released().clear();
    Application->DestroyComponents();
    while (Screen->FormCount() > 0) Screen->Forms(Screen->FormCount() - 1)->Free();
    Screen->DestroyComponents();
    Screen->SetCursor(crDefault);
    Application->OnException = nullptr;
    TWinControl::SetMouseFocus(false);
    ResetTimers();
    SetRuntimeLanguage(1);
}

}  // namespace vs::ui
