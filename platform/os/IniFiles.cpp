/*
 * Holds an INI file in memory as sections of lines in file order, so that comments and blank lines
 * survive a save. Load parses the file or takes over an earlier parse of the same bytes, which
 * several objects may share. Reading methods search the shared content directly, while changing
 * ones first go through Writable, which makes a private copy if anyone else holds it. The public
 * access methods call BeforeAccess before looking at the content, and the changing ones call
 * Changed once something was altered. Save turns the lines back into text.
 */
#include "platform/os/IniFiles.h"

#include <fstream>
#include <mutex>
#include <unordered_map>

#include "platform/os/Files.h"
#include "platform/rtl/Encoding.h"

// A line with isValue set is a key and its value; any other line keeps its text in value. Sections
// or keys that repeat are all kept, but both Find methods return the first match, without regard
// to case. The pointers they return hold only until the vector concerned is changed.
struct TCustomIniFile::Content {
    struct Line {
        bool isValue = false;
        std::string key;    // values
        std::string value;  // values; the raw text of other lines
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };
    std::vector<Line> preamble;  // lines before the first section
    std::vector<Section> sections;

    Section* Find(const std::string& name) {
        for (auto& s : sections)
            if (SameText(s.name, name)) return &s;
        return nullptr;
    }
    static Line* Find(Section& s, const std::string& key) {
        for (auto& l : s.lines)
            if (l.isValue && SameText(l.key, key)) return &l;
        return nullptr;
    }
};

// Starts with empty content and reads nothing, so content_ can be used before any Load.
TCustomIniFile::TCustomIniFile(std::string FileName)
    : fileName_(std::move(FileName)), content_(std::make_shared<Content>()) {}

TCustomIniFile::~TCustomIniFile() = default;

TMemIniFile::TMemIniFile(const std::string& FileName) : TCustomIniFile(FileName) { Load(); }

// Copy on write: a count above 1 means that the parse cache or another object holds the same
// content, which must not see the change. Call it before taking section or line pointers, since
// those found earlier point into the old content.
TCustomIniFile::Content& TCustomIniFile::Writable() {
    if (content_.use_count() > 1) content_ = std::make_shared<Content>(*content_);
    return *content_;
}

void TCustomIniFile::Load() {
    if (!FileExists(fileName_)) {
        content_ = std::make_shared<Content>();
        return;
    }
    std::string bytes = vs::os::ReadAllText(fileName_);
    // The last parse of each file by the bytes it was made from: a settings file read again as
    // it was (a component reads its kind's file each time one is made) is not parsed again.
    struct TLidos {
        std::mutex mutex;
        std::unordered_map<std::string, std::pair<std::string, std::shared_ptr<Content>>> porArquivo;
    };
    static TLidos& lidos = *new TLidos();  // (never destroyed: read by threads up to the exit)
    {
        std::lock_guard lock(lidos.mutex);
        auto it = lidos.porArquivo.find(fileName_);
        // The whole text is compared, not a time or size, so any change in the file leads to a new
        // parse.
        if (it != lidos.porArquivo.end() && it->second.first == bytes) {
            // Shared without a copy; the first write through Writable separates this object from
            // the cache.
            content_ = it->second.second;
            return;
        }
    }
    auto c = std::make_shared<Content>();
    {
        std::string text = DecodeText(bytes);
        Content::Section* current = nullptr;
        std::size_t pos = 0;
        // The bound lets a last line without '\n' through: in "a=1\nb=2" the second search finds
        // no end, takes "b=2" and sets pos past the size. For "a=1\n" the empty rest ends the
        // loop, so no blank line is added at each save.
        while (pos <= text.size()) {
            std::size_t eol = text.find('\n', pos);
            std::string raw = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
            pos = eol == std::string::npos ? text.size() + 1 : eol + 1;
            // Accepts Windows line ends. Save writes '\n' alone.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (eol == std::string::npos && raw.empty()) break;
            std::string t = Trim(raw);
            Content::Line line;
            if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
                c->sections.push_back({Trim(t.substr(1, t.size() - 2)), {}});
                // Taken anew after each push_back, which may move the sections and leave the old
                // pointer dangling.
                current = &c->sections.back();
                continue;
            }
            auto eq = t.find('=');
            // The first '=' divides the line: "a=b=c" is key "a" with value "b=c". A line starting
            // with '=' has no key and is kept as plain text, like comments.
            if (!t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string::npos && eq > 0) {
                line.isValue = true;
                line.key = Trim(t.substr(0, eq));
                line.value = Trim(t.substr(eq + 1));
            } else {
                // The untrimmed text is stored, so an indented comment is written back with its
                // indent.
                line.value = raw;
            }
            (current ? current->lines : c->preamble).push_back(std::move(line));
        }
    }
    if (bytes.size() <= 64 * 1024) {  // (settings files; a large one is not kept)
        std::lock_guard lock(lidos.mutex);
        // Limits the cache by emptying it whole. Content still used by an object lives on through
        // its shared_ptr.
        if (lidos.porArquivo.size() >= 64) lidos.porArquivo.clear();
        // The cache keeps a reference of its own to c, so the first change in this object works on
        // a copy and the cached parse stays true to its bytes.
        lidos.porArquivo[fileName_] = {std::move(bytes), c};
    }
    content_ = std::move(c);
}

