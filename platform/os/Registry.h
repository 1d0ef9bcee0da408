#pragma once
// The Windows registry, as Delphi's TRegistry, kept in INI files: HKEY_CURRENT_USER in
// "registro.ini" of the user's configuration folder, the machine-wide roots
// (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS) in "registro_maquina.ini" of the
// executable's folder. A key is a section named by its whole path ("Software\Velmorra\NFe",
// found without regard to case); its values are the section's entries. Keys without values
// exist as empty sections.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Classes.h"

VS_RTL_EXCEPTION(ERegistryException, Exception);

using HKEY = std::uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

class TIniFile;

class TRegistry : public TObject {
public:
    TRegistry();
    ~TRegistry() override;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY Value);
    // The key opened last, without leading separator ("" when none is open).
    const std::string& CurrentPath() const { return currentPath_; }

    // A key starting with '\' is taken from the root, otherwise below the open key.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool KeyExists(const std::string& Key);
    bool CreateKey(const std::string& Key);
    bool DeleteKey(const std::string& Key);  // with its sub-keys

    bool ValueExists(const std::string& Name);
    bool DeleteValue(const std::string& Name);
    void GetValueNames(TStringList& Strings);
    void GetKeyNames(TStringList& Strings);  // the direct sub-keys of the open key

    // Reading a missing value raises ERegistryException, as Delphi does, except ReadString,
    // which gives "".
    std::string ReadString(const std::string& Name);
    void WriteString(const std::string& Name, const std::string& Value);
    int ReadInteger(const std::string& Name);
    void WriteInteger(const std::string& Name, int Value);
    bool ReadBool(const std::string& Name);
    void WriteBool(const std::string& Name, bool Value);

    // The file behind a root key.
    static std::string FileOf(HKEY Root);

private:
    std::string Resolve(const std::string& Key) const;
    TIniFile& Ini();
    void CheckOpen() const;
    void CheckWritable() const;

    HKEY rootKey_ = HKEY_CURRENT_USER;
    std::string currentPath_;
    bool open_ = false;
    bool readOnly_ = false;
    std::unique_ptr<TIniFile> ini_;
};
