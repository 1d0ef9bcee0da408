#pragma once
// Forms, data modules, the application and the screen.
//
// Create a form with Create<TF_X>(Owner): its components are built in its constructor, then
// Loaded, then OnCreate runs (an exception there goes to Application->HandleException, as in
// Delphi). Show() shows it (OnShow, the focus goes to ActiveControl or the first control in tab
// order, OnActivate). ShowModal() shows it and hands it to the UI driver, which plays the
// person: the scripted driver of the tests runs the test's callback on the form. The modal loop
// closes the form as soon as its ModalResult is not mrNone after a user action (OnCloseQuery,
// OnClose with its TCloseAction); ShowModal returns the ModalResult.
//
// Keys reach a form through KeyStroke (the user simulation in User.h calls it): menu shortcuts
// of the focused control's pop-up menus, the form's own pop-up menu, main menu and action lists
// come first; then Tab, Enter, Esc and arrows not wanted by the focused control go to the dialog
// handling (tab order, default and cancel buttons); then OnKeyDown and OnKeyPress run, the
// form's own first when KeyPreview is on, and last the control's default handling.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class TMainMenu;
class TTimer;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(Word Key, TShiftState Shift, bool& Handled)>;

class TScrollingWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    // ---- showing and closing
    void Show();
    int ShowModal();
    void Close();
    // Frees the form once control is back in the message loop (after the current user action,
    // or at Application->ProcessMessages()).
    void Release();
    bool CloseQuery();
    bool Showing() const override { return Visible(); }
    void SetVisible(bool Value) override;
    bool Modal() const { return modal_; }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

    // ---- focus
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    // Takes the focus away from Control (or what it contains): the focus goes to the form.
    void DefocusControl(TControl* Control, bool Removing);
    // The active form of the screen.
    bool Active() const;
    void SetFocus() override;

    // ---- keyboard
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    // One key stroke on the focused control (or the form): Key is the virtual key, Char the
    // character it types (0 for none).
    void KeyStroke(Word Key, TShiftState Shift, char32_t Char);
    // Menu shortcuts: the form's OnShortCut, main menu and action lists.
    bool IsShortCut(Word Key, TShiftState Shift);
    virtual bool DialogKey(Word Key, TShiftState Shift) override;

    // ---- appearance
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value) { borderStyle_ = Value; }
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value) { borderIcons_ = Value; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState Value) { windowState_ = Value; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value) { formStyle_ = Value; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TShortCutEvent OnShortCut;

    // The modal loop's step after a user action: closes the form when its ModalResult is set.
    // False while the form stays open.
    bool CheckModalClose();

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dismantle() override;

private:
    friend class TScreen;
    void SetFocusedControl(TWinControl* Control);
    void CloseModal();
    void ActivateForm();
    void DeactivateForm();
    void EnterFocused();

    TWinControl* activeControl_ = nullptr;
    bool focusEntered_ = false;
    unsigned focusSerial_ = 0;
    TWinControl* exitingFrom_ = nullptr;  // the control whose exit handlers are running
    bool keyPreview_ = false;
    bool modal_ = false;
    bool modalClosed_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    bool destroyEventRun_ = false;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// A non-visual container of components (queries, data sources, the language dispatcher).
class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

private:
    bool destroyEventRun_ = false;
};

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }

    // The error dialog installs itself here.
    TExceptionEvent OnException;
    // Call from a catch block: EAbort is ignored, an Exception goes to OnException (or the
    // default error box), anything else is wrapped into an Exception first. Test failures of the
    // scripted driver and the user simulation are thrown on.
    void HandleException(TObject* Sender);
    void ShowException(Exception& E);

    // Windows' MessageBox: MB_ flags in, ID answer out, through the UI driver.
    int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);

    // Frees released forms and fires the timers that are due.
    void ProcessMessages();
    // Fired while no action of the person waits: one short step of work each time; Done left
    // false asks for another step at the next such moment.
    TIdleEvent OnIdle;
    // One OnIdle step (an error it raises goes to HandleException); whether the work is done
    // (true without a handler). A driver that waits for a person calls it instead of sleeping.
    bool DoIdle();

    template <class T>
    void CreateForm(T*& Reference) {
        Reference = Create<T>(this);
    }

private:
    std::string title_ = "Velmorra";
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value) { cursor_ = Value; }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int Index) const;
    // The form that gets the keys: the topmost visible one.
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;
    // The innermost form running its modal loop, or nullptr.
    TCustomForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
    // Whether a person could reach the form now: it is visible and no modal form hides it.
    bool CanReach(const TCustomForm* Form) const;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* f);
    void RemoveForm(TCustomForm* f);
    void BringToFront(TCustomForm* f);
    void Hidden(TCustomForm* f);
    void PushModal(TCustomForm* f);
    void PopModal(TCustomForm* f);

    TCursor cursor_ = crDefault;
    std::vector<TCustomForm*> forms_;   // every existing form, in creation order
    std::vector<TCustomForm*> zorder_;  // visible forms, topmost last
    std::vector<TCustomForm*> modal_;   // forms inside ShowModal, innermost last
};

extern TApplication* Application;
extern TScreen* Screen;

namespace vs::ui {

// Frees the forms released so far, except those still inside their ShowModal.
void ProcessReleases();
// Drops every form and component of the application, pending releases and timers, and puts
// the cursor back: a clean start for the next test.
void ResetState();

}  // namespace vs::ui
