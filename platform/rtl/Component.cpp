#include "platform/rtl/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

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

namespace {
// Bit 1: may start a name (letters, underscore); bit 2: may follow (those and digits). Every
// component built is named through here.
constexpr unsigned char kInicio = 1, kSegue = 2;
constexpr std::array<unsigned char, 256> kIdent = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = kInicio | kSegue;
    t['_'] = kInicio | kSegue;
    for (int c = '0'; c <= '9'; ++c) t[c] = kSegue;
    return t;
}();
}  // namespace

namespace {
// Whether each of the eight bytes of w is a letter, a digit or an underscore, at once: a byte
// test costed as much per letter as the rest of naming a component.
bool WordOfIdent(std::uint64_t w) {
    constexpr std::uint64_t kUm = 0x0101010101010101ull, kAlto = 0x8080808080808080ull;
    if (w & kAlto) return false;  // (past ASCII; below it no step carries into the next byte)
    // The high bit of each byte that lies in [a, b].
    auto entre = [](std::uint64_t x, unsigned a, unsigned b) {
        return (x + kUm * (0x80 - a)) & ~(x + kUm * (0x7F - b)) & kAlto;
    };
    const std::uint64_t ok = entre(w, '0', '9') | entre(w | kUm * 0x20, 'a', 'z') | entre(w, '_', '_');
    return ok == kAlto;
}
}  // namespace

bool IsValidIdent(std::string_view ident) {
    if (ident.empty() || !(kIdent[static_cast<unsigned char>(ident[0])] & kInicio)) return false;
    const char* p = ident.data();
    const std::size_t n = ident.size();
    std::uint64_t w;
    if (n < 8) {
        w = 0x5F5F5F5F5F5F5F5Full;  // (the bytes past the name pass)
        std::memcpy(&w, p, n);
        return WordOfIdent(w);
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (!WordOfIdent(w)) return false;
    }
    std::memcpy(&w, p + n - 8, 8);  // the last eight, overlapping the step before
    return WordOfIdent(w);
}

// An open-addressing table of the owned components with a name, hashed case-insensitively
// (ASCII, as SameText) on the components' own names: no allocation per component. Each slot
// keeps its name's hash, so probing and growing never read the components themselves.
struct TComponent::NameIndex {
    // Eight bytes a step, each byte's case bit dropped (names SameText finds equal hash alike;
    // a few other bytes are joined too, which only costs a comparison): every component built is
    // named, and most names are longer than a word.
    static std::size_t Hash(std::string_view s) {
        constexpr std::uint64_t kCase = ~0x2020202020202020ull;
        constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
        const char* p = s.data();
        std::size_t n = s.size();
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        auto mix = [&](std::uint64_t w) {
            h = (h ^ (w & kCase)) * kMul;
            h ^= h >> 32;
        };
        if (n >= 8) {
            for (; n > 8; p += 8, n -= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                mix(w);
            }
            std::uint64_t w;  // the last eight bytes, overlapping the step before
            std::memcpy(&w, s.data() + s.size() - 8, 8);
            mix(w);
        } else {
            std::uint64_t w = 0;
            for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
            mix(w);
        }
        // Every bit of the last step reaches the low bits the table is indexed by: names that
        // differ in their last letters alone (Label1 ... Label300) would otherwise share a few
        // slots and probe long runs of each other.
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }
    static TComponent* Tomb() { return reinterpret_cast<TComponent*>(alignof(TComponent)); }

    struct Slot {
        TComponent* c;
        std::size_t h;
    };
    std::vector<Slot> slots;
    std::size_t live = 0, tombs = 0;
    const std::type_info* owner = nullptr;  // the owner's class when the index was made

    explicit NameIndex(std::size_t n) {
        std::size_t cap = 16;
        while (cap < n * 4) cap *= 2;
        slots.resize(cap);  // (zeroed at once: a form's index has thousands of slots)
    }
    TComponent* Find(std::string_view name, std::size_t h) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (!s.c) return nullptr;
            if (s.h == h && s.c != Tomb() && SameText(s.c->name_, name)) return s.c;
        }
    }
    void Add(TComponent* c, std::size_t h) {
        // (at most half full: a new name, as most are, probes past every neighbour it finds)
        if ((live + tombs + 1) * 2 > slots.size()) Grow();
        const std::size_t mask = slots.size() - 1;
        std::size_t i = h & mask;
        while (slots[i].c && slots[i].c != Tomb()) i = (i + 1) & mask;
        if (slots[i].c == Tomb()) --tombs;
        slots[i] = Slot{c, h};
        ++live;
    }
    void Drop(TComponent* c) {
        const std::size_t h = Hash(c->name_);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask; slots[i].c; i = (i + 1) & mask)
            if (slots[i].c == c) {
                slots[i].c = Tomb();
                --live;
                ++tombs;
                return;
            }
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots);
        slots.resize(live * 4 > old.size() ? old.size() * 2 : old.size());
        live = tombs = 0;
        for (const Slot& s : old)
            if (s.c && s.c != Tomb()) Add(s.c, s.h);
    }
};

