#pragma once
// The grid and editor toolkit's localizer: replaces the toolkit's own texts (grid menus,
// filter and footer captions ...) by those of a translation file. The file is an INI file with
// one section per language, each holding "resource name=text" lines; the localizer uses the
// section chosen by LanguageIndex (counted from 0 in file order) while it is active.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Component.h"

class TcxLocalizer : public TComponent {
public:
    explicit TcxLocalizer(TComponent* AOwner) : TComponent(AOwner) {}

    std::string FileName;

    // Reads the file's language sections (the file's encoding is recognised as TStringList
    // does); a file that cannot be read raises.
    void LoadFromFile(const std::string& AFileName);

    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    const std::string& LanguageName(int Index) const;
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int Value) { languageIndex_ = Value; }
    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }

    // The text of a resource in the selected language; Default (the toolkit's built-in text)
    // while inactive, with no language selected, or when the language lacks the resource.
    std::string Translate(const std::string& ResourceName, const std::string& Default) const;

private:
    struct Language {
        std::string name;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    std::vector<Language> languages_;
    int languageIndex_ = -1;
    bool active_ = false;
};
