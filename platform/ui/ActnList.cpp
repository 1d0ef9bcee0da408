/*
 * Links actions to the controls and menu items that show them, and groups actions into lists that
 * can be searched by shortcut. A setter that changes a shown property calls Changed, which passes
 * the news to each registered client still linked. Execute on a TCustomAction runs OnUpdate first,
 * so the enabled state it tests is current. Notification and Dismantle undo the links when one
 * side goes away, and a list frees the actions it holds. Live lists also stand in a registry
 * guarded by a mutex, from which OwnedBy answers.
 */
#include "platform/ui/ActnList.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

// ---------------------------------------------------------------- TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() = default;

void TBasicAction::Dismantle() {
    // Clients let go of the action; they hear it through the free notification too.
    std::vector<TComponent*> clients;
    // Taking the list out first leaves the loop undisturbed if a client unregisters itself while
    // letting go. The test against this spares a client that has since moved to another action.
    clients.swap(clients_);
    for (TComponent* c : clients) {
        if (auto* ctl = dynamic_cast<TControl*>(c)) {
            if (ctl->Action() == this) ctl->SetAction(nullptr);
        } else if (auto* mi = dynamic_cast<TMenuItem*>(c)) {
            if (mi->Action() == this) mi->SetAction(nullptr);
        }
    }
    TComponent::Dismantle();
}

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// A null or already registered client is ignored, so Changed reaches each client once.
void TBasicAction::RegisterClient(TComponent* Client) {
    if (!Client || std::find(clients_.begin(), clients_.end(), Client) != clients_.end()) return;
    clients_.push_back(Client);
    FreeNotification(Client);
}

void TBasicAction::UnregisterClient(TComponent* Client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Client), clients_.end());
}

void TBasicAction::Changed() {
    // Walks a copy, because ActionChanged may register or unregister clients. The check against
    // the live list comes before the pointer is used, so a client removed by an earlier one is
    // skipped.
    std::vector<TComponent*> clients = clients_;
    for (TComponent* c : clients) {
        if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) continue;
        if (auto* ctl = dynamic_cast<TControl*>(c))
            ctl->ActionChanged();
        else if (auto* mi = dynamic_cast<TMenuItem*>(c))
            mi->ActionChanged();
    }
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) UnregisterClient(AComponent);
}

// ---------------------------------------------------------------- TContainedAction

TContainedAction::~TContainedAction() = default;

// Keeps both sides in step: the action's pointer and the list's vector change together. Setting
// the same list again returns early and so keeps the action's position.
void TContainedAction::SetActionList(TActionList* Value) {
    if (actionList_ == Value) return;
    if (actionList_) {
        auto& v = actionList_->actions_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        actionList_->RemoveFreeNotification(this);
    }
    actionList_ = Value;
    if (actionList_) {
        actionList_->actions_.push_back(this);
        actionList_->FreeNotification(this);
    }
}

void TContainedAction::Notification(TComponent* AComponent, TOperation Operation) {
    TBasicAction::Notification(AComponent, Operation);
    // Only the pointer is cleared here, since the list is itself going away.
    if (Operation == opRemove && AComponent == actionList_) actionList_ = nullptr;
}

void TContainedAction::Dismantle() {
    // Leaves the list before the base class takes the action apart, so the list keeps no pointer
    // to it. TActionList::Dismantle relies on this to make its loop end.
    SetActionList(nullptr);
    TBasicAction::Dismantle();
}

// ---------------------------------------------------------------- TCustomAction

void TCustomAction::SetCaption(const std::string& Value) {
    // Setting an equal value stops here, so clients are not refreshed for nothing; the other
    // setters that call Changed do the same.
    if (caption_ == Value) return;
    caption_ = Value;
    Changed();
}

void TCustomAction::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    Changed();
}

void TCustomAction::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    Changed();
}

void TCustomAction::SetChecked(bool Value) {
    if (checked_ == Value) return;
    checked_ = Value;
    Changed();
}

void TCustomAction::SetHint(const std::string& Value) {
    if (hint_ == Value) return;
    hint_ = Value;
    Changed();
}

void TCustomAction::SetShortCut(TShortCut Value) {
    if (shortCut_ == Value) return;
    shortCut_ = Value;
    Changed();
}

bool TCustomAction::Execute() {
    // Has to come before the test of enabled_, as OnUpdate may switch the action on or off.
    Update();
    if (!enabled_) return false;
    // Toggled before OnExecute, so the handler already sees the new state. A disabled action
    // returns above with its check mark untouched.
    if (autoCheck_) SetChecked(!checked_);
    return TBasicAction::Execute();
}

// Goes through the setters, so clients are told of the change as well. Names other than these two
// are left to the base class.
bool TCustomAction::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Caption")) {
        SetCaption(Value);
        return true;
    }
    if (SameText(Property, "Hint")) {
        SetHint(Value);
        return true;
    }
    return TContainedAction::SetPropertyText(Property, Value);
}

bool TCustomAction::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Caption")) {
        Value = caption_;
        return true;
    }
    if (SameText(Property, "Hint")) {
        Value = hint_;
        return true;
    }
    return TContainedAction::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- TActionList

namespace {

// Every live action list; few exist at any time.
std::mutex gListasTrava;
// Holds plain pointers without owning them: the constructor adds a list and the destructor takes
// it out. Access goes through gListasTrava.
std::vector<TActionList*> gListas;

}  // namespace

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {
    std::lock_guard<std::mutex> guarda(gListasTrava);
    gListas.push_back(this);
}

TActionList::~TActionList() {
    std::lock_guard<std::mutex> guarda(gListasTrava);
    gListas.erase(std::remove(gListas.begin(), gListas.end(), this), gListas.end());
}

std::vector<TActionList*> TActionList::OwnedBy(const TComponent* Owner) {
    std::vector<TActionList*> r;
    {
        std::lock_guard<std::mutex> guarda(gListasTrava);
        for (TActionList* l : gListas)
            if (l->Owner() == Owner) r.push_back(l);
    }
    // The registry is in order of creation, which need not be the owner's component order, so two
    // or more lists are sorted by index.
    if (r.size() > 1)
        std::stable_sort(r.begin(), r.end(), [](TActionList* a, TActionList* b) { return a->ComponentIndex() < b->ComponentIndex(); });
    return r;
}

void TActionList::Dismantle() {
    // The list's actions go with it, as in Delphi.
    while (!actions_.empty()) {
        TContainedAction* a = actions_.back();
        // An action already being destroyed is only dropped from the vector, so it is not freed a
        // second time.
        if (a->IsDestroying()) {
            actions_.pop_back();
            continue;
        }
        a->Free();
    }
    TComponent::Dismantle();
}

TContainedAction* TActionList::Actions(int Index) const {
    if (Index < 0 || Index >= ActionCount()) throw EListError("List index out of bounds");
    return actions_[static_cast<std::size_t>(Index)];
}

bool TActionList::IsShortCut(TShortCut ShortCut) {
    // Actions without a shortcut hold scNone, so without this test an empty key would run the
    // first of them.
    if (ShortCut == scNone) return false;
    for (TContainedAction* a : actions_) {
        auto* ca = dynamic_cast<TCustomAction*>(a);
        if (ca && ca->ShortCut() == ShortCut) {
            // The first match ends the search, even when the action is disabled and Execute does
            // nothing.
            ca->Execute();
            return true;
        }
    }
    return false;
}

void TActionList::UpdateActions() {
    // Works on a copy, so an OnUpdate handler that adds to the list or takes from it does not
    // upset the loop.
    std::vector<TContainedAction*> list = actions_;
    for (TContainedAction* a : list) a->Update();
}