namespace {

// Freed components' memory by size class (kGrao bytes each), per thread. The chains live in
// storage of the thread that needs no destruction (one look-up of the thread's storage a call): a
// component freed while the thread's objects are being destroyed still finds it. The guard gives
// the kept memory back when the thread ends; what is freed after that goes straight to the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGuarda = false;  // the sanitizer sees every component's own allocation
#else
constexpr bool kGuarda = true;
#endif
constexpr std::size_t kGrao = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KB; larger components go to the heap
constexpr std::uint32_t kPorClasse = 1024;
struct Livre {
    Livre* proximo;
};
struct TLivres {
    Livre* cabeca[kClasses];
    std::uint32_t quantos[kClasses];
    bool aberta;     // the guard below is constructed
    bool encerrada;  // and already gave everything back
};
thread_local TLivres tLivres;
struct TGuardaLivres {
    ~TGuardaLivres() {
        TLivres& l = tLivres;
        l.encerrada = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (Livre* b = l.cabeca[c]) {
                l.cabeca[c] = b->proximo;
                ::operator delete(b);
            }
            l.quantos[c] = 0;
        }
    }
};
thread_local TGuardaLivres tGuarda;

std::size_t ClasseDe(std::size_t size) { return size ? (size - 1) / kGrao : 0; }

}  // namespace

void* TComponent::operator new(std::size_t Size) {
    const std::size_t c = ClasseDe(Size);
    if (!kGuarda || c >= kClasses) return ::operator new(Size);
    TLivres& l = tLivres;
    if (Livre* b = l.cabeca[c]) {
        l.cabeca[c] = b->proximo;
        --l.quantos[c];
        return b;
    }
    return ::operator new((c + 1) * kGrao);
}

void TComponent::operator delete(void* P, std::size_t Size) noexcept {
    if (!P) return;
    const std::size_t c = ClasseDe(Size);
    if (!kGuarda || c >= kClasses) {
        ::operator delete(P);
        return;
    }
    TLivres& l = tLivres;
    if (l.encerrada || l.quantos[c] >= kPorClasse) {
        ::operator delete(P);
        return;
    }
    if (!l.aberta) {
        l.aberta = true;
        (void)&tGuarda;  // constructed now, so that it gives the memory back when the thread ends
    }
    auto* b = static_cast<Livre*>(P);
    b->proximo = l.cabeca[c];
    l.cabeca[c] = b;
    ++l.quantos[c];
}

namespace {
// Below this many owned components a scan costs less than keeping the index.
constexpr std::size_t kIndexFrom = 32;

// How many named components the last owner of each class held when it went: a form built
// again names as many, and its index is made that large at once instead of growing (each growth
// placing every name again) while the form is built. Kept for the program's life (a component
// freed while statics are being destroyed still finds it).
struct TNomesPorClasse {
    std::mutex mutex;
    std::unordered_map<const std::type_info*, std::size_t> quantos;
};
TNomesPorClasse& NomesPorClasse() {
    static auto* m = new TNomesPorClasse;
    return *m;
}

// (out of the walk that marks a form's every component as going: only the few owners with an
// index get here)
[[gnu::noinline]] void LembraTamanho(const std::type_info* classe, std::size_t vivos) {
    auto& porClasse = NomesPorClasse();
    std::lock_guard<std::mutex> lock(porClasse.mutex);
    porClasse.quantos[classe] = vivos;
}
}  // namespace

void TComponent::IndexName(TComponent* c) {
    if (names_ && !c->name_.empty()) names_->Add(c, NameIndex::Hash(c->name_));
}

void TComponent::UnindexName(TComponent* c) {
    if (names_ && !c->name_.empty()) names_->Drop(c);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    if (!dismantled_) DismantleComponent();
}

