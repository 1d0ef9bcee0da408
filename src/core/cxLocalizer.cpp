/*
 * Parses a translation file into a list of languages, each with its name and text pairs, which
 * Translate searches on every call.
 */
#include "src/core/cxLocalizer.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

void TcxLocalizer::LoadFromFile(const std::string& AFileName) {
    TStringList lines;
    // Reading comes before clearing, so a file that fails to load leaves the earlier languages in
    // place.
    lines.LoadFromFile(AFileName);
    FileName = AFileName;
    languages_.clear();
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            languages_.push_back({Trim(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || languages_.empty()) continue;
        // Only the first "=" splits the line: "a=b=c" gives name "a" and text "b=c".
        languages_.back().texts.emplace_back(Trim(line.substr(0, eq)), line.substr(eq + 1));
    }
}

const std::string& TcxLocalizer::LanguageName(int Index) const {
    if (Index < 0 || Index >= LanguageCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return languages_[static_cast<std::size_t>(Index)].name;
}

std::string TcxLocalizer::Translate(const std::string& ResourceName, const std::string& Default) const {
    if (!active_ || languageIndex_ < 0 || languageIndex_ >= LanguageCount()) return Default;
    // Names match without regard to case, and the first of any duplicates wins.
    for (const auto& [name, text] : languages_[static_cast<std::size_t>(languageIndex_)].texts)
        if (SameText(name, ResourceName)) return text;
    return Default;
}
