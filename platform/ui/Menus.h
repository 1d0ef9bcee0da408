#pragma once
// Main and pop-up menus with their items and shortcuts. A shortcut is taken by the pop-up
// menus of the focused control and its parents (the form's own pop-up menu included), then by
// the form's main menu and action lists, before the form's key preview sees the key.

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

class TBasicAction;
class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { caption_ = Value; }
    // "-" as caption makes a separator line.
    bool IsLine() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value) { shortCut_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { visible_ = Value; }
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value) { radioItem_ = Value; }
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool Value) { autoCheck_ = Value; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value) { groupIndex_ = Value; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value) { imageIndex_ = Value; }

    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* Value);
    void ActionChanged();

    // Sub-items (structure, not ownership: items are owned by the form).
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    void Clear();  // frees the sub-items
    int IndexOf(const TMenuItem* Item) const;
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    TMenuItem* Find(const std::string& ACaption) const;  // by caption without '&'
    TMenu* GetParentMenu() const;

    // Enabled, and every parent item enabled.
    bool EnabledChain() const;
    // OnClick (or the action) when the item is enabled.
    virtual void Click();

    TNotifyEvent OnClick;

    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dismantle() override;

private:
    friend class TMenu;
    void Detach();
    void FreeSubItems();

    std::string caption_;
    TShortCut shortCut_ = scNone;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool radioItem_ = false;
    bool autoCheck_ = false;
    int groupIndex_ = 0;
    std::string hint_;
    int imageIndex_ = -1;
    TBasicAction* action_ = nullptr;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return items_; }
    // The item carrying this shortcut, searched depth first (hidden and disabled items too).
    TMenuItem* FindItem(TShortCut ShortCut) const;
    // Takes the shortcut when an item carries it; the item is clicked when it is enabled.
    bool IsShortCut(TShortCut ShortCut);

protected:
    void Dismantle() override;

private:
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    // The control the menu was last popped up for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    // Runs OnPopup, as right before the menu shows.
    void Popup(int X, int Y);
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* popupComponent_ = nullptr;
    bool autoPopup_ = true;
};

// Caption without the accelerator marks ("&Sair" -> "Sair", "&&" -> "&").
std::string StripHotkey(const std::string& Caption);
