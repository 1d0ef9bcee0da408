#pragma once
// Screen translation between Portuguese (1), Spanish (2) and English (3).
//
// The language dispatcher holds the active language of the whole library. Each form keeps a
// TsiLang with its table: per component name, the text of a property (Caption, Hint, Text,
// Items, Lines ...) in every language, and the form's messages by key (IDS_0 ...). Setting the
// dispatcher's language puts the texts of that language on every linked form at once; a form
// created later takes the active language when it is built (Loaded). Language 1 holds the
// form's own texts. A text missing in a language, or a language outside the table, shows the
// language-1 text. Entries for components the form does not have are passed over.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

class TsiLang;

class TsiLangDispatcher : public TComponent {
public:
    explicit TsiLangDispatcher(TComponent* AOwner);
    ~TsiLangDispatcher() override;

    int NumOfLanguages() const { return numOfLanguages_; }
    void SetNumOfLanguages(int v) { numOfLanguages_ = v; }
    TStrings* LangNames() { return &langNames_; }
    int ActiveLanguage() const { return activeLanguage_; }
    // Re-applies every linked form's table, then OnChangeLanguage.
    void SetActiveLanguage(int Value);
    TNotifyEvent OnChangeLanguage;

    // The dispatcher a new TsiLang links to: the first one created that still exists.
    static TsiLangDispatcher* Default();

protected:
    void Dismantle() override;

private:
    friend class TsiLang;
    int numOfLanguages_ = 3;
    TStringList langNames_;
    int activeLanguage_ = 1;
    std::vector<TsiLang*> langs_;
};

class TsiLang : public TComponent {
public:
    explicit TsiLang(TComponent* AOwner);
    ~TsiLang() override;

    TsiLangDispatcher* LangDispatcher() const { return dispatcher_; }
    void SetLangDispatcher(TsiLangDispatcher* Value);
    int ActiveLanguage() const { return activeLanguage_; }
    // Puts the texts of the language on the owner's components.
    void SetActiveLanguage(int Value);

    // Texts in language order: {Portuguese, Spanish, English}.
    void AddCaption(const std::string& ComponentName, std::vector<std::string> Texts);
    void AddHint(const std::string& ComponentName, std::vector<std::string> Texts);
    void AddProperty(const std::string& ComponentName, const std::string& Property, std::vector<std::string> Texts);
    void AddString(const std::string& Key, std::vector<std::string> Texts);

    // A message in the active language ("" for an unknown key).
    std::string GetText(const std::string& Key) const;
    // A message in the active language, Default for an unknown key.
    std::string GetTextOrDefault(const std::string& Key, const std::string& Default = "") const;
    // Re-applies the active language.
    void Apply();

    void Loaded() override;

private:
    friend class TsiLangDispatcher;
    struct Entry {
        std::string component;
        std::string property;
        std::vector<std::string> texts;
    };
    static const std::string& Pick(const std::vector<std::string>& texts, int language);
    TComponent* Target(const std::string& name) const;

    TsiLangDispatcher* dispatcher_ = nullptr;
    int activeLanguage_ = 1;
    std::vector<Entry> properties_;
    std::vector<Entry> strings_;
};