// Value lines are rebuilt from their parts, so "Port = 80" is written as "Port=80"; other lines go
// out as they were read. The preamble comes first because it belongs to no section.
void TCustomIniFile::Save() {
    std::string out;
    auto put = [&](const Content::Line& l) {
        out += l.isValue ? l.key + "=" + l.value : l.value;
        out += '\n';
    };
    for (const auto& l : content_->preamble) put(l);
    for (const auto& s : content_->sections) {
        out += "[" + s.name + "]\n";
        for (const auto& l : s.lines) put(l);
    }
    try {
        vs::os::WriteAllText(fileName_, out);
    } catch (const Exception&) {
        throw EIniFileException("Unable to write to " + fileName_);
    }
}

void TCustomIniFile::UpdateFile() { Save(); }

std::string TCustomIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
    BeforeAccess();
    // Default stands for a missing section or key only; a key with nothing after '=' gives "".
    if (auto* s = content_->Find(Section))
        if (auto* l = Content::Find(*s, Ident)) return l->value;
    return Default;
}

void TCustomIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    BeforeAccess();
    // Must come before Find, so that s and l point into the content that may be changed.
    Content& c = Writable();
    auto* s = c.Find(Section);
    if (!s) {
        c.sections.push_back({Section, {}});
        s = &c.sections.back();
    }
    if (auto* l = Content::Find(*s, Ident)) {
        // Trimmed as Load does, so the value reads the same before and after a save.
        l->value = Trim(Value);
    } else {
        // After the section's last value, before the blank lines that separate it from the next.
        auto at = s->lines.end();
        while (at != s->lines.begin() && !(at - 1)->isValue && Trim((at - 1)->value).empty()) --at;
        // Only blank lines are stepped over. After "a=1", "; note" and a blank line, the new key
        // goes in below "; note".
        s->lines.insert(at, {true, Ident, Trim(Value)});
    }
    Changed();
}

int TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    // Reading with "" as default sends a missing key, an empty value and text that is no number
    // the same way: all give Default.
    return StrToIntDef(Trim(ReadString(Section, Ident, "")), Default);
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    // Any number but 0 is true. A word such as "yes" is no number, so it gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
    return StrToFloatDef(Trim(ReadString(Section, Ident, "")), Default);
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

bool TCustomIniFile::SectionExists(const std::string& Section) {
    BeforeAccess();
    return content_->Find(Section) != nullptr;
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
    BeforeAccess();
    auto* s = content_->Find(Section);
    // True for a key with an empty value too, which ReadString with an empty default cannot tell
    // from a missing one.
    return s && Content::Find(*s, Ident);
}

void TCustomIniFile::ReadSection(const std::string& Section, TStringList& Strings) {
    BeforeAccess();
    // Cleared before the search, so a missing section leaves an empty list and not the caller's
    // old lines.
    Strings.Clear();
    if (auto* s = content_->Find(Section))
        for (const auto& l : s->lines)
            if (l.isValue) Strings.Add(l.key);
}

void TCustomIniFile::ReadSections(TStringList& Strings) {
    BeforeAccess();
    Strings.Clear();
    for (const auto& s : content_->sections) Strings.Add(s.name);
}

void TCustomIniFile::ReadSectionValues(const std::string& Section, TStringList& Strings) {
    BeforeAccess();
    Strings.Clear();
    if (auto* s = content_->Find(Section))
        for (const auto& l : s->lines)
            if (l.isValue) Strings.Add(l.key + "=" + l.value);
}

void TCustomIniFile::ForEachValue(const std::string& Section,
                                  const std::function<void(const std::string&, const std::string&)>& f) {
    BeforeAccess();
    // This second reference also makes Writable copy if f writes here, so the loop goes on over
    // the old lines and does not meet what f added.
    const std::shared_ptr<Content> c = content_;  // (kept should f change this file)
    if (auto* s = c->Find(Section))
        for (const auto& l : s->lines)
            if (l.isValue) f(l.key, l.value);
}

void TCustomIniFile::EraseSection(const std::string& Section) {
    BeforeAccess();
    auto& v = Writable().sections;
    std::size_t before = v.size();
    // Removes each section of that name, not just the first one that Find would give; Changed is
    // called only if one went.
    std::erase_if(v, [&](const Content::Section& s) { return SameText(s.name, Section); });
    if (v.size() != before) Changed();
}

void TCustomIniFile::CreateSection(const std::string& Section) {
    BeforeAccess();
    if (content_->Find(Section)) return;
    Writable().sections.push_back({Section, {}});
    Changed();
}

void TCustomIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    BeforeAccess();
    // Looked up in the shared content first, so a missing section costs no copy. The next line
    // searches again because Writable may have replaced the content.
    if (content_->Find(Section)) {
        auto* s = Writable().Find(Section);
        std::size_t before = s->lines.size();
        // Takes out repeated keys as well; if only the first went, the next one would come to
        // light in ReadString.
        std::erase_if(s->lines, [&](const Content::Line& l) { return l.isValue && SameText(l.key, Ident); });
        if (s->lines.size() != before) Changed();
    }
}
