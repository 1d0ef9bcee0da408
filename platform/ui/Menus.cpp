/*
 * Keeps menus as trees of items under one root item that the menu creates, and turns shortcuts and
 * clicks into handler or action calls. Parent and child links are plain pointers changed in pairs
 * by Insert and Remove, apart from component ownership. Tearing an item down frees its sub-items
 * and unlinks it from its parent. A shortcut is searched from the root, and the item found is
 * clicked only if its whole chain is enabled.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/ActnList.h"

std::string StripHotkey(const std::string& Caption) {
    std::string s;
    s.reserve(Caption.size());
    // A pair "&&" gives one '&' and any other mark is dropped: "A&&&B" becomes "A&B".
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&') {
            if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
                s += '&';
                ++i;
            }
            continue;
        }
        s += Caption[i];
    }
    return s;
}

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    if (!Dismantled()) {
        FreeSubItems();
        Detach();
    }
}

void TMenuItem::Dismantle() {
    FreeSubItems();
    Detach();
    if (action_) {
        action_->UnregisterClient(this);
        action_ = nullptr;
    }
    TComponent::Dismantle();
}

void TMenuItem::FreeSubItems() {
    // The loop relies on Free bringing the child to Detach, which erases it from items_. A child
    // already being destroyed is only unlinked here, since freeing it again would destroy it
    // twice.
    while (!items_.empty()) {
        TMenuItem* c = items_.back();
        if (c->IsDestroying()) {
            items_.pop_back();
            c->parent_ = nullptr;
            continue;
        }
        c->Free();
    }
}

void TMenuItem::Detach() {
    if (parent_) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool Value) {
    if (checked_ == Value) return;
    checked_ = Value;
    if (Value && radioItem_ && parent_) {
        // Siblings are cleared through the field rather than SetChecked, and only radio items of
        // the same group. Unchecking a radio item selects no other.
        for (TMenuItem* s : parent_->items_)
            if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_) s->checked_ = false;
    }
}

void TMenuItem::SetAction(TBasicAction* Value) {
    if (action_ == Value) return;
    if (action_) action_->UnregisterClient(this);
    action_ = Value;
    // With nullptr the item keeps the values last copied from the old action.
    if (action_) {
        action_->RegisterClient(this);
        ActionChanged();
    }
}

void TMenuItem::ActionChanged() {
    // Copies one way, over whatever the item held; an action that is not a TCustomAction changes
    // nothing here.
    auto* a = dynamic_cast<TCustomAction*>(action_);
    if (!a) return;
    caption_ = a->Caption();
    enabled_ = a->Enabled();
    visible_ = a->Visible();
    checked_ = a->Checked();
    hint_ = a->Hint();
    shortCut_ = a->ShortCut();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("Menu index out of range");
    return items_[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    // An item stands under one parent at a time, so moving it takes a Remove first. An index out
    // of range appends.
    if (Item->parent_) throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count()) Index = Count();
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it == items_.end()) return;
    items_.erase(it);
    Item->parent_ = nullptr;
}

// Unlinks the item without freeing it, unlike Clear.
void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

void TMenuItem::Clear() { FreeSubItems(); }

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Looks at direct sub-items only, ignoring case and the accelerator marks on both sides.
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
    for (TMenuItem* i : items_)
        if (AnsiSameText(StripHotkey(i->caption_), StripHotkey(ACaption))) return i;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->parent_) i = i->parent_;
    return i->menu_;
}

bool TMenuItem::EnabledChain() const {
    for (const TMenuItem* i = this; i; i = i->parent_)
        if (!i->enabled_) return false;
    return true;
}

void TMenuItem::Click() {
    // Only the item's own flag is tested here. The check is flipped before the handler, so OnClick
    // sees the new state, and a handler replaces the action's Execute.
    if (!enabled_) return;
    if (autoCheck_) SetChecked(!checked_);
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == action_) action_ = nullptr;
}

bool TMenuItem::SetPropertyText(std::string_view Property, const std::string& Value) {
    if (SameText(Property, "Caption")) {
        caption_ = Value;
        return true;
    }
    if (SameText(Property, "Hint")) {
        hint_ = Value;
        return true;
    }
    return TComponent::SetPropertyText(Property, Value);
}

bool TMenuItem::GetPropertyText(std::string_view Property, std::string& Value) const {
    if (SameText(Property, "Caption")) {
        Value = caption_;
        return true;
    }
    if (SameText(Property, "Hint")) {
        Value = hint_;
        return true;
    }
    return TComponent::GetPropertyText(Property, Value);
}

// ---------------------------------------------------------------- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    items_ = new TMenuItem(this);
    items_->menu_ = this;
}

TMenu::~TMenu() = default;

void TMenu::Dismantle() { TComponent::Dismantle(); }

namespace {
// An item is tested before its sub-items, so with duplicate shortcuts the first in menu order
// wins.
TMenuItem* FindByShortCut(TMenuItem* item, TShortCut sc) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        if (c->ShortCut() == sc) return c;
        if (TMenuItem* f = FindByShortCut(c, sc)) return f;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(TShortCut ShortCut) const {
    // Items without a shortcut hold scNone, so a search for it would find one of them.
    if (ShortCut == scNone) return nullptr;
    return FindByShortCut(items_, ShortCut);
}

bool TMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = FindItem(ShortCut);
    if (!item) return false;
    // A disabled item still takes the key: the result is true although nothing is clicked. Click
    // does not look at the parents, hence the chain test.
    if (item->EnabledChain()) item->Click();
    return true;
}

// ---------------------------------------------------------------- TPopupMenu

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (popupComponent_ == Value) return;
    // The free notification moves along with the pointer, so that Notification can clear it when
    // the component goes first.
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = Value;
    if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Popup(int, int) {
    if (OnPopup) OnPopup(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}
