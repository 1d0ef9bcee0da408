/*
 * Emulates the Windows registry on INI files: a key is a section named by its full path, and its
 * values are the section's entries. The root picks the file, whose TIniFile is made on first use.
 * OpenKey sets the current path that the value methods work on, and CloseKey or a change of root
 * clears it; value writes are refused unless a key is open for writing.
 */
#include "platform/os/Registry.h"

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"

namespace {

// "\A\\B\" -> "A\B"
std::string Normalize(const std::string& key) {
    std::string r;
    for (char c : key) {
        // Drops leading and repeated backslashes, so a key made of nothing else becomes "", which
        // stands for the root.
        if (c == '\\' && (r.empty() || r.back() == '\\')) continue;
        r += c;
    }
    while (!r.empty() && r.back() == '\\') r.pop_back();
    return r;
}

bool IsBelow(const std::string& section, const std::string& key) {
    // The size test asks for at least one character after the backslash and keeps the index in
    // range. "A\B" is below "A"; "ABC" and "A" itself are not.
    return section.size() > key.size() + 1 && SameText(section.substr(0, key.size()), key) && section[key.size()] == '\\';
}

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

std::string TRegistry::FileOf(HKEY Root) {
    if (Root == HKEY_CURRENT_USER) return vs::os::UserConfigFolder() + "registro.ini";
    return vs::os::ExecutableFolder() + "registro_maquina.ini";
}

void TRegistry::SetRootKey(HKEY Value) {
    // The open path belongs to the old root, so it is cleared; the reset below makes the next
    // Ini() pick the new root's file.
    CloseKey();
    rootKey_ = Value;
    ini_.reset();
}

TIniFile& TRegistry::Ini() {
    if (!ini_) ini_ = std::make_unique<TIniFile>(FileOf(rootKey_));
    return *ini_;
}

std::string TRegistry::Resolve(const std::string& Key) const {
    // With "A" open, "B" gives "A\B", "\B" gives "B" and "" gives "A" itself.
    if (!Key.empty() && Key[0] == '\\') return Normalize(Key);
    if (currentPath_.empty()) return Normalize(Key);
    return Normalize(currentPath_ + "\\" + Key);
}

bool TRegistry::KeyExists(const std::string& Key) {
    std::string k = Resolve(Key);
    if (k.empty()) return true;
    TStringList sections;
    Ini().ReadSections(sections);
    // A key also exists when only a deeper one has a section: "A\B" alone makes "A" exist.
    for (int i = 0; i < sections.Count(); ++i)
        if (SameText(sections[i], k) || IsBelow(sections[i], k)) return true;
    return false;
}

bool TRegistry::CreateKey(const std::string& Key) {
    std::string k = Resolve(Key);
    if (k.empty()) return false;
    // Key is passed rather than k because KeyExists resolves again: with "A" open, k "A\B" would
    // become "A\A\B".
    if (!KeyExists(Key)) Ini().CreateSection(k);  // an empty section marks the key
    return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    std::string k = Resolve(Key);
    if (!KeyExists(Key)) {
        if (!CanCreate || !CreateKey(Key)) return false;
    }
    // Reached only on success, so a failed open leaves the previous key current. An empty path is
    // the root, which is why open_ is kept apart.
    currentPath_ = k;
    open_ = true;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    if (!OpenKey(Key, false)) return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    currentPath_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::DeleteKey(const std::string& Key) {
    std::string k = Resolve(Key);
    if (k.empty() || !KeyExists(Key)) return false;
    TStringList sections;
    // The names are gathered in a list of their own beforehand, so erasing sections does not
    // disturb the loop.
    Ini().ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
        if (SameText(sections[i], k) || IsBelow(sections[i], k)) Ini().EraseSection(sections[i]);
    return true;
}

void TRegistry::CheckOpen() const {
    if (!open_) throw ERegistryException("Nenhuma chave do registro aberta");
}

void TRegistry::CheckWritable() const {
    CheckOpen();
    if (readOnly_) throw ERegistryException("Falha ao gravar o valor na chave somente leitura " + currentPath_);
}

bool TRegistry::ValueExists(const std::string& Name) {
    return open_ && Ini().ValueExists(currentPath_, Name);
}

bool TRegistry::DeleteValue(const std::string& Name) {
    CheckWritable();
    if (!ValueExists(Name)) return false;
    Ini().DeleteKey(currentPath_, Name);
    return true;
}

void TRegistry::GetValueNames(TStringList& Strings) {
    Strings.Clear();
    if (open_) Ini().ReadSection(currentPath_, Strings);
}

void TRegistry::GetKeyNames(TStringList& Strings) {
    Strings.Clear();
    TStringList sections;
    Ini().ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string& s = sections[i];
        std::string rest;
        if (currentPath_.empty())
            rest = s;
        else if (IsBelow(s, currentPath_))
            rest = s.substr(currentPath_.size() + 1);
        else
            continue;
        // With "A" open, "A\B" and "A\B\C" both yield the child "B", listed once.
        std::string child = rest.substr(0, rest.find('\\'));
        if (!child.empty() && Strings.IndexOf(child) < 0) Strings.Add(child);
    }
}

std::string TRegistry::ReadString(const std::string& Name) {
    CheckOpen();
    return Ini().ReadString(currentPath_, Name, "");
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    CheckWritable();
    Ini().WriteString(currentPath_, Name, Value);
}

int TRegistry::ReadInteger(const std::string& Name) {
    CheckOpen();
    std::string v = Ini().ReadString(currentPath_, Name, "");
    int n = 0;
    // A missing value raises too, unlike in ReadString, which returns "" for it.
    if (!ValueExists(Name) || !TryStrToInt(v, n))
        throw ERegistryException("Tipo de dado inválido para '" + Name + "'");
    return n;
}

void TRegistry::WriteInteger(const std::string& Name, int Value) { WriteString(Name, IntToStr(Value)); }

bool TRegistry::ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
