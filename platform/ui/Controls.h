#pragma once
// TControl and TWinControl: the state a user sees of every control (text, visible, enabled,
// colour, font, bounds, hint) and, for windowed controls, the tab order and the focus.
//
// Properties are read with X() and written with SetX(v); events are public std::function
// fields (OnClick, OnEnter ...), assigned as in Delphi. Nothing is drawn.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/SmallList.h"
#include "platform/ui/Types.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
// X, Y in pixels from the control's top left corner.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// "Cannot focus a disabled or invisible window", as Delphi raises it.
extern const char* const SCannotFocus;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the form visible too.
    virtual bool Showing() const;

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    // Enabled, and every parent up to the form enabled too.
    bool EnabledChain() const;

    // Caption and Text are the same window text, as in Delphi.
    std::string Caption() const { return GetTextValue(); }
    void SetCaption(const std::string& Value) { SetTextValue(Value); }
    std::string Text() const { return GetTextValue(); }
    void SetText(const std::string& Value) { SetTextValue(Value); }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value) { showHint_ = Value; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { left_ = v; }
    void SetTop(int v) { top_ = v; }
    void SetWidth(int v) { width_ = v; }
    void SetHeight(int v) { height_ = v; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    void SetClientWidth(int v) { width_ = v; }
    void SetClientHeight(int v) { height_ = v; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign v) { align_ = v; }

    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor v) { cursor_ = v; }

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);

    // An action drives caption, enabled, visible, hint and the click of its clients.
    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* Value);
    virtual void ActionChanged();

    // OnClick, or the action's execution when no OnClick is assigned.
    virtual void Click();
    virtual void DblClick();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

    // What a dynamic_cast to TWinControl / TCustomForm would answer, at the cost of a load:
    // asked for every control on each parenting, focus change and teardown. Each class's
    // constructor sets it and its destructor takes it back, as the dynamic type changes.
    bool IsWinControl() const { return kind_ != TKind::Control; }
    bool IsForm() const { return kind_ == TKind::Form; }

protected:
    enum class TKind : unsigned char { Control, Win, Form };
    void SetKind(TKind k) { kind_ = k; }

    virtual std::string GetTextValue() const { return text_; }
    virtual void SetTextValue(const std::string& Value);
    virtual void TextChanged() {}
    virtual void VisibleChanging(bool) {}
    virtual void EnabledChanged() {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dismantle() override;

    std::string text_;

private:
    friend class TWinControl;
    void DetachFromParent();

    TWinControl* parent_ = nullptr;
    TKind kind_ = TKind::Control;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool showHint_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TColor color_ = clBtnFace;
    TFont font_;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    TBasicAction* action_ = nullptr;
};

// Non-windowed controls: labels, speed buttons, images, bevels. They never take the focus.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int Index) const;
    bool ContainsControl(const TControl* Control) const;  // itself or any descendant

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value) { tabStop_ = Value; }
    // Position among the windowed siblings; setting it moves the others as Delphi does.
    int TabOrder() const;
    void SetTabOrder(int Value);

    // Visible and enabled up to (not including) the form.
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    // The windowed descendants in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    // The windowed children in tab order.
    const vs::SmallList<TWinControl*, 4>& TabList() const { return tabList_; }
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    void SelectFirst();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Focus events, run by the form when the focus moves. DoExit may raise: the focus stays.
    virtual void DoEnter();
    virtual void DoExit();
    // Keys this control keeps for itself instead of the form's dialog handling
    // (Tab, Enter, Esc, arrows).
    virtual bool WantsKey(Word Key, TShiftState Shift) const;
    // What the control does with a key after its events left it standing.
    virtual void DefaultKeyDown(Word& Key, TShiftState Shift);
    virtual void DefaultKeyPress(char32_t& Key);
    // The dialog key broadcast (Enter for the default button, Esc for the cancel button).
    virtual bool DialogKey(Word Key, TShiftState Shift);
    // Set while the focus arrives through a mouse click (an edit then does not select all).
    static bool MouseFocus();
    static void SetMouseFocus(bool on);

protected:
    void Dismantle() override;
    void VisibleChanging(bool Value) override;
    void EnabledChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void DestroyChildControls();

    vs::SmallList<TControl*, 4> controls_;
    vs::SmallList<TWinControl*, 4> tabList_;
    bool tabStop_ = false;
};

class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
};

inline TWinControl* AsWinControl(TControl* c) { return c && c->IsWinControl() ? static_cast<TWinControl*>(c) : nullptr; }

// The form the control sits on (walking up the parents), or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
// As GetParentForm, raising EInvalidOperation when there is none.
TCustomForm* ValidParentForm(const TControl* Control);
