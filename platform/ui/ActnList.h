#pragma once
// Actions: one command (caption, enabled, visible, checked, hint, shortcut, OnExecute) shared
// by the buttons and menu items linked to it. Changing the action updates its clients.

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

class TActionList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // OnExecute; false when there is none (or the action is disabled).
    virtual bool Execute();
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    // Runs OnUpdate, as the idle loop would before the action is looked at.
    virtual bool Update();

    void RegisterClient(TComponent* Client);
    void UnregisterClient(TComponent* Client);
    int ClientCount() const { return static_cast<int>(clients_.size()); }

protected:
    void Changed();
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dismantle() override;

private:
    std::vector<TComponent*> clients_;
};

class TContainedAction : public TBasicAction {
public:
    using TBasicAction::TBasicAction;
    ~TContainedAction() override;
    TActionList* ActionList() const { return actionList_; }
    void SetActionList(TActionList* Value);
    const std::string& Category() const { return category_; }
    void SetCategory(const std::string& Value) { category_ = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dismantle() override;

private:
    TActionList* actionList_ = nullptr;
    std::string category_;
};

class TCustomAction : public TContainedAction {
public:
    using TContainedAction::TContainedAction;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool Value) { autoCheck_ = Value; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value) { imageIndex_ = Value; }

    // Runs OnUpdate, then OnExecute when the action is enabled.
    bool Execute() override;

    bool SetPropertyText(std::string_view Property, const std::string& Value) override;
    bool GetPropertyText(std::string_view Property, std::string& Value) const override;

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool autoCheck_ = false;
    std::string hint_;
    TShortCut shortCut_ = scNone;
    int imageIndex_ = -1;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;
    // The lists `Owner` owns directly, in its order of components: a key stroke asks for them
    // without walking every component of its form.
    static std::vector<TActionList*> OwnedBy(const TComponent* Owner);
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TContainedAction* Actions(int Index) const;
    // Executes the enabled action carrying the shortcut; true when one carries it.
    bool IsShortCut(TShortCut ShortCut);
    // OnUpdate of every action.
    void UpdateActions();

protected:
    void Dismantle() override;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> actions_;
};
