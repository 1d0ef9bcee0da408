/*
 * Holds translation tables and puts the texts of the active language on a form's components.
 * Dispatchers list themselves on construction, and a new TsiLang links to the front one. The link
 * is kept on both sides, dispatcher_ in the TsiLang and langs_ in the dispatcher, so whatever
 * changes one must change the other. A language change runs from the dispatcher through its linked
 * TsiLangs to Apply, which sets the properties by component name.
 */
#include "platform/ui/siLang.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace {
// Built on first use, so a dispatcher created during static initialisation finds it ready. The
// order is that of creation.
std::vector<TsiLangDispatcher*>& Dispatchers() {
    static std::vector<TsiLangDispatcher*> v;
    return v;
}
}  // namespace

// ---------------------------------------------------------------- TsiLangDispatcher

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner) : TComponent(AOwner) {
    langNames_.Add("Portuguese");
    langNames_.Add("Spanish");
    langNames_.Add("English");
    Dispatchers().push_back(this);
}

TsiLangDispatcher::~TsiLangDispatcher() {
    auto& v = Dispatchers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Clears the pointers directly: SetLangDispatcher(nullptr) would erase from langs_ while this
    // loop walks it.
    for (TsiLang* l : langs_) l->dispatcher_ = nullptr;
}

void TsiLangDispatcher::Dismantle() {
    auto& v = Dispatchers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    std::vector<TsiLang*> langs;
    // With langs_ emptied here, the destructor has no links left to undo.
    langs.swap(langs_);
    for (TsiLang* l : langs) l->dispatcher_ = nullptr;
    TComponent::Dismantle();
}

TsiLangDispatcher* TsiLangDispatcher::Default() { return Dispatchers().empty() ? nullptr : Dispatchers().front(); }

void TsiLangDispatcher::SetActiveLanguage(int Value) {
    activeLanguage_ = Value;
    // The runtime's own texts (conversion errors, the boxes' captions) follow the screens.
    SetRuntimeLanguage(Value);
    // Setting texts can run code that unlinks or destroys another TsiLang. The loop therefore
    // walks a copy and looks each pointer up in the live list before using it.
    std::vector<TsiLang*> langs = langs_;
    for (TsiLang* l : langs)
        if (std::find(langs_.begin(), langs_.end(), l) != langs_.end()) l->SetActiveLanguage(Value);
    if (OnChangeLanguage) OnChangeLanguage(this);
}

// ---------------------------------------------------------------- TsiLang

TsiLang::TsiLang(TComponent* AOwner) : TComponent(AOwner) {
    if (TsiLangDispatcher* d = TsiLangDispatcher::Default()) SetLangDispatcher(d);
}

TsiLang::~TsiLang() { SetLangDispatcher(nullptr); }

void TsiLang::SetLangDispatcher(TsiLangDispatcher* Value) {
    if (dispatcher_ == Value) return;
    if (dispatcher_) {
        auto& v = dispatcher_->langs_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    dispatcher_ = Value;
    if (dispatcher_) dispatcher_->langs_.push_back(this);
}

void TsiLang::AddCaption(const std::string& ComponentName, std::vector<std::string> Texts) {
    AddProperty(ComponentName, "Caption", std::move(Texts));
}

void TsiLang::AddHint(const std::string& ComponentName, std::vector<std::string> Texts) {
    AddProperty(ComponentName, "Hint", std::move(Texts));
}

// A second call for the same component and property, compared without case, replaces the texts and
// keeps the entry's place in the order Apply follows.
void TsiLang::AddProperty(const std::string& ComponentName, const std::string& Property, std::vector<std::string> Texts) {
    for (Entry& e : properties_)
        if (SameText(e.component, ComponentName) && SameText(e.property, Property)) {
            e.texts = std::move(Texts);
            return;
        }
    properties_.push_back({ComponentName, Property, std::move(Texts)});
}

void TsiLang::AddString(const std::string& Key, std::vector<std::string> Texts) {
    for (Entry& e : strings_)
        if (SameText(e.component, Key)) {
            e.texts = std::move(Texts);
            return;
        }
    strings_.push_back({Key, "", std::move(Texts)});
}

const std::string& TsiLang::Pick(const std::vector<std::string>& texts, int language) {
    static const std::string empty;
    if (texts.empty()) return empty;
    // Languages count from 1: with {"Sim", "Sí", ""}, language 2 gives "Sí", while 3 (empty) and 7
    // (outside) both give "Sim".
    if (language >= 1 && language <= static_cast<int>(texts.size()) && !texts[static_cast<std::size_t>(language - 1)].empty())
        return texts[static_cast<std::size_t>(language - 1)];
    return texts.front();
}

std::string TsiLang::GetText(const std::string& Key) const { return GetTextOrDefault(Key, ""); }

std::string TsiLang::GetTextOrDefault(const std::string& Key, const std::string& Default) const {
    for (const Entry& e : strings_)
        if (SameText(e.component, Key)) return Pick(e.texts, activeLanguage_);
    return Default;
}

TComponent* TsiLang::Target(const std::string& name) const {
    TComponent* owner = Owner();
    if (!owner) return nullptr;
    // An empty name stands for the owner itself, as its own name does.
    if (name.empty() || SameText(name, owner->Name())) return owner;
    return owner->FindComponent(name);
}

void TsiLang::Apply() {
    for (const Entry& e : properties_)
        if (TComponent* c = Target(e.component)) c->SetPropertyText(e.property, Pick(e.texts, activeLanguage_));
}

void TsiLang::SetActiveLanguage(int Value) {
    activeLanguage_ = Value;
    Apply();
}

void TsiLang::Loaded() {
    TComponent::Loaded();
    // The table has to be filled before this runs. When the languages already agree nothing is
    // applied and the form's own texts stay.
    if (dispatcher_ && dispatcher_->ActiveLanguage() != activeLanguage_) SetActiveLanguage(dispatcher_->ActiveLanguage());
}
