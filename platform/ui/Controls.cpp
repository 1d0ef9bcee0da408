/*
 * Keeps the tree that controls form and the state that hangs on it: visibility, enabling, tab
 * order and focus. SetParent moves a control in the tree through the parent's private
 * InsertControl and RemoveControl, which keep controls_, tabList_ and the child's parent_ in step.
 * Focus questions climb to the root with GetParentForm, and the form found there holds the active
 * control. Hiding, disabling or detaching a windowed control asks that form to give up the focus.
 * A parent that is torn down frees its children, whoever owns them.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

const char* const SCannotFocus = "Cannot focus a disabled or invisible window";

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Dismantle has already detached the control when it ran, so this covers only the case where
    // it did not.
    if (!Dismantled()) DetachFromParent();
}

void TControl::Dismantle() {
    DetachFromParent();
    if (action_) {
        action_->UnregisterClient(this);
        action_ = nullptr;
    }
    TComponent::Dismantle();
}

void TControl::DetachFromParent() {
    if (!parent_) return;
    // The form is found by climbing parent_, so this has to come before RemoveControl clears it.
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
    parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // ContainsControl counts the control itself and every descendant. A cycle let in here would
    // make each climb up the parents, GetParentForm among them, run forever.
    if (auto* w = AsWinControl(this)) {
        if (AParent && w->ContainsControl(AParent))
            throw EInvalidOperation("A control cannot have one of its children as its parent");
    }
    if (parent_) {
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
        parent_->RemoveControl(this);
    }
    if (AParent) AParent->InsertControl(this);
}

// A control without a parent answers false here, so a true answer has to come from an override
// further up the chain.
bool TControl::Showing() const {
    if (!visible_ || !parent_) return false;
    return parent_->Showing();
}

bool TControl::EnabledChain() const {
    // Unlike CanFocus, this climb includes the root, so a disabled form disables everything on it.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::SetVisible(bool Value) {
    if (visible_ == Value) return;
    // Called while visible_ still has the old value; overrides must go by the argument.
    // EnabledChanged works the other way round and runs after the change, because it reads
    // Enabled().
    VisibleChanging(Value);
    visible_ = Value;
}

void TControl::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    EnabledChanged();
}

void TControl::SetTextValue(const std::string& Value) {
    if (text_ == Value) return;
    text_ = Value;
    TextChanged();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
}

// The free notification lets Notification clear the pointer when the menu goes first. Registration
// and pointer have to change together.
void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (popupMenu_ == Value) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

// Setting nullptr unregisters the control but leaves the caption, hint and states it last took
// from the action.
void TControl::SetAction(TBasicAction* Value) {
    if (action_ == Value) return;
    if (action_) action_->UnregisterClient(this);
    action_ = Value;
    if (action_) {
        action_->RegisterClient(this);
        ActionChanged();
    }
}

void TControl::ActionChanged() {
    // Only a TCustomAction has these properties to copy; with another kind of action the control
    // keeps its own and uses the action just for Click.
    auto* a = dynamic_cast<TCustomAction*>(action_);
    if (!a) return;
    SetCaption(a->Caption());
    SetEnabled(a->Enabled());
    SetVisible(a->Visible());
    SetHint(a->Hint());
}

// An assigned OnClick replaces the action's execution; the two never both run from here.
void TControl::Click() {
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // AComponent is on its way out, so the pointers are only compared and dropped, with no
    // unregistering.
    if (AComponent == popupMenu_) popupMenu_ = nullptr;
    if (AComponent == action_) action_ = nullptr;
}

bool TControl::SetPropertyText(std::string_view Property, const std::string& Value) {
    // Both names lead to the virtual SetTextValue, so a class that overrides it also governs text
    // set by property name.
    if (SameText(Property, "Caption") || SameText(Property, "Text")) {
        SetTextValue(Value);
        return true;
    }
    if (SameText(Property, "Hint")) {
        SetHint(Value);
        return true;
    }
    return TComponent::SetPropertyText(Property, Value);
}

bool TControl::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Caption") || SameText(Property, "Text")) {
        Value = GetTextValue();
        return true;
    }
    if (SameText(Property, "Hint")) {
        Value = hint_;
        return true;
    }
    return TComponent::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- TWinControl

namespace {
// One flag for all controls. Nothing here resets it, so whoever turns it on must turn it off
// again.
bool gMouseFocus = false;
}

bool TWinControl::MouseFocus() { return gMouseFocus; }
void TWinControl::SetMouseFocus(bool on) { gMouseFocus = on; }

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { SetKind(TKind::Win); }

TWinControl::~TWinControl() {
    if (!Dismantled()) DestroyChildControls();
    // Taken back only after the children are gone, so that AsWinControl still answers for this
    // control while they detach.
    SetKind(TKind::Control);
}

void TWinControl::Dismantle() {
    DestroyChildControls();
    TControl::Dismantle();
}

// Freeing a child takes it out of controls_ through DetachFromParent, so the loop reads the last
// entry afresh each time and holds no iterator. A child already being destroyed must not be freed
// twice and is only unlinked.
void TWinControl::DestroyChildControls() {
    // Child controls go with their parent, whoever owns them, as in Delphi.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        if (c->IsDestroying()) {
            RemoveControl(c);
            continue;
        }
        c->Free();
    }
}

// The child must have no parent at this point; SetParent removes it from the old one first. A
// windowed child goes to the end of the tab order.
void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    c->parent_ = this;
    if (auto* w = AsWinControl(c)) tabList_.push_back(w);
}

namespace {
// From the end: children leave last inserted first when their parent goes.
template <class V, class T>
void EraseLast(V& v, T* c) {
    auto it = std::find(v.rbegin(), v.rend(), c);
    // A reverse iterator's base() lies one past its element, hence the step with next. In {a, b,
    // c}, finding b gives a base at c, and next moves it to b, the one erased.
    if (it != v.rend()) v.erase(std::next(it).base());
}
}  // namespace

// For a control without a window the search in tabList_ finds nothing and changes nothing.
void TWinControl::RemoveControl(TControl* c) {
    EraseLast(controls_, c);
    EraseLast(tabList_, c);
    c->parent_ = nullptr;
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return controls_[static_cast<std::size_t>(Index)];
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const {
    TWinControl* p = Parent();
    if (!p) return -1;
    auto it = std::find(p->tabList_.begin(), p->tabList_.end(), this);
    return it == p->tabList_.end() ? -1 : static_cast<int>(it - p->tabList_.begin());
}

// The position counts in the list without this control. With A, B, C, D, moving A to 2 leaves B,
// C, D and inserts before D: B, C, A, D. A negative or too large value means the end.
void TWinControl::SetTabOrder(int Value) {
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    int n = static_cast<int>(list.size());
    if (Value < 0 || Value > n) Value = n;
    list.insert(list.begin() + Value, this);
}

// The form's own state is left out, so SetFocus tests that separately. Asked of a form itself, the
// answer is true.
bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(this);
    return form && form != this && form->ActiveControl() == this && form->Active();
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) throw EInvalidOperation(SCannotFocus);
    if (form == this) {
        form->SetFocus();
        return;
    }
    if (!form->Visible() || !form->Enabled() || !CanFocus()) throw EInvalidOperation(SCannotFocus);
    form->FocusControl(this);
}

// Each control comes before its own children: a panel P holding a and b, followed by E, gives P,
// a, b, E. Hidden and disabled controls are listed too; callers filter.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* c : tabList_) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

namespace {
// The first of the tab order list (depth first) that Take accepts, without making the list.
template <class L, class F>
TWinControl* FirstInTabOrder(const L& tabList, F&& Take) {
    // Must visit in the same order as GetTabOrderList, or a search from the start would disagree
    // with the general one.
    for (TWinControl* c : tabList) {
        if (Take(c)) return c;
        if (TWinControl* r = FirstInTabOrder(c->TabList(), Take)) return r;
    }
    return nullptr;
}
}  // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    // With CheckParent only direct children qualify, though the walk still passes through deeper
    // ones.
    auto take = [&](TWinControl* c) {
        return c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this);
    };
    // Forwards from nowhere (a form shown, SelectFirst) the walk is the list from its start:
    // the first one found ends it, however large the form.
    if (!CurControl && GoForward) return FirstInTabOrder(tabList_, take);
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // An unknown CurControl starts one step outside the list. With three entries, forwards starts
    // at 2 and wraps to 0, backwards starts at 0 and wraps to 2. The starting entry is tried last,
    // so a lone candidate can be returned to itself.
    int start = found == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (take(c)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // A walk by tab stops covers all descendants; a walk that ignores them stays among the direct
    // children.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

void TWinControl::SelectFirst() {
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (first) first->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::WantsKey(Word, TShiftState) const { return false; }

void TWinControl::DefaultKeyDown(Word&, TShiftState) {}

void TWinControl::DefaultKeyPress(char32_t&) {}

// The order is that of insertion, which SetTabOrder does not change. Each windowed child passes
// the key down to its own children unless it overrides this.
bool TWinControl::DialogKey(Word Key, TShiftState Shift) {
    // Broadcast, in control order, until someone takes it.
    std::vector<TControl*> children(controls_.begin(), controls_.end());
    for (TControl* c : children)
        if (auto* w = AsWinControl(c))
            if (std::find(controls_.begin(), controls_.end(), c) != controls_.end() && w->DialogKey(Key, Shift))
                return true;
    return false;
}

// A form that hides itself is skipped, as it is not a control on itself. The false passed here,
// against true when detaching, marks that the control stays in the tree.
void TWinControl::VisibleChanging(bool Value) {
    if (!Value)
        if (TCustomForm* form = GetParentForm(this))
            if (form != this) form->DefocusControl(this, false);
}

void TWinControl::EnabledChanged() {
    if (!Enabled())
        if (TCustomForm* form = GetParentForm(this))
            if (form != this) form->DefocusControl(this, false);
}

// ---------------------------------------------------------------- helpers

TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control) return nullptr;
    const TControl* c = Control;
    while (c->Parent()) c = c->Parent();
    // Only the root counts: a form placed inside another parent is passed over for the outermost
    // one. IsForm is what makes the static_cast valid.
    return c->IsForm() ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

TCustomForm* ValidParentForm(const TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    if (!form) throw EInvalidOperation("Control '" + (Control ? Control->Name() : std::string()) + "' has no parent window");
    return form;
}
