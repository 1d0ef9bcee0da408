#include "platform/rtl/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string s = (status == 0 && d) ? std::string(d.get()) : std::string(mangled);
    // Keep the last name of a qualified name, as Delphi's class names carry no unit.
    auto colon = s.rfind("::");
    if (colon != std::string::npos && s.find('<') == std::string::npos) s = s.substr(colon + 2);
    return s;
}

}  // namespace

std::string ClassNameOf(const std::type_info& type) { return Demangle(type.name()); }

bool IsValidIdent(std::string_view ident) {
    if (ident.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(ident[0])) return false;
    for (char c : ident)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Case-insensitive (ASCII, as SameText) keys that view the components' own names.
struct TComponent::NameIndex {
    struct Hash {
        std::size_t operator()(std::string_view s) const {
            std::size_t h = 14695981039346656037ull;
            for (char c : s) h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ull;
            return h;
        }
    };
    struct Equal {
        bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
    };
    std::unordered_map<std::string_view, TComponent*, Hash, Equal> map;
};

namespace {
// Below this many owned components a scan costs less than keeping the index.
constexpr std::size_t kIndexFrom = 64;
}  // namespace

void TComponent::IndexName(TComponent* c) {
    if (names_ && !c->name_.empty()) names_->map.emplace(c->name_, c);
}

void TComponent::UnindexName(TComponent* c) {
    if (!names_ || c->name_.empty()) return;
    auto it = names_->map.find(c->name_);
    if (it != names_->map.end() && it->second == c) names_->map.erase(it);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    if (!dismantled_) DismantleComponent();
}

const std::string& TComponent::ClassName() const {
    static std::mutex mutex;
    static std::map<std::type_index, std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    std::type_index key(typeid(*this));
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, Demangle(typeid(*this).name())).first;
    return it->second;
}

bool TComponent::ClassNameIs(std::string_view name) const { return SameText(ClassName(), name); }

void TComponent::SetName(const std::string& NewName) {
    if (NewName == name_) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (owner_ && !NewName.empty()) {
        TComponent* other = owner_->FindComponent(NewName);
        if (other && other != this) throw EComponentError("A component named " + NewName + " already exists");
    }
    if (owner_) owner_->UnindexName(this);
    name_ = NewName;
    if (owner_) owner_->IndexName(this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return components_[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& v = owner_->components_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    if (!names_ && components_.size() >= kIndexFrom && !IsDestroying()) {
        auto* self = const_cast<TComponent*>(this);
        self->names_ = std::make_unique<NameIndex>();
        self->names_->map.reserve(components_.size() * 2);
        for (TComponent* c : components_) self->IndexName(c);
    }
    if (names_) {
        auto it = names_->map.find(AName);
        return it == names_->map.end() ? nullptr : it->second;
    }
    for (TComponent* c : components_)
        if (SameText(c->name_, AName)) return c;
    return nullptr;
}

void TComponent::Insert(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
    IndexName(c);
}

void TComponent::Remove(TComponent* c) {
    // Searched from the end: an owner frees last created first, so the one leaving is the last.
    auto it = std::find(components_.rbegin(), components_.rend(), c);
    if (it != components_.rend()) components_.erase(std::next(it).base());
    UnindexName(c);
    c->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ == this) return;
    if (!AComponent->name_.empty()) {
        TComponent* other = FindComponent(AComponent->name_);
        if (other) throw EComponentError("A component named " + AComponent->name_ + " already exists");
    }
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    // Only the owner hears of an insertion: nothing else listens for one, and telling the whole
    // tree would make building a form of n components cost n squared.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ != this) return;
    Remove(AComponent);
    // While the owner is being destroyed everything it owns goes too: only the owner hears, and
    // whoever else keeps a pointer to the component asked for a FreeNotification. That keeps
    // freeing n components linear. A component freed on its own is announced to the owner's
    // whole tree, as in Delphi.
    if (IsDestroying())
        Notification(AComponent, opRemove);
    else
        NotifyTree(AComponent, opRemove);
}

void TComponent::NotifyTree(TComponent* AComponent, TOperation Operation) {
    // What this component owns hears it before the component itself, as when each
    // Notification passed it down first.
    for (std::size_t i = components_.size(); i > 0; --i) {
        if (i - 1 >= components_.size()) continue;
        TComponent* c = components_[i - 1];
        if (c != AComponent) c->NotifyTree(AComponent, Operation);
    }
    Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        if (c->freeing_) {
            // Already on its way out (freed from inside its own teardown): just let go of it.
            Remove(c);
            continue;
        }
        c->Free();
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    auto& other = AComponent->freeNotifies_;
    if (std::find(other.begin(), other.end(), this) == other.end()) other.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent), freeNotifies_.end());
    auto& other = AComponent->freeNotifies_;
    other.erase(std::remove(other.begin(), other.end(), this), other.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent)
        freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                            freeNotifies_.end());
}

void TComponent::Destroying() {
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    // What it owns is about to go all at once: scans serve the few look-ups left.
    names_.reset();
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::SetLoading(bool on) {
    if (on)
        state_.Include(csLoading);
    else
        state_.Exclude(csLoading);
}

void TComponent::Dismantle() { DismantleComponent(); }

void TComponent::DismantleComponent() {
    if (dismantled_) return;
    dismantled_ = true;
    Destroying();
    std::vector<TComponent*> partners;
    partners.swap(freeNotifies_);
    for (auto it = partners.rbegin(); it != partners.rend(); ++it) {
        TComponent* p = *it;
        auto& other = p->freeNotifies_;
        other.erase(std::remove(other.begin(), other.end(), this), other.end());
        p->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Free() {
    if (freeing_) return;
    freeing_ = true;
    if (!dismantled_) {
        Destroying();
        BeforeDestruction();
        Dismantle();
    }
    delete this;
}

bool TComponent::SetPropertyText(std::string_view, const std::string&) { return false; }
bool TComponent::GetPropertyText(std::string_view, std::string&) const { return false; }