const std::string& TComponent::ClassName() const {
    // Kept by the type_info's address, which compares without reading the mangled names; a
    // class met under a second address is only demangled once more.
    static std::mutex mutex;
    static std::unordered_map<const std::type_info*, std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    const std::type_info* key = &typeid(*this);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, Demangle(key->name())).first;
    return it->second;
}

bool TComponent::ClassNameIs(std::string_view name) const { return SameText(ClassName(), name); }

void TComponent::SetName(std::string NewName) {
    if (NewName == name_) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (!owner_) {
        name_ = std::move(NewName);
        return;
    }
    // The new name is hashed once, for the check and for the index.
    TComponent* other = nullptr;
    std::size_t h = 0;
    if (!NewName.empty()) {
        if (!owner_->names_ && owner_->components_.size() >= kIndexFrom) owner_->EnsureNameIndex();
        if (owner_->names_) {
            h = NameIndex::Hash(NewName);
            other = owner_->names_->Find(NewName, h);
        } else {
            other = owner_->FindComponent(NewName);
        }
        if (other && other != this) throw EComponentError("A component named " + NewName + " already exists");
    }
    owner_->UnindexName(this);
    name_ = std::move(NewName);
    if (owner_->names_ && !name_.empty()) owner_->names_->Add(this, h);
}

void TComponent::ComponentIndexError(int Index) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& v = owner_->components_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TComponent::EnsureNameIndex() const {
    if (!names_ && components_.size() >= kIndexFrom && !IsDestroying()) {
        auto* self = const_cast<TComponent*>(this);
        const std::type_info* classe = &typeid(*this);
        std::size_t n = components_.size();
        {
            auto& porClasse = NomesPorClasse();
            std::lock_guard<std::mutex> lock(porClasse.mutex);
            if (auto it = porClasse.quantos.find(classe); it != porClasse.quantos.end()) n = std::max(n, it->second);
        }
        self->names_ = std::make_unique<NameIndex>(n);
        self->names_->owner = classe;
        for (TComponent* c : components_) self->IndexName(c);
    }
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    EnsureNameIndex();
    if (names_) return names_->Find(AName, NameIndex::Hash(AName));
    // (names of another length differ: no call for them)
    for (TComponent* c : components_)
        if (c->name_.size() == AName.size() && SameText(c->name_, AName)) return c;
    return nullptr;
}

void TComponent::Insert(TComponent* c) {
    // (room for a few at the first: an owner of a handful would otherwise take a new block at
    // the first, second, third and fifth)
    if (components_.capacity() == 0) components_.reserve(8);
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
        if (c == AComponent) continue;
        // (most own nothing: told straight away)
        if (c->components_.empty())
            c->Notification(AComponent, Operation);
        else
            c->NotifyTree(AComponent, Operation);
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

namespace {
// A partner is listed once (FreeNotification adds it only when it is missing): the search ends
// at it, from the end, where the partner listed last lies (a view's columns go last made first).
bool DropPartner(vs::SmallList<TComponent*, 2>& list, TComponent* c) {
    for (std::size_t i = list.size(); i > 0; --i)
        if (list[i - 1] == c) {
            list.erase(list.begin() + (i - 1));
            return true;
        }
    return false;
}
}  // namespace

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    auto& other = AComponent->freeNotifies_;
    if (std::find(other.begin(), other.end(), this) == other.end()) other.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    DropPartner(freeNotifies_, AComponent);
    DropPartner(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Both sides go, as RemoveFreeNotification does: told of a component leaving it without being freed (taken
    // out of its owner), a partner listed only on the other side would be told nothing when this one is freed.
    if (Operation == opRemove && AComponent && !freeNotifies_.empty() && DropPartner(freeNotifies_, AComponent))
        DropPartner(AComponent->freeNotifies_, this);
}

void TComponent::Destroying() {
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    // What it owns is about to go all at once: scans serve the few look-ups left.
    if (names_) {
        LembraTamanho(names_->owner, names_->live);
        names_.reset();
    }
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::LoadOwnedAndSelf() {
    // (a copy: a Loaded may make or free components)
    const std::vector<TComponent*> owned(components_);
    for (TComponent* c : owned)
        if (c->owner_ == this) c->Loaded();
    Loaded();
}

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
    if (!freeNotifies_.empty()) {
        vs::SmallList<TComponent*, 2> partners(std::move(freeNotifies_));
        for (auto it = partners.rbegin(); it != partners.rend(); ++it) {
            TComponent* p = *it;
            DropPartner(p->freeNotifies_, this);
            p->Notification(this, opRemove);
        }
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
