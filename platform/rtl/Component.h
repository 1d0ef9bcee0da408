#pragma once
// TComponent: the ownership tree every form, control, dataset and menu lives in.
//
// A component is created with its owner (Create<T>(Owner)) and freed with it: freeing an owner
// frees everything it owns, last created first. References between components are plain
// non-owning pointers; a component that keeps one to a component it does not own asks for a
// FreeNotification and clears its pointer in Notification(..., opRemove). The owner hears of
// the components it owns without asking; siblings hear of each other only when one is freed on
// its own, not while their owner is being destroyed (so freeing n components costs n).
//
// Free components with Free() / FreeAndNil() (or let their owner do it), not with a bare
// delete: Free runs BeforeDestruction (a form's OnDestroy) while the whole object still exists.
// Notification receivers must only compare the pointer they are given; the object may already
// be half destroyed when a bare delete was used.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/SmallList.h"

VS_RTL_EXCEPTION(EComponentError, Exception);

enum TOperation { opInsert, opRemove };
enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating };
using TComponentState = TSet<TComponentStateFlag>;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    // A form's hundreds of components go together and the next form built takes as many: the
    // memory of a freed one is kept by size on its thread and given to the next of that size,
    // past the heap's bins.
    static void* operator new(std::size_t Size);
    static void operator delete(void* P, std::size_t Size) noexcept;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Delphi's class name: the C++ class name, as the system's classes carry Delphi's names.
    const std::string& ClassName() const;
    bool ClassNameIs(std::string_view name) const;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // (taken by value: a name built for the call is moved in, not copied)
    virtual void SetName(std::string NewName);
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t value) { tag_ = value; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const {
        // (asked for every owned component whenever a form's tree is walked: the check inline)
        if (static_cast<std::size_t>(Index) >= components_.size()) ComponentIndexError(Index);
        return components_[static_cast<std::size_t>(Index)];
    }
    int ComponentIndex() const;
    // Case-insensitive, among the directly owned components, as Delphi.
    TComponent* FindComponent(std::string_view AName) const;
    template <class T>
    T* FindComponentAs(std::string_view AName) const {
        return dynamic_cast<T*>(FindComponent(AName));
    }

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();

    // Both sides are told when either goes; see Notification.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    TComponentState ComponentState() const { return state_; }
    bool IsDestroying() const { return state_.Contains(csDestroying); }

    // Create<T> calls AfterConstruction once the whole object exists; Free calls
    // BeforeDestruction while it still does.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    // Run on every component a form or data module owns once it is built (before OnCreate).
    virtual void Loaded();

    void Free();

    // Translation hook: sets a translatable text property ("Caption", "Hint", "Text",
    // "Items", "Lines"...) by name; false when the component has no such property.
    virtual bool SetPropertyText(std::string_view Property, const std::string& Value);
    virtual bool GetPropertyText(std::string_view Property, std::string& Value) const;

protected:
    // Sent to the free-notification partners when a component goes, and to its owner when it
    // is inserted or removed; a removal outside the owner's destruction also reaches everything
    // the owner owns. Overrides call the base and tell nobody else.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Marks this component and everything it owns as being destroyed.
    void Destroying();
    // The part of destruction that needs the whole object; run by Free before delete. Derived
    // classes extend it and call the base last.
    virtual void Dismantle();
    bool Dismantled() const { return dismantled_; }
    void SetLoading(bool on);
    // A form's or data module's build done: Loaded on what it owns then (each still owned by it
    // when its turn comes), then on itself.
    void LoadOwnedAndSelf();

private:
    friend class TComponentAccess;
    [[noreturn]] static void ComponentIndexError(int Index);
    void DismantleComponent();
    void Insert(TComponent* c);
    void Remove(TComponent* c);
    void NotifyTree(TComponent* AComponent, TOperation Operation);

    // Owned components by name, kept once an owner holds many (a form's name checks would
    // otherwise scan every sibling for each component named while it is built).
    struct NameIndex;
    void IndexName(TComponent* c);
    void UnindexName(TComponent* c);
    void EnsureNameIndex() const;

    TComponent* owner_ = nullptr;
    std::unique_ptr<NameIndex> names_;
    std::string name_;
    std::intptr_t tag_ = 0;
    std::vector<TComponent*> components_;
    vs::SmallList<TComponent*, 2> freeNotifies_;
    TComponentState state_;
    bool dismantled_ = false;
    bool freeing_ = false;
};

// Creates a component (or a form or data module) owned by the first argument and runs its
// AfterConstruction: a form's components are Loaded and its OnCreate runs.
template <class T, class... A>
T* Create(A&&... args) {
    T* p = new T(std::forward<A>(args)...);
    try {
        p->AfterConstruction();
    } catch (...) {
        p->Free();
        throw;
    }
    return p;
}

template <class T>
void FreeAndNil(T*& p) {
    T* q = p;
    p = nullptr;
    if (q) q->Free();
}

// For a std::unique_ptr holding a component: std::unique_ptr<TForm, TComponentFree>.
struct TComponentFree {
    void operator()(TComponent* c) const {
        if (c) c->Free();
    }
};

// A field pointing at a component its holder does not own, assigned from anywhere: each
// assignment asks the target to tell the holder when it goes (FreeNotification), so the holder's
// Notification can clear the field even when both go with one owner.
template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    explicit TComponentRef(TComponent* Holder) : holder_(Holder) {}
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef& other) { return *this = other.p_; }
    TComponentRef& operator=(T* p) {
        p_ = p;
        if (p_ && holder_) p_->FreeNotification(holder_);
        return *this;
    }
    // For a holder that is not yet a component where the field is declared (a mixin's field).
    void SetHolder(TComponent* Holder) {
        holder_ = Holder;
        if (p_ && holder_) p_->FreeNotification(holder_);
    }
    operator T*() const { return p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
    TComponent* holder_ = nullptr;
};

bool IsValidIdent(std::string_view ident);
// The Delphi-style class name of a C++ type ("TF_Filtro").
std::string ClassNameOf(const std::type_info& type);
